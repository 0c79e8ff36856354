/*
 * Draws the VR7 widgets and saves the drawings as PNG files, with fixed port names and a simulated
 * device in place of real hardware. A test builds a widget, fills it from constants or attaches it
 * to a simulated source, waits until its window is exposed, then hands it to save(). The
 * maintenance tests keep to one order: create the source, attach the container, connect, and only
 * then check what arrived. Passing means that the pictures were written and the checked fields
 * hold what was expected, not that a picture looks right.
 */
#include "ScriptedVR7Prompter.h"
#include "TestSetup.h"
#include "VR7SourceFixture.h"
#include "VR7ThreadedSource.h"

#include "CalibrationConfigurationWidgets/VR7MLSCalibrationConfigurationWidget.h"
#include "CalibrationConfigurationWidgets/VR7SinusCalibrationConfigurationWidget.h"
#include "transports/ISerialPortLister.h"
#include "VR7ConfigurationWidget.h"
#include "VR7InternalWidget.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTreeWidget>

// Pictures of the VR7 plug-in's views, bound to the simulated VR7, for a person to review:
// <build>/screenshots/<view>.png.

namespace {

// Gives the connection editor the same two ports on every machine, so its picture does not change
// with the hardware plugged in.
class TwoPorts : public ISerialPortLister
{
public:
    QList<SerialPortDescription> availablePorts() const override
    {
        SerialPortDescription usb;
        usb.portName = QStringLiteral("ttyUSB0");
        usb.description = QStringLiteral("VR7 digitizer");
        SerialPortDescription serial;
        serial.portName = QStringLiteral("ttyS0");
        serial.description = QStringLiteral("Serial line");
        return {usb, serial};
    }
};

// mkpath() also succeeds when the directory already exists; a directory that could not be made
// shows up as a false return from the image's save(). HALVOREN_SCREENSHOT_DIR has to expand to a
// string literal, since it is joined to "/%1.png" at compile time.
bool save(QWidget& view, const QString& name)
{
    QDir().mkpath(QStringLiteral(HALVOREN_SCREENSHOT_DIR));
    return view.grab().save(QStringLiteral(HALVOREN_SCREENSHOT_DIR "/%1.png").arg(name));
}

} // namespace

class TestVR7Screenshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void connectionEditor_data();
    void connectionEditor();
    void calibrationEditors();
    void maintenancePages_data();
    void maintenancePages();
    void rebootPageOnTheBootMonitor();
};

void TestVR7Screenshots::connectionEditor_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("name");
    // The number is the index set in protocolComboBox, so the rows depend on the order of its
    // entries. The text becomes the file name: a name used twice would overwrite the earlier
    // picture.
    QTest::newRow("usb") << 0 << "vr7-connection-usb";
    QTest::newRow("serial") << 1 << "vr7-connection-rs232";
    QTest::newRow("tcp") << 2 << "vr7-connection-tcp";
}

void TestVR7Screenshots::connectionEditor()
{
    QFETCH(int, protocol);
    QFETCH(QString, name);
    VR7ConfigurationWidget editor(QSharedPointer<ISerialPortLister>(new TwoPorts));
    editor.findChild<QComboBox*>(QStringLiteral("protocolComboBox"))->setCurrentIndex(protocol);
    auto* address = editor.findChild<QLineEdit*>(QStringLiteral("ipAddressLineEdit"));
    address->setFocus();
    // The cursor goes to the start without selecting anything, so the typed text enters from the
    // first position. keyClicks() sends key events, which pass through the field's own input
    // handling as a user's typing would.
    address->home(false);
    QTest::keyClicks(address, QStringLiteral("192.168.1.10"));
    editor.findChild<QSpinBox*>(QStringLiteral("tcpPortSpinBox"))->setValue(4001);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QVERIFY(save(editor, name));
}

void TestVR7Screenshots::calibrationEditors()
{
    VR7MLSCalibrationConfigurationWidget mls;
    mls.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mls));
    QVERIFY(save(mls, QStringLiteral("vr7-calibration-mls")));
    VR7SinusCalibrationConfigurationWidget sine;
    // Unlike the MLS editor, this one is given values before it is shown. grab() renders only the
    // widget it is called on, so the MLS window that is still open stays out of this picture.
    sine.setConfiguration({{"Frequency", 40}, {"Amplitude", 5000}, {"Repeat", 3}});
    sine.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sine));
    QVERIFY(save(sine, QStringLiteral("vr7-calibration-sine")));
}

