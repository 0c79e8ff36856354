/*
 * Drives the calibration editors as a user would and checks what they show, what they return and
 * what reaches the simulated device. One program serves all the tests, while the simulator and its
 * data source belong to a single test and are dropped after it. A dialog test connects the source
 * first, then gives the dialog the calibration manager, picks a calibration in the list and works
 * on the one editor shown. Values go from the cell to the editor's configuration, then to the
 * dialog, and are sent only when a calibration is executed.
 */
#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "ScriptedPrompter.h"
#include "TestSources.h"
#include "Vr7Simulator.h"

#include "calibration/CalibrationConfigurationWidget.h"
#include "calibration/CustomItemDelegate.h"
#include "calibration/ExecuteCalibrationDialog.h"

#include "DataSourceController.h"
#include "calibration/CalibrationManager.h"
#include "utils/qt/TypedCellDelegate.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimeEdit>

// The calibration parameter editors: the program's own table, and the dialog that offers the
// calibrations of the simulated VR7 with the driver's editors or that table.

class TestCalibrationEditors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The driver is installed from a function given to the fixture, because the installation
        // it goes into is known only as that function's argument.
        m_program.reset(new ProgramFixture([](const TestInstallation& installation) {
            TestSources::installDrivers(installation, TestSources::Vr7Driver);
        }));
    }

    // Destroys the program once the last test has run, without waiting for the test object to go.
    void cleanupTestCase() { m_program.reset(); }

    // Runs after each test and each data row, including those that connected no source or have
    // already unloaded it. The source is unloaded first, while the simulator it is connected to
    // still exists.
    void cleanup()
    {
        ProgramFixture::unloadDataSource();
        m_simulator.reset();
    }

    void tableShowsTheDefaultsOfItsType_data()
    {
        QTest::addColumn<CalibrationOperationIdentifier>("type");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<CalibrationConfiguration>("defaults");

        // An unknown type and the polarity calibration have no parameters: the table is expected
        // empty, not missing.
        QTest::newRow("unknown") << UnknownCalibratonIdentifier << QStringList() << CalibrationConfiguration();
        QTest::newRow("polarity") << PolarityCalibrationIdentifier << QStringList() << CalibrationConfiguration();
        // The start date is an invalid QDateTime by default, that is, a cell without a date, and
        // the duration is one hour. The labels are listed in row order.
        QTest::newRow("noise") << NoiseSensorCalibrationIdentifier << QStringList({"Date de début", "Durée"})
                               << CalibrationConfiguration({{"StartDate", QDateTime()}, {"Duration", QTime(1, 0)}});
        QTest::newRow("sine") << SinusCalibrationIdentifier
                              << QStringList({"Fréquence", "Amplitude", "Répétition", "Numériseur"})
                              << CalibrationConfiguration(
                                     {{"Frequency", 0.0}, {"Amplitude", 0.0}, {"Repeat", 0.0}, {"Digitizer", false}});
        // Order and Repeat are ints here, while the sine's Repeat is a double. Comparing QVariants
        // converts numbers, so 0 equals 0.0 and only the separate type check at the end of the
        // test tells them apart.
        QTest::newRow("MLS") << MLSCalibrationIdentifier << QStringList({"Ordre", "Amplitude", "Répétition", "Numériseur"})
                             << CalibrationConfiguration({{"Order", 0}, {"Amplitude", 0.0}, {"Repeat", 0}, {"Digitizer", false}});
    }

    void tableShowsTheDefaultsOfItsType()
    {
        QFETCH(CalibrationOperationIdentifier, type);
        QFETCH(QStringList, labels);
        QFETCH(CalibrationConfiguration, defaults);

        CalibrationConfigurationWidget widget;
        widget.setCalibrationType(type);
        QCOMPARE(widget.getCalibrationType(), type);
        QTableWidget* table = widget.findChild<QTableWidget*>(QStringLiteral("tableWidget"));
        QStringList shown;
        // Column 0 holds the parameter's name and must stay read-only; column 1 holds its value
        // and must accept editing.
        for (int row = 0; row < table->rowCount(); ++row) {
            shown << table->item(row, 0)->text();
            QVERIFY(!(table->item(row, 0)->flags() & Qt::ItemIsEditable));
            QVERIFY(table->item(row, 1)->flags() & Qt::ItemIsEditable);
        }
        QCOMPARE(shown, labels);
        const CalibrationConfiguration configuration = widget.getConfiguration();
        QCOMPARE(configuration, defaults);
        // The value keeps its type, which chooses the cell's editor.
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
            QCOMPARE(configuration.value(it.key()).type(), it.value().type());
    }

    void configurationFallsBackToTheDefaults()
    {
        CalibrationConfigurationWidget widget;
        // The spy is in place before the type is set, because choosing a type must itself announce
        // a change.
        QSignalSpy changed(&widget, &CalibrationConfigurationWidget::configurationChanged);
        widget.setCalibrationType(SinusCalibrationIdentifier);
        QVERIFY(!changed.isEmpty());

        changed.clear();
        // Frequency and Repeat are parameters of the sine, Order is not. Two signals are expected
        // for the two values taken, and Order must not come back in the configuration.
        widget.setConfiguration({{"Frequency", 50.0}, {"Repeat", 3.0}, {"Order", 12}});
        QCOMPARE(changed.size(), 2);
        CalibrationConfiguration configuration = widget.getConfiguration();
        QCOMPARE(configuration.value("Frequency").toDouble(), 50.0);
        QCOMPARE(configuration.value("Repeat").toDouble(), 3.0);
        QVERIFY(!configuration.contains("Order"));

        // A configuration replaces the former one instead of being merged into it: with no
        // Frequency given, the cell goes from 50 back to its default of 0.
        widget.setConfiguration({});
        QCOMPARE(widget.getConfiguration().value("Frequency").toDouble(), 0.0);
    }

    void timesAndDatesAreEditedInUtc()
    {
        CalibrationConfigurationWidget widget;
        widget.setCalibrationType(NoiseSensorCalibrationIdentifier);
        QTableWidget* table = widget.findChild<QTableWidget*>(QStringLiteral("tableWidget"));
        QAbstractItemDelegate* delegate = table->itemDelegate();
        QVERIFY(qobject_cast<CustomItemDelegate*>(delegate));

        // Row 1 is the duration and row 0 the start date, in the order of the noise parameters.
        const QModelIndex duration = table->model()->index(1, 1);
        QCOMPARE(static_cast<QStyledItemDelegate*>(delegate)->displayText(QTime(1, 0), QLocale()),
                 QStringLiteral("01:00:00"));
        // An invalid time is shown as an empty text.
        QCOMPARE(static_cast<QStyledItemDelegate*>(delegate)->displayText(QTime(), QLocale()), QString());
        // The editor is asked of the delegate directly, so no cell is opened and the test owns the
        // result. The pointer is declared after the widget, so the editor is deleted before the
        // viewport that is its parent.
        QScopedPointer<QWidget> timeEditor(delegate->createEditor(table->viewport(), QStyleOptionViewItem(), duration));
        auto* time = qobject_cast<QTimeEdit*>(timeEditor.data());
        QVERIFY(time);
        QCOMPARE(time->displayFormat(), QStringLiteral("HH:mm:ss"));
        QCOMPARE(time->timeSpec(), Qt::UTC);

        // The start cell is empty by default, so it is given a date before its editor is made.
        table->item(0, 1)->setData(Qt::DisplayRole, QDateTime(QDate(2026, 1, 2), QTime(3, 4), Qt::UTC));
        QScopedPointer<QWidget> dateEditor(
            delegate->createEditor(table->viewport(), QStyleOptionViewItem(), table->model()->index(0, 1)));
        auto* date = qobject_cast<QDateTimeEdit*>(dateEditor.data());
        QVERIFY(date);
        QCOMPARE(date->timeSpec(), Qt::UTC);
    }

    void dialogWithoutASourceOffersNothing()
    {
        ExecuteCalibrationDialog dialog;
        dialog.setCalibrationManager(m_program->application()->getCalibrationManager());
        // isHidden tells what was hidden on purpose. isVisible would be false for every child
        // here, since the dialog itself is not shown.
        QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("errorLabel"))->isHidden());
        QVERIFY(dialog.findChild<QWidget*>(QStringLiteral("calibrationMainWidget"))->isHidden());
        QVERIFY(!okButton(dialog)->isEnabled());
        QVERIFY(dialog.getCalibrationConfiguration().isEmpty());
    }

    void dialogOffersTheDriverEditorsOrTheTable()
    {
        connectVr7();
        CalibrationManager* calibrations = m_program->application()->getCalibrationManager();
        // The first calibration of the list opens on what was stored for it.
        calibrations->saveCalibrationConfiguration(QStringLiteral("Bruit capteur bouché"),
                                                   {{"Duration", QTime(0, 20)}});
        // The dialog comes after the configuration is saved, so the 20 minutes read below can only
        // come from the stored value and not from the default of one hour.
        ExecuteCalibrationDialog dialog;
        dialog.setCalibrationManager(calibrations);
        QComboBox* combo = dialog.findChild<QComboBox*>(QStringLiteral("calibrationComboBox"));
        QStringList names;
        for (int index = 0; index < combo->count(); ++index)
            names << combo->itemText(index);
        QCOMPARE(names, QStringList({"Bruit capteur bouché", "Bruit capteur ouvert", "MLS", "Polarité", "Sinus"}));
        QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("errorLabel"))->isHidden());
        QCOMPARE(dialog.getSelectedCalibration(), QStringLiteral("Bruit capteur bouché"));
        QCOMPARE(dialog.getCalibrationConfiguration().value("Duration").toTime(), QTime(0, 20));
        QVERIFY(okButton(dialog)->isEnabled());

        // Each calibration goes with the number of rows of its table: start and duration for the
        // noise, none for the polarity. Polarity comes last because the check after the loop needs
        // an empty configuration.
        const QList<QPair<QString, int>> tables{{"Bruit capteur ouvert", 2}, {"Polarité", 0}};
        for (const auto& expected : tables) {
            combo->setCurrentText(expected.first);
            // Exactly one editor is shown after each choice, so the one of the calibration left
            // behind must be gone or hidden.
            QCOMPARE(shownEditors(dialog).size(), 1);
            auto* table = qobject_cast<CalibrationConfigurationWidget*>(shownEditors(dialog).first());
            QVERIFY(table);
            QCOMPARE(table->findChild<QTableWidget*>()->rowCount(), expected.second);
        }
        QVERIFY(dialog.getCalibrationConfiguration().isEmpty());
        // The driver's editors implement the same interface but are not the program's own table,
        // which is how they are recognised.
        for (const QString& driverEditor : {QStringLiteral("MLS"), QStringLiteral("Sinus")}) {
            combo->setCurrentText(driverEditor);
            QCOMPARE(shownEditors(dialog).size(), 1);
            QVERIFY(!qobject_cast<CalibrationConfigurationWidget*>(shownEditors(dialog).first()));
        }

        // The source goes away while the dialog is open: the calibration chosen then has no
        // editor, and OK must not start it.
        ProgramFixture::unloadDataSource();
        // The list stands on Sinus after the loop above, so choosing MLS is a real change and
        // makes the dialog look for an editor again.
        combo->setCurrentText(QStringLiteral("MLS"));
        QVERIFY(shownEditors(dialog).isEmpty());
        QVERIFY(!okButton(dialog)->isEnabled());
        QVERIFY(dialog.getCalibrationConfiguration().isEmpty());
    }

    // The editor made when a calibration is chosen stands between the list and the buttons in
    // the Tab order, as the dialog shows it: the program's table and the driver's editors.
    void dialogTabWalksTheEditorWhereItIsShown_data()
    {
        QTest::addColumn<QString>("calibration");
        QTest::newRow("program's table") << QStringLiteral("Bruit capteur ouvert");
        QTest::newRow("driver's sine") << QStringLiteral("Sinus");
        QTest::newRow("driver's MLS") << QStringLiteral("MLS");
    }

    void dialogTabWalksTheEditorWhereItIsShown()
    {
        QFETCH(QString, calibration);
        connectVr7();
        ExecuteCalibrationDialog dialog;
        dialog.setCalibrationManager(m_program->application()->getCalibrationManager());
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("calibrationComboBox"));
        combo->setCurrentText(calibration);
        QCOMPARE(shownEditors(dialog).size(), 1);
        QWidget* editor = shownEditors(dialog).first();
        dialog.show();
        // Keyboard focus is only given inside the active window, so the test waits for activation
        // before it moves the focus to the list.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        combo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(combo->hasFocus());
        QTest::keyClick(combo, Qt::Key_Tab);
        // The focus may be on any widget inside the editor, a cell table or a field. When it is
        // elsewhere, the failure names the class of the widget that has it, or says that nothing
        // has.
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(editor->isAncestorOf(focus), focus ? focus->metaObject()->className() : "nothing");
    }

    void calibrationChosenEditedAndRunToItsEnd()
    {
        connectVr7();
        CalibrationManager* calibrations = m_program->application()->getCalibrationManager();
        ExecuteCalibrationDialog dialog;
        dialog.setCalibrationManager(calibrations);
        dialog.findChild<QComboBox*>(QStringLiteral("calibrationComboBox"))->setCurrentText(QStringLiteral("MLS"));
        // value(0) gives a null pointer on an empty list, which the next check reports, where
        // first() would be an error.
        ICalibrationConfigurationWidget* editor = shownEditors(dialog).value(0);
        QVERIFY(editor);
        // The configuration is read, changed on two keys and written back whole, so the other
        // parameters keep the values the editor gave.
        CalibrationConfiguration configuration = editor->getConfiguration();
        configuration.insert(MLSCalibrationParameter::ORDER_KEY, 2);
        configuration.insert(MLSCalibrationParameter::REPEAT_KEY, 1);
        editor->setConfiguration(configuration);
        QVERIFY(okButton(dialog)->isEnabled());
        // The dialog must return what its editor holds now, not what it held when the calibration
        // was chosen.
        QCOMPARE(dialog.getCalibrationConfiguration().value(MLSCalibrationParameter::ORDER_KEY).toInt(), 2);

        // What the calibration command does with an accepted dialog.
        QSignalSpy state(calibrations, &CalibrationManager::calibrationStateChanged);
        calibrations->executeCalibration(dialog.getSelectedCalibration(), dialog.getCalibrationConfiguration());
        // Looks through the sentences received so far for the one that starts the run. It is a
        // function because the wait below evaluates it again until it is true or 5 seconds have
        // passed.
        const auto started = [this] {
            for (const QByteArray& sentence : m_simulator->receivedSentences()) {
                if (sentence.startsWith("PVR7CALMLSSTART"))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(started(), 5000);
        // Not running is also true before a run begins, so two changes of state are required as
        // well before the run counts as ended.
        QTRY_VERIFY_WITH_TIMEOUT(state.size() >= 2 && !calibrations->isCalibrationRunning(), 15000);
    }

    void refusedParameterIsNeitherAcceptedNorSent_data()
    {
        // Return and Tab end the editing before OK is clicked. With the third row the editor is
        // still open at that moment.
        QTest::addColumn<QString>("ending");
        for (const char* ending : {"Return", "Tab", "OK clicked"})
            QTest::newRow(ending) << ending;
    }

    // A sine frequency with three decimals where the cell keeps two (under a French locale):
    // the cell keeps the text, OK refuses it naming the parameter, and nothing starts.
    void refusedParameterIsNeitherAcceptedNorSent()
    {
        QFETCH(QString, ending);
        // Keeps the default locale in force so it can be put back. French must be set before the
        // dialog and its editors are made, as the comma in 0,125 is a decimal separator there.
        const QLocale formerLocale;
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        connectVr7();
        ScriptedPrompter prompter;
        ExecuteCalibrationDialog dialog;
        dialog.setCalibrationManager(m_program->application()->getCalibrationManager());
        dialog.findChild<QComboBox*>(QStringLiteral("calibrationComboBox"))->setCurrentText(QStringLiteral("Sinus"));
        QVERIFY(shownEditors(dialog).value(0));
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Only a visible table counts: the editor of the calibration shown before may still be a
        // child of the dialog while it waits to be deleted.
        QTableWidget* table = nullptr;
        for (QTableWidget* candidate : dialog.findChildren<QTableWidget*>())
            if (candidate->isVisible())
                table = candidate;
        QVERIFY(table);
        const QModelIndex frequency = table->model()->index(0, 1);
        table->setCurrentIndex(frequency);
        table->edit(frequency);
        // indexWidget gives the editor open on the cell, or null when there is none.
        auto* box = qobject_cast<QAbstractSpinBox*>(table->indexWidget(frequency));
        QVERIFY(box);
        box->setFocus();
        // Selecting the whole text makes the typed one replace the value shown instead of adding
        // to it.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("0,125"));
        if (ending == QLatin1String("Return"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (ending == QLatin1String("Tab"))
            QTest::keyClick(box, Qt::Key_Tab);
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        // The locale is put back before the checks on the outcome, because a failing check leaves
        // the test at once.
        QLocale::setDefault(formerLocale);

        QCOMPARE(accepted.count(), 0);
        QVERIFY(dialog.isVisible());
        // The refused text is kept in a role of its own, apart from the value of the cell.
        QCOMPARE(frequency.data(TypedCellDelegate::RefusedTextRole).toString(), QStringLiteral("0,125"));
        const QList<ScriptedPrompter::Prompt> warnings = prompter.prompts(ScriptedPrompter::Kind::Warning);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().text.startsWith(QStringLiteral("Fréquence : « 0,125 »")),
                 qPrintable(warnings.first().text));
        // The keyboard is back in the refused cell, its editor open on the text kept.
        QTRY_VERIFY(table->indexWidget(frequency));
        auto* reopened = qobject_cast<QAbstractSpinBox*>(table->indexWidget(frequency));
        QVERIFY(reopened);
        QCOMPARE(reopened->text(), QStringLiteral("0,125"));
        QTRY_VERIFY(reopened->hasFocus());
        for (const QByteArray& sentence : m_simulator->receivedSentences())
            QVERIFY(!sentence.startsWith("PVR7CALSINSTART"));
    }

    void noiseStartTakesTheDateItsEditorShows_data()
    {
        // taken tells whether the cell must end up with the date its editor showed. The first
        // three rows differ only by language, the others by the way the editing ends.
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("taken");
        QTest::newRow("Return") << "Return" << "fr_FR" << true;
        QTest::newRow("Return, German") << "Return" << "de_DE" << true;
        QTest::newRow("Return, English") << "Return" << "en_US" << true;
        QTest::newRow("Enter") << "Enter" << "fr_FR" << true;
        QTest::newRow("Tab") << "Tab" << "fr_FR" << true;
        QTest::newRow("click elsewhere") << "click elsewhere" << "fr_FR" << true;
        QTest::newRow("OK clicked") << "OK clicked" << "fr_FR" << true;
        QTest::newRow("Escape") << "Escape" << "fr_FR" << false;
        QTest::newRow("never opened") << "never opened" << "fr_FR" << false;
    }

    // The noise run's start cell holds no date: its editor offers the present minute, and
    // what it shows is what the cell takes when the editing ends, whatever the language.
    // Escape, or an editor never opened, leave the cell without a date: OK refuses it naming
    // the cell, the dialog kept open, nothing sent.
    void noiseStartTakesTheDateItsEditorShows()
    {
        QFETCH(QString, ending);
        QFETCH(QString, locale);
        QFETCH(bool, taken);
        const QLocale formerLocale;
        QLocale::setDefault(QLocale(locale));
        connectVr7();
        ScriptedPrompter prompter;
        ExecuteCalibrationDialog dialog;
        dialog.setCalibrationManager(m_program->application()->getCalibrationManager());
        dialog.findChild<QComboBox*>(QStringLiteral("calibrationComboBox"))
            ->setCurrentText(QStringLiteral("Bruit capteur bouché"));
        ICalibrationConfigurationWidget* editor = shownEditors(dialog).value(0);
        QVERIFY(editor);
        // Only the duration is given, so the start cell stays without a date and is the one thing
        // OK can refuse.
        editor->setConfiguration({{NoiseSensorCalibrationParameter::DURATION_KEY, QTime(0, 30)}});
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* table = editor->findChild<QTableWidget*>();
        QVERIFY(table);
        const QModelIndex start = table->model()->index(0, 1);
        // Stays invalid when the editor is never opened; it is compared only in rows where a date
        // is taken, and those all open the editor.
        QDateTime shown;
        if (ending != QLatin1String("never opened")) {
            table->setCurrentIndex(start);
            table->edit(start);
            auto* box = qobject_cast<QDateTimeEdit*>(table->indexWidget(start));
            QVERIFY(box);
            // The date is read while the editor is open, since the editor is gone by the time the
            // cell is checked.
            shown = box->dateTime();
            // A QDateTimeEdit left to itself starts in the year 2000, which this rules out. One
            // year of margin covers the turn of the year, when the UTC year and the local one can
            // differ.
            QVERIFY2(shown.date().year() >= QDate::currentDate().year() - 1, qPrintable(box->text()));
            QCOMPARE(shown.time().second(), 0);
            box->setFocus();
            // For "click elsewhere" the current cell moves to the duration, which ends the editing
            // without a key. "OK clicked" matches no branch and leaves the editor open.
            if (ending == QLatin1String("Return"))
                QTest::keyClick(box, Qt::Key_Return);
            else if (ending == QLatin1String("Enter"))
                QTest::keyClick(box, Qt::Key_Enter);
            else if (ending == QLatin1String("Tab"))
                QTest::keyClick(box, Qt::Key_Tab);
            else if (ending == QLatin1String("Escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else if (ending == QLatin1String("click elsewhere"))
                table->setCurrentIndex(table->model()->index(1, 1));
            // An editor is not removed at once when it closes, hence the wait. With "OK clicked"
            // it is still open here, and the click itself must end the editing.
            if (ending != QLatin1String("OK clicked"))
                QTRY_VERIFY(!table->indexWidget(start));
        }
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        QLocale::setDefault(formerLocale);

        // The date must be found both in the cell and in the configuration the dialog returns. The
        // return keeps the checks on a refusal from running for these rows.
        if (taken) {
            QCOMPARE(start.data(Qt::EditRole).toDateTime(), shown);
            QCOMPARE(accepted.count(), 1);
            QVERIFY(prompter.prompts(ScriptedPrompter::Kind::Warning).isEmpty());
            QCOMPARE(dialog.getCalibrationConfiguration().value(NoiseSensorCalibrationParameter::STARTDATE_KEY).toDateTime(),
                     shown);
            return;
        }
        QCOMPARE(accepted.count(), 0);
        QVERIFY(dialog.isVisible());
        // The cell must still hold no date: the minute the editor offered is not kept after
        // Escape.
        QVERIFY(!start.data(Qt::EditRole).toDateTime().isValid());
        const QList<ScriptedPrompter::Prompt> warnings = prompter.prompts(ScriptedPrompter::Kind::Warning);
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(warnings.first().text, QStringLiteral("Date de début : Saisir une date."));
        // After the refusal the editor opens again on the start cell and takes the focus, which
        // may happen later than the click, hence the wait.
        QTRY_VERIFY(table->indexWidget(start) && table->indexWidget(start)->hasFocus());
        for (const QByteArray& sentence : m_simulator->receivedSentences())
            QVERIFY2(!sentence.startsWith("TIME"), sentence.constData());
    }

private:
    static QPushButton* okButton(const ExecuteCalibrationDialog& dialog)
    {
        // The button is found by its role in the button box, so the lookup does not depend on a
        // translated caption.
        return dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
    }

    // Editors still to be deleted are out of the layout and hidden.
    static QList<ICalibrationConfigurationWidget*> shownEditors(const ExecuteCalibrationDialog& dialog)
    {
        QList<ICalibrationConfigurationWidget*> editors;
        // The interface has no meta-object of its own, so the editors are told by their C++ type.
        for (QWidget* widget : dialog.findChildren<QWidget*>()) {
            // A cast across from QWidget to the interface, null for widgets that do not implement
            // it. isHidden makes the list usable on a dialog that was not shown yet, where no
            // child is visible.
            auto* editor = dynamic_cast<ICalibrationConfigurationWidget*>(widget);
            if (editor && !editor->isHidden())
                editors << editor;
        }
        return editors;
    }

    void connectVr7()
    {
        // A new simulator for each call. It has to listen before the source connects, because its
        // port is what the connection is given.
        m_simulator.reset(new Vr7Simulator);
        QVERIFY(m_simulator->listenTcp());
        QVERIFY(TestSources::connectVr7(m_simulator->tcpPort()));
    }

    // Made once for the whole run and shared by the tests.
    QScopedPointer<ProgramFixture> m_program;
    // Null in the tests that do not call connectVr7, and null again after each cleanup.
    QScopedPointer<Vr7Simulator> m_simulator;
};

HALVOREN_GUI_TEST_MAIN(TestCalibrationEditors)

#include "tst_calibrationeditors.moc"
