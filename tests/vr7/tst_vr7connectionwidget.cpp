/*
 * Exercises the editor as an operator would: each test builds a fresh widget on a scripted list of
 * serial ports, finds the child controls by object name, sets or types values, then reads back
 * what is shown, what isValid() answers and which configuration comes out. Protocol positions 0, 1
 * and 2 stand for USB, RS232 and TCP/IP; the first test pins that order and several later ones
 * select by number. Tables of rows feed the validity, configuration and typed-port tests. The last
 * test goes through the driver instead, checking the kind and parent of the editors it creates.
 */
#include "TestSetup.h"

#include "transports/ISerialPortLister.h"
#include "VR7Configuration.h"
#include "VR7ConfigurationWidget.h"
#include "ICalibrationConfigurationWidget.h"
#include "IDataSourceInternalWidget.h"
#include "VR7DataSourceDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>

// The VR7 connection editor: which ports it offers for each link, which entries make a
// usable link, and the configuration it builds.

namespace {

// Stands in for the machine's real ports, so results don't depend on the hardware attached. The
// list is public because portsOf() fills it through the concrete type before handing it out as the
// interface.
class ListedPorts : public ISerialPortLister
{
public:
    QList<SerialPortDescription> availablePorts() const override { return ports; }
    QList<SerialPortDescription> ports;
};

// "name|description" entries.
QSharedPointer<ISerialPortLister> portsOf(const QStringList& entries)
{
    // Splits at the first bar only: "ttyUSB0|VR7 digitizer" gives name ttyUSB0, location
    // /dev/ttyUSB0 and description "VR7 digitizer". A further bar would stay in the description,
    // and an entry without one gets an empty description.
    QSharedPointer<ListedPorts> lister(new ListedPorts);
    for (const QString& entry : entries) {
        SerialPortDescription port;
        port.portName = entry.section(QLatin1Char('|'), 0, 0);
        port.systemLocation = QStringLiteral("/dev/") + port.portName;
        port.description = entry.section(QLatin1Char('|'), 1);
        lister->ports << port;
    }
    return lister;
}

// Reads the items in display order, so comparing with a list checks order and count as well as
// content.
QStringList entries(const QComboBox* comboBox)
{
    QStringList texts;
    for (int index = 0; index < comboBox->count(); ++index)
        texts << comboBox->itemText(index);
    return texts;
}

// Two entries belong under USB and three under RS232. The RS232 ones include near misses: "vr7
// clone" differs only in case and "My VR7" has the letters at the end, so just a description
// starting with exactly "VR7" counts as USB.
const QStringList MixedPorts = {"ttyUSB0|VR7 digitizer", "ttyS0|Serial line", "ttyUSB1|vr7 clone", "ttyACM0|My VR7",
                                "ttyUSB2|VR7-B"};

} // namespace

// Qt Test runs the private slots in declaration order and pairs each "_data" slot with the test of
// the same name, calling it first to build the rows. A new test must therefore be declared as a
// slot here, and its table must keep the matching name.
class TestVR7ConnectionWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void portsAreSortedByTheirDescription();
    void noPortOpensOnAnEmptyUsbChoice();
    void rowsFollowTheProtocol();
    void checks_data();
    void checks();
    void tcpPortStopsAt65535();
    void configurationOfEachLink_data();
    void configurationOfEachLink();
    void changesThatAffectTheChecksAreAnnounced();
    void portsTheSystemDoesNotListAreTyped_data();
    void portsTheSystemDoesNotListAreTyped();
    void driverHandsOutItsEditors();

private:
    // Matches on object name and type at any depth below the widget, and gives null when nothing
    // fits. Renaming a control in the editor needs the same change in these tests.
    static QComboBox* combo(QWidget& widget, const char* name) { return widget.findChild<QComboBox*>(name); }
};

