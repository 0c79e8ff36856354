/*
 * Turns pattern files into header records and curves in two separate passes. readTitles() calls
 * readTitle() for each file of a folder and stops reading a file at its data section. read() later
 * reopens the file named in a record, skips to that section and adds one point per curve for each
 * accepted line. The legends found by the first pass fix how many columns the second one expects,
 * so a record must come before its curves. The passes share no state except that record.
 */
#include "model/pattern/DspPatternReader.h"

#include "log/LoggerFactory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

using namespace Halvoren::Core::Log;

namespace {
const QString dataSectionTag = QStringLiteral("[Data]");
const QChar commentMarker = QLatin1Char(';');
// The largest level, in dB, of a power a double can hold: beyond it a level stands for no power.
const double maxLevel = 10.0 * std::log10(std::numeric_limits<double>::max());

// One line of a text-mode file, decoded as UTF-8, without its line end.
QString readTextLine(QFile& file)
{
    // readLine() keeps the line end, and a last line without one is returned as it is. The loop
    // also removes a carriage return left before it.
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}
}

class DspPatternReaderPrivate
{
public:
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("DspPatternReader"));

    // The value of a header line: everything after its first "=", without double quotes,
    // trimmed; empty when the line has no "=".
    QString getPartOfInterest(QString line) const
    {
        // Cutting at the first "=" lets the value contain others: 1="a=b " gives a=b. The quotes
        // go before the trimming, so spaces just inside them are removed too.
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            return QString();
        return line.mid(equals + 1).remove(QLatin1Char('"')).trimmed();
    }

    bool open(QFile& file) const
    {
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            return true;
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     DspPatternReader::tr("Impossible de lire le fichier: ") + file.fileName());
        return false;
    }

    void traceValue(const QString& text, const QString& value) const
    {
        HALVOREN_LOG(m_logger, LogLevels::Trace, text.arg(value));
    }

    // Splits one data line into a frequency and one level per curve. A point the spectral view
    // cannot draw (a frequency its logarithmic axis cannot hold, a level that is no power)
    // would wreck its axes: such a line is left out, naming it.
    void readDataLine(const QString& line, int lineNumber, const QString& fileName,
                      QList<PDspPattern>& patterns) const
    {
        // simplified() turns tabs and runs of spaces into single spaces, so columns may be aligned
        // freely. With two legends, "10 -120 -110" has the three fields needed; a blank line has
        // none and is refused by the count below.
        const QStringList fields = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() != patterns.size() + 1) {
            HALVOREN_LOG(m_logger, LogLevels::Error,
                         DspPatternReader::tr("Impossible de récupérer les données du fichier gabarit: %1, %2 gabarits "
                                              "détectés au lieu de %3")
                             .arg(fileName)
                             .arg(fields.size() - 1)
                             .arg(patterns.size()));
            return;
        }
        // QString::toDouble reads the C locale and gives 0 for a field that is no number.
        const double x = fields.at(0).toDouble();
        QVector<double> levels;
        levels.reserve(patterns.size());
        // A frequency field that is no number was read as 0, so the test for a positive value
        // refuses it as well.
        bool drawable = std::isfinite(x) && x > 0.0;
        for (int curve = 0; curve < patterns.size(); ++curve) {
            levels.append(fields.at(curve + 1).toDouble());
            // maxLevel is about 3082.5, from 10 times the logarithm of roughly 1.8e308. One bad
            // level refuses the line for all curves.
            drawable = drawable && std::isfinite(levels.last()) && std::abs(levels.last()) <= maxLevel;
        }
        if (!drawable) {
            HALVOREN_LOG(m_logger, LogLevels::Warn,
                         DspPatternReader::tr("Gabarit %1, ligne %2 ignorée : une fréquence positive et des niveaux "
                                              "finis sont attendus (%3)")
                             .arg(fileName)
                             .arg(lineNumber)
                             .arg(line.simplified()));
            return;
        }
        // Points are added after every level has passed, so the curves keep equal lengths and the
        // same index means the same frequency in each.
        for (int curve = 0; curve < patterns.size(); ++curve)
            patterns.at(curve)->addPoint(x, levels.at(curve));
    }
};

