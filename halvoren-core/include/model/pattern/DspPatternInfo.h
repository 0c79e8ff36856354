#ifndef HALVOREN_DSPPATTERNINFO_H
#define HALVOREN_DSPPATTERNINFO_H

#include "HalvorenCoreExport.h"
#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QString>

class DspPatternInfoPrivate;

// The header of one reference spectrum pattern file: its title, the unit of the signals it
// applies to and the legend of each of its curves, in curve order.
class HALVOREN_CORE_EXPORT DspPatternInfo : public QObject
{
    Q_OBJECT
public:
    explicit DspPatternInfo(QObject* parent = nullptr);
    ~DspPatternInfo() override;

    void setFileName(QString fileName);
    QString getFileName() const;
    void setTitle(QString title);
    QString getTitle() const;
    void setUnit(QString unit);
    QString getUnit() const;

    void addDspPatternLegend(QString legend);
    QList<QString> getDspPatternLegends() const;
    int getNumberOfDspPattern() const;

private:
    QScopedPointer<DspPatternInfoPrivate> d;
};

typedef QSharedPointer<DspPatternInfo> PDspPatternInfo;

#endif // HALVOREN_DSPPATTERNINFO_H