void TestVR7ConnectionWidget::portsAreSortedByTheirDescription()
{
    VR7ConfigurationWidget widget(portsOf(MixedPorts));
    QComboBox* protocol = combo(widget, "protocolComboBox");
    QCOMPARE(entries(protocol), QStringList({"USB", "RS232", "TCP/IP"}));
    QCOMPARE(protocol->currentText(), QStringLiteral("USB"));
    QCOMPARE(entries(combo(widget, "serialPortComboBox")),
             QStringList({"ttyUSB0 (VR7 digitizer)", "ttyUSB2 (VR7-B)"}));
    QCOMPARE(combo(widget, "serialPortComboBox")->currentIndex(), 0);

    // RS232 takes every port the USB list left out, in the order the lister gave them.
    protocol->setCurrentIndex(1);
    QCOMPARE(entries(combo(widget, "serialPortComboBox")),
             QStringList({"ttyS0 (Serial line)", "ttyUSB1 (vr7 clone)", "ttyACM0 (My VR7)"}));
    // Away to TCP/IP and back: the USB list again, its first entry current.
    protocol->setCurrentIndex(2);
    protocol->setCurrentIndex(0);
    QCOMPARE(entries(combo(widget, "serialPortComboBox")),
             QStringList({"ttyUSB0 (VR7 digitizer)", "ttyUSB2 (VR7-B)"}));
    QCOMPARE(combo(widget, "serialPortComboBox")->currentText(), QStringLiteral("ttyUSB0 (VR7 digitizer)"));
}

void TestVR7ConnectionWidget::noPortOpensOnAnEmptyUsbChoice()
{
    VR7ConfigurationWidget widget(portsOf({}));
    QCOMPARE(combo(widget, "protocolComboBox")->currentText(), QStringLiteral("USB"));
    QCOMPARE(combo(widget, "serialPortComboBox")->count(), 0);
    // An empty combo box has index -1; a placeholder entry would show up here as a count of 1.
    QCOMPARE(combo(widget, "serialPortComboBox")->currentIndex(), -1);
    // No port, no link.
    QVERIFY(!widget.isValid());
}

void TestVR7ConnectionWidget::rowsFollowTheProtocol()
{
    VR7ConfigurationWidget widget(portsOf(MixedPorts));
    // isVisible() is true only when the widget and all its ancestors are shown, so without this
    // every row would read as hidden.
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    struct Rows
    {
        // One flag covers both the address and the TCP port, which appear and vanish together.
        bool port, speed, address;
    };
    const QList<QPair<int, Rows>> cases = {{0, {true, false, false}}, {1, {true, true, false}}, {2, {false, false, true}}};
    for (const auto& entry : cases) {
        combo(widget, "protocolComboBox")->setCurrentIndex(entry.first);
        const Rows& rows = entry.second;
        QCOMPARE(combo(widget, "serialPortComboBox")->isVisible(), rows.port);
        QCOMPARE(combo(widget, "vitesseComboBox")->isVisible(), rows.speed);
        QCOMPARE(widget.findChild<QLineEdit*>("ipAddressLineEdit")->isVisible(), rows.address);
        QCOMPARE(widget.findChild<QSpinBox*>("tcpPortSpinBox")->isVisible(), rows.address);
        // Timeout and start-up choice apply to all three links, so they are checked in each pass
        // rather than in the table.
        QVERIFY(widget.findChild<QSpinBox*>("timeoutSpinBox")->isVisible());
        QVERIFY(widget.findChild<QCheckBox*>("demarrageCheckBox")->isVisible());
    }
}