DspPatternReader::DspPatternReader(QObject* parent)
    : QObject(parent)
    , d(new DspPatternReaderPrivate)
{
}

// Defaulted here, where DspPatternReaderPrivate is complete, because QScopedPointer needs the full
// type to delete it.
DspPatternReader::~DspPatternReader() = default;

QList<PDspPatternInfo> DspPatternReader::readTitles(const QString& path)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Lecture des gabarits à partir du répertoire: %1").arg(path));
    QList<PDspPatternInfo> infos;
    if (!QFileInfo(path).isDir()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible de lire le répertoire des gabarits: %1").arg(path));
        return infos;
    }
    // Subfolders are not entered and no name filter applies, so any listed file gives a record.
    // The order is left to the file system and can decide which of two equal titles
    // DspPatternManager keeps.
    const QFileInfoList entries = QDir(path).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries)
        infos.append(readTitle(entry.absoluteFilePath()));
    return infos;
}

PDspPatternInfo DspPatternReader::readTitle(const QString& fileName)
{
    // The record exists and has its file name before the file is opened, so an unreadable file
    // still returns one, without title or legends.
    PDspPatternInfo info(new DspPatternInfo);
    info->setFileName(fileName);

    QFile file(fileName);
    if (!d->open(file))
        return info;

    // Legends are taken in rising order from 1. If the lines are numbered 1, 3, 2, the first is
    // taken, 3 is passed over because 2 is expected, and then 2 is taken.
    int expectedLegend = 1;
    while (!file.atEnd()) {
        const QString line = readTextLine(file);
        if (line.startsWith(QLatin1String("Title"))) {
            info->setTitle(d->getPartOfInterest(line));
            d->traceValue(QStringLiteral("TITRE TROUVE: %1"), info->getTitle());
        } else if (line.startsWith(QLatin1String("SigUnit"))) {
            info->setUnit(d->getPartOfInterest(line));
            d->traceValue(QStringLiteral("UNITE TROUVE: %1"), info->getUnit());
        } else if (line.startsWith(QString::number(expectedLegend))) {
            ++expectedLegend;
            const QString legend = d->getPartOfInterest(line);
            info->addDspPatternLegend(legend);
            d->traceValue(QStringLiteral("DSPPATTERNLegend: %1"), legend);
        } else if (line.startsWith(dataSectionTag)) {
            // Stopping here matters for more than speed: data lines start with digits and could be
            // taken for numbered legends.
            break;
        }
    }
    return info;
}

QList<PDspPattern> DspPatternReader::read(PDspPatternInfo info)
{
    QList<PDspPattern> patterns;
    // A null record or an unreadable file gives an empty list, whereas a file without a data
    // section gives its curves without points.
    if (!info)
        return patterns;

    QFile file(info->getFileName());
    if (!d->open(file))
        return patterns;

    const QList<QString> legends = info->getDspPatternLegends();
    for (const QString& legend : legends) {
        PDspPattern pattern(new DspPattern);
        pattern->setLegend(legend);
        patterns.append(pattern);
    }

    bool dataFound = false;
    int lineNumber = 0;
    while (!dataFound && !file.atEnd()) {
        ++lineNumber;
        dataFound = readTextLine(file).startsWith(dataSectionTag);
    }
    if (!dataFound) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Aucune donnée trouvée dans le fichier: %1").arg(file.fileName()));
        return patterns;
    }

    while (!file.atEnd()) {
        const QString line = readTextLine(file);
        ++lineNumber;
        // The marker counts in the first column only; after a space, the line is handled as data
        // and refused there.
        if (!line.startsWith(commentMarker))
            d->readDataLine(line, lineNumber, file.fileName(), patterns);
    }
    return patterns;
}
