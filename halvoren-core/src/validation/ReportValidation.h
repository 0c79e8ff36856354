/*
 * Carries one validation from SavedValidationReportReader, which fills it through the setters, to
 * the report. Date, station and channel choose its place in the tree, while the abstract, results
 * and images form its printed body.
 */
#ifndef HALVOREN_REPORTVALIDATION_H
#define HALVOREN_REPORTVALIDATION_H

#include "HalvorenCoreExport.h"
#include <QDate>
#include <QImage>
#include <QString>

// A forward declaration is enough here, as the class is used only by reference.
class CRTFDocument;

// One saved validation as the report shows it.
class HALVOREN_CORE_EXPORT ReportValidation
{
public:
    // Not part of what exportToDoc prints.
    void setCompleteFileName(const QString& completeFileName) { m_completeFileName = completeFileName; }
    QString getCompleteFileName() const { return m_completeFileName; }
    void setStation(const QString& station) { m_station = station; }
    QString getStation() const { return m_station; }
    // The saved miniSEED file's name, extension included.
    void setChannel(const QString& channel) { m_channel = channel; }
    QString getChannel() const { return m_channel; }
    // Set this, the station and the channel before Report::addValidation, which reads them as keys
    // and stores a copy; later changes don't reach the report.
    void setValidationDate(const QDate& date) { m_validationDate = date; }
    QDate getValidationDate() const { return m_validationDate; }
    void setAbstract(const QString& abstract) { m_abstract = abstract; }
    QString getAbstract() const { return m_abstract; }
    void setResults(const QString& results) { m_results = results; }
    QString getResults() const { return m_results; }
    // A null image stands for a picture that could not be read.
    void setVisualizationImage(const QImage& image) { m_visualizationImage = image; }
    QImage getVisualizationImage() const { return m_visualizationImage; }
    void setDspImage(const QImage& image) { m_dspImage = image; }
    QImage getDspImage() const { return m_dspImage; }

    // The abstract, both pictures with their labels, and the results.
    void exportToDoc(CRTFDocument& document) const;

private:
    QString m_completeFileName;
    QString m_station;
    QString m_channel;
    QDate m_validationDate;
    // Abstract and results arrive as finished text, with their labels and line feeds already in
    // place.
    QString m_abstract;
    QString m_results;
    QImage m_visualizationImage;
    QImage m_dspImage;
};

#endif // HALVOREN_REPORTVALIDATION_H
