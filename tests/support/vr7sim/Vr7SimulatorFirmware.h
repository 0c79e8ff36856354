#ifndef HALVOREN_VR7SIMULATORFIRMWARE_H
#define HALVOREN_VR7SIMULATORFIRMWARE_H

#include <QByteArray>
#include <QList>

// The simulated VR7's firmware memory as the update commands write it: blocks of letters
// fill a page buffer, and a page command copies the buffer into the image.
class Vr7SimulatorFirmware
{
public:
    Vr7SimulatorFirmware();

    // A block of the page buffer: its number (0 to 3) and its bytes as letter pairs ('A' + nibble).
    bool storeBlock(const QList<QByteArray>& fields);
    // Copies the page buffer into the image at the page named, then blanks the buffer.
    bool commitPage(const QList<QByteArray>& fields);
    // The XOR of the image's little-endian 32-bit words.
    qint32 checksum() const;
    QByteArray image() const;

private:
    QByteArray m_image;
    QByteArray m_page;
};

#endif // HALVOREN_VR7SIMULATORFIRMWARE_H
