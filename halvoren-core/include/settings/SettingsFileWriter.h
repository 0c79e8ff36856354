#ifndef HALVOREN_SETTINGSFILEWRITER_H
#define HALVOREN_SETTINGSFILEWRITER_H

#include <QCoreApplication>
#include <QString>
#include <QVariantMap>

// Writes a whole settings file in Qt's INI format so that a failure leaves the former file
// byte for byte. QSettings alone can put a file cut short by a filling disk in place and
// report no error: the text is made by QSettings in a private temporary folder, read back,
// and only a text that reads back whole replaces the target, through ReplacingFileWriter.
class SettingsFileWriter
{
    Q_DECLARE_TR_FUNCTIONS(SettingsFileWriter)

public:
    // `values` is the file's whole content; false with the cause, in the program's language.
    static bool write(const QString& fileName, const QVariantMap& values, QString* cause);
};

#endif // HALVOREN_SETTINGSFILEWRITER_H
