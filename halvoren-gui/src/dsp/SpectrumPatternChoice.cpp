/*
 * Fills the list with pattern titles and turns the listed one into curves on the plot. Any change
 * of the list's index, by the operator or by a refill, runs onPatternChosen, which replaces the
 * curves, has followUnit attach them, and then reports to listeners and to the manager. Each title
 * is stored as item data; the first entry has none and so stands for no pattern. Until
 * setPatternManager supplies a manager, refilling, choosing and restoring do nothing, while
 * addCopy works without one.
 */
#include "dsp/SpectrumPatternChoice.h"

#include "dsp/SpectrumUnitChoice.h"

#include "log/LoggerFactory.h"
#include "model/pattern/IDspPatternManager.h"

#include <QComboBox>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>

#include <algorithm>

using namespace Halvoren::Core::Log;

SpectrumPatternChoice::SpectrumPatternChoice(QComboBox* list, QwtPlot* plot, const SpectrumUnitChoice& units,
                                             QObject* parent)
    : QObject(parent)
    , m_logger(LoggerFactory::instance().getLogger(QStringLiteral("SpectrumPatternChoice")))
    , m_list(list)
    , m_plot(plot)
    , m_units(units)
    , m_penStyles{Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine}
{
    connect(m_list, qOverload<int>(&QComboBox::currentIndexChanged), this, &SpectrumPatternChoice::onPatternChosen);
}

SpectrumPatternChoice::~SpectrumPatternChoice()
{
    clearCurves();
}

void SpectrumPatternChoice::setPatternManager(IDspPatternManager* manager)
{
    m_manager = manager;
    refill();
}

void SpectrumPatternChoice::refill()
{
    if (!m_manager)
        return;
    // Read before the list is cleared, which loses the current text.
    const QString remembered = m_list->currentText();
    const QString unit = m_units.chosenUnit();
    const QList<QString> titles = m_manager->getTitles();

    m_refilling = true;
    m_list->clear();
    m_list->addItem(tr("Aucun"));
    for (const QString& title : titles) {
        if (m_manager->getUnit(title) == unit)
            m_list->addItem(title, title);
    }
    // A title that is no longer listed gives -1, which becomes 0, the entry without a pattern.
    // Clearing and filling move the index too: a pattern found again at 2 is reached through -1
    // and 0, and its curves are rebuilt at the last step.
    m_list->setCurrentIndex(std::max(0, m_list->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive)));
    m_refilling = false;
}

void SpectrumPatternChoice::onPatternChosen()
{
    if (!m_manager)
        return;
    const QString text = m_list->currentText();
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Changement de gabarit dans le graphique DSP : %1").arg(text));
    clearCurves();

    const QString title = m_list->currentData().toString();
    // Only the operator's own choice is remembered: the refills of the list pass through
    // the placeholder and would wipe it at every start.
    if (!m_refilling)
        m_manager->setSettingsPatternName(title);

    if (!title.isEmpty()) {
        const QList<PDspPattern> patterns = m_manager->getDspPattern(title);
        for (const PDspPattern& pattern : patterns) {
            auto* curve = new QwtPlotCurve(pattern->getLegend());
            curve->setSamples(pattern->values());
            curve->setLegendAttribute(QwtPlotCurve::LegendShowLine);
            // Width 0 makes a cosmetic pen, one pixel wide at any scale.
            curve->setPen(Qt::black, 0, pickPenStyle());
            m_curves.append(curve);
        }
    }
    followUnit();
    emit curvesChanged();
    m_manager->setActiveDspPatternName(text);
}

void SpectrumPatternChoice::followUnit()
{
    if (!m_manager)
        return;
    const QString title = m_list->currentData().toString();
    // Without a title there is no unit to compare, so curves added by addCopy stay attached.
    if (title.isEmpty())
        return;
    // Detached curves stay in m_curves, so a later call can attach the same objects again.
    const bool attach = m_manager->getUnit(title) == m_units.chosenUnit();
    for (QwtPlotCurve* curve : qAsConst(m_curves)) {
        if (attach)
            curve->attach(m_plot);
        else
            curve->detach();
    }
}

void SpectrumPatternChoice::restoreRemembered()
{
    if (!m_manager)
        return;
    int index =
        m_list->findText(m_manager->getSettingsPatternName(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && m_list->count() > 0)
        index = 0;
    // If this moves the index, onPatternChosen runs as for the operator's choice and writes the
    // title to the settings. An index already in place emits nothing and draws nothing.
    m_list->setCurrentIndex(index);
}

void SpectrumPatternChoice::addCopy(const QwtPlotCurve& pattern)
{
    QVector<QPointF> points;
    points.reserve(int(pattern.dataSize()));
    for (size_t i = 0; i < pattern.dataSize(); ++i)
        points.append(pattern.sample(int(i)));
    auto* copy = new QwtPlotCurve(pattern.title());
    copy->setSamples(points);
    copy->setLegendAttribute(QwtPlotCurve::LegendShowLine);
    // The copy keeps its source's pen and leaves the rotation of line styles untouched.
    copy->setPen(pattern.pen());
    copy->attach(m_plot);
    m_curves.append(copy);
}

QList<QwtPlotCurve*> SpectrumPatternChoice::curves() const
{
    return m_curves;
}

void SpectrumPatternChoice::clearCurves()
{
    for (QwtPlotCurve* curve : qAsConst(m_curves)) {
        curve->detach();
        delete curve;
    }
    m_curves.clear();
}

Qt::PenStyle SpectrumPatternChoice::pickPenStyle()
{
    // The style taken goes to the back, so the five repeat in turn. The rotation carries over
    // between patterns: after one with three curves (solid, dashed, dotted), the next starts with
    // dash-dot.
    const Qt::PenStyle style = m_penStyles.takeFirst();
    m_penStyles.append(style);
    return style;
}
