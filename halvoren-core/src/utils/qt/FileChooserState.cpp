#include "utils/qt/FileChooserState.h"

#include <QSettings>

void FileChooserState::keepNone()
{
    // Not a folder, for any account: the state file under it can neither be read nor made.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}
