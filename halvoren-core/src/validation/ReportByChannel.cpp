/*
 * Keeps one validation per channel key and writes each under a level 3 title.
 */
#include "validation/ReportByChannel.h"

#include "utils/rtf/CRTFDocument.h"

#include <QCoreApplication>

void ReportByChannel::addValidation(const ReportValidation& validation)
{
    // The test is needed because QMap::insert would replace the earlier entry.
    if (!m_validationByChannel.contains(validation.getChannel()))
        m_validationByChannel.insert(validation.getChannel(), validation);
}

void ReportByChannel::exportToDoc(CRTFDocument& document) const
{
    for (auto it = m_validationByChannel.constBegin(); it != m_validationByChannel.constEnd(); ++it) {
        // The key is CHANNEL-HH-mm.mseed; the title names the channel only.
        const QString channel = it.key().section(QLatin1Char('-'), 0, 0);
        // Keys that differ only in their time, such as ABC-10-30.mseed and ABC-11-00.mseed, stay
        // separate entries under equal titles.
        document.insertTitle(3, QCoreApplication::translate("ValidationManager", "Canal : %1").arg(channel));
        it.value().exportToDoc(document);
    }
}
