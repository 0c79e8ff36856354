/*
 * Stores the device configuration as a map from text keys to variants, with typed getters and
 * setters over it. Setters pass through insert(), or setConfiguration() for the whole map, and a
 * real change ends in fireConfigChanged(), which emits at once or, inside a
 * beginUpdate()/endUpdate() bracket, only sets a flag for endUpdate(). Defaults live in the
 * getters and are never written to the map by reading, so an unset key stays absent from
 * getConfiguration(). The lock covers the map and is released before the signal goes out.
 */
#include "records/VR7InternalConfiguration.h"

#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

class VR7InternalConfigurationPrivate
{
public:
    static const QString KEY_NETWORK;
    static const QString KEY_STATION;
    static const QString KEY_LOCATION;
    static const QString KEY_SAMPLERATE;
    static const QString KEY_RS232BAUDRATE;
    static const QString KEY_ADCGAIN;
    static const QString KEY_LEDMODE;
    static const QString KEY_ADCENTRY;
    static const QString KEY_AUTONAME;
    static const QString KEY_BDFCHANNEL;
    static const QString KEY_LDOCHANNEL;
    static const QString KEY_LKOCHANNEL;
    static const QString KEY_NUMGAIN;
    static const QString KEY_PRESSURE;
    static const QString KEY_PRESSDERIV;
    static const QString KEY_TEMPERATURE;
    static const QString KEY_ATMPRESSURE;
    static const QString KEY_SERIALNUMBER;
    static const QString DEFAULT_SERIAL_NUMBER;

    explicit VR7InternalConfigurationPrivate(VR7InternalConfiguration* owner) : q(owner) {}

    // The default stands in only for a missing key. A stored value that does not convert is still
    // returned, so setPressure("abc") makes getPressure() give 0.0, not 20.0.
    QVariant value(const QString& key, const QVariant& defaultValue) const
    {
        QReadLocker locker(&m_configLock);
        return m_configuration.value(key, defaultValue);
    }

    // A configuration that says what the record holds already changes nothing, and tells
    // nobody: the device repeats it in every periodic log record.
    void insert(const QString& key, const QVariant& value)
    {
        {
            // Comparison and insertion share one write lock, so no other writer can slip in
            // between them.
            QWriteLocker locker(&m_configLock);
            // Presence is tested as well as equality because getters hide a missing key behind a
            // default. On an empty record setSampleRate("100") is therefore a change: it stores
            // the key and is announced, although getSampleRate() gave "100" before too.
            if (m_configuration.contains(key) && m_configuration.value(key) == value)
                return;
            m_configuration.insert(key, value);
        }
        // The inner block has released the lock by now. A directly connected slot may call the
        // getters, which would deadlock if this thread still held the write lock.
        fireConfigChanged();
    }

    Configuration getConfiguration() const
    {
        QReadLocker locker(&m_configLock);
        return m_configuration;
    }

    // Replaces the whole map and merges nothing: a key absent from the new configuration falls
    // back to its getter's default. An equal map is dropped without a signal.
    void setConfiguration(const Configuration& configuration)
    {
        {
            QWriteLocker locker(&m_configLock);
            if (m_configuration == configuration)
                return;
            m_configuration = configuration;
        }
        fireConfigChanged();
    }

    // Call it without holding m_configLock, since the signal may run slots in this same call.
    // Inside a bracket any number of changes collapse into one flag.
    void fireConfigChanged()
    {
        if (m_bIsUpdating)
            m_bDoFireConfigChanged = true;
        else
            Q_EMIT q->configChanged();
    }

    Configuration m_configuration;
    // Mutable so that const readers can lock it. It is not recursive, so no method here may call
    // another locking one while holding it.
    mutable QReadWriteLock m_configLock;
    // The owner holds this object through its d pointer and so outlives it; the back pointer
    // serves to emit the owner's signal.
    VR7InternalConfiguration* q;
    // Neither flag is covered by m_configLock, so a bracket and the changes made within it belong
    // on one thread.
    bool m_bIsUpdating = false;
    bool m_bDoFireConfigChanged = false;
};

