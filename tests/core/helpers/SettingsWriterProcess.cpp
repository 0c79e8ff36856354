// A second writer of one settings file, for the tests that run two at once: stores a new key
// per flush, through the program's store or through plain QSettings, and prints each key it
// was told was stored. Or another instance holding the settings' lock, as QSettings takes it,
// until its standard input closes.
//     halvoren-settings-writer store|qsettings <file> <key prefix> <count>
//     halvoren-settings-writer hold <file>

#include "settings/FileSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("hold")) {
        QLockFile lock(arguments.at(2) + QStringLiteral(".lock"));
        // Held, not stale, however long the test takes.
        lock.setStaleLockTime(0);
        if (!lock.lock())
            return 1;
        QTextStream(stdout) << "held" << endl;
        QFile input;
        input.open(stdin, QIODevice::ReadOnly);
        input.readAll();
        return 0;
    }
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
            // A flush that found the other writer holding the file keeps the change for the
            // next one, as the program's own retry does.
            stored = store.setValue(key, i);
            for (int attempt = 0; stored && attempt < 50; ++attempt) {
                cause.clear();
                if (store.flush(&cause))
                    break;
            }
            stored = stored && cause.isEmpty();
        } else {
            plain.setValue(key, i);
            plain.sync();
            stored = plain.status() == QSettings::NoError;
        }
        // Told as soon as stored: a test may end the writer at any point.
        if (stored)
            out << key << '\n' << flush;
        else
            failures << key << ": " << cause << '\n';
    }
    return 0;
}
