/*
 * Types texts into spin boxes and table cells as an operator would and checks what becomes of
 * those the editor refuses. Each data function crosses texts with locales, endings or dialogs, and
 * its test sets the locale and language through RowSettings, opens a fresh editor and sends real
 * key, wheel, mouse or clipboard input. The checks then compare the text shown, the value held,
 * the tool tip and the word given by the dialog's error label or by RefusedFields. The helpers act
 * on the active window, so an editor is shown and activated before a test relies on focus moving.
 */
#include "ShownLanguageCases.h"
#include "TestSetup.h"
#include "TypedNumberCases.h"

#include "calibration/CalibrationConfigurationWidget.h"
#include "dialogs/CreateFilterDialog.h"
#include "dialogs/OverrideUnitAndSensitivityDialog.h"
#include "utils/qt/RefusedFields.h"
#include "utils/qt/TypedCellDelegate.h"
#include "utils/qt/TypedNumberSpinBox.h"
#include "widgets/QScientificSpinBox.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTableWidget>
#include <QWheelEvent>

#include <cmath>
#include <limits>
#include <memory>

// A text an editor refuses, however the typing ends (Return, Tab, a click elsewhere, OK, the
// command that uses it): it stays where it was typed, marked and named, and nothing goes on
// with another value; Escape takes the former value back. Stepping starts from the text as
// read, in every locale.

using TypedNumberCases::RowSettings;

namespace {

// QAbstractSpinBox keeps its lineEdit() accessor protected, so the inner editor is found as a
// child. The tests need its raw text, because the value property does not tell what a refused
// typing left in the field.
QLineEdit* textOf(QAbstractSpinBox* box)
{
    return box->findChild<QLineEdit*>();
}

// Ends the typing in `box` the way the row names; `elsewhere` takes the focus for a click.
void endTyping(QAbstractSpinBox* box, QWidget* elsewhere, const QString& ending)
{
    // The ending strings must match those in the data functions exactly. QFAIL marks the row as
    // failed but returns from this helper only, so the calling test goes on to its next line.
    if (ending == QLatin1String("Return"))
        QTest::keyClick(box, Qt::Key_Return);
    else if (ending == QLatin1String("Tab"))
        QTest::keyClick(box, Qt::Key_Tab);
    else if (ending == QLatin1String("click elsewhere"))
        elsewhere->setFocus(Qt::MouseFocusReason);
    else
        QFAIL(qPrintable(ending));
}

// Replaces the whole content, whatever it was, a refused text from an earlier try included: the
// selection made here is overwritten by the first key. An empty text would send no key and leave
// the old content in place, so Backspace deletes the selection instead.
void typeText(QAbstractSpinBox* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClicks(box, text);
}

// A dialog under test with the one field the row types into.
struct Dialog
{
    // Owns the dialog, and through it the box, which is its child: `box` dangles once this is
    // reset or the struct goes out of scope.
    std::unique_ptr<QDialog> dialog;
    QAbstractSpinBox* box = nullptr;
    // The French label that the error line starts with, so it can be compared only in rows run
    // with the French interface.
    QString fieldName;
};

// Builds the dialog without showing it; the caller creates its RowSettings first, then shows the
// window. A name other than "filter cut-off" opens the sensitivity dialog, so a misspelt name in a
// data row does not fail here.
Dialog openDialog(const QString& name)
{
    Dialog opened;
    if (name == QLatin1String("filter cut-off")) {
        auto* filter = new CreateFilterDialog;
        opened.dialog.reset(filter);
        opened.box = filter->findChild<QAbstractSpinBox*>(QStringLiteral("doubleSpinBoxFMax"));
        opened.fieldName = QStringLiteral("Fréquence de coupure haute [Hz]");
    } else {
        auto* override = new OverrideUnitAndSensitivityDialog;
        // The row types into the sensitivity field, so its override is switched on before the
        // dialog is handed over.
        override->setEnableSensitivityOverride(true);
        opened.dialog.reset(override);
        opened.box = override->findChild<QAbstractSpinBox*>(QStringLiteral("sensitivityDoubleSpinBox"));
        opened.fieldName = QStringLiteral("Sensibilité");
    }
    return opened;
}

// Gives the error as the operator would see it: a hidden label counts as no error even if it still
// holds a text. isVisibleTo() asks about the label relative to the dialog, so the answer holds
// even after the dialog closed, as when Return accepts it in dialogTakesTheSecondTry.
QString shownError(QDialog& dialog)
{
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("labelError"));
    return label->isVisibleTo(&dialog) ? label->text() : QString();
}

