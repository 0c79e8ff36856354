/*
 * Builds a report of titles, text, parameters, pictures and tables and passes it paragraph by
 * paragraph to an RTF writer. Open() must succeed before anything is inserted, and Close() saves
 * the document. Text and parameters may gather in a current paragraph between beginParagraph() and
 * endParagraph(); the other insertions build a paragraph of their own. A paragraph is a text plus
 * a list of entries that format a stretch of it or anchor a frame in it, so a table or picture is
 * one entry in a paragraph with a placeholder text. Table cells are paragraphs too, each with a
 * frame.
 */
#include "utils/rtf/CRTFDocument.h"

#include "log/LoggerFactory.h"
#include "utils/rtf/CRtfWriter.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QCoreApplication>
#include <QLocale>
#include <QTableView>
#include <QTableWidget>
#include <QTableWidgetItem>

#include <cmath>

using Halvoren::Core::Log::LogLevels::Error;
using Halvoren::Core::Log::LogLevels::Warn;

namespace {

const QString FontName = QStringLiteral("Arial");
const int NormalWeight = 50;
const int BoldWeight = 100;
const int TextFontSize = 10;
const int BoldTextFontSize = 12;
const double FrameBorderWidth = 1.5;
const double ValueCellBorderWidth = 0.05;
const double LegendKeyColumnRight = 150.0;
// These two are the text of the paragraphs that carry a table or picture entry, which is anchored
// at position 0.
const QString TablePlaceholder = QStringLiteral("Tableau");
const QString PicturePlaceholder = QStringLiteral("Image");

void setBorders(FrameData& frame, double width)
{
    frame.lWidth = frame.rWidth = frame.tWidth = frame.bWidth = width;
    frame.lColor = frame.rColor = frame.tColor = frame.bColor = QColor(Qt::black);
}

// The paragraph comes without formatting: the caller appends runs whose positions refer to this
// text.
ParaData paragraph(const QString& text, const QString& alignment)
{
    ParaData para;
    para.text = text;
    para.layout.alignment = alignment;
    return para;
}

// An item without a colour of its own has none: its empty brush is not black.
QColor brushColor(const QVariant& value)
{
    // Models may answer a colour role with a brush or with a colour, and both are taken. A variant
    // that holds neither gives an invalid colour.
    if (value.canConvert<QBrush>()) {
        const QBrush brush = value.value<QBrush>();
        return brush.style() == Qt::NoBrush ? QColor() : brush.color();
    }
    return value.value<QColor>();
}

QColor itemBackground(const QTableWidgetItem* item)
{
    return brushColor(item->data(Qt::BackgroundRole));
}

// Numbers are typed with either decimal mark.
bool readNumber(const QString& text, double& value)
{
    bool ok = false;
    // The user's locale goes first, so with a German one "1.234" is 1234; the C locale is tried
    // only for what the first refuses, such as "1.5".
    value = QLocale().toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    return ok;
}

} // namespace

CRTFDocument::CRTFDocument()
    : m_logger(Halvoren::Core::Log::LoggerFactory::instance().getLogger(QStringLiteral("CRTFDocument")))
{
}

// The result of this save is lost here: a caller that must know whether the document was written
// calls Close() itself, after which this call does nothing.
CRTFDocument::~CRTFDocument()
{
    Close();
}

bool CRTFDocument::Open(const QString& ai_sOutFile, const AnsweredTarget& answered)
{
    // A paragraph left from an earlier document must not slip into the new one.
    m_pCurrentParagraph.reset();
    m_pRtfWriter.reset(new CRtfWriter(nullptr));
    if (m_pRtfWriter->openFile(ai_sOutFile, answered))
        return true;
    // The caller reports the failure; nothing may be inserted into a document not opened.
    keepFailure();
    // Dropped only after keepFailure() has copied its message. With no writer, hasWriter() turns
    // later insertions away.
    m_pRtfWriter.reset();
    return false;
}

// Without an open document it returns false and leaves errorString() as it was, so a second call
// is harmless. A paragraph begun but not ended is dropped, not written.
bool CRTFDocument::Close()
{
    if (!m_pRtfWriter)
        return false;
    // Kept in a variable because the writer, which also holds the error message, is destroyed
    // before the return.
    const bool saved = m_pRtfWriter->save();
    if (!saved)
        keepFailure();
    m_pRtfWriter.reset();
    m_pCurrentParagraph.reset();
    return saved;
}

