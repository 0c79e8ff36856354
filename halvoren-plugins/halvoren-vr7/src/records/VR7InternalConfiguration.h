#ifndef VR7INTERNALCONFIGURATION_H
#define VR7INTERNALCONFIGURATION_H

#include "IDataSourceConnectionConfiguration.h"

#include <QObject>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

class VR7InternalConfigurationPrivate;

// The device's operating configuration as the host knows it, plus host-side names and
// sensitivities. Filled in the data-source thread, read from the GUI thread: every access
// to the values holds the record's read-write lock.
class VR7InternalConfiguration : public QObject
{
    Q_OBJECT
public:
    VR7InternalConfiguration();
    ~VR7InternalConfiguration() override;

    QString getNetwork() const;
    void setNetwork(const QVariant& value);
    QString getStation() const;
    void setStation(const QVariant& value);
    QString getLocation() const;
    void setLocation(const QVariant& value);
    QString getSampleRate() const;
    void setSampleRate(const QVariant& value);
    QString getRS232BaudRate() const;
    void setRS232BaudRate(const QVariant& value);
    QString getADCGain() const;
    void setADCGain(const QVariant& value);
    bool isLEDEnable() const;
    void setLEDEnable(bool enable);
    QString getADCEntry() const;
    void setADCEntry(const QVariant& value);
    QString getAutoname() const;
    void setAutoname(const QVariant& value);
    QString getBDFChannel() const;
    void setBDFChannel(const QVariant& value);
    QString getLDOChannel() const;
    void setLDOChannel(const QVariant& value);
    QString getLKOChannel() const;
    void setLKOChannel(const QVariant& value);
    double getNumerisorGainNominal() const;
    void setNumerisorGainNominal(const QVariant& value);
    double getPressure() const;
    void setPressure(const QVariant& value);
    double getDerivPressure() const;
    void setDerivPressure(const QVariant& value);
    double getTemperature() const;
    void setTemperature(const QVariant& value);
    double getAtmospPressure() const;
    void setAtmospPressure(const QVariant& value);
    QString getSerialNumber() const;
    void setSerialNumber(const QString& serialNumber);

    bool isDefaultSerialNumber() const;
    // No value set: every getter gives its default, nothing was read from a device.
    bool isEmpty() const;
    // Both name, pace and scale the stream alike: the same codes, pressure channel, rate,
    // ADC gain and input.
    bool streamsAlike(const VR7InternalConfiguration& other) const;

    Configuration getConfiguration() const;
    void setConfiguration(const Configuration& configuration);

    // Changes made between the two are announced by one configChanged(); brackets do not nest.
    void beginUpdate();
    void endUpdate();

Q_SIGNALS:
    void configChanged();

private:
    friend class VR7InternalConfigurationPrivate;
    QScopedPointer<VR7InternalConfigurationPrivate> d;
};

Q_DECLARE_METATYPE(QSharedPointer<VR7InternalConfiguration>)

#endif // VR7INTERNALCONFIGURATION_H
