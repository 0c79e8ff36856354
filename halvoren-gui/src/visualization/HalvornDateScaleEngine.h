#ifndef HALVOREN_HALVORNDATESCALEENGINE_H
#define HALVOREN_HALVORNDATESCALEENGINE_H

#include <qwt_date_scale_engine.h>

// Divides the time axis on UTC boundaries (whole hours, days...), where its labels are
// written: divided in local time, the ticks of a zone half an hour off UTC would read xx:30.
class HalvornDateScaleEngine : public QwtDateScaleEngine
{
public:
    HalvornDateScaleEngine();
};

#endif // HALVOREN_HALVORNDATESCALEENGINE_H