// To be read after Open() or Close() has failed. A later success does not clear it.
QString CRTFDocument::errorString() const
{
    return m_errorString;
}

// Needs a writer: call it before the pointer is reset.
void CRTFDocument::keepFailure()
{
    m_errorString = m_pRtfWriter->errorString();
}

// Guards the insertions that use the writer directly. The operation's name goes into the logged
// error, so the log tells which call came without an open document.
bool CRTFDocument::hasWriter(const char* operation) const
{
    if (m_pRtfWriter)
        return true;
    HALVOREN_LOG(m_logger, Error,
                 tr("Impossible d'exécuter %1 : aucun document RTF n'est ouvert").arg(QLatin1String(operation)));
    return false;
}

// Needs no open document. A paragraph already begun is replaced, and its text is lost.
void CRTFDocument::beginParagraph()
{
    m_pCurrentParagraph.reset(new ParaData());
}

void CRTFDocument::endParagraph()
{
    if (!m_pCurrentParagraph) {
        HALVOREN_LOG(m_logger, Error, tr("Impossible de terminer un paragraphe qui n'a pas été commencé"));
        return;
    }
    if (hasWriter("endParagraph"))
        m_pRtfWriter->insertParagraph(*m_pCurrentParagraph);
    // Dropped even when there was no writer to take it, so the next text does not join a paragraph
    // that could not be written.
    m_pCurrentParagraph.reset();
}

// Position and length count QString characters within the paragraph's text, so a run must be
// worked out against the text as it stands once complete.
FormatData CRTFDocument::textRun(int pos, int len, int fontSize, int weight)
{
    FormatData run(pos, len, false);
    run.text.fontName = FontName;
    run.text.fontSize = fontSize;
    run.text.weight = weight;
    return run;
}

// The column count is set before any cell is added, because cellFrame() divides the page width by
// it.
FormatData CRTFDocument::tableEntry(int cols)
{
    FormatData entry;
    entry.id = FormatData::KindFrame;
    entry.pos = 0;
    entry.frameAnchor.type = FrameAnchor::TypeTable;
    entry.frameAnchor.table.cols = cols;
    return entry;
}

void CRTFDocument::appendRun(const QString& text, int fontSize, int weight)
{
    // Text inserted outside beginParagraph() and endParagraph() gets a paragraph of its own,
    // written at once; inside them it only joins the current one.
    const bool ownParagraph = !m_pCurrentParagraph;
    if (ownParagraph)
        beginParagraph();
    ParaData& para = *m_pCurrentParagraph;
    // Taken before the text is appended: "ab" then "cd" in one paragraph give the runs (0, 2) and
    // (2, 2).
    const int pos = para.text.length();
    para.text += text;
    para.formattingList.append(textRun(pos, text.length(), fontSize, weight));
    if (ownParagraph)
        endParagraph();
}

void CRTFDocument::insertText(const QString& ai_sText)
{
    appendRun(ai_sText, TextFontSize, NormalWeight);
}

void CRTFDocument::insertBoldText(const QString& ai_sText)
{
    appendRun(ai_sText, BoldTextFontSize, BoldWeight);
}

// Writes a paragraph without text. As it begins a new paragraph, calling it between
// beginParagraph() and endParagraph() loses the one under way.
void CRTFDocument::insertNewLine()
{
    beginParagraph();
    endParagraph();
}

// The space goes in through insertText(), which finds the paragraph just begun and joins it. Like
// insertNewLine(), it discards a paragraph under way, and so do the two title methods that call
// it.
void CRTFDocument::insertSpacer()
{
    beginParagraph();
    insertText(QStringLiteral(" "));
    endParagraph();
}

// Levels outside 1 to 4 take the size of plain text, though insertTitleParagraph() still makes
// them bold.
int CRTFDocument::getFontSize(int titleLvl)
{
    switch (titleLvl) {
    case 1: return 20;
    case 2: return 16;
    case 3: return 14;
    case 4: return 12;
    default: return TextFontSize;
    }
}

QColor CRTFDocument::getColor(int titleLvl)
{
    // Level 4 is larger than plain text but black like it.
    if (titleLvl >= 1 && titleLvl <= 3)
        return QColor(79, 129, 189);
    return QColor(Qt::black);
}

