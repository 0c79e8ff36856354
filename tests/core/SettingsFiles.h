#ifndef HALVOREN_SETTINGSFILES_H
#define HALVOREN_SETTINGSFILES_H

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

// The settings files the settings tests write by hand and read back whole.
namespace SettingsFiles {

inline void write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

inline QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace SettingsFiles

#endif // HALVOREN_SETTINGSFILES_H