void TestVR7ConnectionWidget::checks_data()
{
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("typedAddress");
    QTest::addColumn<int>("tcpPort");
    QTest::addColumn<bool>("valid");

    // The serial and USB rows leave the address empty and the TCP port at 0, so the valid ones
    // also prove that those fields don't count for such links.
    QTest::newRow("serial without port") << QStringList() << "RS232" << "" << 0 << false;
    QTest::newRow("serial") << MixedPorts << "RS232" << "" << 0 << true;
    QTest::newRow("usb without port") << QStringList() << "USB" << "" << 0 << false;
    QTest::newRow("usb") << MixedPorts << "USB" << "" << 0 << true;
    // Same address as the next row: port 0 is refused and 1 accepted, which fixes the lower limit.
    QTest::newRow("tcp port 0") << QStringList() << "TCP/IP" << "192.168.1.10" << 0 << false;
    QTest::newRow("tcp") << QStringList() << "TCP/IP" << "192.168.1.10" << 1 << true;
    QTest::newRow("tcp highest port") << QStringList() << "TCP/IP" << "10.0.0.1" << 65535 << true;
    QTest::newRow("tcp last group empty") << QStringList() << "TCP/IP" << "192.168.1." << 1 << false;
    // 300 breaks the limit in the first group; the next row breaks it in the last one with 256,
    // the first value past 255.
    QTest::newRow("tcp group above 255") << QStringList() << "TCP/IP" << "300.1.1.1" << 1 << false;
    QTest::newRow("tcp group of 256") << QStringList() << "TCP/IP" << "1.1.1.256" << 1 << false;
    // Groups may be zero or carry leading zeros, and the next row shows they may also have fewer
    // than three digits.
    QTest::newRow("tcp zeros") << QStringList() << "TCP/IP" << "000.000.000.000" << 1 << true;
    QTest::newRow("tcp short groups") << QStringList() << "TCP/IP" << "7.010.0.1" << 502 << true;
    QTest::newRow("tcp no address") << QStringList() << "TCP/IP" << "" << 502 << false;
    QTest::newRow("tcp letters refused by the mask") << QStringList() << "TCP/IP" << "a.b.c.d" << 502 << false;
}

void TestVR7ConnectionWidget::checks()
{
    QFETCH(QStringList, ports);
    QFETCH(QString, protocol);
    QFETCH(QString, typedAddress);
    QFETCH(int, tcpPort);
    QFETCH(bool, valid);

    VR7ConfigurationWidget widget(portsOf(ports));
    QComboBox* protocols = combo(widget, "protocolComboBox");
    // Selecting by label keeps the rows readable; findText() would give -1, meaning no selection,
    // for a label the combo box lacks.
    protocols->setCurrentIndex(protocols->findText(protocol));
    auto* address = widget.findChild<QLineEdit*>("ipAddressLineEdit");
    address->setFocus();
    // Puts the cursor at the start of the mask, so the first typed digit lands in the first group.
    address->home(false);
    // Typed as the operator does: a dot jumps to the next group of the mask.
    QTest::keyClicks(address, typedAddress);
    widget.findChild<QSpinBox*>("tcpPortSpinBox")->setValue(tcpPort);
    QCOMPARE(widget.isValid(), valid);
}

void TestVR7ConnectionWidget::tcpPortStopsAt65535()
{
    VR7ConfigurationWidget widget(portsOf({}));
    auto* port = widget.findChild<QSpinBox*>("tcpPortSpinBox");
    QCOMPARE(port->maximum(), 65535);
    // The spin box clamps rather than refuses: 99999 becomes 65535. The minimum stays 0, so that
    // value can be entered and it is isValid() that turns it down.
    port->setValue(99999);
    QCOMPARE(port->value(), 65535);
    QCOMPARE(port->minimum(), 0);
}

void TestVR7ConnectionWidget::configurationOfEachLink_data()
{
    QTest::addColumn<int>("protocolIndex");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<bool>("startDisconnected");
    QTest::addColumn<QVariantMap>("expected");

    // PortCom holds the text as displayed, description included, not the /dev path. No speed is
    // expected for USB.
    QTest::newRow("usb") << 0 << QString() << false
                         << QVariantMap({{"Protocol", "USB"}, {"PortCom", "ttyUSB0 (VR7 digitizer)"},
                                         {"Timeout", 5000}, {"AutoConnect", true}});
    QTest::newRow("serial on the defaults") << 1 << QString() << false
                                            << QVariantMap({{"Protocol", "RS232"}, {"PortCom", "ttyS0 (Serial line)"},
                                                            {"BaudRate", 9600}, {"Timeout", 5000}, {"AutoConnect", true}});
    QTest::newRow("serial at 19200, started disconnected")
        << 1 << "19200" << true
        << QVariantMap({{"Protocol", "RS232"}, {"PortCom", "ttyS0 (Serial line)"}, {"BaudRate", 19200}, {"Timeout", 5000},
                        {"AutoConnect", false}});
    QTest::newRow("tcp") << 2 << QString() << false
                         << QVariantMap({{"Protocol", "TCP/IP"}, {"IPAddress", "10.1.2.3"}, {"TCPPort", 4001},
                                         {"Timeout", 5000}, {"AutoConnect", true}});
}

