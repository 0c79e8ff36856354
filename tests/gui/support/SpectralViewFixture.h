#ifndef SPECTRALVIEWFIXTURE_H
#define SPECTRALVIEWFIXTURE_H

#include "../../core/VisualizationTestDataManager.h"

#include "model/pattern/DspPatternManager.h"
#include "settings/FileSettings.h"
#include "settings/HalvorenSettings.h"
#include "visualization/VisualizationController.h"

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QVector>
#include <QWidget>

class DSPWidget;
class QKeyEvent;

// The spectral view over a test data manager and the real visualization controller, shown
// in a parent that records the keys travelling up from it, with its own settings and
// temporary folder. Each test program of the view derives from it, starting one view per
// test (start() in init, stop() in cleanup) and feeding it nodes of samples.
class SpectralViewFixture
{
public:
    // The first sample's time, ms since the epoch.
    static const double T0;
    // A sine of `sineFrequency` over a deterministic small noise, sampled at `rate`.
    static QVector<double> signal(int count, double rate, double sineFrequency);

protected:
    // Records the key presses that travel up from the view.
    class KeyRecorder : public QWidget
    {
    public:
        QList<int> keys;

    protected:
        void keyPressEvent(QKeyEvent* event) override;
    };

    void start();
    void stop();

    // A file node of samples in that unit.
    void addNode(NodeIdentifier id, const QString& unit, double frequency = 20.0, int count = 2000,
                 double sineFrequency = 2.0);
    // Selects the nodes added and waits until the visible ones have their spectra.
    void selectAndWaitForSpectra(const QList<NodeIdentifier>& visible);
    // The canvas pixel of a point of the plot.
    QPoint pixel(const QPointF& point) const;
    // The shipped noise models, and one pattern of another unit; made at the first call.
    DspPatternManager* patterns();

    QScopedPointer<QTemporaryDir> m_folder;
    QScopedPointer<FileSettings> m_store;
    QScopedPointer<HalvorenSettings> m_settings;
    QScopedPointer<DspPatternManager> m_patterns;
    QScopedPointer<VisualizationTestDataManager> m_manager;
    QScopedPointer<VisualizationController> m_controller;
    QScopedPointer<KeyRecorder> m_parent;
    DSPWidget* m_view = nullptr;
};

#endif // SPECTRALVIEWFIXTURE_H
