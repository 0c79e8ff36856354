/*
 * Types texts into the plug-in's memory, schedule and connection pages with simulated keys, then
 * gives the command and looks at what the simulated VR7 received. Most tests follow one path:
 * RowSettings sets locale and language, the page is built and bound to the source, a text is typed
 * and ended, the device's sentence count is noted, and the button is clicked. Since questions
 * travel to the device asynchronously, deviceHeardAllBefore() must succeed before a test may
 * conclude that nothing was sent. Warnings are read back from the fixture's prompter. Several
 * tests then type a good value, to show that a refusal does not block the field.
 */
#include "VR7MaintenancePageFixture.h"

#include "QueuedSignalSpy.h"
#include "TypedNumberCases.h"
#include "VR7ConfigurationWidget.h"
#include "utils/qt/RefusedFields.h"
#include "utils/qt/TypedCellDelegate.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>

#include <memory>

// A text the plug-in's fields refuse, however the typing ends: it stays in its field or cell,
// the command that would use it (Appliquer, Télécharger, the connection) refuses naming the
// field, and the simulated VR7 receives nothing made of another value.

using TypedNumberCases::RowSettings;

namespace {

// Takes the base class of number and date fields alike. Selecting everything first makes the keys
// replace the old text, and going through keys rather than setValue() lets the field's own
// validation see each character.
void typeText(QAbstractSpinBox* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Ends the typing in `box` as the row says; a click elsewhere lands on `elsewhere`.
void endTyping(QAbstractSpinBox* box, QWidget* elsewhere, const QString& ending)
{
    // Return ends the typing with the focus still in the field, while the two other endings take
    // the focus away. A name other than "Return" or "Tab" falls to the last branch, where the
    // focus moves with the reason a mouse click would give.
    if (ending == QLatin1String("Return"))
        QTest::keyClick(box, Qt::Key_Return);
    else if (ending == QLatin1String("Tab"))
        QTest::keyClick(box, Qt::Key_Tab);
    else
        elsewhere->setFocus(Qt::MouseFocusReason);
}

// Rows shared by several tests. The row name is also the value that endTyping() compares, so the
// spelling of "Return" and "Tab" must stay the same in both places.
void addEndings()
{
    QTest::addColumn<QString>("ending");
    for (const char* ending : {"Return", "Tab", "click elsewhere"})
        QTest::newRow(ending) << ending;
}

// Focus changes reach the fields as a user would cause them only in an active window. QVERIFY
// returns from this function alone: the test is marked failed, but the caller runs on.
void activate(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace

// The fixture supplies m_device, m_prompter and m_folder. QtTest calls init() and cleanup() around
// each data row, so setUp() and tearDown() run for each ending or date and not once per test.
class TestVR7RefusedTexts : public QObject, protected VR7MaintenancePageFixture
{
    Q_OBJECT

    // The schedule page, shown and bound to the connected source, shows the device's schedule
    // as last asked: no answer to an earlier question is still on its way to replace what the
    // test types.
    bool showsTheDeviceSchedule(VR7CalibrationWidget& page)
    {
        // Failures are returned as false because QVERIFY contains a plain return and cannot be
        // used in a function with a result. Callers wrap the call in QVERIFY.
        if (!connectedSource())
            return false;
        page.setDataSource(m_device->source);
        activate(page);
        auto* apply = child<QPushButton>(page, "applyPushButton");
        if (!QTest::qWaitFor([&] { return apply->isEnabled() && parameterEditor(page); }, 5000))
            return false;
        // The spy is in place before the question is asked, so no signal of the answer can be
        // missed.
        QueuedSignalSpy changed(m_device->source->getVR7PeriodicCalibrationParameters(),
                                &VR7PeriodicCalibrationParameters::changed);
        // A queued call runs in the event loop of the thread the source lives in, after the calls
        // already queued there.
        QMetaObject::invokeMethod(m_device->source, "refreshPeriodicCalibrationParameters", Qt::QueuedConnection);
        // At least four signals within five seconds are required. Stopping at the first would let
        // the test type while the record is still being written.
        if (!QTest::qWaitFor([&] { return changed.count() >= 4; }, 5000))
            return false;
        // Delivers what is already pending in this thread, so the page has taken in the answer
        // before the test touches a field.
        QCoreApplication::processEvents();
        return true;
    }

    // Whatever the page asked of the source before now has reached the simulated VR7: a
    // question queued after it has been answered.
    bool deviceHeardAllBefore()
    {
        // The mark is taken before asking, so that an older PVR7QPERCAL in the list cannot end the
        // wait too early. Without this wait an empty list after a click could simply mean that the
        // sentence is still on its way.
        const int mark = m_device->sentenceCount();
        QMetaObject::invokeMethod(m_device->source, "refreshPeriodicCalibrationParameters", Qt::QueuedConnection);
        return QTest::qWaitFor([&] { return m_device->sentencesSince(mark).contains("PVR7QPERCAL"); }, 5000);
    }

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void downloadRefusesADurationNotTaken_data() { addEndings(); }

    // "1.5" hours in the whole-hours field: no download of one hour, nor of any other span;
    // mended to 2, the download asks two hours of the memory.
    void downloadRefusesADurationNotTaken()
    {
        QFETCH(QString, ending);
        // Comes before the page is built, so that its fields are created under this locale. The
        // first argument governs how numbers and dates are typed, the second the language of the
        // messages.
        RowSettings settings(QStringLiteral("fr_FR"), QStringLiteral("fr"));
        SimulatedVr7Memory::fill(m_device->simulator->state(), utcMs(0, 0), utcMs(1, 0),
                                 SimulatedVr7Memory::PressureOnly);
        VR7MemoryWidget page;
        QVERIFY(connectThrough(page));
        activate(page);
        auto* tree = child<QTreeWidget>(page, "treeWidget");
        // The tree fills when the device has answered, hence a wait rather than a direct check.
        QTRY_VERIFY_WITH_TIMEOUT(findItem(tree, "SX_LX", "BDF"), 5000);
        QVERIFY(tickChannel(tree, "SX_LX", "BDF"));
        child<QLineEdit>(page, "lineEditOutput")->setText(m_folder->filePath(QStringLiteral("memory.mseed")));
        auto* download = child<QPushButton>(page, "downloadPushButton");
        QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 5000);
        // A fixed start in UTC lets the TIME sentence be compared word for word further down.
        child<QDateTimeEdit>(page, "startDateTimeEdit")->setDateTime(QDateTime::fromMSecsSinceEpoch(utcMs(0, 0), Qt::UTC));

        auto* duration = child<QSpinBox>(page, "durationSpinBox");
        typeText(duration, QStringLiteral("1.5"));
        endTyping(duration, child<QLineEdit>(page, "lineEditOutput"), ending);
        // The field keeps the refused text after the typing has ended: it neither returns to the
        // former number nor cuts the text down to 1.
        QCOMPARE(duration->cleanText(), QStringLiteral("1.5"));
        // Noted just before the click, so that sentences exchanged while the page was connecting
        // are not counted.
        const int first = m_device->sentenceCount();
        QTest::mouseClick(download, Qt::LeftButton);
        QCOMPARE(m_prompter->texts(QStringLiteral("warning")).size(), 1);
        const QString word = m_prompter->texts(QStringLiteral("warning")).first();
        QVERIFY2(word.startsWith(QStringLiteral("Durée : « 1.5 »")), qPrintable(word));
        // The warning does not clean the field either: the user finds the text there to correct.
        QCOMPARE(duration->cleanText(), QStringLiteral("1.5"));
        QVERIFY(deviceHeardAllBefore());
        // No TIME sentence means no span was requested. The two checks below confirm it on this
        // side: no download running and no output file created.
        QVERIFY(startingWith(m_device->sentencesSince(first), "TIME").isEmpty());
        QVERIFY(!m_device->source->isDownloadingData());
        QVERIFY(!QFileInfo::exists(m_folder->filePath(QStringLiteral("memory.mseed"))));

        typeText(duration, QStringLiteral("2"));
        endTyping(duration, child<QLineEdit>(page, "lineEditOutput"), ending);
        QCOMPARE(duration->value(), 2);
        const int second = m_device->sentenceCount();
        QTest::mouseClick(download, Qt::LeftButton);
        // The prompter's list keeps growing, so still one entry means that the second click raised
        // no new warning.
        QCOMPARE(m_prompter->texts(QStringLiteral("warning")).size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!startingWith(m_device->sentencesSince(second), "TIME").isEmpty(), 5000);
        // Start 00:00:00 plus the 2 hours typed gives an end at 02:00:00 on the same day.
        QCOMPARE(startingWith(m_device->sentencesSince(second), "TIME").first(),
                 QByteArray("TIME 2014,6,1,0,0,0 2014,6,1,2,0,0"));
        // Lets the download finish, so that cleanup() does not take the fixture down in the middle
        // of it.
        QTRY_VERIFY_WITH_TIMEOUT(!m_device->source->isDownloadingData(), 10000);
    }

    void scheduleRefusesAParameterNotTaken_data() { addEndings(); }

    // A frequency with three decimals in a cell that keeps two: Appliquer sends nothing.
    void scheduleRefusesAParameterNotTaken()
    {
        QFETCH(QString, ending);
        // Locale and language differ on purpose here: the comma is the decimal sign in what is
        // typed, while the warning is expected in English.
        RowSettings settings(QStringLiteral("fr_FR"), QStringLiteral("en"));
        // A sine schedule on the device: its answers keep the sine editor on the page.
        m_device->simulator->state().calibrationTypeCode = 0;
        // Set before the page is shown, because the page takes its parameters from the device's
        // answers.
        m_device->simulator->state().calibrationParameters = {"1000", "5000", "3"};
        VR7CalibrationWidget page;
        QVERIFY(showsTheDeviceSchedule(page));
        auto* apply = child<QPushButton>(page, "applyPushButton");
        QCOMPARE(child<QComboBox>(page, "calibTypeComboBox")->currentText(), QStringLiteral("Sine"));
        VR7CalibrationConfigurationWidget* sine = parameterEditor(page);
        QVERIFY(sine);
        // Kept for the comparison after the refusal: the configuration must still hold this value
        // and not a rounded 0.12 or 0.13.
        const double frequency = sine->getConfiguration().value(QStringLiteral("Frequency")).toDouble();
        auto* table = sine->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
        const QModelIndex cell = table->model()->index(0, 1);
        table->setCurrentIndex(cell);
        // Opens the cell's editor, which indexWidget() then returns. The cast gives null if the
        // editor is not a spin box, which the next check catches.
        table->edit(cell);
        auto* box = qobject_cast<QAbstractSpinBox*>(table->indexWidget(cell));
        QVERIFY(box);
        typeText(box, QStringLiteral("0,125"));
        endTyping(box, apply, ending);
        // The view closes its editor through the event loop, so its disappearance has to be waited
        // for.
        QTRY_VERIFY(!table->indexWidget(cell));
        // With the editor gone, the refused text lives on in the model under its own role, apart
        // from the cell's value.
        QCOMPARE(cell.data(TypedCellDelegate::RefusedTextRole).toString(), QStringLiteral("0,125"));

        const int first = m_device->sentenceCount();
        QTest::mouseClick(apply, Qt::LeftButton);
        QCOMPARE(m_prompter->texts(QStringLiteral("warning")).size(), 1);
        const QString word = m_prompter->texts(QStringLiteral("warning")).first();
        QVERIFY2(word.startsWith(QStringLiteral("Frequency: “0,125” has more than 2 decimals.")), qPrintable(word));
        // The refused text does not leak into the configuration: it still gives the frequency read
        // before the typing.
        QCOMPARE(sine->getConfiguration().value(QStringLiteral("Frequency")).toDouble(), frequency);
        QVERIFY(deviceHeardAllBefore());
        QVERIFY(startingWith(m_device->sentencesSince(first), "PVR7WPERCAL").isEmpty());
    }

    void scheduleSendsTheSecondTry_data() { addEndings(); }

    // "1,000" repetitions refused, then mended to 5: Appliquer sends the 5 typed.
    void scheduleSendsTheSecondTry()
    {
        QFETCH(QString, ending);
        RowSettings settings(QStringLiteral("fr_FR"), QStringLiteral("fr"));
        m_device->simulator->state().calibrationTypeCode = 0;
        // The third parameter, 3, is the number of repetitions the test replaces. The two others
        // must come back unchanged in the sentence sent.
        m_device->simulator->state().calibrationParameters = {"1000", "5000", "3"};
        VR7CalibrationWidget page;
        QVERIFY(showsTheDeviceSchedule(page));
        auto* apply = child<QPushButton>(page, "applyPushButton");
        VR7CalibrationConfigurationWidget* sine = parameterEditor(page);
        QVERIFY(sine);
        auto* table = sine->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
        const QModelIndex repetitions = table->model()->index(2, 1);
        // Both passes go through the same cell and open a new editor, since ending the typing
        // closes the former one. The first pass leaves "1,000" as refused text, the second has to
        // replace it with 5.
        for (const char* typed : {"1,000", "5"}) {
            table->setCurrentIndex(repetitions);
            table->edit(repetitions);
            auto* box = qobject_cast<QAbstractSpinBox*>(table->indexWidget(repetitions));
            QVERIFY(box);
            typeText(box, QString::fromLatin1(typed));
            endTyping(box, apply, ending);
            QTRY_VERIFY(!table->indexWidget(repetitions));
        }
        // An accepted value removes the refused text. If it stayed, Appliquer would go on refusing
        // a cell that now holds a good number.
        QVERIFY(!repetitions.data(TypedCellDelegate::RefusedTextRole).isValid());

        const int first = m_device->sentenceCount();
        QTest::mouseClick(apply, Qt::LeftButton);
        QVERIFY(m_prompter->texts(QStringLiteral("warning")).isEmpty());
        QVERIFY(deviceHeardAllBefore());
        const QList<QByteArray> sent = startingWith(m_device->sentencesSince(first), "PVR7WPERCAL");
        QCOMPARE(sent.size(), 1);
        // Cutting at '*' drops the end of the sentence, so the parameters can be compared as its
        // tail: 1000 and 5000 as the device had them, then the 5 typed.
        QVERIFY2(sent.first().split('*').first().endsWith(",1000,5000,5"), sent.first().constData());
    }

    void scheduleSendsTheDateTypedOrNone_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("daySelected"); // typed over the day alone, the rest of the date kept
        QTest::addColumn<QDateTime>("meant");  // invalid: refused
        // A default-constructed QDateTime is invalid, which the test reads as "must be refused".
        const QDateTime refused;
        const QDateTime first(QDate(2027, 1, 1), QTime(10, 0), Qt::UTC);
        // On this day clocks in France and Germany jump from 02:00 to 03:00, so 02:30 does not
        // exist there in local time. It is an ordinary time in UTC, and a detour through local
        // time would shift it.
        const QDateTime march(QDate(2026, 3, 29), QTime(2, 30), Qt::UTC);
        QTest::newRow("fr_FR, cleared") << "fr_FR" << "" << false << refused;
        QTest::newRow("fr_FR, typed with its separators") << "fr_FR" << "01/01/2027 10:00" << false << first;
        QTest::newRow("fr_FR, single digits") << "fr_FR" << "29/3/2026 2:30" << false << march;
        // Must not roll over to 00:00 on the 16th.
        QTest::newRow("fr_FR, the day of 24:00") << "fr_FR" << "15/12/2026 24:00" << false << refused;
        QTest::newRow("fr_FR, another format") << "fr_FR" << "2026-12-15 10:00" << false << refused;
        // With the day alone selected, a whole date typed there lands in a text that still has its
        // month, year and time, so the result is not a date.
        QTest::newRow("fr_FR, over the day alone") << "fr_FR" << "29/03/2026 02:30" << true << refused;
        QTest::newRow("de_DE, cleared") << "de_DE" << "" << false << refused;
        QTest::newRow("de_DE, typed with its separators") << "de_DE" << "01.01.2027 10:00" << false << first;
        QTest::newRow("de_DE, four-digit year") << "de_DE" << "29.03.2026 02:30" << false << march;
        QTest::newRow("de_DE, no separators") << "de_DE" << "290326 0230" << false << refused;
        // Refused rather than completed: "26" could be taken for 1926 as well as 2026.
        QTest::newRow("de_DE, two-digit year") << "de_DE" << "29.03.26 02:30" << false << refused;
        QTest::newRow("C, typed whole") << "C" << "29 Mar 2026 02:30:00" << false << march;
        QTest::newRow("C, another format") << "C" << "29/03/2026 02:30" << false << refused;
    }

    // The first run's date: the one typed, whole, or nothing sent with a word naming the
    // field; never the field's hidden "no date", the date it held before, nor pieces of the
    // text put into the sections shown before.
    void scheduleSendsTheDateTypedOrNone()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(bool, daySelected);
        QFETCH(QDateTime, meant);
        RowSettings settings(locale, QStringLiteral("fr"));
        // A weekly schedule: "never" would send no date at all.
        Vr7SimulatorState& state = m_device->simulator->state();
        state.calibrationPeriod = 7 * 24 * 3600;
        state.calibrationFirstRun = QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC).toSecsSinceEpoch();
        // Copied by value, because `state` refers to the live simulator and would show a new date
        // if one were sent.
        const qint64 former = state.calibrationFirstRun;
        VR7CalibrationWidget page;
        QVERIFY(showsTheDeviceSchedule(page));
        auto* apply = child<QPushButton>(page, "applyPushButton");

