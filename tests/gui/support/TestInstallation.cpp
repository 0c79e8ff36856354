/*
 * Lays out a temporary copy of the program's folders, filled from the staged build, and lets a
 * test exchange parts of it. The constructor makes the default tree; the other methods replace
 * files inside it, and the tree is removed with the object.
 */
#include "TestInstallation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// A blank, "#" and "%" in the folder name: paths must never be pasted into addresses.
TestInstallation::TestInstallation()
    : m_root(QDir::tempPath() + QStringLiteral("/halvoren install #1 %41-XXXXXX"))
{
    // The plugins folder is left out because its name must be free for the link made below.
    for (const char* folder : {"bin", "config", "models/pattern", "saves", "manuals", "i18n"})
        QDir().mkpath(path(QString::fromLatin1(folder)));
    for (const char* file : {"halvoren.properties", "healthStateValidator.properties"}) {
        const QString name = QString::fromLatin1(file);
        QFile::copy(QStringLiteral(HALVOREN_STAGE_DIR "/config/") + name, path(QStringLiteral("config/") + name));
    }
    // The root logger still lets every level through, but the console appender drops whatever is
    // below FATAL, which keeps the test output quiet.
    writeFile(QStringLiteral("config/log4cplus.properties"),
              "log4cplus.rootLogger=TRACE, console\n"
              "log4cplus.appender.console=log4cplus::ConsoleAppender\n"
              "log4cplus.appender.console.Threshold=FATAL\n"
              "log4cplus.appender.console.layout=log4cplus::PatternLayout\n"
              "log4cplus.appender.console.layout.ConversionPattern=%-5p %c - %m%n\n");
    QFile::link(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR), path(QStringLiteral("plugins")));
    const QDir translations(QStringLiteral(HALVOREN_STAGE_DIR "/i18n"));
    for (const QString& file : translations.entryList({QStringLiteral("*.qm")}, QDir::Files))
        QFile::copy(translations.filePath(file), path(QStringLiteral("i18n/") + file));
}

QString TestInstallation::root() const
{
    return m_root.path();
}

QString TestInstallation::programFolder() const
{
    return path(QStringLiteral("bin"));
}

QString TestInstallation::path(const QString& relativePath) const
{
    return m_root.path() + QLatin1Char('/') + relativePath;
}

void TestInstallation::useShippedLogging() const
{
    const QString file = path(QStringLiteral("config/log4cplus.properties"));
    // QFile::copy() does not overwrite, so the quiet configuration has to go first.
    QFile::remove(file);
    QFile::copy(QStringLiteral(HALVOREN_STAGE_DIR "/config/log4cplus.properties"), file);
}

void TestInstallation::useStagedVr7Driver() const
{
    const QString plugins = path(QStringLiteral("plugins"));
    // Removes the link, not the folder it leads to. If it stayed, mkpath() would accept it as an
    // existing folder and the driver's link would land in the shared test plug-in folder.
    QFile::remove(plugins);
    QDir().mkpath(plugins);
    QFile::link(QStringLiteral(HALVOREN_STAGE_DIR "/plugins/libHalvoren-VR7.so"),
                plugins + QStringLiteral("/libHalvoren-VR7.so"));
    const QDir models(QStringLiteral(HALVOREN_STAGE_DIR "/models/pattern"));
    for (const QString& file : models.entryList(QDir::Files))
        QFile::copy(models.filePath(file), path(QStringLiteral("models/pattern/") + file));
}

void TestInstallation::writeFile(const QString& relativePath, const QByteArray& content) const
{
    const QString file = path(relativePath);
    // The parent folders are made first, as opening a file for writing does not create them.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(content);
}