// Uses the writer without a check, so callers go through hasWriter() first. The level serves three
// times: as the style's number, for the size and for the colour.
void CRTFDocument::insertTitleParagraph(int titleLvl, const QString& text, const QString& alignment)
{
    ParaData title = paragraph(text, alignment);
    FormatData run = textRun(0, text.length(), getFontSize(titleLvl), BoldWeight);
    run.styleId = titleLvl;
    run.text.styleSheet = 1;
    run.text.fgColor = getColor(titleLvl);
    title.formattingList.append(run);
    m_pRtfWriter->insertParagraph(title);
}

void CRTFDocument::insertTitle(int titleLvl, const QString& ai_sText)
{
    // Checked before the spacers, so a missing document logs one error and not one for each of
    // them.
    if (!hasWriter("insertTitle"))
        return;
    insertSpacer();
    insertSpacer();
    insertTitleParagraph(titleLvl, ai_sText, QString());
    insertSpacer();
}

void CRTFDocument::insertCentralTitle(int titleLvl, const QString& ai_sText)
{
    if (!hasWriter("insertCentralTitle"))
        return;
    insertSpacer();
    insertTitleParagraph(titleLvl, ai_sText, QStringLiteral("center"));
    insertSpacer();
}

// Draws a framed box as a table of one cell across the paper's width, with the title in bold above
// the content.
void CRTFDocument::insertParagraph(const QString& title, const QString& content)
{
    if (!hasWriter("insertParagraph"))
        return;
    const double left = m_pRtfWriter->GetLeftMargin();
    // French sets a space before the colon, English none: the heading follows the language.
    const QString heading = QCoreApplication::translate("CRTFDocument", "%1 :").arg(title);
    ParaData cellParagraph = paragraph(heading + QStringLiteral("\n\n") + content, QStringLiteral("left"));
    // The bold run covers the title alone and the second takes the rest, colon included. For
    // "Objet" and "abc" the text has 5 + 2 + 2 + 3 = 12 characters, giving the runs (0, 5) and (5,
    // 7). This relies on the translated heading starting with the title.
    cellParagraph.formattingList.append(textRun(0, title.length(), TextFontSize, BoldWeight));
    cellParagraph.formattingList.append(textRun(title.length(), cellParagraph.text.length() - title.length(),
                                                TextFontSize, NormalWeight));
    FrameData frame;
    frame.left = left;
    frame.right = left + m_pRtfWriter->GetPaperWidth();
    setBorders(frame, FrameBorderWidth);

    FormatData entry = tableEntry(1);
    entry.frameAnchor.table.addCell(0, 0, {cellParagraph}, frame);
    ParaData box = paragraph(TablePlaceholder, QStringLiteral("center"));
    box.formattingList.append(entry);
    m_pRtfWriter->insertParagraph(box);
}

void CRTFDocument::insertParameter(const QString& ai_sName, const QString& ai_sValue, const QString& unit)
{
    // An empty value leaves the name alone, without colon or unit. The unit is joined as given, so
    // its leading space is the caller's to provide: "5" and " kg" make " : 5 kg".
    const QString valueText = ai_sValue.isEmpty() ? QString() : QStringLiteral(" : ") + ai_sValue + unit;
    appendParameter(ai_sName, valueText, false);
}

void CRTFDocument::insertRightParameter(const QString& ai_sName, const QString& ai_sValue)
{
    // The colon is written here even when the value is empty.
    appendParameter(ai_sName, QStringLiteral(" : ") + ai_sValue, true);
}

