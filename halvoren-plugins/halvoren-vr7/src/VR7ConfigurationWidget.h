#ifndef VR7CONFIGURATIONWIDGET_H
#define VR7CONFIGURATIONWIDGET_H

#include "IDataSourceConnectionConfigurationWidget.h"

#include <QScopedPointer>
#include <QSharedPointer>

class ISerialPortLister;
class VR7ConfigurationWidgetPrivate;

namespace Ui {
class VR7ConfigurationWidget;
}

// The editor of a connection to one VR7: link type, serial port and speed, IP address and
// TCP port, answer time-out, and whether the program connects at once. It opens on the
// defaults of a new connection configuration, or shows the one in use when asked.
class VR7ConfigurationWidget : public IDataSourceConnectionConfigurationWidget
{
    Q_OBJECT
public:
    // The ports are listed once, from the given lister (the system's when null).
    explicit VR7ConfigurationWidget(QSharedPointer<ISerialPortLister> portLister = QSharedPointer<ISerialPortLister>());
    ~VR7ConfigurationWidget() override;

    DataSourceConnectionConfiguration createDisplayedConfiguration() const override;
    bool isValid() const override;

Q_SIGNALS:
    void configurationChanged();

public Q_SLOTS:
    void onProtocolComboBoxCurrentIndexChanged(int index);
    // Shows a connection configuration (the one in use); the connection dialog calls it by
    // name, as drivers without it keep their defaults.
    void showConfiguration(const Configuration& values);

private:
    QScopedPointer<Ui::VR7ConfigurationWidget> ui;
    QScopedPointer<VR7ConfigurationWidgetPrivate> d;
};

#endif // VR7CONFIGURATIONWIDGET_H
