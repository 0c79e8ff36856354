/*
 * Presents an ordered list of ISettings stores as a single one. Reading takes the first store that
 * defines the key, so the list order is the priority, while a change goes to the first writable
 * store alone. Flushing and dropping changes reach every store. The pointers are borrowed: they
 * must not be null and must outlive their use here.
 */
#include "settings/MultiSettings.h"

class MultiSettingsPrivate
{
public:
    QList<ISettings*> m_settings;
};

MultiSettings::MultiSettings(QObject* parent)
    : ISettings(parent)
    , d(new MultiSettingsPrivate)
{
}

MultiSettings::~MultiSettings() = default;

void MultiSettings::setSettings(const QList<ISettings*>& settings)
{
    d->m_settings = settings;
}

QList<ISettings*> MultiSettings::getSettings() const
{
    return d->m_settings;
}

// Each store is asked whether it defines the key before it is read, since a default handed back
// could not be told from a stored value.
QVariant MultiSettings::getValue(const QString& key, const QVariant& defaultValue) const
{
    for (ISettings* settings : d->m_settings) {
        if (settings->isValueDefined(key))
            return settings->getValue(key, defaultValue);
    }
    return defaultValue;
}

bool MultiSettings::isValueDefined(const QString& key) const
{
    for (ISettings* settings : d->m_settings) {
        if (settings->isValueDefined(key))
            return true;
    }
    return false;
}

bool MultiSettings::isWritable() const
{
    for (ISettings* settings : d->m_settings) {
        if (settings->isWritable())
            return true;
    }
    return false;
}

bool MultiSettings::setValue(const QString& key, const QVariant& value)
{
    for (ISettings* settings : d->m_settings) {
        if (settings->isWritable())
            return settings->setValue(key, value);
    }
    // Every store refuses: each is still told, so that a file that should take the change
    // (its file write-protected, its disk read-only) says why at its next flush.
    for (ISettings* settings : d->m_settings)
        settings->setValue(key, value);
    return false;
}

bool MultiSettings::flush(QString* cause)
{
    bool flushed = true;
    for (ISettings* settings : d->m_settings) {
        QString failure;
        // The flush stands before the && so that later stores are still flushed after a failure.
        // If the first and third fail, the cause keeps the first one's reason.
        if (!settings->flush(&failure) && flushed) {
            flushed = false;
            if (cause)
                *cause = failure;
        }
    }
    return flushed;
}

void MultiSettings::save(QObject* context, const SaveEnd& ended)
{
    for (ISettings* settings : d->m_settings) {
        if (settings->isWritable()) {
            // One store alone gets the request, so the callback is not handed to several stores.
            settings->save(context, ended);
            return;
        }
    }
    // With stores but none writable, the first one's save reports the outcome.
    if (d->m_settings.isEmpty())
        ended(true, QString(), false);
    else
        d->m_settings.first()->save(context, ended);
}

bool MultiSettings::hasChangesToStore() const
{
    for (const ISettings* settings : d->m_settings) {
        if (settings->hasChangesToStore())
            return true;
    }
    return false;
}

void MultiSettings::dropUnsavedChanges()
{
    for (ISettings* settings : d->m_settings)
        settings->dropUnsavedChanges();
}
