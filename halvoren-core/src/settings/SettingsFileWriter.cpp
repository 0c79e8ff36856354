#include "settings/SettingsFileWriter.h"

#include "io/ReplacingFileWriter.h"
#include "io/WriteFailureCause.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

namespace
{
// Whether the text QSettings wrote gives back every value: reading turns plain values into
// text, which compares by its text.
bool readsBack(const QString& fileName, const QVariantMap& values)
{
    const QSettings back(fileName, QSettings::IniFormat);
    if (back.status() != QSettings::NoError || back.allKeys().size() != values.size())
        return false;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const QVariant read = back.value(it.key());
        if (!read.isValid() || (read != it.value() && read.toString() != it.value().toString()))
            return false;
    }
    return true;
}

// A hidden name beside the target, never used before.
QString stagingName(const QFileInfo& target)
{
    return target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.')
        + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".ini");
}

// The text of the file, made by QSettings on a hidden file beside the target; `whole` false
// when the disk did not take it all.
QByteArray iniText(const QString& target, const QVariantMap& values, bool& whole)
{
    // No key, no text: QSettings would write no file at all.
    whole = values.isEmpty();
    if (whole)
        return QByteArray();
    const QFileInfo info(target);
    const QString written = stagingName(info);
    {
        QSettings out(written, QSettings::IniFormat);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            out.setValue(it.key(), it.value());
        out.sync();
    }
    QFile::remove(written + QStringLiteral(".lock"));
    // QSettings keeps what it wrote in memory for its path: read back under another name,
    // the disk alone answers.
    const QString checked = stagingName(info);
    QByteArray text;
    whole = QFile::rename(written, checked) && readsBack(checked, values);
    QFile file(checked);
    if (whole && file.open(QIODevice::ReadOnly))
        text = file.readAll();
    whole = whole && file.error() == QFileDevice::NoError;
    file.close();
    QFile::remove(written);
    QFile::remove(checked);
    return text;
}
}

bool SettingsFileWriter::write(const QString& fileName, const QVariantMap& values, QString* cause)
{
    // The per-user file's folder may not exist yet.
    if (!WriteFailureCause::makeFolderOf(fileName, cause))
        return false;
    bool whole = false;
    const QByteArray text = iniText(fileName, values, whole);
    QString failure;
    if (!whole) {
        // QSettings keeps the system's error to itself: as many bytes as the file would hold,
        // and some, written the shared way tell it. The values' binary form is no smaller
        // than their text.
        QByteArray binary;
        QDataStream stream(&binary, QIODevice::WriteOnly);
        stream << values;
        const qint64 size = qMax<qint64>(QFileInfo(fileName).size(), binary.size()) + 1024;
        failure = ReplacingFileWriter::probe(fileName, size);
        if (failure.isEmpty())
            failure = tr("écriture incomplète");
    } else {
        ReplacingFileWriter file(fileName);
        if (!file.open() || file.device()->write(text) != text.size() || !file.commit())
            failure = file.errorString();
    }
    if (failure.isEmpty())
        return true;
    if (cause)
        *cause = failure;
    return false;
}
