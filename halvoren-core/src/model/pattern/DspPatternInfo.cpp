/*
 * Carries the header of one pattern file: file name, title, unit and legends. The legends keep the
 * order in which they were added, and their number matters: DspPatternReader::read makes one curve
 * per legend and accepts a data line when it has that many levels after the frequency.
 */
#include "model/pattern/DspPatternInfo.h"

#include "log/LoggerFactory.h"

class DspPatternInfoPrivate
{
public:
    HalvorenLogger m_logger = Halvoren::Core::Log::LoggerFactory::instance().getLogger(QStringLiteral("DspPatternInfo"));
    QString m_filename;
    QString m_title;
    QString m_unit;
    QList<QString> dspPatterLegends;
};

DspPatternInfo::DspPatternInfo(QObject* parent)
    : QObject(parent)
    , d(new DspPatternInfoPrivate)
{
}

DspPatternInfo::~DspPatternInfo() = default;

void DspPatternInfo::setFileName(QString fileName)
{
    d->m_filename = std::move(fileName);
}

QString DspPatternInfo::getFileName() const
{
    return d->m_filename;
}

void DspPatternInfo::setTitle(QString title)
{
    d->m_title = std::move(title);
}

QString DspPatternInfo::getTitle() const
{
    return d->m_title;
}

void DspPatternInfo::setUnit(QString unit)
{
    d->m_unit = std::move(unit);
}

QString DspPatternInfo::getUnit() const
{
    return d->m_unit;
}

void DspPatternInfo::addDspPatternLegend(QString legend)
{
    d->dspPatterLegends.append(std::move(legend));
}

QList<QString> DspPatternInfo::getDspPatternLegends() const
{
    return d->dspPatterLegends;
}

// With two legends this gives 2, and a data line then needs three fields.
int DspPatternInfo::getNumberOfDspPattern() const
{
    return d->dspPatterLegends.size();
}
