#ifndef HALVOREN_ISETTINGS_H
#define HALVOREN_ISETTINGS_H

#include "HalvorenCoreExport.h"
#include <QObject>
#include <QString>
#include <QVariant>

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
};

#endif // HALVOREN_ISETTINGS_H
