/*
 * Lets the operator edit a connection's settings and converts between the fields and a
 * VR7Configuration. The constructor sorts the serial ports into two lists, then fills the protocol
 * box, whose selection decides which fields are visible and which port list is offered.
 * showConfiguration() writes settings into the fields, createDisplayedConfiguration() builds a new
 * object from them, and isValid() tells whether they can be used. Edits of the connected fields
 * emit configurationChanged. The port lists are shared by the constructor, which fills them, and
 * the protocol slot, which reads them.
 */
#include "VR7ConfigurationWidget.h"
#include "ui_VR7ConfigurationWidget.h"

#include "transports/ISerialPortLister.h"
#include "transports/SystemSerialPortLister.h"
#include "VR7Configuration.h"
#include "utils/qt/RefusedFields.h"
#include "utils/qt/TypedNumberSpinBox.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>

namespace {

// Ports whose description begins with this are the device's own USB-serial links.
const QString UsbPortDescriptionPrefix = QStringLiteral("VR7");

// Four dot-separated groups of one to three digits, each 0 to 255; leading zeros allowed.
bool isValidIPv4Address(const QString& address)
{
    // split() keeps empty groups, so "1.2.3" fails on its count and "1..2.3" on its empty second
    // group.
    const QStringList groups = address.split(QLatin1Char('.'));
    if (groups.size() != 4)
        return false;
    for (const QString& group : groups) {
        // The limit of three characters also bounds the conversion below: toInt() sees 999 at most
        // and cannot overflow.
        if (group.isEmpty() || group.size() > 3)
            return false;
        // Compared with the ASCII digits, so that signs, blanks and the digits of other scripts
        // are refused. "010" passes and counts as 10, as toInt() reads base ten.
        for (const QChar character : group) {
            if (character < QLatin1Char('0') || character > QLatin1Char('9'))
                return false;
        }
        if (group.toInt() > 255)
            return false;
    }
    return true;
}

} // namespace

// Both lists are filled once, in the widget's constructor: a port plugged in later is not offered,
// but its name can be typed.
class VR7ConfigurationWidgetPrivate
{
public:
    QStringList portListUSB;
    QStringList portListRS232;
};

VR7ConfigurationWidget::VR7ConfigurationWidget(QSharedPointer<ISerialPortLister> portLister)
    : ui(new Ui::VR7ConfigurationWidget),
      d(new VR7ConfigurationWidgetPrivate)
{
    ui->setupUi(this);

    // A fresh configuration provides the defaults, so the form and the getters cannot disagree on
    // them. A rate the box does not list leaves its selection alone.
    const VR7Configuration defaults;
    const int speedIndex = ui->vitesseComboBox->findText(QString::number(defaults.getBaudRate()));
    if (speedIndex >= 0)
        ui->vitesseComboBox->setCurrentIndex(speedIndex);
    ui->timeoutSpinBox->setValue(defaults.getTimeout());

    // A caller may give its own source of ports; a null one means the system's.
    if (!portLister)
        portLister.reset(new SystemSerialPortLister);
    const QList<SerialPortDescription> ports = portLister->availablePorts();
    for (const SerialPortDescription& port : ports) {
        // This is the "name (description)" form that VR7Configuration::getPortCom() cuts back to
        // the name. Both texts are replaced in one arg() call, so a "%2" inside a port name is not
        // taken for a placeholder.
        const QString entry = QStringLiteral("%1 (%2)").arg(port.portName, port.description);
        if (port.description.startsWith(UsbPortDescriptionPrefix, Qt::CaseSensitive))
            d->portListUSB << entry;
        else
            d->portListRS232 << entry;
    }

    // Connected before the box is filled, and after the port lists are: adding the first item to
    // the empty box selects it, which runs the slot and so shows the USB fields and ports from the
    // start.
    connect(ui->protocolComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VR7ConfigurationWidget::onProtocolComboBoxCurrentIndexChanged);
    ui->protocolComboBox->clear();
    ui->protocolComboBox->addItem(QStringLiteral("USB"), int(VR7Configuration::USB));
    ui->protocolComboBox->addItem(QStringLiteral("RS232"), int(VR7Configuration::RS232));
    ui->protocolComboBox->addItem(QStringLiteral("TCP/IP"), int(VR7Configuration::TCPIP));

    // Connected after the box is filled, so filling it announces no change. Qt calls slots in the
    // order of connection, so the fields have switched to the new protocol when this announcement
    // goes out.
    connect(ui->protocolComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VR7ConfigurationWidget::configurationChanged);
    // A port the system does not list (a pseudo-terminal, a /dev/serial/by-id link) is typed.
    connect(ui->serialPortComboBox, &QComboBox::editTextChanged, this, &VR7ConfigurationWidget::configurationChanged);
    connect(ui->ipAddressLineEdit, &QLineEdit::textChanged, this, &VR7ConfigurationWidget::configurationChanged);
    connect(ui->tcpPortSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &VR7ConfigurationWidget::configurationChanged);
    // A text typed and refused holds the configuration back until it is mended.
    for (const QSpinBox* field : {ui->tcpPortSpinBox, ui->timeoutSpinBox})
        connect(field->findChild<QLineEdit*>(), &QLineEdit::textChanged, this,
                &VR7ConfigurationWidget::configurationChanged);

    ui->ipAddressLineEdit->setInputMask(QStringLiteral("000.000.000.000"));
    // The field holds a whole address, its mask's blanks included, in the desktop's font.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, ui->ipAddressLineEdit);
    const QFontMetrics metrics(ui->ipAddressLineEdit->font());
    // The frame and one average character are added on both sides: with a text of 105 pixels, a
    // frame of 2 and an average character of 7, the minimum is 105 + 2 * 9 = 123.
    ui->ipAddressLineEdit->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("000.000.000.000"))
                                           + 2 * (frame + metrics.averageCharWidth()));
}