        auto* date = child<QDateTimeEdit>(page, "firstExecutionDateTimeEdit");
        // The rows with four-digit years make sense only if the field shows the year that way.
        QVERIFY2(date->displayFormat().contains(QStringLiteral("yyyy")), qPrintable(date->displayFormat()));
        date->setFocus();
        if (daySelected) {
            auto* text = date->findChild<QLineEdit*>();
            // The position of the first 'd' in the format is used as the position of the day in
            // the text, and 2 covers its two digits.
            text->setSelection(date->displayFormat().indexOf(QLatin1Char('d')), 2);
        } else {
            date->selectAll();
            // The clearing is done here and not by the typing: for the "cleared" rows the next
            // call has no keys to send.
            QTest::keyClick(date, Qt::Key_Backspace);
        }
        QTest::keyClicks(date, typed);
        apply->setFocus(Qt::MouseFocusReason);
        if (typed.isEmpty())
            QCOMPARE(date->text(), QString());
        if (meant.isValid())
            QCOMPARE(date->dateTime(), meant);
        const int first = m_device->sentenceCount();
        QTest::mouseClick(apply, Qt::LeftButton);
        // Needed for both outcomes: it gives an accepted date time to arrive and makes the empty
        // list of a refused one conclusive.
        QVERIFY(deviceHeardAllBefore());
        const QList<QByteArray> sent = startingWith(m_device->sentencesSince(first), "PVR7WPERCAL");
        if (!meant.isValid()) {
            // value(0) gives an empty array when the list is empty, as it should be here, where
            // first() requires an element.
            QVERIFY2(sent.isEmpty(), sent.value(0).constData());
            QCOMPARE(m_prompter->texts(QStringLiteral("warning")).size(), 1);
            const QString word = m_prompter->texts(QStringLiteral("warning")).first();
            QVERIFY2(word.startsWith(QStringLiteral("Date de la 1ère exécution : ")), qPrintable(word));
            // The device itself must still hold the date it had, whatever the page shows.
            QCOMPARE(state.calibrationFirstRun, former);
        } else {
            QCOMPARE(sent.size(), 1);
            QCOMPARE(QDateTime::fromSecsSinceEpoch(state.calibrationFirstRun, Qt::UTC), meant);
        }
    }

    // Three pages by three endings give nine rows, with names such as "schedule, Tab".
    void everyPageFieldTakesTheSecondTry_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("ending");
        // The configuration page shows its sensitivities read-only: it takes no typed number.
        for (const char* page : {"connection", "schedule", "memory"})
            for (const char* ending : {"Return", "Tab", "click elsewhere"})
                QTest::addRow("%s, %s", page, ending) << page << ending;
    }

    // Every field of the plug-in's pages that takes a number, a date or a duration, after a
    // refusal: the value typed the second time is the field's.
    void everyPageFieldTakesTheSecondTry()
    {
        QFETCH(QString, page);
        QFETCH(QString, ending);
        RowSettings settings(QStringLiteral("de_DE"), QStringLiteral("fr"));
        // Owns whichever page the row builds, so it is deleted on the early returns of QVERIFY
        // too, and before cleanup() runs.
        std::unique_ptr<QWidget> shown;
        if (page == QLatin1String("connection")) {
            auto* widget = new VR7ConfigurationWidget;
            auto* protocol = child<QComboBox>(*widget, "protocolComboBox");
            // Chosen before the page is shown, so that the TCP/IP fields are the ones tried.
            protocol->setCurrentIndex(protocol->findText(QStringLiteral("TCP/IP")));
            shown.reset(widget);
            activate(*shown);
        } else if (page == QLatin1String("schedule")) {
            Vr7SimulatorState& state = m_device->simulator->state();
            // A weekly period with a first run gives the page a date to show, as in the date tests
            // above.
            state.calibrationPeriod = 7 * 24 * 3600;
            state.calibrationFirstRun = QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC).toSecsSinceEpoch();
            auto* schedule = new VR7CalibrationWidget;
            shown.reset(schedule);
            QVERIFY(showsTheDeviceSchedule(*schedule));
            auto* periodicity = child<QComboBox>(*shown, "periodicityComboBox");
            // Changed after the device's schedule has arrived, since a late answer could put the
            // former periodicity back.
            periodicity->setCurrentIndex(periodicity->count() - 1);
        } else {
            auto* memory = new VR7MemoryWidget;
            shown.reset(memory);
            QVERIFY(connectThrough(*memory));
            activate(*shown);
        }
        const int tried = TypedNumberCases::secondTryInEveryField(*shown, ending);
        // A check that fails inside the helper returns from the helper alone, so the failure has
        // to be looked up here to stop the test.
        if (QTest::currentTestFailed())
            return;
        // A page where no field was found would otherwise pass without having tried anything.
        QVERIFY(tried > 0);
        // firstIn() gives the message of the first field still holding a refused text, and an
        // empty string when there is none.
        QCOMPARE(RefusedFields::firstIn(shown.get()), QString());
    }

    // de_DE: a date refused stays, all of it selected by select-all, and Escape takes back
    // the date its word names.
    void escapeTakesTheFormerDateBack()
    {
        RowSettings settings(QStringLiteral("de_DE"), QStringLiteral("fr"));
        Vr7SimulatorState& state = m_device->simulator->state();
        state.calibrationPeriod = 7 * 24 * 3600;
        state.calibrationFirstRun = QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC).toSecsSinceEpoch();
        VR7CalibrationWidget page;
        QVERIFY(showsTheDeviceSchedule(page));
        auto* date = child<QDateTimeEdit>(page, "firstExecutionDateTimeEdit");
        auto* text = date->findChild<QLineEdit*>();
        const QDateTime former = date->dateTime();
        const QString formerText = text->text();
        // Pins the German format with its four-digit year, which the two-digit year typed below
        // does not match.
        QCOMPARE(formerText, QStringLiteral("16.12.2026 10:00"));

        date->setFocus();
        date->selectAll();
        QTest::keyClicks(date, QStringLiteral("29.03.26 02:30"));
        QTest::keyClick(date, Qt::Key_Return);
        QCOMPARE(text->text(), QStringLiteral("29.03.26 02:30"));
        // The tooltip has to name the date that Escape will bring back.
        QVERIFY2(date->toolTip().contains(formerText), qPrintable(date->toolTip()));
        // Drops any selection first, so that the selection checked below is the work of Ctrl+A. It
        // must cover the whole text and not just the section under the cursor.
        text->setCursorPosition(0);
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(text->selectedText(), QStringLiteral("29.03.26 02:30"));

        QTest::keyClick(date, Qt::Key_Escape);
        QCOMPARE(text->text(), formerText);
        // Text and value are checked separately, because a refused text can stand in the field
        // while its value is another.
        QCOMPARE(date->dateTime(), former);
        QCOMPARE(RefusedFields::firstIn(&page), QString());
    }

    // The field's "no date" (a blank) typed in an open field: Appliquer asks for a date rather
    // than sending the earliest date the field holds for it.
    void scheduleRefusesTheNoDate()
    {
        RowSettings settings(QStringLiteral("fr_FR"), QStringLiteral("fr"));
        VR7CalibrationWidget page;
        QVERIFY(showsTheDeviceSchedule(page));
        auto* apply = child<QPushButton>(page, "applyPushButton");
        const qint64 former = m_device->simulator->state().calibrationFirstRun;
        auto* date = child<QDateTimeEdit>(page, "firstExecutionDateTimeEdit");
        date->setFocus();
        date->selectAll();
        // A date field shows its special text when it stands at its minimum, so typing that text
        // sets the minimum date, as checked below.
        QTest::keyClicks(date, date->specialValueText());
        apply->setFocus(Qt::MouseFocusReason);
        QCOMPARE(date->dateTime(), date->minimumDateTime());
        const int first = m_device->sentenceCount();
        QTest::mouseClick(apply, Qt::LeftButton);
        QVERIFY(deviceHeardAllBefore());
        // The minimum is a valid QDateTime, so a validity check alone would let it through to the
        // device.
        QVERIFY(startingWith(m_device->sentencesSince(first), "PVR7WPERCAL").isEmpty());
        const QStringList warnings = m_prompter->texts(QStringLiteral("warning"));
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(warnings.first(), QStringLiteral("Date de la 1ère exécution : Saisir une date."));
        QCOMPARE(m_device->simulator->state().calibrationFirstRun, former);
    }

    // Port 18,501 under a comma locale: neither 18 nor 18501, and the dialog cannot take it.
    void connectionRefusesAPortNotTaken_data() { addEndings(); }

    // No device takes part in this test: the refusal shows in isValid() and in the message from
    // RefusedFields.
    void connectionRefusesAPortNotTaken()
    {
        QFETCH(QString, ending);
        RowSettings settings(QStringLiteral("fr_FR"), QStringLiteral("fr"));
        VR7ConfigurationWidget widget;
        auto* protocol = child<QComboBox>(widget, "protocolComboBox");
        protocol->setCurrentIndex(protocol->findText(QStringLiteral("TCP/IP")));
        child<QLineEdit>(widget, "ipAddressLineEdit")->setText(QStringLiteral("127.0.0.1"));
        auto* port = child<QSpinBox>(widget, "tcpPortSpinBox");
        // A known good port, so that the value after the refusal can be told from 18, 18501 and a
        // default.
        port->setValue(2101);
        activate(widget);
        // Valid before the typing, which ties the later refusal to the port alone.
        QVERIFY(widget.isValid());
        QSignalSpy changed(&widget, SIGNAL(configurationChanged()));
        typeText(port, QStringLiteral("18,501"));
        endTyping(port, child<QLineEdit>(widget, "ipAddressLineEdit"), ending);
        QCOMPARE(port->text(), QStringLiteral("18,501"));
        // The change is signalled although the port's value stays the same, so that whoever
        // listens asks isValid() again.
        QVERIFY(changed.count() > 0);
        QVERIFY(!widget.isValid());
        const QString word = RefusedFields::firstIn(&widget);
        QVERIFY2(word.startsWith(QStringLiteral("Port TCP : « 18,501 »")), qPrintable(word));
        // The value remains the former port while the text shows "18,501". Reading value() alone
        // would therefore connect to 2101 without a word.
        QCOMPARE(port->value(), 2101);

        // The second try: the port typed is the port the connection takes.
        typeText(port, QStringLiteral("18501"));
        endTyping(port, child<QLineEdit>(widget, "ipAddressLineEdit"), ending);
        QCOMPARE(port->value(), 18501);
        // The accepted port clears the refusal, and the widget is valid again without being
        // rebuilt.
        QCOMPARE(RefusedFields::firstIn(&widget), QString());
        QVERIFY(widget.isValid());
    }
};

HALVOREN_TEST_MAIN(TestVR7RefusedTexts)

#include "tst_vr7refusedtexts.moc"
