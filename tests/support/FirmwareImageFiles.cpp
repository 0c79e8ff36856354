#include "FirmwareImageFiles.h"

#include <QtEndian>

namespace FirmwareImageFiles
{

QByteArray image(int size, int seed)
{
    // Reset: LDR PC, [PC, #24]; the other vectors: B to themselves, and LDR PC, [PC, #-4]
    // for the fast interrupt; the sixth holds anything, the image's size is written there.
    const quint32 vectors[] = {0xE59FF018u, 0xEAFFFFFEu, 0xEAFFFFFEu, 0xEAFFFFFEu,
                               0xEAFFFFFEu, 0x00000000u, 0xEAFFFFFEu, 0xE51FF004u};
    QByteArray file(qMax(size, int(sizeof(vectors))), '\0');
    for (int vector = 0; vector < 8; ++vector)
        qToLittleEndian<quint32>(vectors[vector], reinterpret_cast<uchar*>(file.data()) + 4 * vector);
    for (int i = int(sizeof(vectors)); i < file.size(); ++i)
        file[i] = static_cast<char>((i * 37 + seed) & 0xFF);
    return file.left(size);
}

QString readableQuestion(QString text)
{
    return text.remove(QChar(0x200B)).remove(QChar(0x2060)).replace(QChar(QChar::Nbsp), QLatin1Char(' '));
}

}
