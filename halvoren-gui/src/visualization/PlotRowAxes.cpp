#include "visualization/PlotRowAxes.h"

#include "visualization/HalvornDateScaleDraw.h"
#include "visualization/HalvornDateScaleEngine.h"
#include "visualization/OffsetScaleDraw.h"
#include "visualization/OffsetScaleEngine.h"

#include <QFontMetrics>

#include <qwt_plot.h>
#include <qwt_scale_widget.h>

PlotRowAxes::PlotRowAxes(QwtPlot* plot)
    : m_plot(plot)
    , m_timeScaleEngine(new HalvornDateScaleEngine)
    , m_yScaleEngine(new OffsetScaleEngine)
    , m_yScaleDraw(new OffsetScaleDraw)
{
    QFont axisFont = plot->axisFont(QwtPlot::xBottom);
    axisFont.setPointSize(8);
    plot->setAxisFont(QwtPlot::xBottom, axisFont);
    plot->setAxisFont(QwtPlot::yLeft, axisFont);

    plot->setAxisScaleEngine(QwtPlot::xBottom, m_timeScaleEngine);
    plot->setAxisScaleDraw(QwtPlot::xBottom, new HalvornDateScaleDraw(Qt::UTC));

    m_yScaleEngine->setAttribute(QwtScaleEngine::IncludeReference, true);
    plot->setAxisScaleEngine(QwtPlot::yLeft, m_yScaleEngine);
    plot->setAxisScaleDraw(QwtPlot::yLeft, m_yScaleDraw);
}

void PlotRowAxes::setOffset(double offset)
{
    const QwtInterval interval = m_plot->axisInterval(QwtPlot::yLeft);
    m_scaleOffset = offset;
    m_yScaleEngine->setOffset(offset);
    m_yScaleDraw->setOffset(offset);
    m_plot->setAxisScale(QwtPlot::yLeft, interval.minValue(), interval.maxValue(), 0.0);
}

double PlotRowAxes::offset() const
{
    return m_scaleOffset;
}

double PlotRowAxes::labelsExtent()
{
    m_plot->updateAxes();
    // The view asks at every tick and every data change, and measuring lays every label out:
    // the width is measured again only when the ticks or their labels changed.
    const QwtScaleDiv& division = m_plot->axisScaleDiv(QwtPlot::yLeft);
    if (m_measuredExtent >= 0.0 && division == m_measuredDivision && m_scaleOffset == m_measuredOffset)
        return m_measuredExtent;
    const double saved = m_yScaleDraw->minimumExtent();
    m_yScaleDraw->setMinimumExtent(0.0);
    const double extent = m_yScaleDraw->extent(QFont());
    m_yScaleDraw->setMinimumExtent(saved);
    m_measuredDivision = division;
    m_measuredOffset = m_scaleOffset;
    m_measuredExtent = extent;
    return extent;
}

void PlotRowAxes::setImposedExtent(double extent)
{
    m_yScaleDraw->setMinimumExtent(extent);
}

double PlotRowAxes::imposedExtent() const
{
    return m_yScaleDraw->minimumExtent();
}

void PlotRowAxes::fitTicksToSize()
{
    // As many time ticks as their labels leave room for on a narrow plot: the first label
    // writes the whole date, the others the time, and each stands apart from the next.
    const QFontMetrics metrics(m_plot->axisFont(QwtPlot::xBottom));
    const int spacing = (metrics.horizontalAdvance(QStringLiteral("00/00/0000 00:00:00.000"))
                         + metrics.horizontalAdvance(QStringLiteral("00:00:00")))
            / 2
        + metrics.horizontalAdvance(QStringLiteral("00"));
    // Taken by the axis's next division, at the next view: the current one is left as it is.
    const int width = m_plot->width() - m_plot->axisWidget(QwtPlot::yLeft)->width();
    m_timeScaleEngine->setMaxMajorSteps(width / spacing);
    // Likewise the amplitude ticks on a short plot: each label a line of the axis's font
    // apart from the next, at most Qwt's usual eight.
    const int height = m_plot->height() - m_plot->axisWidget(QwtPlot::xBottom)->height();
    const int lineHeight = QFontMetrics(m_plot->axisFont(QwtPlot::yLeft)).height();
    m_plot->setAxisMaxMajor(QwtPlot::yLeft, qBound(1, height / (2 * lineHeight), 8));
}