// Sends one notch upwards: Qt counts wheel angles in eighths of a degree, and 120 of them make the
// 15 degrees of a usual mouse step. sendEvent() delivers it before returning, so the caller can
// check the text at once.
void sendWheelUp(QWidget* box)
{
    const QPointF centre(box->width() / 2.0, box->height() / 2.0);
    QWheelEvent wheel(centre, box->mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(box, &wheel);
}

// Types `typed` in the cell as the operator does: its editor opened, the text typed, the
// typing ended as `ending` says (a click elsewhere goes to the cell `elsewhere`).
void typeInCell(QTableWidget* table, const QModelIndex& cell, const QString& typed, const QString& ending,
                const QModelIndex& elsewhere)
{
    // Tab or a click elsewhere can leave another cell current after an earlier try, so the cell is
    // made current again before its editor is opened.
    table->setCurrentIndex(cell);
    table->edit(cell);
    // While a cell is being edited, indexWidget() returns its editor; it returns null once the
    // editor is gone, which is what the wait at the end looks for.
    auto* box = qobject_cast<QAbstractSpinBox*>(table->indexWidget(cell));
    QVERIFY(box);
    typeText(box, typed);
    // For a click elsewhere the table itself takes the focus; moving the current cell afterwards
    // completes what a click on another cell does.
    endTyping(box, table, ending);
    if (ending == QLatin1String("click elsewhere"))
        table->setCurrentIndex(elsewhere);
    // The view disposes of its editor through the event loop, so this waits rather than checks
    // once. Without the wait, a second call for the same cell could pick up the editor that is
    // closing.
    QTRY_VERIFY(!table->indexWidget(cell));
}

// The program's own parameter table, shown and active.
void showActive(QWidget& editor)
{
    editor.show();
    // Qt gives keyboard focus only within the active window. Without the activation, the focus
    // change that ends a typing by Tab or by a click elsewhere might not happen.
    QApplication::setActiveWindow(&editor);
    QVERIFY(QTest::qWaitForWindowActive(&editor));
}

// A click with the mouse on the box's up arrow, which steps without a key or a wheel.
void clickUpArrow(QAbstractSpinBox* box)
{
    // The box's own initStyleOption() is protected, so the option is filled by hand with what the
    // style needs to place the arrows. The rectangle then follows the style in use instead of
    // fixed coordinates.
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.rect = box->rect();
    option.frame = box->hasFrame();
    option.buttonSymbols = box->buttonSymbols();
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame
                         | QStyle::SC_SpinBoxEditField;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect up = box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, box);
    QVERIFY(up.isValid());
    // The press makes the step. A button held down would go on stepping by auto-repeat, so the
    // release follows at once and the box moves by a single step.
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, up.center());
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, up.center());
}

} // namespace

