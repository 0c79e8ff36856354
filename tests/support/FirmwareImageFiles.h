#ifndef HALVOREN_FIRMWAREIMAGEFILES_H
#define HALVOREN_FIRMWAREIMAGEFILES_H

#include <QByteArray>
#include <QString>

// Firmware files as the device's tool chain makes them: the microcontroller's eight
// exception vectors (branches and loads of the program counter, the sixth a free slot),
// then code.
namespace FirmwareImageFiles
{
// The first size bytes of such a file; the code after the vectors varies with seed.
QByteArray image(int size, int seed = 11);
// The update's question as the operator reads it, without the marks that only tell the box
// where its file's path may break a line (no-break spaces read as spaces).
QString readableQuestion(QString text);
}

#endif // HALVOREN_FIRMWAREIMAGEFILES_H
