#include "Utils/VR7FirmwareImage.h"

#include <QFile>
#include <QTextCodec>
#include <QtEndian>

namespace {

void writeSizeWord(QByteArray& image, int fileSize)
{
    qToLittleEndian<quint32>(static_cast<quint32>(fileSize),
                             reinterpret_cast<uchar*>(image.data() + VR7FirmwareImage::SizeWordOffset));
}

} // namespace

QByteArray VR7FirmwareImage::updateImage(const QByteArray& file)
{
    QByteArray image(ImageSize, '\xFF');
    image.replace(0, qMin(file.size(), ImageSize), file.left(ImageSize));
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
    for (int offset = 0; offset + 4 <= image.size(); offset += 4)
        sum ^= qFromLittleEndian<quint32>(bytes + offset);
    return sum;
}

QByteArray VR7FirmwareImage::blockLetters(const QByteArray& block)
{
    QByteArray letters(2 * BlockSize, 'P');
    const int count = qMin(block.size(), BlockSize);
    for (int i = 0; i < count; ++i) {
        const auto byte = static_cast<uchar>(block.at(i));
        letters[2 * i] = static_cast<char>('A' + (byte >> 4));
        letters[2 * i + 1] = static_cast<char>('A' + (byte & 0x0F));
    }
    return letters;
}

bool VR7FirmwareImage::isText(const QByteArray& file)
{
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(file.constData(), file.size(), &state);
    if (state.invalidChars > 0 || state.remainingChars > 0)
        return false;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t') && c != QLatin1Char('\n')
            && c != QLatin1Char('\r') && c != QLatin1Char('\f'))
            return false;
    }
    return true;
}

QString VR7FirmwareImage::textRefusal()
{
    return tr("Fichier refusé : c'est un fichier texte, pas un firmware du VR7");
}

QString VR7FirmwareImage::refusal(const QString& path, int minimumSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tr("Fichier refusé : il ne peut pas être lu (%1)").arg(file.errorString());
    const qint64 size = file.size();
    if (size < minimumSize) {
        return tr("Fichier refusé : %1 octets, trop petit pour un firmware du VR7 (%2 octets au moins)")
            .arg(size)
            .arg(minimumSize);
    }
    if (size > ImageSize) {
        return tr("Fichier refusé : %1 octets, trop volumineux pour un firmware du VR7 (%2 octets au plus)")
            .arg(size)
            .arg(ImageSize);
    }
    return isText(file.read(ImageSize)) ? textRefusal() : QString();
}
