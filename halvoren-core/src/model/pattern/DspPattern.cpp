/*
 * Holds one curve as a legend, a name and points kept in the order they were added. Indexed reads
 * share one range check: an index outside the points is logged at Debug level and read as zero, so
 * a loop should be bounded by count().
 */
#include "model/pattern/DspPattern.h"

#include "log/LoggerFactory.h"

using namespace Halvoren::Core::Log;

class DspPatternPrivate
{
public:
    QString m_legend;
    QString m_name;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("DspPattern"));
    QVector<QPointF> m_data;

    // With 3 points, indices 0 to 2 pass, while -1 and 3 are logged and refused.
    bool isValidIndex(int i) const
    {
        if (i >= 0 && i < m_data.size())
            return true;
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("Impossible d'accèder au point d'indice %1 pour le dsppattern %2").arg(i).arg(m_name));
        return false;
    }
};

DspPattern::DspPattern(QObject* parent)
    : QObject(parent)
    , d(new DspPatternPrivate)
{
}

DspPattern::~DspPattern() = default;

void DspPattern::setLegend(const QString& legend)
{
    d->m_legend = legend;
}

QString DspPattern::getLegend() const
{
    return d->m_legend;
}

void DspPattern::setName(const QString& name)
{
    d->m_name = name;
}

QString DspPattern::getName() const
{
    return d->m_name;
}

void DspPattern::addPoint(double x, double y)
{
    d->m_data.append(QPointF(x, y));
}

// This refers to the curve's own points, so a change made through it shows in count() and
// getPoint().
QVector<QPointF>& DspPattern::values()
{
    return d->m_data;
}

int DspPattern::count() const
{
    return d->m_data.size();
}

void DspPattern::clear()
{
    d->m_data.clear();
}

QPointF DspPattern::getPoint(int i) const
{
    return d->isValidIndex(i) ? d->m_data.at(i) : QPointF(0.0, 0.0);
}

double DspPattern::getX(int i) const
{
    return d->isValidIndex(i) ? d->m_data.at(i).x() : 0.0;
}

double DspPattern::getY(int i) const
{
    return d->isValidIndex(i) ? d->m_data.at(i).y() : 0.0;
}
