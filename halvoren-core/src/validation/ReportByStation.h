/*
 * Middle level of the report tree, between the dates of Report and the channels of
 * ReportByChannel.
 */
#ifndef HALVOREN_REPORTBYSTATION_H
#define HALVOREN_REPORTBYSTATION_H

#include "HalvorenCoreExport.h"
#include "validation/ReportByChannel.h"

#include <QMap>

// The validations of one date, by station.
class HALVOREN_CORE_EXPORT ReportByStation
{
public:
    void addValidation(const ReportValidation& validation);
    void exportToDoc(CRTFDocument& document) const;

private:
    // The key is the full station text, so one station with two different locations in it makes
    // two groups.
    QMap<QString, ReportByChannel> m_validationByStation;
};

#endif // HALVOREN_REPORTBYSTATION_H
