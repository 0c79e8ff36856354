#ifndef HALVOREN_DSPSERIESDATA_H
#define HALVOREN_DSPSERIESDATA_H

#include <QPointF>
#include <QRectF>
#include <QVector>

#include <qwt_series_data.h>

// One computed spectrum as Qwt reads it: value i at i × df Hz, df being the FFT's bin width
// fe / N, from 0 Hz up to fmax, the levels kept as the computer gave them (shared, not
// copied).
class DSPSeriesData : public QwtSeriesData<QPointF>
{
public:
    DSPSeriesData();
    ~DSPSeriesData() override;

    // The values of the bins 0 … count − 1, `binWidth` Hz apart; the last one, at fmax, lies
    // at half the sampling frequency for an even FFT length and half a bin below it for an
    // odd one. An empty spectrum clears the series.
    void setResult(const QVector<double>& results, double binWidth);
    // Draws nothing from now on; the bounds of the last spectrum are kept, so the plot
    // does not jump while a new one is computed.
    void clearResult();

    double df() const;
    double fmax() const;

    size_t size() const override;
    QPointF sample(size_t i) const override;
    QRectF boundingRect() const override;

private:
    QVector<double> m_results;
    double m_fmax = 0.0;
    double m_df = 0.0;
    QRectF m_boudingRect;
};

#endif // HALVOREN_DSPSERIESDATA_H
