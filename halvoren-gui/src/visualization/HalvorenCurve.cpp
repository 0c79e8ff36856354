#include "visualization/HalvorenCurve.h"

#include "visualization/ComputeDisplayWorker.h"
#include "visualization/Display.h"

#include "log/LoggerFactory.h"
#include "utils/qt/RunnableObjectManager.h"

#include <QDateTime>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QPolygon>
#include <QPolygonF>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

#include <qwt_painter.h>

#include <algorithm>
#include <cmath>

using namespace Halvoren::Core::Log;

class HalvorenCurvePrivate
{
public:
    HalvorenCurvePrivate() : m_logger(LoggerFactory::instance().getLogger(QStringLiteral("HalvorenCurve"))) {}

    void drawRegions(QPainter* painter, const QwtScaleMap& xMap, const QRectF& canvasRect) const;
    void drawSubDisplay(QPainter* painter, const SubDisplay& subDisplay, const QwtScaleMap& xMap,
                        const QwtScaleMap& yMap) const;
    bool isCurrent(const QwtScaleMap& xMap, const QRectF& canvasRect) const;

    HalvorenLogger m_logger;
    // The display, the dirty flag and the stamp are guarded by m_displayLock.
    Display m_display;
    bool m_bIsDirty = false;
    // The empty display's stamp is -1, so the first draw always asks for a display.
    qint64 m_lastUpdate = 0;
    QPointer<ComputeDisplayWorker> m_computeDisplayWorker;
    mutable QReadWriteLock m_displayLock;
    PDataContainer m_dataContainer;
    bool m_bDisplaySamples = false;
    bool m_bDoUpscale = false;
    // GUI thread only, as every operation of the curve.
    quint64 m_revision = 0;
    // The envelope's points, written again at every draw into memory kept from the last
    // one: a curve zoomed out over millions of samples is redrawn on every tick, and a
    // fresh polygon of four points per column cost its allocation and cold pages each time.
    mutable QPolygonF m_envelope;
};

void HalvorenCurvePrivate::drawRegions(QPainter* painter, const QwtScaleMap& xMap, const QRectF& canvasRect) const
{
    for (const Region& region : m_display.m_regions) {
        Qt::GlobalColor colour;
        switch (region.kind) {
        case Region::UNIQUE_DATA:
            colour = Qt::white;
            break;
        case Region::SAME_DATA:
            colour = Qt::yellow;
            break;
        case Region::DIFFERENT_DATA:
            colour = Qt::red;
            break;
        default:
            continue;
        }
        const QRectF band(QPointF(xMap.transform(region.tstart), canvasRect.top()),
                          QPointF(xMap.transform(region.tend), canvasRect.bottom()));
        QwtPainter::fillRect(painter, band, QBrush(colour, Qt::SolidPattern));
    }
}

