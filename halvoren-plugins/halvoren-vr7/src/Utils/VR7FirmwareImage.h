#ifndef VR7FIRMWAREIMAGE_H
#define VR7FIRMWAREIMAGE_H

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// The layout of a VR7 firmware image and its coding on the way to the device, shared by
// the update through the running firmware and the factory programming.
class VR7FirmwareImage
{
    Q_DECLARE_TR_FUNCTIONS(VR7FirmwareImage)

public:
    // The firmware area: 240 pages of 4 blocks of 66 bytes.
    static constexpr int ImageSize = 63360;
    static constexpr int BlockSize = 66;
    static constexpr int BlocksPerPage = 4;
    static constexpr int PageCount = 240;
    static constexpr int BlockCount = PageCount * BlocksPerPage;
    // Where the image records the size of the file it came from (32-bit little-endian).
    static constexpr int SizeWordOffset = 20;
    // The smallest file the update accepts.
    static constexpr int MinimumUpdateFileSize = 10;
    // The boot monitor's transfer reports its progress in 40 equal steps of the image.
    static constexpr int MinimumFactoryFileSize = 40;

    // Why the file at path cannot be the device's firmware, for the operator; empty when it
    // may be. minimumSize is the smallest file the way of installing it takes.
    static QString refusal(const QString& path, int minimumSize);
    // A file of text alone (UTF-8, its spacing included) holds none of the device's code.
    static bool isText(const QByteArray& file);
    static QString textRefusal();

    // The file padded with 0xFF to the whole firmware area, its size written in.
    static QByteArray updateImage(const QByteArray& file);
    // The file unchanged but for its size written in; it must hold the size word.
    static QByteArray factoryImage(const QByteArray& file);
    // XOR of the image's 32-bit little-endian words.
    static quint32 checksum(const QByteArray& image);
    // The bytes of one block as letters, two per byte ('A' + high nibble, 'A' + low
    // nibble), filled up to a whole block with "P", which the device reads as 0xFF.
    static QByteArray blockLetters(const QByteArray& block);
};

#endif // VR7FIRMWAREIMAGE_H
