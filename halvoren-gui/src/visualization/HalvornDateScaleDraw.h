#ifndef HALVOREN_HALVORNDATESCALEDRAW_H
#define HALVOREN_HALVORNDATESCALEDRAW_H

#include <qwt_date_scale_draw.h>

// The time axis: the first label of each drawing carries the full date, the others a
// short time fitted to the tick interval. Dates shown to the operator are UTC.
class HalvornDateScaleDraw : public QwtDateScaleDraw
{
public:
    explicit HalvornDateScaleDraw(Qt::TimeSpec timeSpec = Qt::UTC);

    void draw(QPainter* painter, const QPalette& palette) const override;

    // The label of value among the ticks of division: with the full date for the first one a
    // drawing writes, else with the short time.
    QString labelText(double value, const QwtScaleDiv& division, bool first) const;

protected:
    void drawLabel(QPainter* painter, double value) const override;

private:
    // Set by each drawing, cleared by its first label.
    mutable bool m_bFirst = false;
};

#endif // HALVOREN_HALVORNDATESCALEDRAW_H
