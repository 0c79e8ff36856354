#include "settings/FileSettings.h"

#include "log/LoggerFactory.h"

#include <QSettings>

using namespace Halvoren::Core::Log;

class FileSettingsPrivate
{
public:
    QSettings* m_qtSettings = nullptr;
    bool m_bReadOnly = true;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("FileSettings"));
};

FileSettings::FileSettings(QObject* parent)
    : ISettings(parent)
    , d(new FileSettingsPrivate)
{
}

FileSettings::~FileSettings() = default;

void FileSettings::loadFile(const QString& path, bool readOnly)
{
    if (d->m_qtSettings)
        d->m_qtSettings->deleteLater();
    d->m_qtSettings = new QSettings(path, QSettings::IniFormat, this);
    d->m_bReadOnly = readOnly;

    switch (d->m_qtSettings->status()) {
    case QSettings::NoError:
        break;
    case QSettings::AccessError:
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     QStringLiteral("Settings file %1 cannot be read: its values are ignored").arg(path));
        break;
    case QSettings::FormatError:
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     QStringLiteral("Settings file %1 is malformed: its values are ignored").arg(path));
        break;
    }
}

QVariant FileSettings::getValue(const QString& key, const QVariant& defaultValue) const
{
    if (!d->m_qtSettings)
        return defaultValue;
    return d->m_qtSettings->value(key, defaultValue);
}

bool FileSettings::isValueDefined(const QString& key) const
{
    return d->m_qtSettings && d->m_qtSettings->contains(key);
}

bool FileSettings::isWritable() const
{
    return d->m_qtSettings && !d->m_bReadOnly && d->m_qtSettings->isWritable();
}

bool FileSettings::setValue(const QString& key, const QVariant& value)
{
    if (!isWritable())
        return false;
    d->m_qtSettings->setValue(key, value);
    return true;
}
