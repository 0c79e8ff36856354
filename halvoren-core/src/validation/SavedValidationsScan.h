#ifndef HALVOREN_SAVEDVALIDATIONSSCAN_H
#define HALVOREN_SAVEDVALIDATIONSSCAN_H

#include <QString>
#include <QStringList>

// One look at the save folder: whether it holds any saved validation, and whether the last
// one saved is still there. It reads the disk, so it runs off the window's thread.
class SavedValidationsScan
{
public:
    SavedValidationsScan(const QString& saveFolder, const QString& lastFileName);

    void run();

    QString saveFolder() const { return m_saveFolder; }
    QString lastFileName() const { return m_lastFileName; }
    bool anyFound() const { return m_anyFound; }
    bool lastFound() const { return m_lastFound; }
    // The saved miniSEED files, links resolved.
    const QStringList& files() const { return m_files; }

private:
    QString m_saveFolder;
    QString m_lastFileName;
    bool m_anyFound = false;
    bool m_lastFound = false;
    QStringList m_files;
};

#endif // HALVOREN_SAVEDVALIDATIONSSCAN_H
