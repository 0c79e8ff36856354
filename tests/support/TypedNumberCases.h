#ifndef TYPEDNUMBERCASES_H
#define TYPEDNUMBERCASES_H

#include <QLocale>
#include <QScopedPointer>
#include <QString>
#include <QTranslator>

#include <functional>

class QAbstractSpinBox;
class QWidget;

// The operator's keyboard against the program's numeric editors: the locales an operator
// may run under (the comma, the point, the point as thousands separator), both interface
// languages, and the texts he types (the other decimal mark, spaces between thousands,
// scientific notation). An editor takes what the operator meant or refuses the text with
// a word; it never drops a mark in silence.
namespace TypedNumberCases
{

// What an editor can hold: a value typed outside it, or with more decimals than it keeps,
// is refused. decimals < 0: no limit.
struct EditorRange
{
    double minimum;
    double maximum;
    int decimals;
    // A whole-number field, where either mark may group thousands.
    bool whole = false;
};

// Columns: locale, language, typed, expected (the value taken; NaN when refused).
void addColumns();
// One row per locale x language x typed text, each expecting what `range` takes.
void addRows(const QString& editor, const EditorRange& range);

// Puts the row's system locale and interface language in place (before its editor is made)
// as the program does at its start: its translation, and its locale for numbers; the former
// ones back at the end of the row.
class RowSettings
{
public:
    RowSettings(const QString& locale, const QString& language);
    ~RowSettings();

private:
    QLocale m_formerLocale;
    QString m_formerLanguage;
    QScopedPointer<QTranslator> m_translator;
};

// Types the text into the spin box as the operator does (every key) and presses Return.
void typeAndReturn(QAbstractSpinBox* box, const QString& text);

// Before typing: forgets any word shown for an earlier row.
void forgetShownWords();

// The value taken is `expected`; a refused text leaves `before`, shows a word that names
// the text, in the interface language, and stays where it was typed (`kept`).
void verifyOutcome(const std::function<double()>& valueNow, const std::function<QString()>& kept, double before,
                   const QString& typed, double expected, const QString& language);

// Types the row's text into the named spin box of the shown window and checks what it took.
void typeInto(QWidget& window, const char* boxName);

// Types the row's text into the value cell of a calibration parameter as the operator does:
// double-click, type, Return. `shown` reads what the editor committed, as the operator sees it.
void typeIntoCell(QWidget& editor, int row, const std::function<double()>& shown);

// The second try in every field of the shown `window` that takes a number, a date, a time or
// a duration: a text it refuses, then a value one step from its own, each ended as `ending`
// says ("Return", "Tab", "click elsewhere"); the field holds the value typed the second
// time, with neither mark nor word left of the first. Returns the count of fields tried.
int secondTryInEveryField(QWidget& window, const QString& ending);

} // namespace TypedNumberCases

#endif // TYPEDNUMBERCASES_H