void CRTFDocument::appendParameter(const QString& name, const QString& valueText, bool alignRight)
{
    // Unlike appendRun(), this opens no paragraph of its own: parameters are meant to follow one
    // another in one the caller has begun.
    if (!m_pCurrentParagraph) {
        HALVOREN_LOG(m_logger, Error,
                     tr("Impossible d'ajouter le paramètre %1 : aucun paragraphe n'est commencé").arg(name));
        return;
    }
    ParaData& para = *m_pCurrentParagraph;
    // Alignment belongs to the paragraph, so parameters already in it move to the right as well.
    if (alignRight)
        para.layout.alignment = QStringLiteral("right");
    if (!para.text.isEmpty()) {
        // The separator keeps no formatting of its own.
        para.formattingList.append(FormatData(para.text.length(), 3, true));
        para.text += QStringLiteral(" ; ");
    }
    // After "A : 1", adding "B" with " : 2" puts the separator at 5 for 3 characters, the name at
    // 8 and the value at 9 for 4, in a text of 13. Each position is read from the text's length
    // before the next piece is appended.
    const int namePos = para.text.length();
    const int nameEnd = namePos + name.length();
    para.text += name + valueText;
    para.formattingList.append(textRun(namePos, name.length(), TextFontSize, BoldWeight));
    para.formattingList.append(textRun(nameEnd, para.text.length() - nameEnd, TextFontSize, NormalWeight));
}

// The header goes to the writer apart from the body and leaves the current paragraph alone.
void CRTFDocument::setHeader(const QString& ai_sText)
{
    if (!hasWriter("setHeader"))
        return;
    ParaData para = paragraph(ai_sText, QStringLiteral("center"));
    FormatData run(0, ai_sText.length(), false);
    run.text = TextFormatting(FontName, false, false, false, 10, 15, QColor(Qt::black), QColor(Qt::white), 1);
    para.formattingList.append(run);
    HeaderData header;
    header.para.append(para);
    m_pRtfWriter->insertHeader(header);
}

void CRTFDocument::insertImage(const QImage& ai_oImage, bool widthFromImage)
{
    if (!hasWriter("insertImage"))
        return;
    FormatData entry;
    entry.id = FormatData::KindFrame;
    entry.pos = 0;
    entry.frameAnchor.type = FrameAnchor::TypePicture;
    entry.frameAnchor.picture.image = ai_oImage;
    FrameData& frame = entry.frameAnchor.frame;
    // The height follows the width to keep the proportions: an image of 800 by 600 on a paper
    // width of 400 gets a height of 400 * 600 / 800 = 300.
    frame.right = widthFromImage ? ai_oImage.width() : m_pRtfWriter->GetPaperWidth();
    // A null image has no aspect ratio; the writer leaves it out anyway.
    if (ai_oImage.width() > 0)
        frame.bottom = frame.right * ai_oImage.height() / ai_oImage.width();

    ParaData para = paragraph(PicturePlaceholder, QString());
    para.formattingList.append(entry);
    m_pRtfWriter->insertParagraph(para);
}

// Last step of the table methods, once all the cells are in the entry. They have checked the
// writer by then.
void CRTFDocument::insertTableParagraph(const FormatData& entry)
{
    ParaData para = paragraph(TablePlaceholder, QStringLiteral("left"));
    para.formattingList.append(entry);
    m_pRtfWriter->insertParagraph(para);
}

// The "L" in the patterns asks for the user's decimal mark and thousands separators. The integer
// format rounds up, so 2.1 gives 3, and has no separators.
QString CRTFDocument::reformatNumber(double value, t_NumberFormat numberReformat) const
{
    switch (numberReformat) {
    case enFormatNumInScientific:
        return QStringLiteral("%L1").arg(value, 0, 'e', 2);
    case enFormatNumInInteger:
        // Adding 0.0 turns a negative zero into 0.
        return QStringLiteral("%1").arg(std::ceil(value) + 0.0, 0, 'f', 0);
    case enFormatNumInFloatWithTwoDec:
        return QStringLiteral("%L1").arg(value, 0, 'f', 2);
    case enFormatNumAsDisplayed:
        break;
    }
    // The table methods print the displayed text themselves for enFormatNumAsDisplayed, so they do
    // not come here with it.
    return QString::number(value);
}

void CRTFDocument::insertTable(QTableWidget* ai_pTable, bool ai_bPrintVerticalHeader, t_NumberFormat numberReformat)
{
    if (!ai_pTable) {
        HALVOREN_LOG(m_logger, Error, tr("Impossible d'insérer le tableau car son pointeur vaut null"));
        return;
    }
    // The table's own column count asks for no extra width, and the horizontal header is printed.
    insertTable(ai_pTable, ai_pTable->columnCount(), ai_bPrintVerticalHeader, true, numberReformat);
}

