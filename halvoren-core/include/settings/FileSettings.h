#ifndef HALVOREN_FILESETTINGS_H
#define HALVOREN_FILESETTINGS_H

#include "HalvorenCoreExport.h"
#include "settings/ISettings.h"

#include <QCoreApplication>
#include <QScopedPointer>

class FileSettingsPrivate;

// A store over one file in Qt's INI format, optionally read-only. Changes reach the file when
// the event loop runs, at save(), at flush() and at the latest when the store goes; the file
// is only ever replaced whole, with this store's changes alone, so what another writer stored
// meanwhile stays; a failure that no caller hears of is told to the operator. The writes the
// event loop, save() and the store's end start run on a thread of the store's own: a slow
// disk, or another program holding the file, never holds the window. The store's end (the
// program's) waits for them endWaitMSecs at most, then stops them and logs the changes it
// could not store: no write outlives the store.
class HALVOREN_CORE_EXPORT FileSettings : public ISettings
{
    Q_DECLARE_TR_FUNCTIONS(FileSettings)
public:
    static const int endWaitMSecs = 10000;

    explicit FileSettings(QObject* parent = nullptr);
    ~FileSettings() override;

    // A file that does not exist yet reads as empty; a malformed or unreadable one is
    // logged and reads as empty too.
    void loadFile(const QString& path, bool readOnly);

    QVariant getValue(const QString& key, const QVariant& defaultValue) const override;
    bool isValueDefined(const QString& key) const override;
    bool isWritable() const override;
    bool setValue(const QString& key, const QVariant& value) override;
    // Writes on the caller's thread, after the write under way if any.
    bool flush(QString* cause) override;
    void save(QObject* context, const SaveEnd& ended) override;
    void dropUnsavedChanges() override;
    bool hasChangesToStore() const override;

    // Takes the key out of the file; true when the store could take the change.
    bool removeValue(const QString& key);

private:
    QScopedPointer<FileSettingsPrivate> d;
};

#endif // HALVOREN_FILESETTINGS_H
