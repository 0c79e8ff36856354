#include "visualization/VisualizationPlotWidgetPrivate.h"

#include "visualization/HalvorenCurve.h"
#include "visualization/HalvorenPlotMarkerManager.h"
#include "qwt/HalvorenPlotMarker.h"

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

namespace {

void appendRect(QVector<double>& key, const QRect& rect)
{
    key << rect.x() << rect.y() << rect.width() << rect.height();
}

void appendDivision(QVector<double>& key, const QwtScaleDiv& division)
{
    key << division.lowerBound() << division.upperBound();
    for (int type = QwtScaleDiv::MinorTick; type < QwtScaleDiv::NTickTypes; ++type) {
        const QList<double> ticks = division.ticks(type);
        key << double(ticks.size());
        for (double tick : ticks)
            key << tick;
    }
}

} // namespace

QVector<double> VisualizationPlotWidgetPrivate::canvasContent() const
{
    // Everything the canvas picture is drawn from: the two maps (which hold the canvas's
    // extent), the ticks the grid follows, the curve's state and the cursors'.
    QVector<double> content;
    content.reserve(96);
    for (int axis : {int(QwtPlot::xBottom), int(QwtPlot::yLeft)}) {
        const QwtScaleMap map = m_plot->canvasMap(axis);
        content << map.p1() << map.p2() << map.s1() << map.s2();
        appendDivision(content, m_plot->axisScaleDiv(axis));
    }
    content << double(m_qwtCurve->revision()) << double(m_leftOutNoteRevision);
    for (const HalvorenPlotMarker* marker : m_markerManager->markers()) {
        const QPointF value = marker->getValue();
        content << value.x() << value.y() << marker->getPriority() << double(marker->hasFocus())
                << double(marker->isVisible());
    }
    return content;
}

QVector<double> VisualizationPlotWidgetPrivate::layoutInputs() const
{
    // What the plot's layout is computed from: its own extent, the axes' ticks, labels and
    // imposed widths, and where its parts stand (the view imposes the canvas width).
    QVector<double> inputs;
    inputs.reserve(96);
    appendRect(inputs, m_plot->contentsRect());
    appendRect(inputs, m_plot->canvas()->geometry());
    for (int axis : {int(QwtPlot::xBottom), int(QwtPlot::yLeft)}) {
        appendRect(inputs, m_plot->axisWidget(axis)->geometry());
        inputs << m_plot->axisScaleDraw(axis)->minimumExtent();
        appendDivision(inputs, m_plot->axisScaleDiv(axis));
    }
    inputs << m_scaleOffset;
    return inputs;
}