void CRTFDocument::insertTable(QTableWidget* ai_pTable, int ai_iNbCols, bool ai_bPrintVerticalHeader,
                               bool ai_bPrintHorizontalHeader, t_NumberFormat numberReformat)
{
    if (!ai_pTable) {
        HALVOREN_LOG(m_logger, Error, tr("Impossible d'insérer le tableau car son pointeur vaut null"));
        return;
    }
    if (!hasWriter("insertTable"))
        return;
    // The vertical header takes column 0 and moves the data one column to the right.
    const int offset = ai_bPrintVerticalHeader ? 1 : 0;
    const int columnCount = ai_pTable->columnCount();
    // The requested count can widen the grid but never cuts columns: 3 columns and a vertical
    // header make 4, so asking for 2 still gives 4, while asking for 6 makes each cell a sixth of
    // the paper's width and leaves the last two without cells.
    FormatData entry = tableEntry(qMax(columnCount + offset, ai_iNbCols));
    const QAbstractItemModel* model = ai_pTable->model();

    // A header without an item of its own shows the model's default text (its number).
    if (ai_bPrintHorizontalHeader) {
        for (int c = 0; c < columnCount; ++c) {
            if (const QTableWidgetItem* header = ai_pTable->horizontalHeaderItem(c))
                insertHeaderCell(entry, 0, c + offset, header);
            else
                insertHeaderCell(entry, 0, c + offset, model->headerData(c, Qt::Horizontal).toString());
        }
    }
    // Row 0 belongs to the horizontal header, so data rows start at 1 whether that header is
    // printed or not.
    for (int r = 0; r < ai_pTable->rowCount(); ++r) {
        if (ai_bPrintVerticalHeader) {
            if (const QTableWidgetItem* header = ai_pTable->verticalHeaderItem(r))
                insertHeaderCell(entry, r + 1, 0, header);
            else
                insertHeaderCell(entry, r + 1, 0, model->headerData(r, Qt::Vertical).toString());
        }
        for (int c = 0; c < columnCount; ++c) {
            // QTableWidget has no item for a cell that was never filled; such a cell prints a dash
            // on white.
            const QTableWidgetItem* item = ai_pTable->item(r, c);
            double value = 0.0;
            if (!item)
                insertCell(entry, r + 1, c + offset, QStringLiteral("-"), QColor(Qt::white));
            else if (numberReformat == enFormatNumAsDisplayed || !readNumber(item->text(), value))
                // A text that is no number is kept as shown rather than printed as 0.
                insertCell(entry, r + 1, c + offset, item, itemBackground(item));
            else
                insertCell(entry, r + 1, c + offset, reformatNumber(value, numberReformat), itemBackground(item));
        }
    }
    insertTableParagraph(entry);
}

void CRTFDocument::insertTable(QTableView* ai_pTable, bool ai_bPrintVerticalHeader, t_NumberFormat numberReformat)
{
    insertTable(ai_pTable, ai_bPrintVerticalHeader, true, numberReformat);
}

// Reads the view's model, not the view: rows and columns hidden on screen are printed too, in the
// model's order.
void CRTFDocument::insertTable(QTableView* ai_pTable, bool ai_bPrintVerticalHeader, bool ai_bPrintHorizontalHeader,
                               t_NumberFormat numberReformat)
{
    // A null view and a view without a model end in the same refusal.
    QAbstractItemModel* model = ai_pTable ? ai_pTable->model() : nullptr;
    if (!model) {
        HALVOREN_LOG(m_logger, Error, tr("Impossible d'insérer le tableau car son modèle vaut null"));
        return;
    }
    insertTable(model, model->columnCount(), ai_bPrintVerticalHeader, ai_bPrintHorizontalHeader, numberReformat);
}

