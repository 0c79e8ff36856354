#ifndef HALVOREN_WRITEFAILURECAUSE_H
#define HALVOREN_WRITEFAILURECAUSE_H

#include "HalvorenCoreExport.h"

#include <QCoreApplication>
#include <QString>

// Why a file could not be written, as the operator reads it: the first step that failed
// (making the folder, opening the file, writing to it) and the system's reason, in the
// program's language. The system's own texts (strerror, QFileDevice::errorString) are English
// whatever the language chosen: every writer of the program names its cause here instead.
class HALVOREN_CORE_EXPORT WriteFailureCause
{
    Q_DECLARE_TR_FUNCTIONS(WriteFailureCause)

public:
    // Makes the file's folder with its parents; when it cannot, says why in `cause` (when given).
    static bool makeFolderOf(const QString& fileName, QString* cause);
    static QString ofOpening(int systemError);
    static QString ofWriting(int systemError);
    // The reason alone, for a system error number (errno).
    static QString reason(int systemError);
};

#endif // HALVOREN_WRITEFAILURECAUSE_H
