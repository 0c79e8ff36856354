/*
 * Types numbers into the program's spin boxes and calibration table and checks the text or value
 * they end with. One test compares the shown text and the value with a table built here; the
 * others hand a live window to the shared TypedNumberCases helpers, which supply the columns, the
 * rows and the typing. Each data method fills the rows that the test of the same name then
 * fetches. A test puts the row's locale and language in place before it makes its window, so the
 * editor is built under them. Windows are made anew for each row and go with it, so no row sees
 * what another typed.
 */
#include "ShownLanguageCases.h"
#include "TestSetup.h"
#include "TypedNumberCases.h"

#include "calibration/CalibrationConfigurationWidget.h"
#include "dialogs/CreateFilterDialog.h"
#include "dialogs/OverrideUnitAndSensitivityDialog.h"
#include "dsp/DSPWidget.h"
#include "utils/qt/TypedNumberSpinBox.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QTableWidget>

#include <limits>
#include <memory>

// Every numeric editor of the program's own windows against the operator's keyboard: under
// a comma locale, a point locale and one where the point groups thousands, in French and in
// English, a number typed with either mark, with spaces or in scientific notation is taken
// as meant, or refused with a word.

using namespace TypedNumberCases;

namespace {

// The lowest finite double is the negative of this value, so -Unlimited to Unlimited spans the
// finite doubles. numeric_limits<double>::min() would not do for the lower end: it is the smallest
// positive normal number.
const double Unlimited = std::numeric_limits<double>::max();

// The calibration parameter `key` as the table committed it.
void typeIntoCell(CalibrationConfigurationWidget& editor, int row, const QString& key)
{
    // The qualification is needed: inside this namespace the bare name finds the function being
    // defined, which hides the shared one. The lambda reads the number back from the
    // configuration, not from the cell's text; it holds the editor by reference, so the editor
    // must outlive the call.
    TypedNumberCases::typeIntoCell(editor, row,
                                   [&editor, key] { return editor.getConfiguration().value(key).toDouble(); });
}

// One spin box of the program's windows, in the window that holds it.
struct ShownEditor
{
    // Owns the editor. The box below is a child of this window or the window itself, so it must
    // not be used once the window is gone.
    std::unique_ptr<QWidget> window;
    QAbstractSpinBox* box = nullptr;
};

// Builds the editor a row names, already holding the value that rows with an empty typed text
// expect. A name other than the first two falls through to the whole number box, so a new editor
// needs its own branch here before it gets rows.
ShownEditor makeEditor(const QString& name)
{
    ShownEditor made;
    if (name == QLatin1String("filter cut-off")) {
        auto* dialog = new CreateFilterDialog;
        // The preset that the first display row expects back: 60.0 shown with five decimals,
        // "60,00000" in French.
        dialog->setFMax(60.0);
        made.window.reset(dialog);
        // Found by its object name in the form; a rename there has to be carried here, or the
        // lookup gives null.
        made.box = dialog->findChild<QAbstractSpinBox*>(QStringLiteral("doubleSpinBoxFMax"));
    } else if (name == QLatin1String("sensitivity override")) {
        auto* dialog = new OverrideUnitAndSensitivityDialog;
        // Comes before any typing: in a fresh dialog the sensitivity box is disabled, and a
        // disabled box takes no keys.
        dialog->setEnableSensitivityOverride(true);
        dialog->setSensitivity(2.5);
        made.window.reset(dialog);
        made.box = dialog->findChild<QAbstractSpinBox*>(QStringLiteral("sensitivityDoubleSpinBox"));
    } else {
        auto* whole = new IntegerSpinBox;
        // The range goes first, so that 12345 already lies within it when it is set.
        whole->setRange(0, 100000);
        whole->setValue(12345);
        made.window.reset(whole);
        made.box = whole;
    }
    return made;
}

} // namespace