void TestVR7Screenshots::maintenancePages_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::newRow("configuration") << 0 << "vr7-maintenance-configuration";
    QTest::newRow("schedule") << 1 << "vr7-maintenance-schedule";
    QTest::newRow("firmware") << 2 << "vr7-maintenance-firmware";
    QTest::newRow("reboot") << 3 << "vr7-maintenance-reboot";
    QTest::newRow("magnet") << 4 << "vr7-maintenance-magnet";
    QTest::newRow("memory") << 5 << "vr7-maintenance-memory";
}

void TestVR7Screenshots::maintenancePages()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    ScriptedVR7Prompter prompter;
    VR7ThreadedSource device;
    // A reference, so the writes below go straight into the simulator. They come before the
    // connection, so the first answers already carry them.
    Vr7SimulatorState& state = device.simulator->state();
    state.calibrationPeriod = 604800;
    state.calibrationFirstRun = 1401580800;
    state.calibrationTypeCode = 1;
    state.calibrationParameters = {"12", "5000", "2"};
    state.uptime = 93784;
    // Declared after the device and so destroyed before it: the widget never outlives the source
    // it is attached to.
    VR7InternalWidget container;
    container.resize(1100, 520);
    QVERIFY(device.createTcpSource());
    QVERIFY(container.setDataSource(device.source));
    container.show();
    QVERIFY(QTest::qWaitForWindowExposed(&container));
    QVERIFY(device.connectSource());
    auto* list = container.findChild<QListWidget*>(QStringLiteral("listWidget"));
    list->setCurrentRow(row);
    // Wait for what the device tells each page.
    QTRY_COMPARE_WITH_TIMEOUT(container.findChild<QLineEdit*>(QStringLiteral("serialNumberLineEdit"))->text(),
                              QStringLiteral("VR7SIM000042"), 5000);
    // Looked up by type alone, this is the first tree found in the container; another tree added
    // there could make the wait look at the wrong one.
    QTRY_VERIFY_WITH_TIMEOUT(container.findChild<QTreeWidget*>()->topLevelItemCount() > 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!container.findChild<QLineEdit*>(QStringLiteral("firmwareVersionLineEdit"))->text().isEmpty(),
                             5000);
    QTRY_VERIFY_WITH_TIMEOUT(!container.findChild<QLineEdit*>(QStringLiteral("magnetPositionLineEdit"))->text().isEmpty(),
                             5000);
    // Index 2 is what the page has to show for the calibration period set in the simulator above.
    // The other rows do not picture this field and do not wait for it.
    if (row == 1)
        QTRY_COMPARE_WITH_TIMEOUT(container.findChild<QComboBox*>(QStringLiteral("periodicityComboBox"))->currentIndex(),
                                  2, 5000);
    QVERIFY(save(container, name));
}

// A fresh connection to a device that runs only its boot monitor: no status answer, so
// no boot date, and no restart to offer.
void TestVR7Screenshots::rebootPageOnTheBootMonitor()
{
    VR7SourceFixture device;
    device.simulator->state().bootMonitor = true;
    VR7InternalWidget container;
    container.resize(1100, 520);
    QVERIFY(device.createUsbSource(true));
    QVERIFY(container.setDataSource(device.source.data()));
    // Rows 3 and 5 are the reboot and memory pages, as in maintenancePages_data().
    container.findChild<QListWidget*>(QStringLiteral("listWidget"))->setCurrentRow(3);
    container.show();
    QVERIFY(QTest::qWaitForWindowExposed(&container));
    QVERIFY(device.connectSource());
    // Checked without a retry, so the pages must have settled by the time connectSource() returns.
    // The notice check that follows also needs the container shown, since isVisible() is false
    // while an ancestor is hidden.
    QVERIFY(container.findChild<QLineEdit*>(QStringLiteral("bootDateTimeLineEdit"))->text().isEmpty());
    // The pages say why they stay empty.
    QVERIFY(container.findChild<QLabel*>(QStringLiteral("bootMonitorNoticeLabel"))->isVisible());
    QVERIFY(save(container, QStringLiteral("vr7-maintenance-reboot-boot-monitor")));
    // Nothing to list, nothing to erase.
    container.findChild<QListWidget*>(QStringLiteral("listWidget"))->setCurrentRow(5);
    QVERIFY(save(container, QStringLiteral("vr7-maintenance-memory-boot-monitor")));
}

HALVOREN_TEST_MAIN(TestVR7Screenshots)
#include "tst_vr7screenshots.moc"
