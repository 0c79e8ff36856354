#ifndef HALVOREN_SETTINGSFILEWRITER_H
#define HALVOREN_SETTINGSFILEWRITER_H

#include <QCoreApplication>
#include <QString>
#include <QVariantMap>

#include "HalvorenCoreExport.h"
#include "io/AnsweredTarget.h"

#include <atomic>

class QTextCodec;

// Stores changes into a settings file in Qt's INI format so that a failure leaves the former
// file byte for byte and no other writer's change is lost. QSettings alone can put a file cut
// short by a filling disk in place and report no error: the text is made by QSettings in a
// working folder in memory (SettingsWorkingFolder), read back there, and only a text that
// reads back whole replaces the file, through ReplacingFileWriter. Meanwhile the lock QSettings
// itself takes on the file and the file's own lock are held, a moment at most, and the file, a
// regular one only, is read again under them, so a QSettings writer (or another process, one
// appending under its lock) beside us keeps what it stored, as two QSettings writers do. The
// file's own disk, maybe a slow network home, sees only the lock, the read and the one write.
// An entry QSettings would not give back as it reads it is left out with a warning.
class HALVOREN_CORE_EXPORT SettingsFileWriter
{
    Q_DECLARE_TR_FUNCTIONS(SettingsFileWriter)

public:
    // Applies `changes` to what the file holds now: an invalid value removes its key, every
    // other entry stays as it was. False with the cause, in the program's language. What the
    // caller should log (an entry dropped) comes in `warning`: the plug-in that shares this
    // writer logs it under its own logger.
    // `held` tells that another program held the file or its lock longer than a moment: the
    // caller keeps the changes and tries again later.
    // Once `stop` is set the write ends at its next step, the former file kept, unless the
    // new one was already in place.
    // `answered`: what the operator agreed to replace (ReplacingFileWriter::setAnswered).
    static bool update(const QString& fileName, const QVariantMap& changes, QString* cause,
                       QString* warning = nullptr, bool* held = nullptr,
                       const std::atomic<bool>* stop = nullptr, const AnsweredTarget& answered = AnsweredTarget());

    // The codec to read and write the file with: UTF-8 for a file whose text another tool
    // wrote in UTF-8, else none (QSettings' own Latin-1 reading and escaped writing).
    static QTextCodec* codecOf(const QString& fileName);
};

#endif // HALVOREN_SETTINGSFILEWRITER_H
