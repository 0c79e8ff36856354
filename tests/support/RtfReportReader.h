#ifndef HALVOREN_RTFREPORTREADER_H
#define HALVOREN_RTFREPORTREADER_H

#include <QString>
#include <QStringList>

// Reads a written RTF report as the operator's word processor does: LibreOffice converts it
// to PDF, whose text and pictures poppler's tools give back.
class RtfReportReader
{
public:
    // Whether soffice, pdftotext and pdfimages are installed; tests skip without them.
    static bool isAvailable();
    // Converts the report into a PDF of the same base name in workFolder (which also holds
    // LibreOffice's private profile). Returns the PDF's path, empty on failure.
    static QString convertToPdf(const QString& rtfPath, const QString& workFolder);
    // The PDF's text with its white space simplified; a null string on failure.
    static QString text(const QString& pdfPath);
    // The number of pictures in the PDF at least minimumWidth pixels wide, -1 on failure.
    static int imageCount(const QString& pdfPath, int minimumWidth = 0);
    // Empty when the text holds every piece in the order given; otherwise says which piece
    // is missing where.
    static QString missingInOrder(const QString& text, const QStringList& pieces);

private:
    RtfReportReader() = delete;
};

#endif // HALVOREN_RTFREPORTREADER_H