void TestVR7ConnectionWidget::configurationOfEachLink()
{
    QFETCH(int, protocolIndex);
    QFETCH(QString, speed);
    QFETCH(bool, startDisconnected);
    QFETCH(QVariantMap, expected);

    VR7ConfigurationWidget widget(portsOf(MixedPorts));
    combo(widget, "protocolComboBox")->setCurrentIndex(protocolIndex);
    // An empty speed in the row means the combo box is left alone, which is how the 9600 default
    // gets tested.
    if (!speed.isEmpty())
        combo(widget, "vitesseComboBox")->setCurrentText(speed);
    // Address and TCP port are filled in for the USB and serial rows too, so the size comparison
    // below would catch them leaking into those configurations.
    widget.findChild<QLineEdit*>("ipAddressLineEdit")->setText(QStringLiteral("10.1.2.3"));
    widget.findChild<QSpinBox*>("tcpPortSpinBox")->setValue(4001);
    widget.findChild<QCheckBox*>("demarrageCheckBox")->setChecked(startDisconnected);

    const DataSourceConnectionConfiguration first = widget.createDisplayedConfiguration();
    const Configuration settings = first->getConfiguration();
    // Compared as text, so a number or flag matches however it is stored: 5000 reads "5000" and
    // true reads "true". A missing key reads as empty and fails.
    for (auto entry = expected.constBegin(); entry != expected.constEnd(); ++entry)
        QCOMPARE(settings.value(entry.key()).toString(), entry.value().toString());
    // Nothing of the other links is stored: they read as the defaults.
    QCOMPARE(settings.size(), expected.size());
    const auto configuration = first.staticCast<VR7Configuration>();
    QCOMPARE(configuration->getBaudRate(), expected.value("BaudRate", 9600).toInt());
    // The check box asks to start disconnected, the configuration stores the opposite.
    QCOMPARE(configuration->isAutoConnect(), !startDisconnected);
    // Each call gives a fresh object.
    QVERIFY(widget.createDisplayedConfiguration() != first);
}

void TestVR7ConnectionWidget::changesThatAffectTheChecksAreAnnounced()
{
    VR7ConfigurationWidget widget(portsOf(MixedPorts));
    QSignalSpy changed(&widget, SIGNAL(configurationChanged()));
    // Timeout, speed and start-up choice never make a link valid or invalid, so changing them must
    // stay silent.
    widget.findChild<QSpinBox*>("timeoutSpinBox")->setValue(800);
    combo(widget, "vitesseComboBox")->setCurrentIndex(0);
    widget.findChild<QCheckBox*>("demarrageCheckBox")->setChecked(true);
    QCOMPARE(changed.count(), 0);

    // The port decides whether a serial link can be opened.
    combo(widget, "serialPortComboBox")->setCurrentIndex(1);
    // Counts accumulate from here: each step must add exactly one signal, so a protocol switch
    // that also announced its side effects would fail.
    QCOMPARE(changed.count(), 1);
    combo(widget, "protocolComboBox")->setCurrentIndex(2);
    QCOMPARE(changed.count(), 2);
    auto* address = widget.findChild<QLineEdit*>("ipAddressLineEdit");
    address->setFocus();
    // A single digit leaves the address incomplete, yet it is announced: listeners hear of each
    // edit, not just of the one that completes the entry.
    QTest::keyClick(address, Qt::Key_1);
    QCOMPARE(changed.count(), 3);
    widget.findChild<QSpinBox*>("tcpPortSpinBox")->setValue(10);
    QCOMPARE(changed.count(), 4);
}

