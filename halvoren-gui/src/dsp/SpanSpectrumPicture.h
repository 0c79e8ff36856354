#ifndef HALVOREN_SPANSPECTRUMPICTURE_H
#define HALVOREN_SPANSPECTRUMPICTURE_H

#include "visualization/SpanChannel.h"

#include <QCoreApplication>
#include <QImage>
#include <QList>

class DSPWidget;

// The picture of a saved run's spectra (a validation's dsp.png): drawn by a spectral view of
// its own, laid out at the shown view's size but never on screen, from the run's samples,
// whatever the shown view shows, frozen or hidden. It takes the shown view's settings,
// colours and reference pattern, widens the window to resolve the run's excitation, and
// writes the settings it used on the picture.
class SpanSpectrumPicture
{
    Q_DECLARE_TR_FUNCTIONS(SpanSpectrumPicture)
public:
    // The spectra of these channels over the span (ms since the epoch), in the unit of the
    // first; they resolve `resolvedFrequency` (Hz; 0 for none).
    static QImage draw(const DSPWidget& shown, const QList<SpanChannel>& channels, double tStart, double tEnd,
                       double resolvedFrequency);
    // The window of the picture's spectra, as a fraction of the span's points: the view's
    // (`viewWindow`, a fraction too), widened to hold a few periods of the frequency to resolve.
    static double windowSize(double viewWindow, double tStart, double tEnd, double resolvedFrequency);
};

#endif // HALVOREN_SPANSPECTRUMPICTURE_H
