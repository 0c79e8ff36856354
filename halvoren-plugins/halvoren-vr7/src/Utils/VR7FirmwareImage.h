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
    // The image begins with the microcontroller's eight exception vectors; the sixth of
    // them, a slot the processor never runs, records the size of the file the image came
    // from (32-bit little-endian).
    static constexpr int VectorCount = 8;
    static constexpr int SizeWordOffset = 20;
    // The smallest file taken by both ways of installing it: the vectors, and the forty
    // progress steps of the boot monitor's transfer.
    static constexpr int MinimumFileSize = 40;

    // Reads the file at path into file; false, with the reason for the operator in reason,
    // when it cannot be read or cannot be the device's firmware.
    static bool load(const QString& path, QByteArray* file, QString* reason);
    // Why these bytes cannot be the device's firmware; empty when they may be.
    static QString refusal(const QByteArray& file);
    // The log line of a refused file.
    static QString refusedFileText(const QString& path, const QString& reason);

    // The file padded with 0xFF to the whole firmware area, its size written in.
    static QByteArray updateImage(const QByteArray& file);
    // The file unchanged but for its size written in; it must hold the size word.
    static QByteArray factoryImage(const QByteArray& file);
    // XOR of the image's 32-bit little-endian words.
    static quint32 checksum(const QByteArray& image);
    // The bytes of one block as letters, two per byte ('A' + high nibble, 'A' + low
    // nibble), filled up to a whole block with "P", which the device reads as 0xFF.
    static QByteArray blockLetters(const QByteArray& block);

private:
    // head: the file's first bytes, all of them when fileSize fits the firmware area.
    static QString refusal(qint64 fileSize, const QByteArray& head);
};

#endif // VR7FIRMWAREIMAGE_H
