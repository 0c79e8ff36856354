#include "VR7MaintenancePageFixture.h"

#include "TypedNumberCases.h"
#include "VR7ConfigurationWidget.h"
#include "utils/qt/RefusedFields.h"
#include "utils/qt/TypedCellDelegate.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>

// A text the plug-in's fields refuse, however the typing ends: it stays in its field or cell,
// the command that would use it (Appliquer, Télécharger, the connection) refuses naming the
// field, and the simulated VR7 receives nothing made of another value.

using TypedNumberCases::RowSettings;

namespace {

void typeText(QAbstractSpinBox* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Ends the typing in `box` as the row says; a click elsewhere lands on `elsewhere`.
void endTyping(QAbstractSpinBox* box, QWidget* elsewhere, const QString& ending)
{
    if (ending == QLatin1String("Return"))
        QTest::keyClick(box, Qt::Key_Return);
    else if (ending == QLatin1String("Tab"))
        QTest::keyClick(box, Qt::Key_Tab);
    else
        elsewhere->setFocus(Qt::MouseFocusReason);
}

void addEndings()
{
    QTest::addColumn<QString>("ending");
    for (const char* ending : {"Return", "Tab", "click elsewhere"})
        QTest::newRow(ending) << ending;
}

void activate(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace

class TestVR7RefusedTexts : public QObject, protected VR7MaintenancePageFixture
{
    Q_OBJECT

    // The schedule page, shown and bound to the connected source, shows the device's schedule
    // as last asked: no answer to an earlier question is still on its way to replace what the
    // test types.
    bool showsTheDeviceSchedule(VR7CalibrationWidget& page)
    {
        if (!connectedSource())
            return false;
        page.setDataSource(m_device->source);
        activate(page);
        auto* apply = child<QPushButton>(page, "applyPushButton");
        if (!QTest::qWaitFor([&] { return apply->isEnabled() && parameterEditor(page); }, 5000))
            return false;
        QSignalSpy changed(m_device->source->getVR7PeriodicCalibrationParameters(),
                           &VR7PeriodicCalibrationParameters::changed);
        QMetaObject::invokeMethod(m_device->source, "refreshPeriodicCalibrationParameters", Qt::QueuedConnection);
        if (!QTest::qWaitFor([&] { return changed.count() >= 4; }, 5000))
            return false;
        QCoreApplication::processEvents();
        return true;
    }

    // Whatever the page asked of the source before now has reached the simulated VR7: a
    // question queued after it has been answered.
    bool deviceHeardAllBefore()
    {
        const int mark = m_device->sentenceCount();
        QMetaObject::invokeMethod(m_device->source, "refreshPeriodicCalibrationParameters", Qt::QueuedConnection);
        return QTest::qWaitFor([&] { return m_device->sentencesSince(mark).contains("PVR7QPERCAL"); }, 5000);
    }

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void downloadRefusesADurationNotTaken_data() { addEndings(); }

    // "1.5" hours in the whole-hours field: no download of one hour, nor of any other span.
    void downloadRefusesADurationNotTaken()
    {
        QFETCH(QString, ending);
        RowSettings settings(QStringLiteral("fr_FR"), QStringLiteral("fr"));
        SimulatedVr7Memory::fill(m_device->simulator->state(), utcMs(0, 0), utcMs(1, 0),
                                 SimulatedVr7Memory::PressureOnly);
        VR7MemoryWidget page;
        QVERIFY(connectThrough(page));
        activate(page);
        auto* tree = child<QTreeWidget>(page, "treeWidget");
        QTRY_VERIFY_WITH_TIMEOUT(findItem(tree, "SX_LX", "BDF"), 5000);
        findItem(tree, "SX_LX", "BDF")->setCheckState(0, Qt::Checked);
        child<QLineEdit>(page, "lineEditOutput")->setText(m_folder->filePath(QStringLiteral("memory.mseed")));
        auto* download = child<QPushButton>(page, "downloadPushButton");
        QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 5000);

        auto* duration = child<QSpinBox>(page, "durationSpinBox");
        typeText(duration, QStringLiteral("1.5"));
        endTyping(duration, child<QLineEdit>(page, "lineEditOutput"), ending);
        QCOMPARE(duration->cleanText(), QStringLiteral("1.5"));
        const int first = m_device->sentenceCount();
        QTest::mouseClick(download, Qt::LeftButton);
        QCOMPARE(m_prompter->texts(QStringLiteral("warning")).size(), 1);
        const QString word = m_prompter->texts(QStringLiteral("warning")).first();
        QVERIFY2(word.startsWith(QStringLiteral("Durée : « 1.5 »")), qPrintable(word));
        QCOMPARE(duration->cleanText(), QStringLiteral("1.5"));
        QVERIFY(deviceHeardAllBefore());
        QVERIFY(startingWith(m_device->sentencesSince(first), "TIME").isEmpty());
        QVERIFY(!m_device->source->isDownloadingData());
        QVERIFY(!QFileInfo::exists(m_folder->filePath(QStringLiteral("memory.mseed"))));
    }

    void scheduleRefusesAParameterNotTaken_data() { addEndings(); }

    // A frequency with three decimals in a cell that keeps two: Appliquer sends nothing.
    void scheduleRefusesAParameterNotTaken()
    {
        QFETCH(QString, ending);
        RowSettings settings(QStringLiteral("fr_FR"), QStringLiteral("en"));
        // A sine schedule on the device: its answers keep the sine editor on the page.
        m_device->simulator->state().calibrationTypeCode = 0;
        m_device->simulator->state().calibrationParameters = {"1000", "5000", "3"};
        VR7CalibrationWidget page;
        QVERIFY(showsTheDeviceSchedule(page));
        auto* apply = child<QPushButton>(page, "applyPushButton");
        QCOMPARE(child<QComboBox>(page, "calibTypeComboBox")->currentText(), QStringLiteral("Sine"));
        VR7CalibrationConfigurationWidget* sine = parameterEditor(page);
        QVERIFY(sine);
        const double frequency = sine->getConfiguration().value(QStringLiteral("Frequency")).toDouble();
        auto* table = sine->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
        const QModelIndex cell = table->model()->index(0, 1);
        table->setCurrentIndex(cell);
        table->edit(cell);
        auto* box = qobject_cast<QAbstractSpinBox*>(table->indexWidget(cell));
        QVERIFY(box);
        typeText(box, QStringLiteral("0,125"));
        endTyping(box, apply, ending);
        QTRY_VERIFY(!table->indexWidget(cell));
        QCOMPARE(cell.data(TypedCellDelegate::RefusedTextRole).toString(), QStringLiteral("0,125"));

        const int first = m_device->sentenceCount();
        QTest::mouseClick(apply, Qt::LeftButton);
        QCOMPARE(m_prompter->texts(QStringLiteral("warning")).size(), 1);
        const QString word = m_prompter->texts(QStringLiteral("warning")).first();
        QVERIFY2(word.startsWith(QStringLiteral("Frequency: “0,125” has more than 2 decimals.")), qPrintable(word));
        QCOMPARE(sine->getConfiguration().value(QStringLiteral("Frequency")).toDouble(), frequency);
        QVERIFY(deviceHeardAllBefore());
        QVERIFY(startingWith(m_device->sentencesSince(first), "PVR7WPERCAL").isEmpty());
    }

    void scheduleSendsTheDateTypedOrNone_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::newRow("fr_FR, cleared") << "fr_FR" << "";
        QTest::newRow("fr_FR, typed with its separators") << "fr_FR" << "01/01/2027 10:00";
        QTest::newRow("de_DE, cleared") << "de_DE" << "";
        QTest::newRow("de_DE, typed with its separators") << "de_DE" << "01.01.2027 10:00";
    }

    // The first run's date: the one typed, or nothing sent with a word naming the field;
    // never the field's hidden "no date", nor the date it held before.
    void scheduleSendsTheDateTypedOrNone()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        RowSettings settings(locale, QStringLiteral("fr"));
        VR7CalibrationWidget page;
        QVERIFY(showsTheDeviceSchedule(page));
        auto* apply = child<QPushButton>(page, "applyPushButton");
        Vr7SimulatorState& state = m_device->simulator->state();
        const qint64 former = state.calibrationFirstRun;

        auto* date = child<QDateTimeEdit>(page, "firstExecutionDateTimeEdit");
        date->setFocus();
        date->selectAll();
        QTest::keyClick(date, Qt::Key_Backspace);
        QTest::keyClicks(date, typed);
        apply->setFocus(Qt::MouseFocusReason);
        if (typed.isEmpty())
            QCOMPARE(date->text(), QString());
        const int first = m_device->sentenceCount();
        QTest::mouseClick(apply, Qt::LeftButton);
        QVERIFY(deviceHeardAllBefore());
        const QDateTime meant(QDate(2027, 1, 1), QTime(10, 0), Qt::UTC);
        if (startingWith(m_device->sentencesSince(first), "PVR7WPERCAL").isEmpty()) {
            QCOMPARE(m_prompter->texts(QStringLiteral("warning")).size(), 1);
            const QString word = m_prompter->texts(QStringLiteral("warning")).first();
            QVERIFY2(word.startsWith(QStringLiteral("Date de la 1ère éxecution : ")), qPrintable(word));
            QCOMPARE(state.calibrationFirstRun, former);
        } else {
            QVERIFY(!typed.isEmpty());
            QCOMPARE(QDateTime::fromSecsSinceEpoch(state.calibrationFirstRun, Qt::UTC), meant);
        }
    }

