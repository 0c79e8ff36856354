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

// The row's system locale and interface language, put in place as the program does at its
// start.
using RowLanguage = TypedNumberCases::RowSettings;

} // namespace ShownLanguageCases

#endif // SHOWNLANGUAGECASES_H
