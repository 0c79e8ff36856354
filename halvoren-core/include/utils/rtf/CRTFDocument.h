#ifndef HALVOREN_CRTFDOCUMENT_H
#define HALVOREN_CRTFDOCUMENT_H

#include "HalvorenCoreExport.h"
#include "ILogger.h"
#include "io/AnsweredTarget.h"
#include "utils/rtf/RtfDocumentModel.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QScopedPointer>
#include <QString>
#include <QStringList>

class CRtfWriter;
class QAbstractItemModel;
class QTableView;
class QTableWidget;
class QTableWidgetItem;

// Report-level RTF document: titles, framed paragraphs, bold text, pictures and tables in
// one fixed look (Arial, a blue for the upper title levels, thin black frames). Each request
// becomes whole paragraphs handed to the RTF writer; the file is written when it is closed.
class HALVOREN_CORE_EXPORT CRTFDocument
{
    Q_DECLARE_TR_FUNCTIONS(CRTFDocument)

public:
    enum t_NumberFormat {
        enFormatNumAsDisplayed = 0,
        enFormatNumInScientific = 1,
        enFormatNumInInteger = 2,
        enFormatNumInFloatWithTwoDec = 3
    };

    // Font size, in points, of table value cells.
    static const int CELL_FONT_SIZE = 10;

    CRTFDocument();
    // A document still open is saved, as Close() would.
    ~CRTFDocument();

    // Starts the file; an existing one keeps its content until Close() has written the whole
    // document. The insert operations need a successfully opened document. `answered` is what
    // the name stood for when the operator agreed to replace it.
    bool Open(const QString& ai_sOutFile, const AnsweredTarget& answered = AnsweredTarget());
    // Writes the document and puts it in the file's place; false when nothing was open or the
    // file could not be written completely, the former file then left as it was.
    bool Close();
    // Why the last Open() or Close() failed, in the program's language.
    QString errorString() const;

    void beginParagraph();
    void endParagraph();

    void insertText(const QString& ai_sText);
    void insertBoldText(const QString& ai_sText);
    void insertNewLine();
    void insertTitle(int titleLvl, const QString& ai_sText);
    void insertCentralTitle(int titleLvl, const QString& ai_sText);
    // A box the width of the printable area: the bold title, " :", and the content below.
    void insertParagraph(const QString& title, const QString& content);
    // Both extend the paragraph opened by beginParagraph().
    void insertParameter(const QString& ai_sName, const QString& ai_sValue, const QString& unit);
    void insertRightParameter(const QString& ai_sName, const QString& ai_sValue);
    void setHeader(const QString& ai_sText);

    // As wide as the printable area, or as many points as the image has pixels.
    void insertImage(const QImage& ai_oImage, bool widthFromImage);

    void insertTable(QTableWidget* ai_pTable, bool ai_bPrintVerticalHeader, t_NumberFormat numberReformat);
    void insertTable(QTableWidget* ai_pTable, int ai_iNbCols, bool ai_bPrintVerticalHeader,
                     bool ai_bPrintHorizontalHeader, t_NumberFormat numberReformat);
    void insertTable(QTableView* ai_pTable, bool ai_bPrintVerticalHeader, t_NumberFormat numberReformat);
    void insertTable(QTableView* ai_pTable, bool ai_bPrintVerticalHeader, bool ai_bPrintHorizontalHeader,
                     t_NumberFormat numberReformat);
    void insertTable(QAbstractItemModel* ai_pTable, int ai_iNbCols, bool ai_bPrintVerticalHeader,
                     bool ai_bPrintHorizontalHeader, t_NumberFormat numberReformat);
    // A borderless two-column table of "key :" and value lines.
    void insertLegendTable(const QStringList& horizontalHeaderDatas, const QStringList& horizontalHeaderValues);

    // Cells appended to a table entry built by the caller.
    void insertHeaderCell(FormatData& ai_oTable, int row, int col, const QString& ai_sValue);
    void insertHeaderCell(FormatData& ai_oTable, int row, int col, const QTableWidgetItem* ai_pCell);
    void insertCell(FormatData& ai_oTable, int row, int col, const QString& ai_sValue, const QColor& bkColor);
    void insertCell(FormatData& ai_oTable, int row, int col, const QTableWidgetItem* ai_pCell,
                    const QColor& bkColor);
    void insertImageCell(FormatData& ai_oTable, int row, int col, const QString& ai_Image);
    void insertImageCell(FormatData& ai_oTable, int row, int col, const QTableWidgetItem*,
                         const FormatData& oCellFormat);

private:
    static int getFontSize(int titleLvl);
    static QColor getColor(int titleLvl);
    static FormatData textRun(int pos, int len, int fontSize, int weight);
    static FormatData tableEntry(int cols);

    bool hasWriter(const char* operation) const;
    // Keeps the writer's failure, told after the writer is gone.
    void keepFailure();
    void appendRun(const QString& text, int fontSize, int weight);
    void appendParameter(const QString& name, const QString& valueText, bool alignRight);
    void insertSpacer();
    void insertTitleParagraph(int titleLvl, const QString& text, const QString& alignment);
    void insertTableParagraph(const FormatData& entry);
    FrameData cellFrame(const FormatData& table, int col) const;
    QString reformatNumber(double value, t_NumberFormat numberReformat) const;

    HalvorenLogger m_logger;
    QScopedPointer<ParaData> m_pCurrentParagraph;
    QScopedPointer<CRtfWriter> m_pRtfWriter;
    QString m_errorString;

    Q_DISABLE_COPY(CRTFDocument)
};

#endif // HALVOREN_CRTFDOCUMENT_H
