#ifndef HALVOREN_SPECTRUMPATTERNCHOICE_H
#define HALVOREN_SPECTRUMPATTERNCHOICE_H

#include "ILogger.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class IDspPatternManager;
class QComboBox;
class QwtPlot;
class QwtPlotCurve;
class SpectrumUnitChoice;

// The spectral view's reference pattern (a noise model): the list of the patterns of the
// chosen unit, the operator's choice remembered in the settings, and the chosen pattern's
// black curves, each in the next line style, drawn while its unit is the chosen one.
class SpectrumPatternChoice : public QObject
{
    Q_OBJECT
public:
    SpectrumPatternChoice(QComboBox* list, QwtPlot* plot, const SpectrumUnitChoice& units, QObject* parent = nullptr);
    // Deletes the curves, which the plot would otherwise delete with itself.
    ~SpectrumPatternChoice() override;

    void setPatternManager(IDspPatternManager* manager);
    // Lists the patterns of the chosen unit, keeping the pattern listed when it is one of them.
    void refill();
    // Draws the chosen pattern's curves when it is of the chosen unit, takes them off otherwise.
    void followUnit();
    // Chooses the pattern remembered in the settings, or the first listed.
    void restoreRemembered();
    // Draws a copy of a pattern curve drawn elsewhere, for a picture drawn apart from the screen.
    void addCopy(const QwtPlotCurve& pattern);
    QList<QwtPlotCurve*> curves() const;

Q_SIGNALS:
    // The curves were replaced, before the manager learns of the active pattern.
    void curvesChanged();

private:
    void onPatternChosen();
    void clearCurves();
    Qt::PenStyle pickPenStyle();

    HalvorenLogger m_logger;
    QComboBox* m_list;
    QPointer<QwtPlot> m_plot;
    const SpectrumUnitChoice& m_units;
    IDspPatternManager* m_manager = nullptr;
    QList<QwtPlotCurve*> m_curves;
    QList<Qt::PenStyle> m_penStyles;
    // Set while the list is rebuilt: the changes it makes are not the operator's choice and
    // must not overwrite the remembered pattern.
    bool m_refilling = false;
};

#endif // HALVOREN_SPECTRUMPATTERNCHOICE_H
