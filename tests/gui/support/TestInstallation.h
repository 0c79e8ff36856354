#ifndef TESTINSTALLATION_H
#define TESTINSTALLATION_H

#include <QString>
#include <QTemporaryDir>

// A private installation tree shaped like the staged one, for one test process:
// bin/ (the program folder to initialise the application with), config/ (the shipped
// defaults and rules, a quiet logging configuration), plugins/ (the test drivers),
// models/pattern, saves/, manuals/ and i18n/ (the staged translations).
class TestInstallation
{
public:
    TestInstallation();

    QString root() const;
    QString programFolder() const;
    // root + "/" + relativePath
    QString path(const QString& relativePath) const;
    // Writes (or replaces) a file of the tree, creating its folders.
    void writeFile(const QString& relativePath, const QByteArray& content) const;
    // The logging configuration the program ships in place of the quiet one.
    void useShippedLogging() const;
    // The staged VR7 plug-in alone in plugins/, and the shipped noise models in models/pattern.
    void useStagedVr7Driver() const;

private:
    QTemporaryDir m_root;
};

#endif // TESTINSTALLATION_H
