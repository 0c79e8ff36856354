/*
 * Hands each block straight to the descriptor, looping until all of it is taken or the system
 * refuses.
 */
#include "DescriptorDevice.h"

#include "io/WriteFailureCause.h"

#include <cerrno>

#include <unistd.h>

DescriptorDevice::DescriptorDevice(int descriptor)
    : m_descriptor(descriptor)
{
    // Open from construction on, so the device can be written to at once; the descriptor itself
    // stays the caller's to close.
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 DescriptorDevice::writeData(const char* data, qint64 size)
{
    if (m_systemError != 0)
        return -1;
    qint64 done = 0;
    while (done < size) {
        // A short write only advances `done`: 100 bytes taken as 60 then 40 need two calls.
        const ssize_t put = ::write(m_descriptor, data + done, size_t(size - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // A write that takes nothing without an error still means the disk took nothing.
            m_systemError = put < 0 ? errno : ENOSPC;
            setErrorString(WriteFailureCause::ofWriting(m_systemError));
            return -1;
        }
        done += put;
    }
    return done;
}
