#ifndef HALVOREN_FIFOREADER_H
#define HALVOREN_FIFOREADER_H

#include <QByteArray>
#include <QString>

#include <thread>

// A reader waiting at a FIFO, as a program reading a named pipe does: it takes whatever one
// writer sends until that writer closes the pipe.
class FifoReader
{
public:
    // Makes the FIFO `fileName` and opens it for reading.
    explicit FifoReader(const QString& fileName);
    ~FifoReader();

    bool isReady() const { return m_descriptor >= 0; }
    // What the writer sent; also when none came.
    QByteArray received();

private:
    void read();

    QString m_fileName;
    int m_descriptor = -1;
    QByteArray m_received;
    std::thread m_thread;
};

#endif // HALVOREN_FIFOREADER_H
