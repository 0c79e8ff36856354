#ifndef HALVOREN_SAVEDVALIDATIONFILES_H
#define HALVOREN_SAVEDVALIDATIONFILES_H

#include <QFileInfoList>
#include <QString>

// Where the save folder keeps its validations: SAVE/STATION/VALIDATION/*.mseed. The walk looks
// no deeper and follows no link, so that nothing outside the save folder is taken for a
// validation and a look stays short whatever else the folder holds. It reads the disk: callers
// run it off the window's thread.
class SavedValidationFiles
{
public:
    static QFileInfoList list(const QString& saveFolder);
};

#endif // HALVOREN_SAVEDVALIDATIONFILES_H
