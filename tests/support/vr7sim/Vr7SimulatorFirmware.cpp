/*
 * Builds a firmware image page by page: decoded blocks gather in a page buffer, and a commit
 * copies the whole buffer into the image. Storing and committing both refuse a malformed command
 * by returning false. Both arrays keep the sizes they were constructed with, which the checksum's
 * fixed loop relies on.
 */
#include "Vr7SimulatorFirmware.h"

namespace {

const int ImageSize = 63360;
const int PageSize = 264;
const int BlockSize = 66;

} // namespace

Vr7SimulatorFirmware::Vr7SimulatorFirmware()
    : m_image(ImageSize, '\xFF'), m_page(PageSize, '\xFF')
{
}

bool Vr7SimulatorFirmware::storeBlock(const QList<QByteArray>& fields)
{
    if (fields.size() != 2 || fields.at(1).size() != 2 * BlockSize)
        return false;
    bool ok = false;
    const int block = fields.at(0).toInt(&ok);
    if (!ok || block < 0 || block > 3)
        return false;
    const QByteArray& letters = fields.at(1);
    for (int i = 0; i < BlockSize; ++i) {
        // The high nibble comes first: "BK" gives 1 and 10, so 0x1A.
        const int high = letters.at(2 * i) - 'A';
        const int low = letters.at(2 * i + 1) - 'A';
        if (high < 0 || high > 15 || low < 0 || low > 15)
            return false;
        m_page[block * BlockSize + i] = static_cast<char>((high << 4) | low);
    }
    return true;
}

bool Vr7SimulatorFirmware::commitPage(const QList<QByteArray>& fields)
{
    bool ok = false;
    const int page = fields.value(0).toInt(&ok);
    // Page 239 is the last one accepted, since 240 * 264 is exactly 63360.
    if (fields.size() != 1 || !ok || page < 0 || (page + 1) * PageSize > ImageSize)
        return false;
    m_image.replace(page * PageSize, PageSize, m_page);
    // A block left out of the next page is thus committed as 0xFF bytes.
    m_page.fill('\xFF');
    return true;
}

qint32 Vr7SimulatorFirmware::checksum() const
{
    quint32 checksum = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_image.constData());
    for (int i = 0; i < ImageSize; i += 4)
        checksum ^= bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) | (static_cast<quint32>(bytes[i + 3]) << 24);
    return static_cast<qint32>(checksum);
}

QByteArray Vr7SimulatorFirmware::image() const
{
    return m_image;
}
