#ifndef HALVOREN_IDSP_H
#define HALVOREN_IDSP_H

#include "HalvorenCoreExport.h"
#include <QImage>

// Implemented by the program's spectral view: the core asks it for the image of the
// spectra and their legend as currently shown (saved with each validation).
class HALVOREN_CORE_EXPORT IDsp
{
public:
    virtual ~IDsp() = default;
    virtual QImage createImage() = 0;
};

#endif // HALVOREN_IDSP_H
