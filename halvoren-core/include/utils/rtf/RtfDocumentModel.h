#ifndef HALVOREN_RTFDOCUMENTMODEL_H
#define HALVOREN_RTFDOCUMENTMODEL_H

// The value records that describe a document for the RTF writer: paragraphs, their runs
// and layout, anchored pictures and tables, headers and footers. They are kept together
// because they nest into one another (a table cell holds paragraphs that may anchor
// tables again). Lengths are in points, run positions in UTF-16 code units.

#include "HalvorenCoreExport.h"
#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

// Character formatting of one run.
struct HALVOREN_CORE_EXPORT TextFormatting
{
    explicit TextFormatting(bool missing);
    TextFormatting(const QString& fontName, bool italic, bool underline, bool strikeout, int weight,
                   int fontSize, const QColor& fgColor, const QColor& bgColor, int verticalAlignment);

    QString fontName;           // empty: keep the current font
    bool italic = false;
    bool underline = false;
    QString underlineValue;     // "single" (or "1"), "double", "single-bold", "wave"
    QString underlineStyle;     // "solid" (or empty), "dash", "dot", "dashdot", "dashdotdot"
    bool underlineWord = false;
    QColor underlineColor;
    bool strikeout = false;
    QString strikeoutType;      // "double" or single
    QString strikeoutLineStyle;
    int styleSheet = 0;
    int weight = 50;            // QFont scale: 75 and more is bold
    int fontSize = 0;           // points; 0 keeps the current size
    QColor fgColor;
    QColor bgColor;
    int verticalAlignment = 0;  // 0 normal, 1 subscript, 2 superscript
    QString fontAttribute;
    QString language;
    bool missing = false;       // no formatting of its own: the text is written plainly
};

// Geometry, borders and background of an anchored frame or of a table cell.
struct HALVOREN_CORE_EXPORT FrameData
{
    double right = 0.0;
    double left = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    double minHeight = 0.0;
    int runaround = 0;
    QString runaroundSide;
    double runaroundGap = 0.0;
    int autoCreateNewFrame = 0;
    int newFrameBehavior = 0;
    int copy = 0;
    int sheetSide = 0;
    double lWidth = 0.0;
    double rWidth = 0.0;
    double tWidth = 0.0;
    double bWidth = 0.0;
    QColor lColor;
    QColor rColor;
    QColor tColor;
    QColor bColor;
    int lStyle = 0;
    int rStyle = 0;
    int tStyle = 0;
    int bStyle = 0;
    QColor bkColor;
    int bkStyle = 0;
    double bleftpt = 0.0;
    double brightpt = 0.0;
    double btoppt = 0.0;
    double bbottompt = 0.0;
};

struct HALVOREN_CORE_EXPORT Picture
{
    QImage image;
};

struct ParaData;
struct TableCell;

struct HALVOREN_CORE_EXPORT Table
{
    void addCell(int c, int r, const QList<ParaData>& p, const FrameData& frameData);

    int cols = 0;
    QList<TableCell> cellList; // row by row, the cells of one row consecutive
};

struct HALVOREN_CORE_EXPORT FrameAnchor
{
    enum Type { TypeNone = -1, TypePicture = 2, TypeAlternatePicture = 5, TypeTable = 6 };

    int type = TypeNone;
    FrameData frame;
    Picture picture;
    Table table;
};

// One run of a paragraph, or a frame anchored in it.
struct HALVOREN_CORE_EXPORT FormatData
{
    enum Kind { KindNone = -1, KindText = 1, KindPageNumber = 2, KindFrame = 6 };

    FormatData();
    FormatData(int p, int l, bool missing);

    int id;
    int pos;
    int len;
    int styleId;                // 1 to 4: heading styles of the style sheet
    TextFormatting text;
    FrameAnchor frameAnchor;
};

class HALVOREN_CORE_EXPORT ValueListFormatData : public QList<FormatData>
{
public:
    virtual ~ValueListFormatData() = default;
};

struct HALVOREN_CORE_EXPORT CounterData
{
    enum Numbering { NUM_LIST = 0, NUM_CHAPTER = 1, NUM_NONE = 2 };
    enum Style {
        STYLE_NONE = 0,
        STYLE_NUM = 1,
        STYLE_ALPHAB_L = 2,
        STYLE_ALPHAB_U = 3,
        STYLE_ROM_NUM_L = 4,
        STYLE_ROM_NUM_U = 5,
        STYLE_CUSTOMBULLET = 6,
        STYLE_CUSTOM = 7,
        STYLE_CIRCLEBULLET = 8,
        STYLE_SQUAREBULLET = 9,
        STYLE_DISCBULLET = 10,
        STYLE_BOXBULLET = 11
    };

