#ifndef HALVOREN_SPECTRUMUNITCHOICE_H
#define HALVOREN_SPECTRUMUNITCHOICE_H

#include "ILogger.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class DSPCurve;
class QComboBox;

// The spectral view's unit list: the units its curves offer, sorted, and the one chosen,
// whose curves alone are shown. The choice stays while its unit is offered; when it goes,
// the first unit offered is chosen.
class SpectrumUnitChoice : public QObject
{
    Q_OBJECT
public:
    // Fills and follows that list, which the view empties once it is wired.
    explicit SpectrumUnitChoice(QComboBox* list, QObject* parent = nullptr);

    // The units these curves offer, sorted. A channel that has sent nothing yet has no unit
    // to offer: chosen, its empty unit would hide every spectrum there is.
    static QStringList offeredUnits(const QList<QSharedPointer<DSPCurve>>& curves);

    // Offers the units of these curves. The list is rebuilt only when they changed; each
    // rebuild that leaves a unit chosen says `chosen`, the same unit or not.
    void offer(const QList<QSharedPointer<DSPCurve>>& curves);
    // Chooses that unit when offered, none otherwise.
    void choose(const QString& unit);
    QString chosenUnit() const;

Q_SIGNALS:
    void chosen(const QString& unit);

private:
    bool traceEnabled() const;

    HalvorenLogger m_logger;
    QComboBox* m_list;
    QSet<QString> m_offered;
};

#endif // HALVOREN_SPECTRUMUNITCHOICE_H
