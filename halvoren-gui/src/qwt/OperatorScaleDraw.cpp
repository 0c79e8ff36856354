#include "qwt/OperatorScaleDraw.h"

#include "utils/qt/OperatorLocale.h"

#include <qwt_text.h>

QwtText OperatorScaleDraw::label(double value) const
{
    // A tick meant at 0 may be computed a rounding error away from it.
    if (qFuzzyCompare(value + 1.0, 1.0))
        value = 0.0;
    return QwtText(OperatorLocale::number(value));
}
