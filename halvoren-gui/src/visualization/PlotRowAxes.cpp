/*
 * Gives a plot's bottom axis a time scale and its left axis a scale labelled from an offset, then
 * keeps ticks and label width in step with the plot's size. The constructor hands the scale
 * engines and draws to the QwtPlot, which owns them, so the pointers kept here hold only while the
 * plot lives. The offset feeds the engine, the labels and the key of the cached width.
 */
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

    m_timeScaleEngine->setLabelledAxis(plot->axisWidget(QwtPlot::xBottom));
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
    // A step of 0.0 leaves the choice of step to the engine; setting the same range again makes it
    // divide with the new offset.
    m_plot->setAxisScale(QwtPlot::yLeft, interval.minValue(), interval.maxValue(), 0.0);
}

double PlotRowAxes::offset() const
{
    return m_scaleOffset;
}

double PlotRowAxes::labelsExtent()
{
    // A changed scale is only divided here; without this the old ticks would be compared and
    // measured.
    m_plot->updateAxes();
    // The view asks at every tick and every data change, and measuring lays every label out:
    // the width is measured again only when the ticks or their labels changed.
    const QwtScaleDiv& division = m_plot->axisScaleDiv(QwtPlot::yLeft);
    if (m_measuredExtent >= 0.0 && division == m_measuredDivision && m_scaleOffset == m_measuredOffset)
        return m_measuredExtent;
    const double saved = m_yScaleDraw->minimumExtent();
    // Qwt never returns an extent below the minimum, so the imposed width is lifted while
    // measuring, then put back.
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
    // The amplitude ticks on a short plot: each label a line of the axis's font apart from
    // the next, at most Qwt's usual eight.
    const int height = m_plot->height() - m_plot->axisWidget(QwtPlot::xBottom)->height();
    const int lineHeight = QFontMetrics(m_plot->axisFont(QwtPlot::yLeft)).height();
    // At 160 pixels and 16 a line, 160 / 32 gives 5 ticks; a plot too short for one still gets 1.
    m_plot->setAxisMaxMajor(QwtPlot::yLeft, qBound(1, height / (2 * lineHeight), 8));
}

bool PlotRowAxes::divideTimeAgainForItsLength()
{
    // An axis on autoscale is left alone, because setAxisScale would switch its autoscaling off.
    if (!m_timeScaleEngine->isDividedForAnotherLength() || m_plot->axisAutoScale(QwtPlot::xBottom))
        return false;
    const QwtInterval time = m_plot->axisInterval(QwtPlot::xBottom);
    m_plot->setAxisScale(QwtPlot::xBottom, time.minValue(), time.maxValue());
    return true;
}