// Rows share no state: a test creates its settings and its editor as locals. The RowSettings
// object is declared before the editor, so it is destroyed after it and the row's locale and
// language last as long as the editor does.
class TestRefusedTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dialogKeepsARefusedText_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ending");

        struct Refused
        {
            const char* dialog;
            const char* locale;
            const char* typed;
        };
        const Refused texts[] = {
            {"filter cut-off", "fr_FR", "2.500"},      // the point may group thousands
            {"filter cut-off", "C", "12.500"},         // the point groups thousands in French too
            {"filter cut-off", "fr_FR", "0,123456"},   // more decimals than the field shows
            {"filter cut-off", "de_DE", ""},           // nothing at all
            // The scientific box reads with the interface's mark, whatever the locale.
            {"sensitivity override", "fr_FR", "2.500"},
            {"sensitivity override", "C", "2.500"},
            {"sensitivity override", "de_DE", ""},
        };
        // Seven texts by three endings make 21 rows. The dialog must react in the same way to each
        // ending, so the expected result is not a column.
        for (const Refused& text : texts)
            for (const char* ending : {"Return", "Tab", "click elsewhere"})
                QTest::addRow("%s, %s, \"%s\", %s", text.dialog, text.locale, text.typed, ending)
                    << text.dialog << text.locale << text.typed << ending;
    }

    // Neither the ending, nor OK clicked, nor Return then, accepts the dialog: the text stays,
    // and the red line names the field and the text.
    void dialogKeepsARefusedText()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, ending);
        // The language is French in each row because the field names and the « » quotes expected
        // below are French; only the system locale varies.
        RowSettings settings(locale, QStringLiteral("fr"));
        Dialog opened = openDialog(dialog);
        QDialog& window = *opened.dialog;
        QSignalSpy accepted(&window, &QDialog::accepted);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QPushButton* ok = window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        // Cancel serves only as another widget to take the focus. endTyping() calls setFocus() on
        // it and does not click it, so the dialog is not rejected.
        QPushButton* cancel = window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);

        typeText(opened.box, typed);
        endTyping(opened.box, cancel, ending);
        // The refused text must still be in the field after the focus has left it: a spin box that
        // corrected its text on focus-out would show another number here.
        QCOMPARE(textOf(opened.box)->text(), typed);
        QVERIFY(!opened.box->hasAcceptableInput());
        QVERIFY(!opened.box->toolTip().isEmpty());

        QTest::mouseClick(ok, Qt::LeftButton);
        QTest::keyClick(opened.box, Qt::Key_Return);
        // Calling accept() directly goes round the OK button, so a disabled button alone would not
        // pass: the dialog itself has to hold back while a text is refused. The spy then counts
        // the click, the Return and this call together.
        window.accept();
        QCOMPARE(accepted.count(), 0);
        QVERIFY(window.isVisible());
        QVERIFY(!ok->isEnabled());
        QCOMPARE(textOf(opened.box)->text(), typed);
        const QString error = shownError(window);
        QVERIFY2(error.startsWith(opened.fieldName + QStringLiteral(" : ")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("« %1 »").arg(typed)) || typed.isEmpty(), qPrintable(error));
    }

    void pastedTextIsReadAsMeantOrRefusedWithAWord_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<double>("expected"); // NaN: refused
        QTest::addColumn<QString>("word");    // what the refusal names beside the text

        // NaN cannot be mistaken for a value meant by a row, but it is not equal to itself either,
        // so the test recognises it with std::isnan() and not by comparison.
        const double refused = std::numeric_limits<double>::quiet_NaN();
        struct Pasted
        {
            const char* dialog;
            const char* text;
            double meant;
            const char* word;
        };
        // Full-width digits and marks are digits and marks; the field's own unit goes, any
        // other is refused.
        const Pasted texts[] = {
            {"filter cut-off", "０,５", 0.5, ""},
            {"filter cut-off", "２．２５", 2.25, ""},
            {"filter cut-off", "0,5 Hz", 0.5, ""},
            {"filter cut-off", "12.5Hz", 12.5, ""},
            {"filter cut-off", "0,5 kHz", refused, "Hz"},
            {"sensitivity override", "２.５e-3", 2.5e-3, ""},
            {"sensitivity override", "0.5 V", refused, ""},
        };
        // The expected value has no locale or language of its own: a paste must be read alike in
        // each combination. For example "12.5Hz" is 12.5 throughout, as a point followed by a
        // single digit cannot group thousands, while "12.500" is refused in the test above.
        for (const QString& locale : ShownLanguageCases::locales()) {
            for (const QString& language : ShownLanguageCases::languages()) {
                for (const Pasted& text : texts) {
                    QTest::addRow("%s, %s, %s, \"%s\"", text.dialog, qPrintable(locale), qPrintable(language),
                                  text.text)
                        << text.dialog << locale << language << QString::fromUtf8(text.text) << text.meant
                        << text.word;
                }
            }
        }
    }

    // A paste the field could not take used to vanish without a word.
    void pastedTextIsReadAsMeantOrRefusedWithAWord()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, locale);
        QFETCH(QString, language);
        QFETCH(QString, pasted);
        QFETCH(double, expected);
        QFETCH(QString, word);
        RowSettings settings(locale, language);
        Dialog opened = openDialog(dialog);
        QDialog& window = *opened.dialog;
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QPushButton* ok = window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        // QAbstractSpinBox declares no value, so it is read through the property system, which
        // works for both the plain and the scientific box.
        const double before = opened.box->property("value").toDouble();

        QApplication::clipboard()->setText(pasted);
        opened.box->setFocus();
        opened.box->selectAll();
        // The paste goes through the keyboard shortcut, so it passes the field's own input
        // handling; setting the text from code could skip that. The selection made before it lets
        // the pasted text replace the former one.
        QTest::keyClick(opened.box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(opened.box, Qt::Key_Tab);
        if (!std::isnan(expected)) {
            QCOMPARE(opened.box->property("value").toDouble(), expected);
            QVERIFY(ok->isEnabled());
            QCOMPARE(shownError(window), QString());
            return;
        }
        // A refusal changes neither the value nor the pasted text: the field goes on holding the
        // number read before the paste while it shows, for example, "0,5 kHz" as it came.
        QCOMPARE(opened.box->property("value").toDouble(), before);
        QVERIFY(!ok->isEnabled());
        QCOMPARE(textOf(opened.box)->text(), pasted);
        const QString error = shownError(window);
        QVERIFY2(error.contains(pasted) && error.contains(word), qPrintable(error));
        QVERIFY2(!opened.box->toolTip().isEmpty(), "no word where the operator looks");
    }

    void escapeTakesTheFormerValueBack_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("typed");
        QTest::newRow("filter cut-off") << "filter cut-off" << "2.500";
        QTest::newRow("sensitivity override") << "sensitivity override" << "2.500";
    }

    void escapeTakesTheFormerValueBack()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, typed);
        RowSettings settings(QStringLiteral("fr_FR"), QStringLiteral("fr"));
        Dialog opened = openDialog(dialog);
        opened.dialog->show();
        // Read before anything is typed, as the box itself formats it, so the comparison after
        // Escape covers the displayed text as well as the number.
        const QString former = textOf(opened.box)->text();
        const double before = opened.box->property("value").toDouble();
        typeText(opened.box, typed);
        QTest::keyClick(opened.box, Qt::Key_Return);
        QCOMPARE(textOf(opened.box)->text(), typed);
        // The tool tip has to name the value that Escape would bring back, since the field no
        // longer shows it.
        QVERIFY(opened.box->toolTip().contains(former));

        // QDialog closes on Escape by default, so the box must use up this key: the text goes back
        // to the former one and the dialog stays open with its error gone and OK enabled.
        QTest::keyClick(opened.box, Qt::Key_Escape);
        QCOMPARE(textOf(opened.box)->text(), former);
        QCOMPARE(opened.box->property("value").toDouble(), before);
        QVERIFY(opened.box->hasAcceptableInput());
        QVERIFY(opened.dialog->isVisible());
        QCOMPARE(shownError(*opened.dialog), QString());
        QVERIFY(opened.dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
    }

    void cellKeepsARefusedText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ending");
        // Three locales, two texts and three endings make 18 rows. The interface is French in
        // each, so the same two texts are refused whatever the system locale says about the point
        // and the comma.
        for (const char* locale : {"fr_FR", "de_DE", "en_US"}) {
            // Three decimals where the cell keeps two; the point grouping thousands, as the French
            // interface reads it.
            for (const char* typed : {"0,125", "2.500"})
                for (const char* ending : {"Return", "Tab", "click elsewhere"})
                    QTest::addRow("%s, \"%s\", %s", locale, typed, ending) << locale << typed << ending;
        }
    }

    // The cell shows the text, marked, keeps its value, and the table names it for the
    // command; reopened, its editor holds the text; Escape takes the value back.
    void cellKeepsARefusedText()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, ending);
        RowSettings settings(locale, QStringLiteral("fr"));
        CalibrationConfigurationWidget editor;
        editor.setCalibrationType(SinusCalibrationIdentifier);
        // 2.0 is the value to keep: neither 0.125 nor 2.5 nor 2500, the readings that the typed
        // texts could be given, equals it, so a text taken by mistake shows in the configuration.
        editor.setConfiguration({{QStringLiteral("Frequency"), 2.0}});
        showActive(editor);
        auto* table = editor.findChild<QTableWidget*>(QStringLiteral("tableWidget"));
        // Column 0 holds the parameter's name and column 1 its value; row 0 is the frequency here.
        // Row 1 serves as the cell clicked elsewhere.
        const QModelIndex cell = table->model()->index(0, 1);
        typeInCell(table, cell, typed, ending, table->model()->index(1, 1));

        // The refused text lives in a role of its own beside the cell's value, so
        // getConfiguration() still gives 2.0 while the cell shows what was typed.
        QCOMPARE(cell.data(TypedCellDelegate::RefusedTextRole).toString(), typed);
        QCOMPARE(editor.getConfiguration().value(QStringLiteral("Frequency")).toDouble(), 2.0);
        const QString refused = RefusedFields::firstIn(&editor);
        QVERIFY2(refused.startsWith(QStringLiteral("Fréquence : « %1 »").arg(typed)), qPrintable(refused));

        // Reopening must start from the refused text, not from 2.0, so that the operator can mend
        // it. Escape then closes the editor and clears the role, after which firstIn() has nothing
        // more to report and returns an empty string.
        table->setCurrentIndex(cell);
        table->edit(cell);
        auto* box = qobject_cast<QAbstractSpinBox*>(table->indexWidget(cell));
        QVERIFY(box);
        QCOMPARE(textOf(box)->text(), typed);
        QTest::keyClick(box, Qt::Key_Escape);
        QTRY_VERIFY(!table->indexWidget(cell));
        QVERIFY(!cell.data(TypedCellDelegate::RefusedTextRole).isValid());
        QCOMPARE(RefusedFields::firstIn(&editor), QString());
        QCOMPARE(editor.getConfiguration().value(QStringLiteral("Frequency")).toDouble(), 2.0);
    }

    void cellTakesTheSecondTry_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("mended");
        QTest::addColumn<double>("meant");
        QTest::addColumn<QString>("ending");
        struct Tries
        {
            const char* locale;
            const char* language;
            const char* refused;
            const char* mended;
            double meant;
        };
        // The first text of a row is refused for its decimals or its mark: "0,125" has three
        // decimals where the cell keeps two, "2.500" may be 2.5 or 2500 in French, and "12,500"
        // may be 12.5 or 12500 in English. The second text leaves a single reading.
        const Tries tries[] = {
            {"fr_FR", "fr", "0,125", "0,5", 0.5},
            {"de_DE", "fr", "2.500", "2,5", 2.5},
            {"C", "en", "12,500", "12.5", 12.5},
        };
        for (const Tries& attempt : tries)
            for (const char* ending : {"Return", "Tab", "click elsewhere"})
                QTest::addRow("%s, %s, \"%s\" then \"%s\", %s", attempt.locale, attempt.language, attempt.refused,
                              attempt.mended, ending)
                    << attempt.locale << attempt.language << attempt.refused << attempt.mended << attempt.meant
                    << ending;
    }

    // After a refusal the operator goes back to the cell and types a value it takes: that
    // value is the cell's, the mark and the word go, and nothing of the former value stays.
    void cellTakesTheSecondTry()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        QFETCH(QString, refused);
        QFETCH(QString, mended);
        QFETCH(double, meant);
        QFETCH(QString, ending);
        RowSettings settings(locale, language);
        CalibrationConfigurationWidget editor;
        editor.setCalibrationType(SinusCalibrationIdentifier);
        editor.setConfiguration({{QStringLiteral("Frequency"), 2.0}});
        showActive(editor);
        auto* table = editor.findChild<QTableWidget*>(QStringLiteral("tableWidget"));
        const QModelIndex cell = table->model()->index(0, 1);
        typeInCell(table, cell, refused, ending, table->model()->index(1, 1));
        QVERIFY(cell.data(TypedCellDelegate::RefusedTextRole).isValid());
        // The editor reopens with the refused text in it. typeText() selects that text first, so
        // "0,5" replaces "0,125" and is not added to it.
        typeInCell(table, cell, mended, ending, table->model()->index(1, 1));
        QVERIFY(!cell.data(TypedCellDelegate::RefusedTextRole).isValid());
        QCOMPARE(RefusedFields::firstIn(&editor), QString());
        QCOMPARE(editor.getConfiguration().value(QStringLiteral("Frequency")).toDouble(), meant);
    }

    void noiseCellsTakeTheDateTyped_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("mended");
        // A QVariant, because the start row expects a QDateTime and the duration row a QTime.
        QTest::addColumn<QVariant>("meant");
        QTest::addColumn<QString>("ending");
        struct Tries
        {
            const char* locale;
            int row; // 0: the start date, 1: the duration
            const char* refused;
            const char* mended;
            QVariant meant;
        };
        // The dated rows mean this one instant, written as each locale writes it: "16.12.2026
        // 22:00" in German and "12/16/2026 10:00 PM" in American English. It is in UTC, like the
        // start date first put in the cell.
        const QDateTime evening(QDate(2026, 12, 16), QTime(22, 0), Qt::UTC);
        // The date in the system's short format, its year with four digits.
        const Tries tries[] = {
            {"de_DE", 0, "16.12.26 22:00", "16.12.2026 22:00", evening},
            {"fr_FR", 0, "2026-12-16 22:00", "16/12/2026 22:00", evening},
            {"en_US", 0, "16.12.2026 22:00", "12/16/2026 10:00 PM", evening},
            {"C", 0, "16/12/2026 22:00", "16 Dec 2026 22:00:00", evening},
            {"C", 1, "00:90:00", "01:30:00", QTime(1, 30)},
            {"de_DE", 1, "", "0:45:00", QTime(0, 45)},
        };
        // Six pairs by three endings make 18 rows. The refusals differ in kind: a year of two
        // digits, the order of another locale, or "00:90:00", whose 90 minutes are no time of day
        // although "01:30:00" is the same length.
        for (const Tries& attempt : tries)
            for (const char* ending : {"Return", "Tab", "click elsewhere"})
                QTest::addRow("%s, row %d, \"%s\" then \"%s\", %s", attempt.locale, attempt.row, attempt.refused,
                              attempt.mended, ending)
                    << attempt.locale << attempt.row << attempt.refused << attempt.mended << attempt.meant << ending;
    }

    // The noise run's start and duration cells read the text typed as a whole: refused, it
    // stays in the cell, marked and named; typed again, the cell holds what was typed.
    void noiseCellsTakeTheDateTyped()
    {
        QFETCH(QString, locale);
        QFETCH(int, row);
        QFETCH(QString, refused);
        QFETCH(QString, mended);
        QFETCH(QVariant, meant);
        QFETCH(QString, ending);
        RowSettings settings(locale, QStringLiteral("fr"));
        CalibrationConfigurationWidget editor;
        editor.setCalibrationType(NoiseSensorCalibrationIdentifier);
        editor.setConfiguration({{NoiseSensorCalibrationParameter::STARTDATE_KEY,
                                  QDateTime(QDate(2026, 1, 2), QTime(3, 4), Qt::UTC)},
                                 {NoiseSensorCalibrationParameter::DURATION_KEY, QTime(1, 0)}});
        showActive(editor);
        auto* table = editor.findChild<QTableWidget*>(QStringLiteral("tableWidget"));
        const QModelIndex cell = table->model()->index(row, 1);
        const QString key = row == 0 ? NoiseSensorCalibrationParameter::STARTDATE_KEY
                                     : NoiseSensorCalibrationParameter::DURATION_KEY;
        // Taken from the widget after the configuration was set, not from the literals above, so
        // the check after a refusal compares with the value as the table itself gives it back.
        const QVariant former = editor.getConfiguration().value(key);
        // The order matters: the refused text goes first, so that the mended one is typed over a
        // marked cell. The checks after the loop then see the state left by the second try.
        for (const QString& typed : {refused, mended}) {
            // 1 - row is the other of the two cells: a click elsewhere goes from the start date to
            // the duration and back.
            typeInCell(table, cell, typed, ending, table->model()->index(1 - row, 1));
            if (typed == refused) {
                QCOMPARE(cell.data(TypedCellDelegate::RefusedTextRole).toString(), typed);
                QCOMPARE(editor.getConfiguration().value(key), former);
                const QString word = RefusedFields::firstIn(&editor);
                // The name expected is read from the table's first column, so the word must use
                // the label the operator sees on that row.
                QVERIFY2(word.startsWith(table->item(row, 0)->text() + QStringLiteral(" : ")), qPrintable(word));
            }
        }
        QVERIFY(!cell.data(TypedCellDelegate::RefusedTextRole).isValid());
        QCOMPARE(RefusedFields::firstIn(&editor), QString());
        QCOMPARE(editor.getConfiguration().value(key), meant);
    }

    void dialogTakesTheSecondTry_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("ending");
        for (const char* dialog : {"filter cut-off", "sensitivity override"})
            for (const char* ending : {"Return", "Tab", "click elsewhere"})
                QTest::addRow("%s, %s", dialog, ending) << dialog << ending;
    }

    // A refused text mended in the field: OK takes the value typed the second time.
    void dialogTakesTheSecondTry()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, ending);
        RowSettings settings(QStringLiteral("fr_FR"), QStringLiteral("fr"));
        Dialog opened = openDialog(dialog);
        QDialog& window = *opened.dialog;
        QSignalSpy accepted(&window, &QDialog::accepted);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QPushButton* ok = window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QPushButton* cancel = window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);

        // "2.500" is refused by both dialogs in French, as dialogKeepsARefusedText shows; "3,25"
        // fits both.
        typeText(opened.box, QStringLiteral("2.500"));
        endTyping(opened.box, cancel, ending);
        QVERIFY(!ok->isEnabled());
        typeText(opened.box, QStringLiteral("3,25"));
        endTyping(opened.box, cancel, ending);
        QCOMPARE(shownError(window), QString());
        QVERIFY(ok->isEnabled());
        // Return on an accepted text also presses the dialog's default button, so the dialog is
        // already closed with one acceptance. Tab and a click elsewhere only end the typing and
        // leave it open.
        QCOMPARE(accepted.count(), ending == QLatin1String("Return") ? 1 : 0);
        QCOMPARE(opened.box->property("value").toDouble(), 3.25);
        // Return on a text taken is the dialog's own OK.
        if (window.isVisible())
            QTest::mouseClick(ok, Qt::LeftButton);
        // Exactly one acceptance whatever the ending: a Return that accepted twice, or a click
        // sent after the dialog closed, would show here. The value can still be read because
        // `opened` keeps the dialog alive.
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(opened.box->property("value").toDouble(), 3.25);
    }

    void stepStartsFromTheTextAsRead_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("shown");

        struct Step
        {
            const char* editor;
            const char* typed;
            const char* shown; // the typed text itself when it is refused
        };
        // Every box shows the value with the French interface's mark, whatever the locale.
        const Step steps[] = {
            {"scientific", "0,5", "6,000000e-01"},      {"scientific", "0.5", "6,000000e-01"},
            {"scientific", "2", "3,000000e+00"},        {"scientific", "1 000", "2,000000e+03"},
            {"scientific", "2,5e-3", "3,500000e-03"},   {"scientific", "1,5,5", "1,5,5"},
            {"decimal", "0,5", "1,50"},                 {"decimal", "0.5", "1,50"},
            {"decimal", "1 000", "1001,00"},            {"decimal", "1,5,5", "1,5,5"},
            {"decimal", "0,125", "0,125"},              {"whole", "1 000", "1001"},
            {"whole", "1,000", "1,000"},                {"whole", "1.000", "1.000"},
        };
        // Fourteen steps, four locales and three ways make 168 rows. The decimal and whole boxes
        // step by 1, so "0,5" gives 1,50 and "1 000" gives 1001. The scientific box steps by one
        // unit of the leading digit: "0,5" is 5e-01 and gives 6e-01, "2,5e-3" gives 3,5e-03. Where
        // shown equals typed, the text is refused and the step must change nothing.
        for (const char* locale : {"fr_FR", "de_DE", "en_US", "C"}) {
            for (const Step& step : steps) {
                for (const char* way : {"Up", "wheel", "arrow clicked"}) {
                    QTest::addRow("%s, %s, \"%s\", %s", step.editor, locale, step.typed, way)
                        << step.editor << locale << step.typed << way << QString::fromUtf8(step.shown);
                }
            }
        }
    }

    void stepStartsFromTheTextAsRead()
    {
        QFETCH(QString, editor);
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, way);
        QFETCH(QString, shown);
        RowSettings settings(locale, QStringLiteral("fr"));
        QScopedPointer<QAbstractSpinBox> box;
        if (editor == QLatin1String("scientific")) {
            auto* scientific = new QScientificSpinBox;
            // The three boxes start from 7. A step taken from this old value instead of the typed
            // text would show 8, which no row expects.
            scientific->setValue(7.0);
            box.reset(scientific);
        } else if (editor == QLatin1String("decimal")) {
            auto* decimal = new DecimalSpinBox;
            // The range leaves room above 1000, so the step from "1 000" to 1001 is not cut off at
            // the maximum.
            decimal->setRange(0.0, 10000.0);
            decimal->setValue(7.0);
            box.reset(decimal);
        } else {
            auto* whole = new IntegerSpinBox;
            whole->setRange(0, 10000);
            whole->setValue(7);
            box.reset(whole);
        }
        box->show();
        QApplication::setActiveWindow(box.data());
        QVERIFY(QTest::qWaitForWindowActive(box.data()));
        typeText(box.data(), typed);
        if (way == QLatin1String("Up"))
            QTest::keyClick(box.data(), Qt::Key_Up);
        else if (way == QLatin1String("wheel"))
            sendWheelUp(box.data());
        else
            clickUpArrow(box.data());
        // The key, the wheel and the arrow must end in the same text, since `shown` does not
        // depend on the way.
        QCOMPARE(textOf(box.data())->text(), shown);
        // Equality singles out the refused rows: an accepted text is reformatted or changed by the
        // step, so in this table it never comes back as typed.
        if (shown == typed) {
            // A refused text is not stepped from the value held before it.
            QCOMPARE(box->property("value").toDouble(), 7.0);
            QVERIFY(!box->toolTip().isEmpty());
        }
    }
};

// The class is declared in a source file, so the moc output included below has to come after its
// full definition to compile.
HALVOREN_TEST_MAIN(TestRefusedTexts)

#include "tst_refusedtexts.moc"
