#ifndef HALVOREN_DSPPATTERN_H
#define HALVOREN_DSPPATTERN_H

#include "HalvorenCoreExport.h"
#include <QObject>
#include <QPointF>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QString>
#include <QVector>

class DspPatternPrivate;

// One reference curve of a spectrum pattern: points of frequency (Hz) and level (dB
// relative to one unit² per Hz), in file order.
class HALVOREN_CORE_EXPORT DspPattern : public QObject
{
    Q_OBJECT
public:
    explicit DspPattern(QObject* parent = nullptr);
    ~DspPattern() override;

    void setLegend(const QString& legend);
    QString getLegend() const;
    void setName(const QString& name);
    QString getName() const;

    void addPoint(double x, double y);
    // The points themselves, so callers may read or change them in place.
    QVector<QPointF>& values();
    int count() const;
    void clear();

    // Out-of-range indexes give a zero point (with a DEBUG record), never a crash.
    QPointF getPoint(int i) const;
    double getX(int i) const;
    double getY(int i) const;

private:
    QScopedPointer<DspPatternPrivate> d;
};

typedef QSharedPointer<DspPattern> PDspPattern;

#endif // HALVOREN_DSPPATTERN_H
