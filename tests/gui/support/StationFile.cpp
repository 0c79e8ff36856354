/*
 * Writes a small miniSEED file, one record after another, with the same samples and start time for
 * each channel. An existing file is replaced, and an empty channel list gives an empty file and
 * true.
 */
#include "StationFile.h"

#include "MiniSeedRecordPacker.h"

#include <QFile>

bool StationFile::write(const QString& path, const QStringList& channels, qint64 startUs, double sampleRate)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QVector<qint32> samples(100);
    // Index 19 gives 950 and index 20 starts again at 0, so the record holds five teeth, each one
    // second long at 20 Hz.
    for (int index = 0; index < samples.size(); ++index)
        samples[index] = (index % 20) * 50;
    for (const QString& channel : channels) {
        MiniSeedRecordHeader header;
        header.network = "XX";
        header.station = "TST";
        header.location = "00";
        header.channel = channel.toLatin1();
        header.sampleRate = sampleRate;
        header.startTimeUs = startUs;
        if (file.write(MiniSeedRecordPacker::packIntegers(header, samples)) != MiniSeedRecordPacker::RecordLength)
            return false;
    }
    return true;
}