// These strings are the keys seen in the map that getConfiguration() returns and
// setConfiguration() takes. If one changes, a map built with the old text is still accepted, but
// the matching getter no longer finds its value and gives the default.
const QString VR7InternalConfigurationPrivate::KEY_NETWORK = QStringLiteral("Network");
const QString VR7InternalConfigurationPrivate::KEY_STATION = QStringLiteral("Station");
const QString VR7InternalConfigurationPrivate::KEY_LOCATION = QStringLiteral("Location");
const QString VR7InternalConfigurationPrivate::KEY_SAMPLERATE = QStringLiteral("SampleRate");
const QString VR7InternalConfigurationPrivate::KEY_RS232BAUDRATE = QStringLiteral("BaudRate");
const QString VR7InternalConfigurationPrivate::KEY_ADCGAIN = QStringLiteral("ADCGain");
const QString VR7InternalConfigurationPrivate::KEY_LEDMODE = QStringLiteral("LEDMode");
const QString VR7InternalConfigurationPrivate::KEY_ADCENTRY = QStringLiteral("ADCEntry");
const QString VR7InternalConfigurationPrivate::KEY_AUTONAME = QStringLiteral("Autoname");
const QString VR7InternalConfigurationPrivate::KEY_BDFCHANNEL = QStringLiteral("BdfChannel");
const QString VR7InternalConfigurationPrivate::KEY_LDOCHANNEL = QStringLiteral("LdoChannel");
const QString VR7InternalConfigurationPrivate::KEY_LKOCHANNEL = QStringLiteral("LkoChannel");
const QString VR7InternalConfigurationPrivate::KEY_NUMGAIN = QStringLiteral("NumeriseurGain");
const QString VR7InternalConfigurationPrivate::KEY_PRESSURE = QStringLiteral("Pressure");
const QString VR7InternalConfigurationPrivate::KEY_PRESSDERIV = QStringLiteral("DerivPressure");
const QString VR7InternalConfigurationPrivate::KEY_TEMPERATURE = QStringLiteral("Temperature");
const QString VR7InternalConfigurationPrivate::KEY_ATMPRESSURE = QStringLiteral("AtmosphPressure");
const QString VR7InternalConfigurationPrivate::KEY_SERIALNUMBER = QStringLiteral("SerialNumber");
// Doubles as the mark for "no serial number known", so a record that holds this very text cannot
// be told from one that holds none.
const QString VR7InternalConfigurationPrivate::DEFAULT_SERIAL_NUMBER = QStringLiteral("0123456789AB");

using P = VR7InternalConfigurationPrivate;

VR7InternalConfiguration::VR7InternalConfiguration()
    : d(new VR7InternalConfigurationPrivate(this))
{
}

VR7InternalConfiguration::~VR7InternalConfiguration() = default;

// Each getter names its own fallback here, and streamsAlike() compares these results, so changing
// a default also changes which records count as alike.
QString VR7InternalConfiguration::getNetwork() const { return d->value(P::KEY_NETWORK, QStringLiteral("NX")).toString(); }
void VR7InternalConfiguration::setNetwork(const QVariant& value) { d->insert(P::KEY_NETWORK, value); }
QString VR7InternalConfiguration::getStation() const { return d->value(P::KEY_STATION, QStringLiteral("SX")).toString(); }
void VR7InternalConfiguration::setStation(const QVariant& value) { d->insert(P::KEY_STATION, value); }
QString VR7InternalConfiguration::getLocation() const { return d->value(P::KEY_LOCATION, QStringLiteral("LX")).toString(); }
void VR7InternalConfiguration::setLocation(const QVariant& value) { d->insert(P::KEY_LOCATION, value); }
QString VR7InternalConfiguration::getSampleRate() const { return d->value(P::KEY_SAMPLERATE, QStringLiteral("100")).toString(); }
void VR7InternalConfiguration::setSampleRate(const QVariant& value) { d->insert(P::KEY_SAMPLERATE, value); }
QString VR7InternalConfiguration::getRS232BaudRate() const { return d->value(P::KEY_RS232BAUDRATE, QStringLiteral("9600")).toString(); }
void VR7InternalConfiguration::setRS232BaudRate(const QVariant& value) { d->insert(P::KEY_RS232BAUDRATE, value); }
QString VR7InternalConfiguration::getADCGain() const { return d->value(P::KEY_ADCGAIN, QStringLiteral("4")).toString(); }
void VR7InternalConfiguration::setADCGain(const QVariant& value) { d->insert(P::KEY_ADCGAIN, value); }
bool VR7InternalConfiguration::isLEDEnable() const { return d->value(P::KEY_LEDMODE, true).toBool(); }
void VR7InternalConfiguration::setLEDEnable(bool enable) { d->insert(P::KEY_LEDMODE, enable); }
QString VR7InternalConfiguration::getADCEntry() const { return d->value(P::KEY_ADCENTRY, QStringLiteral("0")).toString(); }
void VR7InternalConfiguration::setADCEntry(const QVariant& value) { d->insert(P::KEY_ADCENTRY, value); }
QString VR7InternalConfiguration::getAutoname() const { return d->value(P::KEY_AUTONAME, QStringLiteral("0")).toString(); }
void VR7InternalConfiguration::setAutoname(const QVariant& value) { d->insert(P::KEY_AUTONAME, value); }
QString VR7InternalConfiguration::getBDFChannel() const { return d->value(P::KEY_BDFCHANNEL, QStringLiteral("BDF")).toString(); }
void VR7InternalConfiguration::setBDFChannel(const QVariant& value) { d->insert(P::KEY_BDFCHANNEL, value); }
QString VR7InternalConfiguration::getLDOChannel() const { return d->value(P::KEY_LDOCHANNEL, QStringLiteral("LDO")).toString(); }
void VR7InternalConfiguration::setLDOChannel(const QVariant& value) { d->insert(P::KEY_LDOCHANNEL, value); }
QString VR7InternalConfiguration::getLKOChannel() const { return d->value(P::KEY_LKOCHANNEL, QStringLiteral("LKO")).toString(); }
void VR7InternalConfiguration::setLKOChannel(const QVariant& value) { d->insert(P::KEY_LKOCHANNEL, value); }
// Numbers may be stored as text: "2.5" reads as 2.5. Text that is no number reads as 0.0, and
// 2.356 appears only while the key is unset.
double VR7InternalConfiguration::getNumerisorGainNominal() const { return d->value(P::KEY_NUMGAIN, 2.356).toDouble(); }
void VR7InternalConfiguration::setNumerisorGainNominal(const QVariant& value) { d->insert(P::KEY_NUMGAIN, value); }
double VR7InternalConfiguration::getPressure() const { return d->value(P::KEY_PRESSURE, 20.0).toDouble(); }
void VR7InternalConfiguration::setPressure(const QVariant& value) { d->insert(P::KEY_PRESSURE, value); }
double VR7InternalConfiguration::getDerivPressure() const { return d->value(P::KEY_PRESSDERIV, 2.0).toDouble(); }
void VR7InternalConfiguration::setDerivPressure(const QVariant& value) { d->insert(P::KEY_PRESSDERIV, value); }
double VR7InternalConfiguration::getTemperature() const { return d->value(P::KEY_TEMPERATURE, 0.01).toDouble(); }
void VR7InternalConfiguration::setTemperature(const QVariant& value) { d->insert(P::KEY_TEMPERATURE, value); }
double VR7InternalConfiguration::getAtmospPressure() const { return d->value(P::KEY_ATMPRESSURE, 0.01).toDouble(); }
void VR7InternalConfiguration::setAtmospPressure(const QVariant& value) { d->insert(P::KEY_ATMPRESSURE, value); }
QString VR7InternalConfiguration::getSerialNumber() const { return d->value(P::KEY_SERIALNUMBER, P::DEFAULT_SERIAL_NUMBER).toString(); }
void VR7InternalConfiguration::setSerialNumber(const QString& serialNumber) { d->insert(P::KEY_SERIALNUMBER, serialNumber); }

