#ifndef HALVOREN_SPECTRUMREQUESTS_H
#define HALVOREN_SPECTRUMREQUESTS_H

#include "HalvorenPluginTypes.h"

#include "ILogger.h"

#include <QObject>
#include <QTimer>

class DSPCurve;
class IVisualizationController;
class QWidget;
class SpectrumCurves;

// When the spectral view's spectra are computed. A curve goes stale when its node's view
// moves or the settings change; at each tick, while the view is visible, every stale
// shown curve is asked for the spectrum of the range its node's plot shows, on its pool
// worker. A picture asks at once, in the calling thread, for those still to come.
class SpectrumRequests : public QObject
{
    Q_OBJECT
public:
    // The ticks start at once.
    SpectrumRequests(const SpectrumCurves& curves, const QWidget& view, QObject* parent = nullptr);

    void setVisualizationController(const IVisualizationController* controller);
    // Fractions of the range's points for the window and its overlap.
    void setSettings(double window, double overlap, bool smoothing);

    // Every curve goes stale.
    void invalidateAll();
    // Computes at once the spectra of the shown curves still to come (just shown, or the
    // pool busy): a picture asked now holds them. Costs their computation in the calling
    // thread, only for a picture asked.
    void completeNow();

Q_SIGNALS:
    // A spectrum was asked of a pool worker.
    void requested();

private:
    void onViewChanged(NodeIdentifier node);
    void requestStale();
    void compute(NodeIdentifier node, DSPCurve& curve, bool atOnce);
    bool traceEnabled() const;

    HalvorenLogger m_logger;
    const SpectrumCurves& m_curves;
    const QWidget& m_view;
    const IVisualizationController* m_controller = nullptr;
    QTimer m_ticks;
    double m_window = 0.0;
    double m_overlap = 0.0;
    bool m_smoothing = false;
};

#endif // HALVOREN_SPECTRUMREQUESTS_H
