/*
 * Fills a QTest data table that pairs system locales with interface languages; addColumns() must
 * run before addRows().
 */
#include "ShownLanguageCases.h"

#include <QTest>

namespace ShownLanguageCases
{

QStringList locales()
{
    return {QStringLiteral("fr_FR"), QStringLiteral("de_DE"), QStringLiteral("C")};
}

QStringList languages()
{
    return {QStringLiteral("fr"), QStringLiteral("en")};
}

void addColumns()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");
}

void addRows(const QString& what, const QString& french, const QString& english)
{
    for (const QString& locale : locales()) {
        for (const QString& language : languages()) {
            // The expected text depends on the language alone: three locales and two languages
            // give six rows, "C" with "fr" still expecting `french`.
            QTest::addRow("%s, %s, %s", qPrintable(what), qPrintable(locale), qPrintable(language))
                << locale << language << (language == QLatin1String("fr") ? french : english);
        }
    }
}

} // namespace ShownLanguageCases
