/*
 * Drives numeric editors by simulated keys and checks whether each typed text was taken as meant
 * or refused with a word. A test's data function calls addColumns, then addRows; the test puts a
 * RowSettings in place before it makes its editor, and typeInto or typeIntoCell then fetches the
 * row, clears the old tooltip, types and hands over to verifyOutcome. The tooltip and the default
 * locale belong to the whole process, hence the reset before typing and the restoring after a row.
 * secondTryInEveryField stands apart and needs no data row.
 */
#include "TypedNumberCases.h"

#include "utils/qt/OperatorLocale.h"
#include "utils/qt/RefusedFields.h"
#include "utils/qt/TypedCellDelegate.h"
#include "utils/qt/TypedNumberReader.h"
#include "utils/qt/TypedTextGuard.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <QVector>

#include <cmath>
#include <limits>

namespace {

const QString NoWord = QStringLiteral("(no word)");

struct TypedText
{
    const char* text;
    double meant;
};

// Texts and the value the operator meant by each, whatever his locale.
const TypedText TypedTexts[] = {
    {"0.5", 0.5}, {"0,5", 0.5}, {"1 000,5", 1000.5}, {"1e-3", 0.001}, {"1 000", 1000.0},
};

// NaN marks a refusal, as it can never be a typed value. It is unequal even to itself, so it must
// be tested with std::isnan and not with ==.
const double Refused = std::numeric_limits<double>::quiet_NaN();

// In a whole-number field either mark may group thousands, the locale's decimal mark too:
// refused in every locale, never read as 1.
const TypedText WholeNumberTexts[] = {{"1,000", Refused}, {"1.000", Refused}};

const char* const Locales[] = {"fr_FR", "de_DE", "en_US", "C"};
const char* const Languages[] = {"fr", "en"};

// Tells whether the range can hold the value exactly; both bounds are included, and NaN is never
// taken.
bool takes(const TypedNumberCases::EditorRange& range, double value)
{
    if (std::isnan(value) || value < range.minimum || value > range.maximum)
        return false;
    if (range.decimals < 0)
        return true;
    // A value fits when shifting it by the allowed decimals leaves a whole number. With 1 decimal,
    // 1000.5 becomes 10005 and fits; 0.001 becomes 0.01 and does not. The tolerance absorbs binary
    // rounding in the product.
    const double scaled = value * std::pow(10.0, range.decimals);
    return std::abs(scaled - std::round(scaled)) < 1e-6;
}

} // namespace

namespace TypedNumberCases
{

void addColumns()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("expected");
}

void addRows(const QString& editor, const EditorRange& range)
{
    // Four locales, two languages and five texts give 40 rows for an editor, or 56 for a
    // whole-number field with its two extra texts.
    for (const char* locale : Locales) {
        for (const char* language : Languages) {
            QVector<TypedText> texts(std::begin(TypedTexts), std::end(TypedTexts));
            if (range.whole)
                texts << WholeNumberTexts[0] << WholeNumberTexts[1];
            for (const TypedText& typed : texts) {
                // With a range of 0 to 100 and 1 decimal, "0,5" expects 0.5, while "1 000,5" is
                // above the maximum and "1e-3" has too many decimals, so both expect NaN.
                const double expected = takes(range, typed.meant) ? typed.meant : Refused;
                QTest::addRow("%s, %s, %s, \"%s\"", qPrintable(editor), locale, language, typed.text)
                    << QString::fromLatin1(locale) << QString::fromLatin1(language) << QString::fromLatin1(typed.text)
                    << expected;
            }
        }
    }
}

// The former locale is saved without being named here: a default-constructed QLocale copies the
// current default, and members are initialised before the body changes it.
RowSettings::RowSettings(const QString& locale, const QString& language) : m_formerLanguage(OperatorLocale::language())
{
    QLocale::setDefault(locale == QLatin1String("C") ? QLocale::c() : QLocale(locale));
    if (language == QLatin1String("en")) {
        m_translator.reset(new QTranslator);
        // A missing translation only warns; the row then goes on with the source texts.
        if (m_translator->load(QStringLiteral(HALVOREN_STAGE_DIR "/i18n/halvoren-gui_en.qm")))
            QCoreApplication::installTranslator(m_translator.data());
        else
            qWarning("The staged English translation is missing");
    }
    // As the program does at its start: numbers take the interface language's mark.
    OperatorLocale::speak(language);
}

RowSettings::~RowSettings()
{
    // Everything is put back even when a check fails and returns early from the test, as long as
    // this object lives on the test function's stack.
    OperatorLocale::speak(m_formerLanguage);
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.data());
    QLocale::setDefault(m_formerLocale);
}

