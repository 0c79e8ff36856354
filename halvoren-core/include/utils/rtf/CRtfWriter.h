#ifndef HALVOREN_CRTFWRITER_H
#define HALVOREN_CRTFWRITER_H

#include "HalvorenCoreExport.h"
#include "ILogger.h"
#include "io/AnsweredTarget.h"
#include "utils/rtf/RtfDocumentModel.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QString>
#include <QStringList>

class ReplacingFileWriter;
class QTextStream;

// Writes one RTF document on an A4 page. Paragraphs are turned into RTF text as they are
// inserted and kept in memory with the fonts and colours they use; save() then writes the
// header, the font, colour and style tables, the page set-up and the body, so that every
// table index the body uses is defined.
class HALVOREN_CORE_EXPORT CRtfWriter : public QObject
{
    Q_OBJECT

public:
    explicit CRtfWriter(QObject* ai_pParent = nullptr);
    ~CRtfWriter() override;

    // Starts the file beside the named one, which keeps its content until save() has written
    // the whole document, and writes the document's opening line; not into another kind of
    // thing than `answered` (ReplacingFileWriter::setAnswered).
    bool openFile(const QString& ai_sFilename, const AnsweredTarget& answered = AnsweredTarget());

    bool insertHeader(const HeaderData& header);
    bool insertFooter(const FooterData& footer);
    void insertParagraph(const ParaData& paragraph);

    // Writes the whole document and puts it in the named file's place; false when the file
    // was not opened (logged) or could not be written completely (told by errorString(),
    // for the caller to report once).
    bool save();

    // Why openFile() or save() failed, in the program's language.
    QString errorString() const;

    // Printable width and left margin, in points.
    double GetPaperWidth() const;
    double GetLeftMargin() const;

private:
    void writeFontData();
    void writeColorData();
    void writeStyleData();

    QString ProcessParagraphData(const QString& paraText, const LayoutData& layout,
                                 const ValueListFormatData& paraFormatDataList);
    QString insertHeaderFooter(const QString& keyword, const HeaderFooterData& headerFooter);
    QString layoutToRtf(const LayoutData& layoutOrigin, const LayoutData& layout, bool force);
    QString textFormatToRtf(const TextFormatting& formatOrigin, const TextFormatting& formatData,
                            bool force);
    QString formatTextParagraph(const QString& strText, const FormatData& formatOrigin,
                                const FormatData& format);
    QString openSpan(const FormatData& formatOrigin, const FormatData& format);
    QString closeSpan() const;
    QString escapeRtfText(const QString& text) const;
    QString lookupFont(const QString& markup, const QString& fontName);
    QString lookupColor(const QString& markup, const QColor& color);
    QString makeImage(const FrameAnchor& anchor);
    QString makeTable(const FrameAnchor& anchor);
    QString writeRow(const QString& textCellHeader, const QString& rowText, const FrameData& frame);
    QString writeBorder(char whichBorder, qint64 borderWidth, const QColor& color);
    QString writeBackground(const QColor& color);

    HalvorenLogger m_logger;
    QScopedPointer<ReplacingFileWriter> m_pFile;
    QScopedPointer<QTextStream> m_streamOut; // declared after the file: released before it
    QList<QColor> m_colorList;
    QString m_eol;
    QString m_textDocInfo;
    QString m_textPage;
    QString m_textBody;
    QString m_fileName;
    QStringList m_fontList;
    bool m_inTable;
    bool m_paperOrientation;
    double m_paperWidth;
    double m_paperHeight;
    double m_paperMarginTop;
    double m_paperMarginLeft;
    double m_paperMarginBottom;
    double m_paperMarginRight;
    QString m_prefix;
    int m_startPageNumber;
};

// The keyword followed by the value, or by 0 when the value is below 1.
HALVOREN_CORE_EXPORT QString WritePositiveKeyword(const QString& keyword, qint64 value);

#endif // HALVOREN_CRTFWRITER_H
