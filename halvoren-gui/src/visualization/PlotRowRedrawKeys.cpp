/*
 * Flattens a plot's state into lists of doubles that can be compared whole. Both keys take the
 * bottom axis, then the left one, and write each axis's division through appendDivision. A new
 * input of the picture or the layout has to be added to its key, or a change in it would go
 * unnoticed.
 */
#include "visualization/PlotRowRedrawKeys.h"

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
        // The count goes before the ticks so that a tick passing from one type to the next changes
        // the key even when the values run on in the same order.
        key << double(ticks.size());
        for (double tick : ticks)
            key << tick;
    }
}

} // namespace

QVector<double> PlotRowRedrawKeys::canvasContent(const QwtPlot& plot, quint64 curveRevision, int noteRevision,
                                                 const QList<HalvorenPlotMarker*>& markers)
{
    QVector<double> content;
    content.reserve(96);
    for (int axis : {int(QwtPlot::xBottom), int(QwtPlot::yLeft)}) {
        const QwtScaleMap map = plot.canvasMap(axis);
        content << map.p1() << map.p2() << map.s1() << map.s2();
        appendDivision(content, plot.axisScaleDiv(axis));
    }
    content << double(curveRevision) << double(noteRevision);
    for (const HalvorenPlotMarker* marker : markers) {
        const QPointF value = marker->getValue();
        // Markers are written in list order, so a change of order changes the key too.
        content << value.x() << value.y() << marker->getPriority() << double(marker->hasFocus())
                << double(marker->isVisible());
    }
    return content;
}

QVector<double> PlotRowRedrawKeys::layoutInputs(const QwtPlot& plot, double labelsOffset)
{
    QVector<double> inputs;
    inputs.reserve(96);
    appendRect(inputs, plot.contentsRect());
    appendRect(inputs, plot.canvas()->geometry());
    for (int axis : {int(QwtPlot::xBottom), int(QwtPlot::yLeft)}) {
        appendRect(inputs, plot.axisWidget(axis)->geometry());
        inputs << plot.axisScaleDraw(axis)->minimumExtent();
        appendDivision(inputs, plot.axisScaleDiv(axis));
    }
    // The same ticks read from another offset have other labels, which may need another width.
    inputs << labelsOffset;
    return inputs;
}
