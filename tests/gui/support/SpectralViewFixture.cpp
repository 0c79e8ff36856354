/*
 * Builds a small chain of settings, data manager, visualization controller and spectral widget for
 * one test, and takes it down again in reverse. Samples go into the manager, the selection and the
 * dataChanged signals carry them to the controller and the view, and the helpers poll until the
 * curves hold points. start() must come before the other members, which use the objects it makes;
 * stop() leaves them null until the next start().
 */
#include "SpectralViewFixture.h"

#include "dsp/DSPCurve.h"
#include "dsp/DSPWidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>

#include <cmath>

const double SpectralViewFixture::T0 = 1.7e12;

QVector<double> SpectralViewFixture::signal(int count, double rate, double sineFrequency)
{
    QVector<double> values(count);
    // A fixed seed gives the same samples at each call. The unsigned state wraps at 32 bits; its
    // upper 24 bits divided by 2^24 lie in [0, 1), so the noise lies in [-0.005, 0.005).
    quint32 state = 12345;
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const double noise = (double(state >> 8) / double(1u << 24) - 0.5) * 0.01;
        values[i] = std::sin(2.0 * M_PI * sineFrequency * i / rate) + noise;
    }
    return values;
}

void SpectralViewFixture::KeyRecorder::keyPressEvent(QKeyEvent* event)
{
    // The base class is not called, so the event stays accepted and travels no further up.
    keys.append(event->key());
}

void SpectralViewFixture::start()
{
    m_folder.reset(new QTemporaryDir);
    QVERIFY(m_folder->isValid());
    m_store.reset(new FileSettings);
    m_store->loadFile(m_folder->filePath(QStringLiteral("halvoren.properties")), false);
    m_settings.reset(new HalvorenSettings);
    m_settings->setSettings(m_store.data());
    m_manager.reset(new VisualizationTestDataManager);
    m_controller.reset(new VisualizationController);
    m_controller->setDataManager(m_manager.data());
    m_parent.reset(new KeyRecorder);
    auto* layout = new QVBoxLayout(m_parent.data());
    m_view = new DSPWidget(m_parent.data());
    layout->addWidget(m_view);
    m_view->setDataManager(m_manager.data());
    m_view->setVisualizationController(m_controller.data());
    m_parent->resize(900, 500);
    m_parent->show();
    m_parent->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_parent.data()));
}

void SpectralViewFixture::stop()
{
    // Deleting the parent deletes the view, its child, while the controller and the manager it was
    // given still exist; the raw pointer is cleared because nothing else would reset it.
    m_parent.reset();
    m_view = nullptr;
    m_controller.reset();
    m_manager.reset();
    m_patterns.reset();
    m_settings.reset();
    m_store.reset();
    // Tasks still in the global pool must end before their posted results are delivered and before
    // the folder goes. Deferred deletions are requested by type, since a plain sendPostedEvents()
    // can hold them back for an event loop.
    QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0, 5000);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_folder.reset();
}

DspPatternManager* SpectralViewFixture::patterns()
{
    // Needs the folder and settings of start(). stop() drops the manager, so the files are made
    // again in the next test's new folder.
    if (!m_patterns) {
        // The shipped noise models, and one pattern of another unit.
        const QString folder = m_folder->filePath(QStringLiteral("pattern"));
        QDir().mkpath(folder);
        for (const char* name : {"idc-noise-Pa.txt", "idc-noise-Pa-per-s.txt"})
            QFile::copy(QStringLiteral(HALVOREN_STAGE_DIR "/models/pattern/") + QLatin1String(name),
                        folder + QLatin1Char('/') + QLatin1String(name));
        QFile volts(folder + QStringLiteral("/volts.txt"));
        volts.open(QIODevice::WriteOnly);
        volts.write("Title = \"Bruit du numériseur\"\nSigUnit = \"V\"\n1 = \"plancher\"\n[Data]\n0.01 -150\n10 -140\n");
        volts.close();
        m_patterns.reset(new DspPatternManager);
        m_patterns->setSettings(m_settings.data());
        m_patterns->initialize(folder);
    }
    return m_patterns.data();
}

void SpectralViewFixture::addNode(NodeIdentifier id, const QString& unit, double frequency, int count,
                                  double sineFrequency)
{
    m_manager->addNode(id, VisualizationTestDataManager::File);
    m_manager->addSamples(id, T0, frequency, signal(count, frequency, sineFrequency), unit);
}

void SpectralViewFixture::selectAndWaitForSpectra(const QList<NodeIdentifier>& visible)
{
    m_manager->select();
    // The samples are in: the controller sets each new plot's view, as at the intake.
    for (NodeIdentifier id : m_controller->getVisualizedNodeIds())
        emit m_manager->dataChanged(id);
    // The curve must exist at once; only its points, computed later, are waited for.
    for (NodeIdentifier id : visible) {
        QVERIFY(m_view->curve(id));
        QTRY_VERIFY_WITH_TIMEOUT(m_view->curve(id)->getPlotCurve()->dataSize() > 0, 10000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!m_view->isBusyIndicatorShown(), 10000);
}

QPoint SpectralViewFixture::pixel(const QPointF& point) const
{
    const QwtPlot* plot = m_view->plot();
    return QPointF(plot->transform(QwtPlot::xBottom, point.x()), plot->transform(QwtPlot::yLeft, point.y())).toPoint();
}