    // Port 18,501 under a comma locale: neither 18 nor 18501, and the dialog cannot take it.
    void connectionRefusesAPortNotTaken_data() { addEndings(); }

    void connectionRefusesAPortNotTaken()
    {
        QFETCH(QString, ending);
        RowSettings settings(QStringLiteral("fr_FR"), QStringLiteral("fr"));
        VR7ConfigurationWidget widget;
        auto* protocol = child<QComboBox>(widget, "protocolComboBox");
        protocol->setCurrentIndex(protocol->findText(QStringLiteral("TCP/IP")));
        child<QLineEdit>(widget, "ipAddressLineEdit")->setText(QStringLiteral("127.0.0.1"));
        auto* port = child<QSpinBox>(widget, "tcpPortSpinBox");
        port->setValue(2101);
        activate(widget);
        QVERIFY(widget.isValid());
        QSignalSpy changed(&widget, SIGNAL(configurationChanged()));
        typeText(port, QStringLiteral("18,501"));
        endTyping(port, child<QLineEdit>(widget, "ipAddressLineEdit"), ending);
        QCOMPARE(port->text(), QStringLiteral("18,501"));
        QVERIFY(changed.count() > 0);
        QVERIFY(!widget.isValid());
        const QString word = RefusedFields::firstIn(&widget);
        QVERIFY2(word.startsWith(QStringLiteral("Port TCP : « 18,501 »")), qPrintable(word));
        QCOMPARE(port->value(), 2101);
    }
};

HALVOREN_TEST_MAIN(TestVR7RefusedTexts)

#include "tst_vr7refusedtexts.moc"