// Works like the QTableWidget version, with the same grid and row numbering, but takes texts,
// numbers and backgrounds from the model's roles.
void CRTFDocument::insertTable(QAbstractItemModel* ai_pTable, int ai_iNbCols, bool ai_bPrintVerticalHeader,
                               bool ai_bPrintHorizontalHeader, t_NumberFormat numberReformat)
{
    if (!ai_pTable) {
        HALVOREN_LOG(m_logger, Error, tr("Impossible d'insérer le tableau car son modèle vaut null"));
        return;
    }
    if (!hasWriter("insertTable"))
        return;
    const int offset = ai_bPrintVerticalHeader ? 1 : 0;
    const int columnCount = ai_pTable->columnCount();
    FormatData entry = tableEntry(qMax(columnCount + offset, ai_iNbCols));
    if (ai_bPrintHorizontalHeader) {
        for (int c = 0; c < columnCount; ++c)
            insertHeaderCell(entry, 0, c + offset, ai_pTable->headerData(c, Qt::Horizontal).toString());
    }
    for (int r = 0; r < ai_pTable->rowCount(); ++r) {
        if (ai_bPrintVerticalHeader)
            insertHeaderCell(entry, r + 1, 0, ai_pTable->headerData(r, Qt::Vertical).toString());
        for (int c = 0; c < columnCount; ++c) {
            const QModelIndex index = ai_pTable->index(r, c);
            // The model offers the number behind a cell under UserRole. Only a value stored as a
            // double is reformatted; anything else, an int included, prints the displayed text.
            const QVariant number = ai_pTable->data(index, Qt::UserRole);
            const QString text = number.userType() == QMetaType::Double && numberReformat != enFormatNumAsDisplayed
                                     ? reformatNumber(number.toDouble(), numberReformat)
                                     : ai_pTable->data(index, Qt::DisplayRole).toString();
            insertCell(entry, r + 1, c + offset, text, brushColor(ai_pTable->data(index, Qt::BackgroundRole)));
        }
    }
    insertTableParagraph(entry);
}

// Splits the paper's width into equal columns: with a left margin of 0, a width of 400 and 4
// columns, column 1 runs from 100 to 200. The right edge of a column is the left edge of the next,
// so the cells meet. The table's column count must be above zero.
FrameData CRTFDocument::cellFrame(const FormatData& table, int col) const
{
    const double left = m_pRtfWriter->GetLeftMargin();
    const double width = m_pRtfWriter->GetPaperWidth();
    const int cols = table.frameAnchor.table.cols;
    FrameData frame;
    frame.left = left + col * width / cols;
    frame.right = left + (col + 1) * width / cols;
    return frame;
}

// The item lives on the stack for the length of the call, which only reads its text.
void CRTFDocument::insertHeaderCell(FormatData& ai_oTable, int row, int col, const QString& ai_sValue)
{
    const QTableWidgetItem item(ai_sValue);
    insertHeaderCell(ai_oTable, row, col, &item);
}

void CRTFDocument::insertHeaderCell(FormatData& ai_oTable, int row, int col, const QTableWidgetItem* ai_pCell)
{
    if (!hasWriter("insertHeaderCell"))
        return;
    // A null item gives an empty cell, still framed.
    const QString text = ai_pCell ? ai_pCell->text() : QString();
    ParaData para = paragraph(text, QStringLiteral("center"));
    FormatData run = textRun(0, text.length(), TextFontSize, BoldWeight);
    run.text.fgColor = QColor(Qt::black);
    para.formattingList.append(run);
    FrameData frame = cellFrame(ai_oTable, col);
    setBorders(frame, FrameBorderWidth);
    // addCell() takes the column before the row, the reverse of this method's own parameters.
    ai_oTable.frameAnchor.table.addCell(col, row, {para}, frame);
}

// A cell made from a text has no tooltip and no text colour of its own, so it prints black on the
// given background.
void CRTFDocument::insertCell(FormatData& ai_oTable, int row, int col, const QString& ai_sValue, const QColor& bkColor)
{
    const QTableWidgetItem item(ai_sValue);
    insertCell(ai_oTable, row, col, &item, bkColor);
}

void CRTFDocument::insertCell(FormatData& ai_oTable, int row, int col, const QTableWidgetItem* ai_pCell,
                              const QColor& bkColor)
{
    if (!hasWriter("insertCell"))
        return;
    const QString text = ai_pCell ? ai_pCell->text() : QString();
    ParaData para = paragraph(text, QStringLiteral("center"));
    FormatData run = textRun(0, text.length(), CELL_FONT_SIZE, NormalWeight);
    // An item without a text colour has an empty brush whose colour is black, which suits text; a
    // background needs the test in brushColor() for the same reason.
    if (ai_pCell)
        run.text.fgColor = ai_pCell->foreground().color();
    para.formattingList.append(run);
    FrameData frame = cellFrame(ai_oTable, col);
    setBorders(frame, ValueCellBorderWidth);
    frame.bkColor = bkColor;
    // These two tooltips override the given background. The comparison is with the whole
    // translated text, so the tooltip must have been set to the same wording in the same language.
    const QString toolTip = ai_pCell ? ai_pCell->toolTip() : QString();
    if (toolTip == tr("Évacuation"))
        frame.bkColor = QColor(Qt::red);
    else if (toolTip == tr("Mise à l'abri"))
        frame.bkColor = QColor(Qt::yellow);
    ai_oTable.frameAnchor.table.addCell(col, row, {para}, frame);
}