VR7ConfigurationWidget::~VR7ConfigurationWidget() = default;

void VR7ConfigurationWidget::onProtocolComboBoxCurrentIndexChanged(int index)
{
    // With no selection the index is -1, its data is invalid and toInt() gives 0, which is RS232.
    const int protocol = ui->protocolComboBox->itemData(index).toInt();
    const QStringList* ports = nullptr;
    switch (protocol) {
    case VR7Configuration::TCPIP:
        break;
    case VR7Configuration::USB:
        ports = &d->portListUSB;
        break;
    case VR7Configuration::RS232:
        ports = &d->portListRS232;
        break;
    default:
        return;
    }
    const bool serial = protocol != VR7Configuration::TCPIP;
    ui->serialPortLabel->setVisible(serial);
    ui->serialPortComboBox->setVisible(serial);
    ui->vitesseLabel->setVisible(protocol == VR7Configuration::RS232);
    ui->vitesseComboBox->setVisible(protocol == VR7Configuration::RS232);
    ui->ipAddressLabel->setVisible(!serial);
    ui->ipAddressLineEdit->setVisible(!serial);
    ui->tcpPortLabel->setVisible(!serial);
    ui->tcpPortSpinBox->setVisible(!serial);
    // Refilling drops a typed port and selects the first listed one. For TCP/IP the hidden box
    // keeps its content.
    if (ports) {
        ui->serialPortComboBox->clear();
        ui->serialPortComboBox->addItems(*ports);
    }
}

DataSourceConnectionConfiguration VR7ConfigurationWidget::createDisplayedConfiguration() const
{
    QSharedPointer<VR7Configuration> configuration(new VR7Configuration);
    const auto protocol = static_cast<VR7Configuration::PROTOCOLE>(ui->protocolComboBox->currentData().toInt());
    configuration->setProtocole(protocol);
    // Only the chosen protocol's fields are stored; the others stay absent and read as their
    // defaults. A USB configuration so reads 9600 bauds, whatever the hidden box shows.
    switch (protocol) {
    case VR7Configuration::TCPIP:
        configuration->setIPAddress(ui->ipAddressLineEdit->text());
        configuration->setTcpPort(ui->tcpPortSpinBox->shownValue());
        break;
    case VR7Configuration::USB:
        configuration->setPortCom(ui->serialPortComboBox->currentText().trimmed());
        break;
    case VR7Configuration::RS232:
        configuration->setPortCom(ui->serialPortComboBox->currentText().trimmed());
        configuration->setBaudRate(ui->vitesseComboBox->currentText().toInt());
        break;
    }
    // The numbers as the fields show them: OK may be pressed before their typing ends.
    configuration->setTimeout(ui->timeoutSpinBox->shownValue());
    // The box means the opposite of the setting: checked stores false. showConfiguration() inverts
    // it back, so a map without the key shows it checked.
    configuration->setAutoConnect(!ui->demarrageCheckBox->isChecked());
    return configuration;
}

void VR7ConfigurationWidget::showConfiguration(const Configuration& values)
{
    VR7Configuration shown;
    shown.setConfiguration(values);
    // The protocol comes first: changing it runs the slot that clears and refills the port box,
    // which would wipe a port set before it.
    const int protocol = ui->protocolComboBox->findData(int(shown.getProtocole()));
    if (protocol >= 0)
        ui->protocolComboBox->setCurrentIndex(protocol);
    if (shown.getProtocole() == VR7Configuration::TCPIP) {
        // The mask holds three places a group: a shorter group is padded with its blanks.
        QStringList groups = shown.getIPAddress().split(QLatin1Char('.'));
        for (QString& group : groups)
            group = group.leftJustified(3, QLatin1Char(' '));
        ui->ipAddressLineEdit->setText(groups.join(QLatin1Char('.')));
        ui->tcpPortSpinBox->setValue(shown.getTcpPort());
    } else {
        const int listed = ui->serialPortComboBox->findText(shown.getPortCom());
        if (listed >= 0)
            ui->serialPortComboBox->setCurrentIndex(listed);
        else
            ui->serialPortComboBox->setEditText(shown.getPortCom());
        const int speed = ui->vitesseComboBox->findText(QString::number(shown.getBaudRate()));
        if (speed >= 0)
            ui->vitesseComboBox->setCurrentIndex(speed);
    }
    ui->timeoutSpinBox->setValue(shown.getTimeout());
    ui->demarrageCheckBox->setChecked(!shown.isAutoConnect());
}

bool VR7ConfigurationWidget::isValid() const
{
    // A refused field makes the whole form invalid, whatever the protocol.
    if (!RefusedFields::firstIn(this).isEmpty())
        return false;
    // Without a port the link would open the devices folder itself.
    if (ui->protocolComboBox->currentData().toInt() != VR7Configuration::TCPIP)
        return !ui->serialPortComboBox->currentText().trimmed().isEmpty();
    // An untouched address field reads "...", four empty groups, and is refused; so is port 0.
    return ui->tcpPortSpinBox->shownValue() > 0 && isValidIPv4Address(ui->ipAddressLineEdit->text());
}
