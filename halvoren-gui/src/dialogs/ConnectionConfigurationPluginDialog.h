#ifndef CONNECTIONCONFIGURATIONPLUGINDIALOG_H
#define CONNECTIONCONFIGURATIONPLUGINDIALOG_H

#include "IDataSourceConnectionConfiguration.h"

#include <QDialog>
#include <QScopedPointer>

namespace Ui {
class ConnectionConfigurationPluginDialog;
}
class ConnectionConfigurationPluginDialogPrivate;

// Frames a driver's own editor of connection settings: OK is enabled while the editor
// reports a valid configuration and no field holds a refused text (named in red), and the accepted input becomes a connection
// configuration. The caller records it among the recent ones once the data source was
// created from it (recordRecentConfiguration), so junk never stands there.
class ConnectionConfigurationPluginDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ConnectionConfigurationPluginDialog(QWidget* parent = nullptr);
    ~ConnectionConfigurationPluginDialog() override;

    // Once, before exec().
    void setDriverName(const QString& driverName);
    // The configuration the editor displays; null without a valid editor.
    DataSourceConnectionConfiguration getConfiguration() const;
    // After setDriverName(): the editor shows that configuration (the source in use); false
    // when the driver's editor cannot show one and keeps its defaults.
    bool setConfiguration(DataSourceConnectionConfiguration configuration);

    // After the data source was created from getConfiguration(): puts it at the top of
    // the recent configurations, once, and only when it is not null and a source is
    // active. An entry equal to it moves up instead of being repeated.
    void recordRecentConfiguration();
    // The same for a configuration of that driver, the dialog gone (a source made once the
    // former one let its device go); false when nothing was recorded.
    static bool recordRecent(const QString& driverName, const DataSourceConnectionConfiguration& configuration);

    void done(int result) override;

private Q_SLOTS:
    void onConfigurationChanged();

private:
    // Whether OK can take the editor's input: valid, and no field holding a refused text.
    bool takesInput() const;

    Ui::ConnectionConfigurationPluginDialog* ui;
    QScopedPointer<ConnectionConfigurationPluginDialogPrivate> d;
};

#endif // CONNECTIONCONFIGURATIONPLUGINDIALOG_H
