#ifndef HALVOREN_VALIDATIONSTAGINGFOLDER_H
#define HALVOREN_VALIDATIONSTAGINGFOLDER_H

#include <QString>

// The hidden folder ".<record>.halvoren-writing" a record is written into before it takes its
// place, beside the station's records. It is held locked while its save lives, so that the
// next save of any record of the station removes those of saves killed half-way, and only
// those (WriterLeftover): never one another save is still writing. Of a dead one only the
// save's own files go, and the folder once empty: a user's folder named like one keeps his.
class ValidationStagingFolder
{
public:
    // For the record folder `recordFolder`.
    explicit ValidationStagingFolder(const QString& recordFolder);
    // Removes the folder, unless it was put in place.
    ~ValidationStagingFolder();

    // Removes the staging folders of dead saves beside it and makes this one, empty; 0 or
    // the system's error.
    int make();
    QString path() const { return m_path; }
    // Tells that the folder took the record's place: nothing is removed any more.
    void placed() { m_placed = true; }

private:
    void removeDeadOnes() const;

    QString m_stationFolder;
    QString m_path;
    int m_held = -1;
    bool m_placed = false;
};

#endif // HALVOREN_VALIDATIONSTAGINGFOLDER_H