// True both for an unset serial number and for a stored one equal to the default.
bool VR7InternalConfiguration::isDefaultSerialNumber() const
{
    return getSerialNumber() == P::DEFAULT_SERIAL_NUMBER;
}

// Goes by stored keys, not by their values: after setStation("SX") the record is no longer empty,
// though getStation() answers as before.
bool VR7InternalConfiguration::isEmpty() const
{
    return d->getConfiguration().isEmpty();
}

// Compares through the getters, so an unset value equals an explicit default: an empty record is
// alike to one holding only a sample rate of "100". Values compare as text, so "100" and "100.0"
// differ. LED mode, baud rate or pressure play no part.
bool VR7InternalConfiguration::streamsAlike(const VR7InternalConfiguration& other) const
{
    // Every getter locks and unlocks its own record, so two record locks are never held together
    // and the arguments may come in either order. The comparison is thus no single snapshot if
    // another thread writes meanwhile.
    return getNetwork() == other.getNetwork() && getStation() == other.getStation()
           && getLocation() == other.getLocation() && getBDFChannel() == other.getBDFChannel()
           && getSampleRate() == other.getSampleRate() && getADCGain() == other.getADCGain()
           && getADCEntry() == other.getADCEntry();
}

Configuration VR7InternalConfiguration::getConfiguration() const
{
    return d->getConfiguration();
}

void VR7InternalConfiguration::setConfiguration(const Configuration& configuration)
{
    d->setConfiguration(configuration);
}

void VR7InternalConfiguration::beginUpdate()
{
    // A second begin is ignored and keeps the flag already gathered. With begin, begin,
    // setStation, end, end, the first end closes the bracket and announces the change; the second
    // does nothing.
    if (d->m_bIsUpdating)
        return;
    d->m_bIsUpdating = true;
    d->m_bDoFireConfigChanged = false;
}

void VR7InternalConfiguration::endUpdate()
{
    if (!d->m_bIsUpdating)
        return;
    // The bracket is closed and the flag cleared before emitting, so a slot that changes a value
    // is announced at once, and one that opens a new bracket starts afresh.
    d->m_bIsUpdating = false;
    // The flag records that something changed, not the net result: a value changed and then set
    // back within the bracket is still announced.
    if (d->m_bDoFireConfigChanged) {
        d->m_bDoFireConfigChanged = false;
        Q_EMIT configChanged();
    }
}
