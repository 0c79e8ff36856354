#ifndef HALVOREN_REPORTBYCHANNEL_H
#define HALVOREN_REPORTBYCHANNEL_H

#include "HalvorenCoreExport.h"
#include "validation/ReportValidation.h"

#include <QMap>

// The validations of one station and date, by channel key (the miniSEED file name).
class HALVOREN_CORE_EXPORT ReportByChannel
{
public:
    // The first entry of a channel key stays; later ones are dropped.
    void addValidation(const ReportValidation& validation);
    void exportToDoc(CRTFDocument& document) const;

private:
    QMap<QString, ReportValidation> m_validationByChannel;
};

#endif // HALVOREN_REPORTBYCHANNEL_H
