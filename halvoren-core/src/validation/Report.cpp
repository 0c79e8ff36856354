/*
 * Sorts validations into a tree by date and writes that tree to a document. Adding and exporting
 * both go down through station and channel, with title levels 1, 2 and 3 matching the depth.
 */
#include "validation/Report.h"

#include "utils/rtf/CRTFDocument.h"

#include <QCoreApplication>

namespace
{
QString twoDigits(int value)
{
    return value <= 9 ? QStringLiteral("0%1").arg(value) : QStringLiteral("%1").arg(value);
}
}

void Report::addValidation(const ReportValidation& validation)
{
    // The index operator creates an empty group the first time a date is seen.
    m_validationByDate[validation.getValidationDate()].addValidation(validation);
}

void Report::exportToDoc(CRTFDocument& document) const
{
    // An empty report says so, rather than leaving a blank page.
    if (m_validationByDate.isEmpty()) {
        document.insertCentralTitle(
            1, QCoreApplication::translate("ValidationManager", "Aucune validation dans ce rapport"));
        return;
    }
    for (auto it = m_validationByDate.constBegin(); it != m_validationByDate.constEnd(); ++it) {
        const QDate& date = it.key();
        // Day and month are padded as text, the year is not: 5 March 2024 reads 05/03/2024.
        document.insertCentralTitle(1, QCoreApplication::translate("ValidationManager", "Date d'execution : %1/%2/%3")
                                           .arg(twoDigits(date.day()), twoDigits(date.month()))
                                           .arg(date.year()));
        it.value().exportToDoc(document);
    }
}