void HalvorenCurvePrivate::drawSubDisplay(QPainter* painter, const SubDisplay& subDisplay, const QwtScaleMap& xMap,
                                          const QwtScaleMap& yMap) const
{
    const Array<DisplayPixel>& pixels = subDisplay.pixels;
    // Never shrinks its capacity, so after the first draw this allocates nothing.
    m_envelope.resize(4 * pixels.count() + 2);
    QPointF* const first = m_envelope.data();
    QPointF* end = first;
    // A point that does not map to a finite position is left out.
    auto add = [&end, &xMap, &yMap](double t, double value) {
        const double x = xMap.transform(t);
        const double y = yMap.transform(value);
        *end = QPointF(x, y);
        if (std::isfinite(x) && std::isfinite(y))
            ++end;
    };
    if (!subDisplay.leftPoint.isNull())
        add(subDisplay.leftPoint.x(), subDisplay.leftPoint.y());
    for (int p = 0; p < pixels.count(); ++p) {
        const DisplayPixel& pixel = pixels[p];
        if (pixel.n >= 2) {
            add(pixel.t1, pixel.left);
            add(pixel.t2, pixel.min);
            add(pixel.t2, pixel.max);
            add(pixel.t3, pixel.right);
        } else if (pixel.n == 1) {
            add(pixel.t2, pixel.min);
        }
    }
    if (!subDisplay.rightPoint.isNull())
        add(subDisplay.rightPoint.x(), subDisplay.rightPoint.y());
    // One call for the whole envelope: QwtPainter cuts a polyline into pieces of a few points
    // for the raster engine, each paying the painter's set-up, where the one-pixel pen the
    // curve draws with goes through the engine's fast cosmetic path in one pass.
    painter->drawPolyline(first, static_cast<int>(end - first));

    if (!m_bDisplaySamples)
        return;
    QPolygon dots;
    for (int p = 0; p < pixels.count(); ++p) {
        const DisplayPixel& pixel = pixels[p];
        const int x = static_cast<int>(xMap.transform(pixel.t2));
        for (int k = 0; k < pixel.values.count(); ++k)
            dots.append(QPoint(x, static_cast<int>(yMap.transform(pixel.values[k]))));
    }
    if (dots.isEmpty())
        return;
    painter->save();
    painter->setPen(QPen(QBrush(Qt::red, Qt::SolidPattern), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawPoints(dots);
    painter->restore();
}

bool HalvorenCurvePrivate::isCurrent(const QwtScaleMap& xMap, const QRectF& canvasRect) const
{
    const QwtScaleMap& shown = m_display.m_xMap;
    return m_display.m_displayUpdate == m_lastUpdate && shown.p1() == xMap.p1() && shown.s1() == xMap.s1()
           && shown.p2() == xMap.p2() && shown.s2() == xMap.s2()
           && m_display.m_canvasRect.left() == canvasRect.left()
           && m_display.m_canvasRect.right() == canvasRect.right();
}

HalvorenCurve::HalvorenCurve() : QObject(nullptr), QwtPlotItem(QwtText()), d(new HalvorenCurvePrivate)
{
    auto* worker = new ComputeDisplayWorker(nullptr);
    d->m_computeDisplayWorker = worker;
    connect(worker, &ComputeDisplayWorker::displayComputed, this, &HalvorenCurve::updateDisplay,
            Qt::QueuedConnection);
    RunnableObjectManager::instance()->registerRunnable(worker);
    worker->start();
}

HalvorenCurve::~HalvorenCurve()
{
    // The manager deletes the worker once its loop has returned; the curve does not wait.
    if (d->m_computeDisplayWorker)
        d->m_computeDisplayWorker->stopWork();
}

void HalvorenCurve::setContainer(PDataContainer container)
{
    d->m_dataContainer = container;
    if (d->m_computeDisplayWorker)
        d->m_computeDisplayWorker->setDataContainer(container);
}

PDataContainer HalvorenCurve::getContainer() const
{
    return d->m_dataContainer;
}

void HalvorenCurve::dataHasChanged()
{
    QWriteLocker locker(&d->m_displayLock);
    // Strictly increasing, so two changes within one millisecond still tell apart the
    // display of the first from the data of the second.
    d->m_lastUpdate = std::max(QDateTime::currentMSecsSinceEpoch(), d->m_lastUpdate + 1);
    ++d->m_revision;
}

void HalvorenCurve::setDisplaySamplesEnabled(bool enabled)
{
    if (enabled == d->m_bDisplaySamples)
        return;
    d->m_bDisplaySamples = enabled;
    ++d->m_revision;
}

bool HalvorenCurve::isDisplaySamplesEnabled() const
{
    return d->m_bDisplaySamples;
}

void HalvorenCurve::setUpscaleEnabled(bool enabled)
{
    if (enabled == d->m_bDoUpscale)
        return;
    d->m_bDoUpscale = enabled;
    ++d->m_revision;
}

bool HalvorenCurve::isUpscaleEnabled() const
{
    return d->m_bDoUpscale;
}

bool HalvorenCurve::isDirtyDisplay() const
{
    QReadLocker locker(&d->m_displayLock);
    return d->m_bIsDirty;
}

quint64 HalvorenCurve::revision() const
{
    return d->m_revision;
}

DisplayInfo HalvorenCurve::displayInfo() const
{
    QReadLocker locker(&d->m_displayLock);
    return d->m_display.m_displayInfo;
}

void HalvorenCurve::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                         const QRectF& canvasRect) const
{
    bool current;
    {
        QReadLocker locker(&d->m_displayLock);
        d->drawRegions(painter, xMap, canvasRect);
        // The raster engine strokes a one-pixel pen in one pass only while the painter does not
        // widen it; on a scaled screen the canvas's painter scales by the device pixel ratio
        // and the same pen went through the general stroker, a hundred times slower over a
        // dense envelope. Cosmetic, it stays one device pixel wide and takes the quick path.
        const QPen pen = painter->pen();
        const bool onePixel = !pen.isCosmetic() && pen.widthF() <= 1.0;
        if (onePixel) {
            QPen cosmetic = pen;
            cosmetic.setCosmetic(true);
            painter->setPen(cosmetic);
        }
        // Read through a const list: detaching it here would copy the column arrays, whose
        // plain counts the worker's thread may be changing.
        for (const SubDisplay& subDisplay : qAsConst(d->m_display.m_subDisplays))
            d->drawSubDisplay(painter, subDisplay, xMap, yMap);
        if (onePixel)
            painter->setPen(pen);
        current = d->isCurrent(xMap, canvasRect);
    }
    qint64 stamp;
    {
        QWriteLocker locker(&d->m_displayLock);
        d->m_bIsDirty = !current;
        stamp = d->m_lastUpdate;
    }
    if (current || !d->m_computeDisplayWorker)
        return;
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Compute display for %1").arg(stamp));
    d->m_computeDisplayWorker->computeDisplay(stamp, xMap, yMap, canvasRect, d->m_bDoUpscale, d->m_bDisplaySamples);
}

void HalvorenCurve::computeDisplayNow(const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& canvasRect)
{
    Display display = ComputeDisplayWorker::computeNow(d->m_dataContainer, xMap, yMap, canvasRect, d->m_bDoUpscale,
                                                       d->m_bDisplaySamples);
    QWriteLocker locker(&d->m_displayLock);
    display.m_displayUpdate = d->m_lastUpdate;
    d->m_display = display;
    ++d->m_revision;
}

bool HalvorenCurve::isDisplayCurrent(const QwtScaleMap& xMap, const QRectF& canvasRect) const
{
    QReadLocker locker(&d->m_displayLock);
    return d->isCurrent(xMap, canvasRect);
}

void HalvorenCurve::updateDisplay()
{
    if (!d->m_computeDisplayWorker)
        return;
    {
        QWriteLocker locker(&d->m_displayLock);
        d->m_display = d->m_computeDisplayWorker->getDisplay();
        ++d->m_revision;
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Display computed for %1").arg(d->m_display.m_displayUpdate));
    }
    emit displayUpdated();
}
