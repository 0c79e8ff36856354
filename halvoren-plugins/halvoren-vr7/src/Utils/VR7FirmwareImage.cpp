/*
 * Checks firmware files and turns them into what is sent to the device. load() reads a file and
 * lets refusal() judge its size and first words; an accepted file then becomes an image, padded to
 * the full area or kept at its own length, with its size written into one vector slot. The
 * checksum and the letter coding work on whatever bytes they are given, so they must get the
 * finished image.
 */
#include "Utils/VR7FirmwareImage.h"

#include <QFile>
#include <QtEndian>

#include <climits>

namespace {

// The image must hold at least 24 bytes, as nothing is checked here. data() detaches the array, so
// the caller's file, which may share its bytes, stays unchanged.
void writeSizeWord(QByteArray& image, int fileSize)
{
    qToLittleEndian<quint32>(static_cast<quint32>(fileSize),
                             reinterpret_cast<uchar*>(image.data() + VR7FirmwareImage::SizeWordOffset));
}

} // namespace

QByteArray VR7FirmwareImage::updateImage(const QByteArray& file)
{
    QByteArray image(ImageSize, '\xFF');
    // Both lengths are cut to the same count, so the image keeps its full size: a 40-byte file
    // replaces bytes 0 to 39 and leaves 0xFF after them.
    image.replace(0, qMin(file.size(), ImageSize), file.left(ImageSize));
    // Written after the copy, which would otherwise put the file's own bytes back over it.
    writeSizeWord(image, file.size());
    return image;
}

QByteArray VR7FirmwareImage::factoryImage(const QByteArray& file)
{
    QByteArray image = file;
    if (image.size() >= SizeWordOffset + 4)
        writeSizeWord(image, file.size());
    return image;
}

quint32 VR7FirmwareImage::checksum(const QByteArray& image)
{
    quint32 sum = 0;
    const auto* bytes = reinterpret_cast<const uchar*>(image.constData());
    // One to three bytes left over at the end do not count; a full image gives 15840 whole words.
    for (int offset = 0; offset + 4 <= image.size(); offset += 4)
        sum ^= qFromLittleEndian<quint32>(bytes + offset);
    return sum;
}

QByteArray VR7FirmwareImage::blockLetters(const QByteArray& block)
{
    // 'P' is 'A' + 15, so each pair left untouched after a short block stands for 0xFF. A byte
    // 0x3C becomes "DM".
    QByteArray letters(2 * BlockSize, 'P');
    const int count = qMin(block.size(), BlockSize);
    for (int i = 0; i < count; ++i) {
        const auto byte = static_cast<uchar>(block.at(i));
        letters[2 * i] = static_cast<char>('A' + (byte >> 4));
        letters[2 * i + 1] = static_cast<char>('A' + (byte & 0x0F));
    }
    return letters;
}

bool VR7FirmwareImage::load(const QString& path, QByteArray* file, QString* reason)
{
    // Emptied first, so that a failed load leaves no earlier content behind.
    file->clear();
    QFile input(path);
    // A file larger than the firmware area is refused on its size, unread.
    const QByteArray content = input.open(QIODevice::ReadOnly) ? input.read(ImageSize + 1) : QByteArray();
    if (!input.isOpen() || input.error() != QFileDevice::NoError) {
        *reason = tr("il ne peut pas être lu (%1)").arg(input.errorString());
        return false;
    }
    // The read stops one byte past the limit, so for a larger file the size named to the operator
    // comes from the file itself, and is never less than what was read.
    const qint64 size = content.size() > ImageSize ? qMax<qint64>(input.size(), content.size()) : content.size();
    *reason = refusal(size, content);
    if (!reason->isEmpty())
        return false;
    *file = content;
    return true;
}

QString VR7FirmwareImage::refusedFileText(const QString& path, const QString& reason)
{
    return tr("Fichier firmware %1 refusé : %2").arg(path, reason);
}

QString VR7FirmwareImage::refusal(const QByteArray& file)
{
    return refusal(file.size(), file);
}

QString VR7FirmwareImage::refusal(qint64 fileSize, const QByteArray& head)
{
    if (fileSize < MinimumFileSize) {
        // The count picks the plural form; the size is written in full.
        return tr("%1 octets, trop petit pour un firmware du VR7 (%2 octets au moins)", nullptr,
                  int(qBound<qint64>(0, fileSize, INT_MAX)))
            .arg(fileSize)
            .arg(MinimumFileSize);
    }
    if (fileSize > ImageSize) {
        return tr("%1 octets, trop volumineux pour un firmware du VR7 (%2 octets au plus)")
            .arg(fileSize)
            .arg(ImageSize);
    }
    // The processor starts on these vectors: each is a branch or a load of the program
    // counter. Text, in whatever encoding, and other files are none of them.
    const auto* bytes = reinterpret_cast<const uchar*>(head.constData());
    for (int vector = 0; vector < VectorCount; ++vector) {
        const int offset = 4 * vector;
        // This slot holds a size, not an instruction, so any value may stand there.
        if (offset == SizeWordOffset)
            continue;
        const quint32 word = qFromLittleEndian<quint32>(bytes + offset);
        const bool branch = (word & 0xFF000000u) == 0xEA000000u;
        // The mask leaves out the offset and its sign bit, so loads from before or after the
        // instruction both match: 0xE59FF018 masks to 0xE51FF000.
        const bool loadOfProgramCounter = (word & 0xFF7FF000u) == 0xE51FF000u;
        if (!branch && !loadOfProgramCounter)
            return tr("ce n'est pas un firmware du VR7 : il ne commence pas par les vecteurs d'exception du "
                      "microcontrôleur");
    }
    return QString();
}