void typeAndReturn(QAbstractSpinBox* box, const QString& text)
{
    box->setFocus();
    // The keys then replace the present text instead of being inserted into it.
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

void forgetShownWords()
{
    // Showing a placeholder overwrites the earlier word. If the editor then says nothing,
    // verifyOutcome finds the placeholder, which contains none of the typed texts, and fails.
    QToolTip::showText(QPoint(0, 0), NoWord);
}

// A NaN `expected` selects the refusal checks. A failed check returns from this helper only, so
// the callers make it their last step.
void verifyOutcome(const std::function<double()>& valueNow, const std::function<QString()>& kept, double before,
                   const QString& typed, double expected, const QString& language)
{
    if (!std::isnan(expected)) {
        // The tolerance is relative above 1 and absolute below: about 1e-6 for 1000.5, but 1e-9
        // for 0.001. The value is polled for up to a second, as an editor may commit it later.
        QTRY_VERIFY2_WITH_TIMEOUT(std::abs(valueNow() - expected) < 1e-9 * std::max(1.0, std::abs(expected)),
                     qPrintable(QStringLiteral("took %1").arg(valueNow(), 0, 'g', 12)), 1000);
        return;
    }
    // Read once and without waiting, so the word must already be shown when the Return key has
    // been handled.
    const QString word = QToolTip::text();
    QVERIFY2(word.contains(typed), qPrintable(QStringLiteral("no word naming the text: %1; value %2")
                                                  .arg(word)
                                                  .arg(valueNow(), 0, 'g', 12)));
    // French quotes are the French texts' own.
    QCOMPARE(word.contains(QStringLiteral("«")), language == QLatin1String("fr"));
    // The word comes first because these retried checks let events run, during which a tooltip may
    // go away.
    QTRY_COMPARE(valueNow(), before);
    // The text stays where it was typed, for the operator to mend or to take back.
    QTRY_COMPARE(kept(), typed);
}

// Fetches the row itself, so it works only inside a test whose data has the columns of addColumns.
void typeInto(QWidget& window, const char* boxName)
{
    QFETCH(QString, typed);
    QFETCH(double, expected);
    QFETCH(QString, language);
    window.show();
    auto* box = window.findChild<QAbstractSpinBox*>(QString::fromLatin1(boxName));
    QVERIFY(box);
    const auto valueNow = [box] { return box->property("value").toDouble(); };
    // The line edit also holds the prefix and suffix, which nobody typed; they are taken off
    // before the comparison. A box without these properties gives empty ones.
    const auto kept = [box] {
        return TypedNumberReader::withoutAffixes(box->findChild<QLineEdit*>()->text(),
                                                 box->property("prefix").toString(),
                                                 box->property("suffix").toString());
    };
    const double before = valueNow();
    forgetShownWords();
    typeAndReturn(box, typed);
    verifyOutcome(valueNow, kept, before, typed, expected, language);
}

void typeIntoCell(QWidget& editor, int row, const std::function<double()>& shown)
{
    QFETCH(QString, typed);
    QFETCH(double, expected);
    QFETCH(QString, language);
    editor.show();
    auto* table = editor.findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    QVERIFY(table);
    const double before = shown();
    // Opens the editor directly; the spin box exists only from here until the edit ends, so it is
    // looked up after this call.
    table->editItem(table->item(row, 1));
    const QModelIndex cell = table->model()->index(row, 1);
    auto* box = qobject_cast<QAbstractSpinBox*>(table->indexWidget(cell));
    QVERIFY(box);
    forgetShownWords();
    typeAndReturn(box, typed);
    // The cell keeps the text once its editor closed, in place of the value it still holds.
    const auto kept = [table, cell] {
        // While the editor is still open this gives an empty text, which matches no typed text, so
        // the retried comparison waits for the editor to close.
        return table->indexWidget(cell) ? QString() : cell.data(TypedCellDelegate::RefusedTextRole).toString();
    };
    verifyOutcome(shown, kept, before, typed, expected, language);
}

// Stops at the first field that fails, marks the test as failed and returns the count so far.
// Callers can compare the count with the number of fields they expect, since skipped fields are
// not counted.
int secondTryInEveryField(QWidget& window, const QString& ending)
{
    // Takes the focus for the "click elsewhere" ending. The window owns it, so it stays there
    // after the call.
    auto* elsewhere = new QPushButton(&window);
    elsewhere->show();
    const auto end = [&](QAbstractSpinBox* field) {
        if (ending == QLatin1String("Return"))
            QTest::keyClick(field, Qt::Key_Return);
        else if (ending == QLatin1String("Tab"))
            QTest::keyClick(field, Qt::Key_Tab);
        else
            elsewhere->setFocus(Qt::MouseFocusReason);
    };
    const auto type = [](QAbstractSpinBox* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    };
    int tried = 0;
    for (QAbstractSpinBox* field : window.findChildren<QAbstractSpinBox*>()) {
        if (!field->isVisible() || !field->isEnabled() || field->isReadOnly())
            continue;
        const QByteArray name = field->objectName().toLatin1();
        QLineEdit* text = field->findChild<QLineEdit*>();
        // The user property is the editor's main value whatever its type, so one path serves
        // numbers, dates and times.
        const QMetaProperty valueProperty = field->metaObject()->userProperty();
        // The value the second try types: one step from the field's own, as the field shows it.
        const QVariant former = valueProperty.read(field);
        // The field itself makes the second value, so its text is in the field's own format. A
        // field at 2 with a step of 1 gives 3 and the text to type for it; both are read before
        // the former value is written back.
        field->stepBy(1);
        const QVariant meant = valueProperty.read(field);
        const QString meantText = text->text();
        valueProperty.write(field, former);
        if (meant == former)
            continue; // at the top of its range
        // No number, and no date.
        type(field, qobject_cast<QDateTimeEdit*>(field) ? QStringLiteral("31/31/31") : QStringLiteral("1,5,5"));
        end(field);
        // A refusal must show in three ways: the field carries it, the window's search finds one,
        // and the value is unchanged.
        if (TypedTextGuard::refusalOf(field).isEmpty() || RefusedFields::firstIn(&window).isEmpty()
            || valueProperty.read(field) != former) {
            QTest::qFail((name + " took the first try").constData(), __FILE__, __LINE__);
            return tried;
        }
        type(field, meantText);
        end(field);
        // The second try must clear the refusal, commit the value, leave the text as typed and
        // give it back the field's normal colour.
        if (!TypedTextGuard::refusalOf(field).isEmpty() || valueProperty.read(field) != meant
            || text->text() != meantText || text->palette().color(QPalette::Text) != field->palette().color(QPalette::Text)) {
            QTest::qFail((name + " did not take the second try " + meantText.toUtf8()).constData(), __FILE__, __LINE__);
            return tried;
        }
        ++tried;
    }
    return tried;
}

} // namespace TypedNumberCases
