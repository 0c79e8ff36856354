/*
 * Passes each validation to its station's group and writes the groups under level 2 titles.
 */
#include "validation/ReportByStation.h"

#include "utils/rtf/CRTFDocument.h"

#include <QCoreApplication>

void ReportByStation::addValidation(const ReportValidation& validation)
{
    // A station not met before gets an empty group here, and an empty station name forms a group
    // of its own.
    m_validationByStation[validation.getStation()].addValidation(validation);
}

void ReportByStation::exportToDoc(CRTFDocument& document) const
{
    for (auto it = m_validationByStation.constBegin(); it != m_validationByStation.constEnd(); ++it) {
        document.insertTitle(2, QCoreApplication::translate("ValidationManager", "Station : %1").arg(it.key()));
        it.value().exportToDoc(document);
    }
}
