#ifndef VR7INTERNALCONFIGURATIONWIDGET_H
#define VR7INTERNALCONFIGURATIONWIDGET_H

#include "IDataSourceConnectionConfiguration.h"
#include "InternalWidgets/VR7InternalConfigurationFile.h"

#include <QScopedPointer>
#include <QSharedPointer>
#include <QWidget>

class AnsweredTarget;
class VR7DataSource;
class VR7InternalConfiguration;
class VR7InternalConfigurationWidgetPrivate;

namespace Ui {
class VR7InternalConfigurationWidget;
}

// The device's operating configuration: station identifiers, channels with sample rate
// and gain, status LED, RS232 speed and, once only, the serial number. Applies it to the
// device, shows again the last configuration the device sent, switches the LED at once,
// and saves or loads the edited values as an INI file, off the window's thread.
class VR7InternalConfigurationWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VR7InternalConfigurationWidget(QWidget* parent = nullptr);
    ~VR7InternalConfigurationWidget() override;

    void setDataSource(VR7DataSource* dataSource);
    VR7DataSource* getDataSource() const;

    void configToIhm(QSharedPointer<VR7InternalConfiguration> configuration);
    void ihmToConfig(QSharedPointer<VR7InternalConfiguration> configuration);

public Q_SLOTS:
    void updatePanelState();
    void onConfigureSequenceFailed(bool unanswered);
    void on_ledPushButton_toggled(bool checked);
    void on_restorePushButton_clicked();
    void on_applyPushButton_clicked();
    void on_saveConfigPushButton_clicked();
    void on_loadConfigPushButton_clicked();
    void updateIHM();
    void onLEDPushButtonClicked();
    void onChangeLEDStateFinished(bool answered);

private Q_SLOTS:
    void onTypeBDFChanged(QString type);

private:
    void saveConfiguration(const QString& path, const AnsweredTarget& answered);
    // Nothing when no file was chosen.
    void loadConfiguration(const QString& path);
    // Empties the editors and disables every action: the page shows no device.
    void showNoDevice();
    // The actions that need a shown device configuration and nothing more, and the editors,
    // which wait for a load under way.
    void updateEditingActions();
    // What the INI file's save or load under way, or its last one, did; empty hides it.
    void showFileWork(const QString& text);
    // Shows what a load read, or why it read nothing.
    void onLoadEnded(const QString& shownName, const VR7InternalConfigurationFile::LoadResult& loaded,
                     const QString& error);
    // Shows the configuration as what the page holds of the device.
    void showConfiguration(QSharedPointer<VR7InternalConfiguration> configuration);
    // The configuration the page's editors read.
    Configuration pageReading();
    // Names what the operator typed or loaded and has not applied, for the program's quit;
    // empty when the page reads as the device's configuration it showed.
    QString preparedText();

    QScopedPointer<Ui::VR7InternalConfigurationWidget> ui;
    QScopedPointer<VR7InternalConfigurationWidgetPrivate> d;
};

#endif // VR7INTERNALCONFIGURATIONWIDGET_H
