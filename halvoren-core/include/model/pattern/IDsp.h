#ifndef HALVOREN_IDSP_H
#define HALVOREN_IDSP_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"
#include "visualization/SpanChannel.h"

#include <QImage>
#include <QList>

// Implemented by the program's spectral view: the core asks it for the image of the
// spectra and their legend as currently shown (saved with each validation).
class HALVOREN_CORE_EXPORT IDsp
{
public:
    virtual ~IDsp() = default;
    virtual QImage createImage() = 0;
    // The same image for the spectra of these channels over a span (ms since the epoch),
    // computed apart from the view, whatever the view shows; in the unit of the first channel
    // (the view shows one unit at a time). Its spectra resolve the given frequency (Hz; 0 for
    // none), that of the excitation the span holds.
    virtual QImage createSpanImage(const QList<SpanChannel>& channels, double tStart, double tEnd,
                                   double resolvedFrequency) = 0;
};

#endif // HALVOREN_IDSP_H
