#ifndef SHOWNLANGUAGECASES_H
#define SHOWNLANGUAGECASES_H

#include "TypedNumberCases.h"

#include <QString>
#include <QStringList>

// What the operator reads, whatever locale the system runs under: the texts of the
// interface language, and its numbers with that language's decimal mark, never the other.
namespace ShownLanguageCases
{

// The system locales: the comma, the point as thousands separator, the point.
QStringList locales();
// The interface languages.
QStringList languages();

// Columns: locale, language, expected.
void addColumns();
// One row per system locale x interface language, expecting `french` or `english`.
void addRows(const QString& what, const QString& french, const QString& english);

// The row's system locale, then its interface language put in place as the program does at
// its start (its translation, and its locale for numbers); the former ones back at the end of
// the row.
class RowLanguage
{
public:
    RowLanguage(const QString& locale, const QString& language);
    ~RowLanguage();

private:
    TypedNumberCases::RowSettings m_settings;
};

} // namespace ShownLanguageCases

#endif // SHOWNLANGUAGECASES_H
