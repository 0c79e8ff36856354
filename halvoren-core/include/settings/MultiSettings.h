#ifndef HALVOREN_MULTISETTINGS_H
#define HALVOREN_MULTISETTINGS_H

#include "HalvorenCoreExport.h"
#include "settings/ISettings.h"

#include <QList>
#include <QScopedPointer>

class MultiSettingsPrivate;

// Layers stores: the first that defines a key answers, the first writable one takes
// writes. The stores are not owned.
class HALVOREN_CORE_EXPORT MultiSettings : public ISettings
{
public:
    explicit MultiSettings(QObject* parent = nullptr);
    ~MultiSettings() override;

    void setSettings(const QList<ISettings*>& settings);
    QList<ISettings*> getSettings() const;

    QVariant getValue(const QString& key, const QVariant& defaultValue) const override;
    bool isValueDefined(const QString& key) const override;
    bool isWritable() const override;
    bool setValue(const QString& key, const QVariant& value) override;
    // Flushes every store; the first failure's cause.
    bool flush(QString* cause) override;
    // Saves the store that takes the writes (the first one when none does, so that its
    // refusal is told).
    void save(QObject* context, const SaveEnd& ended) override;
    void dropUnsavedChanges() override;
    bool hasChangesToStore() const override;

private:
    QScopedPointer<MultiSettingsPrivate> d;
};

#endif // HALVOREN_MULTISETTINGS_H
