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
    // The same for `fileName`: a link the program refuses to follow is named, since the
    // system's own word for it ("permission refusée") would not say which or why.
    static QString ofOpening(const QString& fileName, int systemError);
    static QString ofWriting(int systemError);
    // The reason alone, for a system error number (errno).
    static QString reason(int systemError);

private:
    // Why another account's link in a folder every account may write is not followed.
    static QString ofRefusedLink(const QByteArray& link);
};

#endif // HALVOREN_WRITEFAILURECAUSE_H