// The display test works on rows of its own; the tests after it share one pattern, a data method
// giving the editor's name and limits and a test opening the real window or table.
class TestNumericEditors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editorsShowTheInterfaceMark_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("typed"); // empty: the value the program set
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");

        struct Shown
        {
            const char* editor;
            const char* typed;
            double value;
            const char* french;
            const char* english;
        };
        // Nine rows, repeated below for each locale and language. A cut-off of 0.5 appears typed
        // as "0,5" and as "0.5", and both must end as the same text and value.
        const Shown shown[] = {
            {"filter cut-off", "", 60.0, "60,00000", "60.00000"},
            {"filter cut-off", "0,5", 0.5, "0,50000", "0.50000"},
            {"filter cut-off", "0.5", 0.5, "0,50000", "0.50000"},
            {"sensitivity override", "", 2.5, "2,500000e+00", "2.500000e+00"},
            {"sensitivity override", "0,5", 0.5, "5,000000e-01", "5.000000e-01"},
            {"sensitivity override", "0.5", 0.5, "5,000000e-01", "5.000000e-01"},
            {"sensitivity override", "1 000", 1000.0, "1,000000e+03", "1.000000e+03"},
            // No thousands separator, which could not be typed back unambiguously.
            {"whole number", "", 12345.0, "12345", "12345"},
            {"whole number", "1 000", 1000.0, "1000", "1000"},
        };
        for (const QString& locale : ShownLanguageCases::locales()) {
            for (const QString& language : ShownLanguageCases::languages()) {
                for (const Shown& row : shown) {
                    // The expected text hangs on the language alone: under "fr" the French column
                    // is taken, otherwise the English one, while the locale changes nothing in
                    // what is expected. The row's name holds the four varying parts, so a failure
                    // tells its own combination.
                    QTest::addRow("%s, %s, %s, \"%s\"", row.editor, qPrintable(locale), qPrintable(language),
                                  row.typed)
                        << row.editor << locale << language << row.typed << row.value
                        << (language == QLatin1String("fr") ? row.french : row.english);
                }
            }
        }
    }

    // A spin box shows its value with the mark of the interface's language, whatever the
    // system's locale, and reads a text typed with either mark as the reader decides.
    void editorsShowTheInterfaceMark()
    {
        QFETCH(QString, editor);
        QFETCH(QString, locale);
        QFETCH(QString, language);
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, expected);
        // Made before the editor and kept to the end of the test, so the window is built, typed
        // into and read under the row's locale and language.
        const ShownLanguageCases::RowLanguage shown(locale, language);
        ShownEditor made = makeEditor(editor);
        made.window->show();
        // An empty text means that nothing is typed and the value set by makeEditor is what gets
        // compared.
        if (!typed.isEmpty())
            typeAndReturn(made.box, typed);
        QCOMPARE(made.box->findChild<QLineEdit*>()->text(), expected);
        // Read as a Qt property because QAbstractSpinBox has no value() of its own. This serves
        // the whole number box too: its 12345 converts to 12345.0.
        QCOMPARE(made.box->property("value").toDouble(), value);
    }

    void filterCutOff_data()
    {
        addColumns();
        // The bounds come first, 0 to 1e6.
        addRows(QStringLiteral("filter cut-off"), {0.0, 1e6, 5});
    }

    void filterCutOff()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        // Declared before the dialog, so it is in force when the dialog is built and is undone
        // after the dialog is destroyed.
        RowSettings settings(locale, language);
        CreateFilterDialog dialog;
        typeInto(dialog, "doubleSpinBoxFMax");
    }

    void sensitivityOverride_data()
    {
        addColumns();
        addRows(QStringLiteral("sensitivity override"), {-Unlimited, Unlimited, -1});
    }

    void sensitivityOverride()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        RowSettings settings(locale, language);
        OverrideUnitAndSensitivityDialog dialog;
        // Without this the box stays disabled and the typed keys would be lost.
        dialog.setEnableSensitivityOverride(true);
        typeInto(dialog, "sensitivityDoubleSpinBox");
    }

    void spectrumWindow_data()
    {
        addColumns();
        addRows(QStringLiteral("spectrum window"), {0.0, 100.0, 0});
    }

    void spectrumWindow()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        RowSettings settings(locale, language);
        DSPWidget view;
        typeInto(view, "doubleSpinBoxWindowDuration");
    }

    void calibrationDecimal_data()
    {
        addColumns();
        // No bound on the frequency other than that of a finite double, negative numbers included.
        addRows(QStringLiteral("default calibration editor, sine frequency"), {-Unlimited, Unlimited, 2});
    }

    void calibrationDecimal()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        RowSettings settings(locale, language);
        CalibrationConfigurationWidget editor;
        editor.setCalibrationType(SinusCalibrationIdentifier);
        // Starts the parameter from a known value, so that a number read back later can be told
        // from it.
        editor.setConfiguration({{QStringLiteral("Frequency"), 2.0}});
        typeIntoCell(editor, 0, QStringLiteral("Frequency"));
    }

    void calibrationInteger_data()
    {
        addColumns();
        // The bounds are those of int written as doubles, which hold a 32-bit int exactly, so a
        // number at the very edge is not blurred by the conversion.
        addRows(QStringLiteral("default calibration editor, MLS order"),
                {double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()), 0, true});
    }

    void calibrationInteger()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        RowSettings settings(locale, language);
        CalibrationConfigurationWidget editor;
        editor.setCalibrationType(MLSCalibrationIdentifier);
        // A whole number here, where the frequency above is given as a double.
        editor.setConfiguration({{QStringLiteral("Order"), 3}});
        typeIntoCell(editor, 0, QStringLiteral("Order"));
    }
};

// Supplies main() for this test program. The .moc include below is needed because a class with
// Q_OBJECT is defined in a .cpp.
HALVOREN_TEST_MAIN(TestNumericEditors)

#include "tst_numericeditors.moc"
