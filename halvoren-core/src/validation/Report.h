#ifndef HALVOREN_REPORT_H
#define HALVOREN_REPORT_H

#include "HalvorenCoreExport.h"
#include "validation/ReportByStation.h"

#include <QDate>
#include <QMap>

// A validation report's entries by date, then station, then channel, each level in
// ascending order.
class HALVOREN_CORE_EXPORT Report
{
public:
    void addValidation(const ReportValidation& validation);
    void exportToDoc(CRTFDocument& document) const;

private:
    QMap<QDate, ReportByStation> m_validationByDate;
};

#endif // HALVOREN_REPORT_H
