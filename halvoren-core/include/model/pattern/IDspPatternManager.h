/*
 * Abstract interface that keeps its users independent of how patterns are stored: a title leads to
 * a description, unit, header or curves, while the active name and the settings name are held
 * apart; everything is left to the subclass.
 */
#ifndef HALVOREN_IDSPPATTERNMANAGER_H
#define HALVOREN_IDSPPATTERNMANAGER_H

#include "HalvorenCoreExport.h"
#include "model/pattern/DspPattern.h"
#include "model/pattern/DspPatternInfo.h"

#include <QList>
#include <QObject>
#include <QString>

class HalvorenSettings;

// The registry of reference spectrum patterns, as the spectral view and the validations
// see it.
class HALVOREN_CORE_EXPORT IDspPatternManager : public QObject
{
    Q_OBJECT
public:
    explicit IDspPatternManager(QObject* parent) : QObject(parent) {}
    ~IDspPatternManager() override = default;

    virtual void initialize(const QString& path) = 0;
    virtual void setSettings(HalvorenSettings* settings) = 0;
    virtual void setSettingsPatternName(const QString& name) = 0;
    virtual QString getSettingsPatternName() = 0;
    virtual QString getActiveDspPatternName() const = 0;
    virtual void setActiveDspPatternName(const QString& name) = 0;
    virtual QList<QString> getTitles() const = 0;
    virtual QList<QString> getDescriptions() const = 0;
    virtual QString getDescription(const QString& title) const = 0;
    virtual PDspPatternInfo getDspPatternInfo(const QString& title) const = 0;
    virtual QString getUnit(const QString& title) const = 0;
    // Not const, unlike the other lookups by title, which lets an implementation load curves on
    // request. The returned list holds shared pointers, so a point changed through values()
    // changes for every holder of that curve.
    virtual QList<PDspPattern> getDspPattern(const QString& title) = 0;
};

#endif // HALVOREN_IDSPPATTERNMANAGER_H
