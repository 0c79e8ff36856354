#ifndef HALVOREN_DESCRIPTORDEVICE_H
#define HALVOREN_DESCRIPTORDEVICE_H

#include <QIODevice>

// Unbuffered writes to a file descriptor that keep the system's error of the first one
// refused: every later write fails too, so a writer that does not look at each result still
// cannot commit a file with a hole in it.
class DescriptorDevice : public QIODevice
{
public:
    explicit DescriptorDevice(int descriptor);

    int systemError() const { return m_systemError; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    int m_descriptor;
    int m_systemError = 0;
};

#endif // HALVOREN_DESCRIPTORDEVICE_H
