#ifndef HALVOREN_GATHEREDCONTENT_H
#define HALVOREN_GATHEREDCONTENT_H

#include <QByteArray>
#include <QIODevice>

class WriteTarget;

// Where an in-place write gathers its content until the target takes it whole: on the
// target's disk, as an unnamed file in its folder or, on a disk without unnamed files, a
// hidden file beside it; where the folder takes no file, in memory, moved to an unnamed file
// of the temporary folder once large, and back into memory when that folder refuses it. A
// full temporary folder so never refuses a content the target's disk can take, and a full
// target's disk is told by the write into the target. Unbuffered; the system's error of the
// first write refused is kept, and every later write fails too.
class GatheredContent : public QIODevice
{
public:
    explicit GatheredContent(const WriteTarget& target);
    ~GatheredContent() override;

    // Finds the place; 0, or the system's error.
    int prepare();
    // The file holding what was written, open for reading.
    int descriptor() const { return m_descriptor; }
    int systemError() const { return m_systemError; }

    // 0 once `size` bytes of `source` are written into `target` from `offset` on (-1: where
    // the node is), else the system's error.
    static int copy(int source, qint64 size, int target, qint64 offset);

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    enum class Place
    {
        TargetDisk,
        Memory,
        TemporaryFolder
    };

    int moveTo(Place place);
    int put(const char* data, qint64 size);
    int fail(int systemError);

    const WriteTarget& m_target;
    Place m_place = Place::TargetDisk;
    int m_descriptor = -1;
    qint64 m_size = 0;
    // Tried once at most: a temporary folder that refused the content is not asked again.
    bool m_temporaryFolderTried = false;
    // The hidden file beside the target, on a disk without unnamed files.
    int m_folder = -1;
    QByteArray m_name;
    int m_systemError = 0;
};

#endif // HALVOREN_GATHEREDCONTENT_H