void CRTFDocument::insertImageCell(FormatData& ai_oTable, int row, int col, const QString& ai_Image)
{
    const QImage image(ai_Image);
    // An unreadable file is only logged: the cell is still added, with a picture of size 0, so the
    // table keeps its grid.
    if (image.isNull())
        HALVOREN_LOG(m_logger, Warn, tr("Impossible de lire l'image %1 : la cellule reste vide").arg(ai_Image));
    FormatData picture;
    picture.id = FormatData::KindFrame;
    picture.pos = 0;
    picture.frameAnchor.type = FrameAnchor::TypePicture;
    picture.frameAnchor.picture.image = image;
    picture.frameAnchor.frame.right = image.width();
    picture.frameAnchor.frame.bottom = image.height();
    insertImageCell(ai_oTable, row, col, nullptr, picture);
}

// The entry must be a picture, as the cell's width comes from its image and not from the column's
// share of the page. The item is not used.
void CRTFDocument::insertImageCell(FormatData& ai_oTable, int row, int col, const QTableWidgetItem*,
                                   const FormatData& oCellFormat)
{
    if (!hasWriter("insertImageCell"))
        return;
    ParaData para = paragraph(PicturePlaceholder, QStringLiteral("left"));
    para.formattingList.append(oCellFormat);
    const double left = m_pRtfWriter->GetLeftMargin();
    FrameData frame;
    frame.left = left;
    frame.right = left + oCellFormat.frameAnchor.picture.image.width();
    // Lines are set above and below the picture only, not at its sides.
    frame.tWidth = frame.bWidth = FrameBorderWidth;
    frame.tColor = frame.bColor = QColor(Qt::black);
    ai_oTable.frameAnchor.table.addCell(col, row, {para}, frame);
}

void CRTFDocument::insertLegendTable(const QStringList& horizontalHeaderDatas,
                                     const QStringList& horizontalHeaderValues)
{
    if (!hasWriter("insertLegendTable"))
        return;
    // With 3 keys and 2 values the third row keeps its key and gets an empty value. Values beyond
    // the last key are left out without a warning.
    if (horizontalHeaderValues.size() < horizontalHeaderDatas.size()) {
        HALVOREN_LOG(m_logger, Warn,
                     tr("La légende a %1 valeurs pour %2 clés : les valeurs manquantes restent vides")
                         .arg(horizontalHeaderValues.size())
                         .arg(horizontalHeaderDatas.size()));
    }
    const double left = m_pRtfWriter->GetLeftMargin();
    FormatData entry = tableEntry(2);
    for (int i = 0; i < horizontalHeaderDatas.size(); ++i) {
        ParaData key = paragraph(horizontalHeaderDatas.at(i) + QStringLiteral(" :"), QStringLiteral("left"));
        key.formattingList.append(textRun(0, key.text.length(), TextFontSize, NormalWeight));
        FrameData keyFrame;
        keyFrame.left = left;
        // The key column ends at a fixed position where the value column starts, so the two cells
        // meet whatever the paper's width.
        keyFrame.right = LegendKeyColumnRight;
        entry.frameAnchor.table.addCell(0, i, {key}, keyFrame);

        // QStringList::value() gives an empty text past the end, where at() would be out of
        // bounds.
        ParaData value = paragraph(horizontalHeaderValues.value(i), QStringLiteral("left"));
        value.formattingList.append(textRun(0, value.text.length(), TextFontSize, NormalWeight));
        FrameData valueFrame;
        valueFrame.left = LegendKeyColumnRight;
        valueFrame.right = left + m_pRtfWriter->GetPaperWidth();
        entry.frameAnchor.table.addCell(1, i, {value}, valueFrame);
    }
    insertTableParagraph(entry);
}
