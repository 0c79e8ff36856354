/*
 * Writes the body of one validation beneath the channel title that ReportByChannel has just
 * inserted.
 */
#include "validation/ReportValidation.h"

#include "utils/rtf/CRTFDocument.h"

#include <QCoreApplication>

void ReportValidation::exportToDoc(CRTFDocument& document) const
{
    document.insertParagraph(QCoreApplication::translate("ValidationManager", "Résumé"), m_abstract);
    document.insertNewLine();
    document.insertBoldText(QCoreApplication::translate("ValidationManager", "Signal"));
    // The image is passed on even when it is null, so the label above it appears whether or not a
    // picture could be read.
    document.insertImage(m_visualizationImage, false);
    document.insertNewLine();
    document.insertBoldText(QCoreApplication::translate("ValidationManager", "DSP"));
    document.insertImage(m_dspImage, false);
    document.insertNewLine();
    document.insertParagraph(QCoreApplication::translate("ValidationManager", "Résultats"), m_results);
}
