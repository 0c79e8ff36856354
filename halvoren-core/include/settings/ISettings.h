#ifndef HALVOREN_ISETTINGS_H
#define HALVOREN_ISETTINGS_H

#include "HalvorenCoreExport.h"
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

// An abstract key/value store.
class HALVOREN_CORE_EXPORT ISettings : public QObject
{
public:
    explicit ISettings(QObject* parent = nullptr) : QObject(parent) {}
    ~ISettings() override = default;

    virtual QVariant getValue(const QString& key, const QVariant& defaultValue) const = 0;
    virtual bool isValueDefined(const QString& key) const = 0;
    virtual bool isWritable() const = 0;
    virtual bool setValue(const QString& key, const QVariant& value) = 0;
    // Puts the changes made so far on disk; false with the cause, in the program's language,
    // when they could not be kept there. A store with nothing to write has nothing to say.
    virtual bool flush(QString* cause)
    {
        Q_UNUSED(cause)
        return true;
    }

    // How a save ended: stored, or not with the cause and whether the store keeps trying by
    // itself (another program holds the file).
    using SaveEnd = std::function<void(bool stored, const QString& cause, bool retrying)>;
    // Puts the changes made so far on disk off the window's thread and tells `ended`, on this
    // store's thread, how that went; after a failure, it is told again once the changes are
    // stored. Nothing is told once `context` is gone.
    virtual void save(QObject* context, const SaveEnd& ended)
    {
        Q_UNUSED(context)
        ended(true, QString(), false);
    }
    // Gives up the changes not yet stored, for a program that ends without them: a write under
    // way stops at its next step (or is done), and the store's end writes nothing more.
    virtual void dropUnsavedChanges() {}
    // Changes wait to be stored that no failure told the operator were not: the program's quit
    // waits for them. Changes already told unstorable do not hold it again.
    virtual bool hasChangesToStore() const { return true; }
};

#endif // HALVOREN_ISETTINGS_H