void TestVR7ConnectionWidget::portsTheSystemDoesNotListAreTyped_data()
{
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("port");

    QTest::newRow("pseudo-terminal on USB") << QStringList() << "USB" << "/dev/pts/7" << true << "/dev/pts/7";
    QTest::newRow("link by identity on RS232")
        << MixedPorts << "RS232" << "/dev/serial/by-id/usb-VR7-if00" << true << "/dev/serial/by-id/usb-VR7-if00";
    // Surrounding blanks are trimmed before storing; the next row shows that blanks alone count as
    // no port, even when the system lists some.
    QTest::newRow("blanks around") << QStringList() << "RS232" << "  /dev/ttyS3 " << true << "/dev/ttyS3";
    QTest::newRow("blanks only") << MixedPorts << "USB" << "   " << false << "";
    // Nothing is typed, so the deletion alone must raise the signal and make the link invalid.
    QTest::newRow("listed entry erased") << MixedPorts << "RS232" << "" << false << "";
}

void TestVR7ConnectionWidget::portsTheSystemDoesNotListAreTyped()
{
    QFETCH(QStringList, ports);
    QFETCH(QString, protocol);
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    QFETCH(QString, port);

    VR7ConfigurationWidget widget(portsOf(ports));
    QComboBox* protocols = combo(widget, "protocolComboBox");
    protocols->setCurrentIndex(protocols->findText(protocol));
    QComboBox* portChoice = combo(widget, "serialPortComboBox");
    QVERIFY(portChoice->isEditable());
    // Taken after the protocol is chosen, since that decides which ports are listed. The spy also
    // starts only now, so the switch itself isn't counted.
    const int listed = portChoice->count();
    QSignalSpy changed(&widget, SIGNAL(configurationChanged()));
    portChoice->lineEdit()->selectAll();
    QTest::keyClick(portChoice->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(portChoice->lineEdit(), typed);
    QVERIFY(changed.count() > 0);
    QCOMPARE(widget.isValid(), valid);
    // Invalid rows end here; their port column is only a filler.
    if (!valid)
        return;
    const auto configuration = widget.createDisplayedConfiguration().staticCast<VR7Configuration>();
    QCOMPARE(configuration->getPortCom(), port);
    // Typing adds nothing to the system's list.
    QCOMPARE(portChoice->count(), listed);
}

void TestVR7ConnectionWidget::driverHandsOutItsEditors()
{
    VR7DataSourceDriver driver;
    QWidget parent;
    // The parent owns this editor and the page created below, and deletes them when it goes out of
    // scope.
    IDataSourceConnectionConfigurationWidget* editor = driver.createDataSourceConnectionConfigurationWidget(&parent);
    QVERIFY(qobject_cast<VR7ConfigurationWidget*>(editor));
    QCOMPARE(editor->parent(), &parent);
    // String-based connections and spies find the signal by this exact signature at run time, so a
    // rename would still compile.
    QVERIFY(editor->metaObject()->indexOfSignal("configurationChanged()") >= 0);

    // Created without a parent, as checked below, so the caller must delete them; the scoped
    // pointers do that here.
    QScopedPointer<ICalibrationConfigurationWidget> sine(driver.createCalibrationConfigurationWidget(SinusCalibrationIdentifier));
    QScopedPointer<ICalibrationConfigurationWidget> mls(driver.createCalibrationConfigurationWidget(MLSCalibrationIdentifier));
    QVERIFY(sine && mls);
    QVERIFY(sine->getConfiguration().contains(QStringLiteral("Frequency")));
    QVERIFY(mls->getConfiguration().contains(QStringLiteral("Order")));
    QVERIFY(!sine->parent() && !mls->parent());
    // Kinds of calibration without an editor give null, so callers have to test the result.
    QVERIFY(!driver.createCalibrationConfigurationWidget(PolarityCalibrationIdentifier));
    QVERIFY(!driver.createCalibrationConfigurationWidget(NoiseSensorCalibrationIdentifier));

    const QList<IDataSourceInternalWidget*> pages = driver.createDataSourceInternalWidget(&parent);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first()->parent(), &parent);
    QCOMPARE(pages.first()->windowTitle(), QStringLiteral("Gestion VR7D"));
}

// The class carries Q_OBJECT inside a .cpp, so the moc output has to be included after its
// definition, or the build lacks its meta-object code.
HALVOREN_TEST_MAIN(TestVR7ConnectionWidget)
#include "tst_vr7connectionwidget.moc"