    Numbering numbering = NUM_NONE;
    Style style = STYLE_NONE;
    int depth = 0;
    int start = 0;
    QString lefttext;
    QString righttext;
    int customCharacter = 0;
    QString customFont;
    QString text;
};

struct HALVOREN_CORE_EXPORT BorderData
{
    QColor color;
    int style = 0;
    double width = 0.0;
};

struct HALVOREN_CORE_EXPORT LayoutData
{
    enum LineSpacing {
        LS_CUSTOM = 0,
        LS_SINGLE = 10,
        LS_ONEANDHALF = 15,
        LS_DOUBLE = 20,
        LS_ATLEAST = 30,
        LS_MULTIPLE = 40,
        LS_FIXED = 50
    };

    QString styleName;
    QString styleFollowing;
    QString alignment;          // "left", "right", "center", "justify", "auto"; empty: none
    CounterData counter;
    FormatData formatData;      // base formatting the runs are written against
    double indentFirst = 0.0;
    double indentLeft = -1.0;   // negative: not set
    double indentRight = -1.0;
    double marginTop = -1.0;
    double marginBottom = -1.0;
    int lineSpacingType = LS_SINGLE;
    double lineSpacing = 0.0;
    bool pageBreakBefore = false;
    bool pageBreakAfter = false;
    bool keepLinesTogether = false;
    double shadowDistance = 0.0;
    int shadowDirection = 0;
    QColor shadowColor;
    BorderData leftBorder;
    BorderData rightBorder;
    BorderData topBorder;
    BorderData bottomBorder;
};

struct HALVOREN_CORE_EXPORT ParaData
{
    QString text;
    ValueListFormatData formattingList;
    LayoutData layout;
};

struct HALVOREN_CORE_EXPORT TableCell
{
    TableCell(int c, int r, const QList<ParaData>& p, const FrameData& frameData);

    int col;
    int row;
    QList<ParaData> paraList;
    FrameData frame;
};

enum HeaderFooterPage { PAGE_FIRST = 0, PAGE_ODD = 1, PAGE_EVEN = 2, PAGE_ALL = 3 };

struct HALVOREN_CORE_EXPORT HeaderFooterData
{
    HeaderFooterPage page = PAGE_FIRST;
    QList<ParaData> para;
};

typedef HeaderFooterData HeaderData;
typedef HeaderFooterData FooterData;

struct HALVOREN_CORE_EXPORT TabulatorData
{
    bool operator==(const TabulatorData& other) const;

    int m_type = 0;
    double m_ptpos = 0.0;
    int m_filling = 0;
    double m_width = 0.0;
};

// A document variable (link, page number, field, footnote) kept as text properties.
class HALVOREN_CORE_EXPORT VariableData
{
public:
    QString m_key;
    QString m_text;
    int m_type = 0;

    void setLink(const QString& linkName, const QString& hrefName);
    QString getLinkName() const;
    QString getHrefName() const;

    void setPgNum(const QString& subtype, const QString& value);
    bool isPageNumber() const;
    bool isPageCount() const;

    void setField(const QString& name, const QString& value);
    QString getFieldName() const;
    QString getFieldValue() const;

    // The paragraph list stays owned by the caller.
    void setFootnote(const QString& notetype, const QString& automatic, const QString& value,
                     QList<ParaData>* para);
    bool getFootnoteAuto() const;
    bool getFootnoteType() const;
    QString getFootnoteValue() const;
    QList<ParaData>* getFootnotePara() const;

    void setGenericData(const QString& key, const QString& data);
    QString getGenericData(const QString& key) const;

protected:
    QMap<QString, QString> propertyMap;
    QList<ParaData>* footnotePara = nullptr;
};

struct HALVOREN_CORE_EXPORT Bookmark
{
    QString m_name;
    QString m_frameset;
    int m_startparag = -1;
    int m_endparag = -1;
    int m_cursorIndexStart = -1;
    int m_cursorIndexEnd = -1;
};

// Fills the gaps between the runs (expected in position order) with plain runs, so that
// the whole text gets written.
HALVOREN_CORE_EXPORT void CreateMissingFormatData(const QString& paraText, ValueListFormatData& paraFormatDataList);

#endif // HALVOREN_RTFDOCUMENTMODEL_H
