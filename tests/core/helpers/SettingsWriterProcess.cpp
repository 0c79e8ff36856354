// A second writer of one settings file, for the tests that run two at once: stores a new key
// per flush, through the program's store or through plain QSettings, and prints each key it
// was told was stored.
//     halvoren-settings-writer store|qsettings <file> <key prefix> <count>

#include "settings/FileSettings.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 5)
        return 2;
    const bool throughStore = arguments.at(1) == QLatin1String("store");
    const QString fileName = arguments.at(2);
    const QString prefix = arguments.at(3);
    const int count = arguments.at(4).toInt();

    QTextStream out(stdout);
    QTextStream failures(stderr);
    FileSettings store;
    QSettings plain(fileName, QSettings::IniFormat);
    if (throughStore)
        store.loadFile(fileName, false);
    for (int i = 0; i < count; ++i) {
        const QString key = prefix + QString::number(i);
        bool stored = false;
        QString cause;
        if (throughStore) {
            stored = store.setValue(key, i) && store.flush(&cause);
        } else {
            plain.setValue(key, i);
            plain.sync();
            stored = plain.status() == QSettings::NoError;
        }
        if (stored)
            out << key << '\n';
        else
            failures << key << ": " << cause << '\n';
    }
    return 0;
}
