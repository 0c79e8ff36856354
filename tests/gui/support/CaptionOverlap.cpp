/*
 * Maps a plot row's title and expand box into the row's coordinates and gathers each geometric
 * fault as text, so an empty string means the caption lies as it should.
 */
#include "CaptionOverlap.h"

#include "visualization/VisualizationPlotWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QRect>
#include <QStringList>

namespace {

QString text(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3×%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

QString CaptionOverlap::describe(const VisualizationPlotWidget* plot)
{
    const QLabel* title = plot->titleLabel();
    const auto* expand = plot->findChild<QCheckBox*>(QStringLiteral("checkBoxExtraInfos"));
    if (!title || !expand)
        return QStringLiteral("no title or no expand box");
    // The two widgets need not share a parent, so both are mapped to the plot before their
    // rectangles are compared.
    const QRect titleRect(title->mapTo(plot, QPoint(0, 0)), title->size());
    const QRect expandRect(expand->mapTo(plot, QPoint(0, 0)), expand->size());
    QStringList faults;
    // A title 14 px high with a size hint of 18 is reported; 18 for 18 passes.
    if (title->height() < title->sizeHint().height())
        faults << QStringLiteral("title %1 px high for %2").arg(title->height()).arg(title->sizeHint().height());
    if (titleRect.intersects(expandRect))
        faults << QStringLiteral("title %1 over the expand box %2").arg(text(titleRect), text(expandRect));
    if (!plot->rect().contains(titleRect) || !plot->rect().contains(expandRect))
        faults << QStringLiteral("title %1 or expand box %2 out of the row %3")
                      .arg(text(titleRect), text(expandRect), text(plot->rect()));
    if (faults.isEmpty())
        return QString();
    // The tooltip's first line goes in front to tell which row the faults belong to.
    return title->toolTip().section(QLatin1Char('\n'), 0, 0) + QStringLiteral(": ") + faults.join(QStringLiteral("; "));
}
