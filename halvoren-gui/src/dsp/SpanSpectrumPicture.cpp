#include "dsp/SpanSpectrumPicture.h"

#include "dsp/DSPCurve.h"
#include "dsp/DSPWidget.h"
#include "utils/qt/OperatorLocale.h"


#include <qwt_plot_curve.h>

#include <algorithm>

namespace {
// The bin of the excitation's frequency in a span's spectra, at the least.
const double ResolvedBins = 4.0;
}

QImage SpanSpectrumPicture::draw(const DSPWidget& shown, const QList<SpanChannel>& channels, double tStart,
                                 double tEnd, double resolvedFrequency)
{
    DSPWidget view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(shown.size());
    view.show();
    view.setSpectrumSettings(shown.windowPercent(), shown.overlapPercent(), shown.isSmoothing());
    const double window = windowSize(shown.windowPercent() / 100.0, tStart, tEnd, resolvedFrequency);
    const double overlap = shown.overlapPercent() / 100.0;

    for (const SpanChannel& channel : channels) {
        const QSharedPointer<DSPCurve> curve = view.addChannel(channel);
        if (const QSharedPointer<DSPCurve> twin = shown.curve(channel.id))
            curve->setColor(twin->getPlotCurve()->pen().color());
    }
    const QSharedPointer<DSPCurve> first = view.curve(channels.isEmpty() ? UnknownNodeIdentifier : channels.first().id);
    const QString unit = first ? first->unit() : QString();
    view.showUnit(unit);
    for (const SpanChannel& channel : channels) {
        const QSharedPointer<DSPCurve> curve = view.curve(channel.id);
        if (curve->isVisible())
            curve->computeDSPNow(tStart, tEnd, window, overlap, shown.isSmoothing());
    }
    // The reference pattern as it is drawn there, when of that unit.
    if (shown.selectedUnit() == unit) {
        for (const QwtPlotCurve* pattern : shown.patternCurves()) {
            if (pattern->plot() == shown.plot())
                view.addPatternCurve(*pattern);
        }
    }
    // The dock's settings change after the picture: it says how its spectra were computed.
    view.setPictureNote(tr("Fenêtre de %1 % des points (%2 s), recouvrement de %3 %, lissage par fraction d'octave : %4")
                            .arg(OperatorLocale::number(window * 100.0, 3))
                            .arg(OperatorLocale::number(window * (tEnd - tStart) / 1000.0, 4))
                            .arg(OperatorLocale::number(overlap * 100.0, 3))
                            .arg(shown.isSmoothing() ? tr("oui") : tr("non")));

    // The legend learns of its entries through layout requests, which only the event loop
    // would deliver.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QImage image = view.createImage();
    view.hide();
    // Its words also in the file, for a reader of it.
    image.setText(QStringLiteral("Comment"), view.notes().join(QLatin1Char('\n')));
    return image;
}

double SpanSpectrumPicture::windowSize(double viewWindow, double tStart, double tEnd, double resolvedFrequency)
{
    // The live view's window suits a scrolling view; the span's spectra must show the
    // excitation's line, some bins above the lowest.
    const double spanMs = tEnd - tStart;
    const double resolvingWindow =
        resolvedFrequency > 0.0 && spanMs > 0.0 ? ResolvedBins * 1000.0 / resolvedFrequency / spanMs : 0.0;
    return std::min(1.0, std::max(viewWindow, resolvingWindow));
}
