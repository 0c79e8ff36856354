/*
 * Turns paragraphs, tables, pictures, headers and footers into RTF markup and writes the finished
 * document through a replacing file. openFile() writes the RTF prologue at once, while the insert
 * calls append markup to m_textBody in call order. Converting a paragraph also registers its fonts
 * and colours in m_fontList and m_colorList, so save() can write those tables, which RTF wants
 * ahead of the body, only once the content is known. The pending paragraph end travels from one
 * paragraph to the next in m_prefix, and m_inTable switches the conversion to the rules for table
 * cells. A failed openFile() leaves no stream, and save() then logs an error and returns false.
 */
#include "utils/rtf/CRtfWriter.h"

#include "io/ReplacingFileWriter.h"
#include "log/LoggerFactory.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>

namespace {

// Result of a paragraph that produced no content. insertHeaderFooter() compares against this exact
// text to recognise an empty header, so both uses must keep the same string.
const QString EmptyParagraph = QStringLiteral("\\par\\pard\\plain");

// Frame and layout lengths come from callers as any double; keep every conversion to an
// integer defined, whatever the value.
constexpr double IntegerLimit = 1e15;

// Cuts toward zero, so 2.7 gives 2 and -2.7 gives -2. NaN becomes 0 and huge values or infinities
// are held at plus or minus 1e15, because casting a double outside the integer's range is
// undefined in C++.
qint64 truncated(double value)
{
    if (std::isnan(value))
        return 0;
    // The limit also leaves room for the later multiplications: 1e15 * 240 still fits in 64 bits.
    return static_cast<qint64>(qBound(-IntegerLimit, value, IntegerLimit));
}

// Halves go upward, also below zero: 2.5 gives 3 and -2.5 gives -2.
qint64 roundedHalfUp(double value)
{
    return truncated(std::floor(value + 0.5));
}

// Layout lengths are cut to whole points before they become twips.
qint64 pointsToTwips(double points)
{
    // The cut comes before the multiplication, so 12.7 points give 12 * 20 = 240 twips, not 254.
    return truncated(points) * 20;
}

// An inch is 25.4 mm or 1440 twips, so 210 mm gives about 11905.5. The fraction is kept here and
// dropped when save() writes the value.
double millimetresToTwips(double millimetres)
{
    return millimetres * 1440.0 / 25.4;
}

// NaN counts as a change.
bool differs(double a, double b)
{
    return !(a == b);
}

QString number(qint64 value)
{
    return QString::number(value);
}

// Returns the value for \fprq: 1 for a fixed pitch, 2 for a variable one.
int fontPitch(const QString& family)
{
    // The font database needs the GUI application; without one, say variable pitch.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 2;
    return QFontDatabase().isFixedPitch(family) ? 1 : 2;
}

// Guesses the RTF family from parts of the name, ignoring case. The symbol test comes first, so a
// name containing both "symbol" and "script" is written as \ftech.
QString fontFamilyKeyword(const QString& fontName)
{
    const QString name = fontName.toLower();
    if (name.contains(QLatin1String("symbol")) || name.contains(QLatin1String("dingbat")))
        return QStringLiteral("\\ftech");
    if (name.contains(QLatin1String("script")))
        return QStringLiteral("\\fscript");
    return QStringLiteral("\\fnil");
}

// An unknown alignment gives no keyword, which leaves the reader's default after \pard in force.
QString alignmentKeyword(const QString& alignment)
{
    if (alignment == QLatin1String("left"))
        return QStringLiteral("\\ql");
    if (alignment == QLatin1String("right"))
        return QStringLiteral("\\qr");
    if (alignment == QLatin1String("center"))
        return QStringLiteral("\\qc");
    if (alignment == QLatin1String("justify"))
        return QStringLiteral("\\qj");
    return QString();
}

// With \slmult1 the number counts in 240ths of a line, so 360 is one and a half lines and a
// multiple of 3 gives 720. With \slmult0 it is in twips, where a positive value is a minimum
// height and a negative one an exact height: 14 points give \sl280 for LS_ATLEAST and \sl-280 for
// LS_CUSTOM.
QString lineSpacingKeyword(int type, double spacing)
{
    switch (type) {
    case LayoutData::LS_ONEANDHALF:
        return QStringLiteral("\\sl360\\slmult1");
    case LayoutData::LS_DOUBLE:
        return QStringLiteral("\\sl480\\slmult1");
    case LayoutData::LS_ATLEAST:
        return QStringLiteral("\\sl%1\\slmult0").arg(pointsToTwips(spacing));
    case LayoutData::LS_MULTIPLE:
        return QStringLiteral("\\sl%1\\slmult1").arg(truncated(spacing) * 240);
    case LayoutData::LS_CUSTOM:
        return QStringLiteral("\\sl-%1\\slmult0").arg(pointsToTwips(spacing));
    default:
        return QString();
    }
}

QString underlineKeyword(const TextFormatting& format)
{
    const QString value = format.underlineValue == QLatin1String("1") ? QStringLiteral("single")
                                                                      : format.underlineValue;
    if (value == QLatin1String("double"))
        return QStringLiteral("\\uldb");
    if (value == QLatin1String("single-bold"))
        return QStringLiteral("\\ulth");
    if (value == QLatin1String("wave"))
        return QStringLiteral("\\ulwave");
    if (value != QLatin1String("single"))
        return QStringLiteral("\\ul");
    const QString& style = format.underlineStyle;
    if (style == QLatin1String("dash"))
        return QStringLiteral("\\uldash");
    if (style == QLatin1String("dot"))
        return QStringLiteral("\\uld");
    if (style == QLatin1String("dashdot"))
        return QStringLiteral("\\uldashd");
    if (style == QLatin1String("dashdotdot"))
        return QStringLiteral("\\uldashdd");
    return format.underlineWord ? QStringLiteral("\\ulw") : QStringLiteral("\\ul");
}

// Characters with an RTF keyword of their own.
QString specialCharacter(ushort unit)
{
    switch (unit) {
    case 0x09: return QStringLiteral("\\tab ");
    case 0x0A: return QStringLiteral("\\line ");
    case 0xA0: return QStringLiteral("\\~");
    case 0xAD: return QStringLiteral("\\-");
    case 0x2011: return QStringLiteral("\\_");
    case 0x2002: return QStringLiteral("\\enspace ");
    case 0x2003: return QStringLiteral("\\emspace ");
    case 0x2004: return QStringLiteral("\\qmspace ");
    case 0x200C: return QStringLiteral("\\zwnj ");
    case 0x200D: return QStringLiteral("\\zwj ");
    case 0x200E: return QStringLiteral("\\ltrmark ");
    case 0x200F: return QStringLiteral("\\rtlmark ");
    case 0x2013: return QStringLiteral("\\endash ");
    case 0x2014: return QStringLiteral("\\emdash ");
    case 0x2018: return QStringLiteral("\\lquote ");
    case 0x2019: return QStringLiteral("\\rquote ");
    case 0x201C: return QStringLiteral("\\ldblquote ");
    case 0x201D: return QStringLiteral("\\rdblquote ");
    case 0x2022: return QStringLiteral("\\bullet ");
    default: return QString();
    }
}

// What a reader that skips the \u value shows: the base letter when there is one.
QChar unicodeReplacement(QChar character)
{
    // For U+0151 the decomposition starts with "o", which becomes the replacement. Surrogates and
    // characters without a decomposition get "?".
    const QString decomposition = character.decomposition();
    if (decomposition.isEmpty())
        return QLatin1Char('?');
    const QChar first = decomposition.at(0);
    const ushort unit = first.unicode();
    if (unit <= 0x20 || unit >= 0x7F || first == QLatin1Char('{') || first == QLatin1Char('}')
        || first == QLatin1Char('\\'))
        return QLatin1Char('?');
    return first;
}

} // namespace

// For keywords that must not carry a negative number here: anything below 1 is written as 0, so
// \cellx with -340 becomes \cellx0.
QString WritePositiveKeyword(const QString& keyword, qint64 value)
{
    return keyword + (value < 1 ? QStringLiteral("0") : QString::number(value));
}

// The preset colours take table numbers 1 to 15, and lookupColor() appends further ones after
// them. Paper size and margins are held in twips, by default 210 x 297 mm with margins of 8 mm at
// top and bottom and 10 mm at the sides.
CRtfWriter::CRtfWriter(QObject* ai_pParent)
    : QObject(ai_pParent)
    , m_logger(Halvoren::Core::Log::LoggerFactory::instance().getLogger(QStringLiteral("CRtfWriter")))
    , m_colorList({QColor(0, 0, 0), QColor(0, 0, 255), QColor(0, 255, 255), QColor(0, 255, 0),
                   QColor(255, 0, 255), QColor(255, 0, 0), QColor(255, 255, 0), QColor(255, 255, 255),
                   QColor(0, 0, 128), QColor(0, 128, 128), QColor(0, 128, 0), QColor(128, 0, 128),
                   QColor(128, 0, 0), QColor(128, 128, 0), QColor(128, 128, 128)})
    , m_eol(QStringLiteral("\r\n"))
    , m_inTable(false)
    , m_paperOrientation(false)
    , m_paperWidth(millimetresToTwips(210.0))
    , m_paperHeight(millimetresToTwips(297.0))
    , m_paperMarginTop(millimetresToTwips(8.0))
    , m_paperMarginLeft(millimetresToTwips(10.0))
    , m_paperMarginBottom(millimetresToTwips(8.0))
    , m_paperMarginRight(millimetresToTwips(10.0))
    , m_startPageNumber(1)
{
}

CRtfWriter::~CRtfWriter() = default;

bool CRtfWriter::openFile(const QString& ai_sFilename, const AnsweredTarget& answered)
{
    m_fileName = ai_sFilename;
    // The stream works on the device of the former file, so it has to go before that file is
    // replaced. It also stays null if open() fails, which is how save() knows that nothing can be
    // written.
    m_streamOut.reset();
    m_pFile.reset(new ReplacingFileWriter(ai_sFilename));
    m_pFile->setAnswered(answered);
    if (!m_pFile->open())
        return false;
    m_streamOut.reset(new QTextStream(m_pFile->device()));
    m_streamOut->setCodec("ISO 8859-1");
    *m_streamOut << "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n";
    m_streamOut->flush();
    return true;
}

// The header group lands in the body at the point of the call, so the order of calls relative to
// the paragraphs matters.
bool CRtfWriter::insertHeader(const HeaderData& header)
{
    m_textBody += insertHeaderFooter(QStringLiteral("{\\header"), header);
    return true;
}

bool CRtfWriter::insertFooter(const FooterData& footer)
{
    m_textBody += insertHeaderFooter(QStringLiteral("{\\footer"), footer);
    return true;
}

// The keyword brings its own opening brace, which is why the return value closes two groups. A
// header made of one empty paragraph is dropped altogether.
QString CRtfWriter::insertHeaderFooter(const QString& keyword, const HeaderFooterData& headerFooter)
{
    // The header's paragraphs must not take the "\par" that ends the body's last paragraph:
    // that paragraph would otherwise run on into the next one. Keep it for the body.
    const QString bodyPrefix = m_prefix;
    m_prefix.clear();
    QString content;
    for (const ParaData& paragraph : headerFooter.para)
        content += ProcessParagraphData(paragraph.text, paragraph.layout, paragraph.formattingList);
    // Converting the paragraphs has left its own "\par" in m_prefix; putting the body's value back
    // discards it.
    m_prefix = bodyPrefix;
    if (content == EmptyParagraph)
        return QString();
    return keyword + QStringLiteral(" {") + content + QStringLiteral("}}");
}

// The paragraph's own "\par" is not written yet: it waits in m_prefix for whatever follows.
void CRtfWriter::insertParagraph(const ParaData& paragraph)
{
    m_textBody += ProcessParagraphData(paragraph.text, paragraph.layout, paragraph.formattingList);
}

// Writes the tables, page setup and collected body in the order RTF expects, then commits the
// file. The stream is gone afterwards, so another save() needs a new openFile().
bool CRtfWriter::save()
{
    if (!m_streamOut) {
        HALVOREN_LOG(m_logger, Halvoren::Core::Log::LogLevels::Error,
                     tr("Impossible d'enregistrer le document RTF \"%1\" : le fichier n'est pas ouvert")
                         .arg(m_fileName));
        return false;
    }
    QTextStream& out = *m_streamOut;
    // The three tables must come before the body, as its \f, \cf and \s numbers refer to them.
    // They are complete only if all content was inserted beforehand.
    writeFontData();
    writeColorData();
    writeStyleData();
    if (!m_textDocInfo.isEmpty())
        out << "{\\info " << m_textDocInfo << "}";
    out << "\\paperw" << number(truncated(m_paperWidth)) << "\\paperh" << number(truncated(m_paperHeight));
    if (m_paperOrientation)
        out << "\\landscape";
    out << "\\margl" << number(truncated(m_paperMarginLeft)) << "\\margr"
        << number(truncated(m_paperMarginRight)) << "\\margt" << number(truncated(m_paperMarginTop))
        << "\\margb" << number(truncated(m_paperMarginBottom));
    out << m_textPage;
    out << "\\widowctrl\\ftnbj\\aenddoc\\formshade \\fet0\\sectd\n";
    if (m_startPageNumber > 0)
        out << "\\pgnstart" << QString::number(m_startPageNumber) << "\n";
    // The brace closes the group that openFile() began with {\rtf1.
    out << "\\pard\\plain" << m_textBody << "}" << m_eol;
    out.flush();

    // The stream must let go of the device before commit() finishes the file.
    m_streamOut.reset();
    // The stream fails only when the file refuses a write, which the file keeps: commit()
    // then leaves the former file in place and tells why.
    return m_pFile->commit();
}

// Empty as long as openFile() has not been called.
QString CRtfWriter::errorString() const
{
    return m_pFile ? m_pFile->errorString() : QString();
}

// Gives the width left between the side margins, in points, not the width of the sheet. With the
// default page this is (11905.5 - 2 * 566.9) / 20, about 538.6.
double CRtfWriter::GetPaperWidth() const
{
    return (m_paperWidth - m_paperMarginLeft - m_paperMarginRight) / 20.0;
}

double CRtfWriter::GetLeftMargin() const
{
    return m_paperMarginLeft / 20.0;
}

// A font's position in m_fontList is its \f number, so the list may grow at the end but must not
// be reordered once markup has been produced.
void CRtfWriter::writeFontData()
{
    QTextStream& out = *m_streamOut;
    out << "{\\fonttbl";
    for (int index = 0; index < m_fontList.size(); ++index) {
        const QString& name = m_fontList.at(index);
        out << "{\\f" << QString::number(index) << fontFamilyKeyword(name) << "\\fprq"
            << QString::number(fontPitch(name)) << " " << escapeRtfText(name) << ";}" << m_eol;
    }
    out << "}";
}

void CRtfWriter::writeColorData()
{
    QTextStream& out = *m_streamOut;
    // The lone semicolon is entry 0, the reader's automatic colour. The first colour of the list
    // is therefore number 1, matching the index + 1 in lookupColor().
    out << "{\\colortbl;";
    for (const QColor& color : qAsConst(m_colorList)) {
        out << "\\red" << QString::number(color.red()) << "\\green" << QString::number(color.green())
            << "\\blue" << QString::number(color.blue()) << ";";
    }
    out << "}";
}

// The \s numbers here are the ones a FormatData's styleId refers to. \fs counts half points, so
// \fs40 is a 20 point heading.
void CRtfWriter::writeStyleData()
{
    *m_streamOut << "{\\stylesheet\n"
                    "{\\s1 \\qc\\fi0\\f0\\i0\\b\\cf16\\ul0\\strike0\\fs40 heading 1;}\n"
                    "{\\s2 \\ql\\fi0\\f0\\i0\\b\\cf16\\ul0\\strike0\\fs32 heading 2;}\n"
                    "{\\s3 \\ql\\fi0\\f0\\i0\\b\\cf16\\ul0\\strike0\\fs28 heading 3;}\n"
                    "{\\s4 \\ql\\fi0\\f0\\i0\\b\\ul0\\strike0\\fs24 heading 4;}\n"
                    "}";
}

// Builds the paragraph settings once as markup, gathers text and inline pictures in content, and
// writes the two together through closeContent(). A table splits the paragraph, so one call can
// return several pieces, each starting with the same markup.
QString CRtfWriter::ProcessParagraphData(const QString& paraText, const LayoutData& layout,
                                         const ValueListFormatData& paraFormatDataList)
{
    QString markup = QStringLiteral("\\pard\\plain");
    if (m_inTable)
        markup += QStringLiteral("\\intbl");
    // The forced call ignores the default layout passed as origin, since \pard\plain has just
    // cleared whatever applied before.
    markup += layoutToRtf(LayoutData(), layout, true);
    for (const FormatData& entry : paraFormatDataList) {
        if (entry.styleId != 0)
            markup += QStringLiteral("\\s%1 ").arg(entry.styleId);
    }
    const int verticalAlignment = layout.formatData.text.verticalAlignment;
    if (verticalAlignment == 1)
        markup += QStringLiteral("\\sub");
    else if (verticalAlignment == 2)
        markup += QStringLiteral("\\super");

    QString result;
    QString content;
    // Outside a table, the piece starts with the pending "\par" of its predecessor and leaves one
    // for its successor: paragraphs "a" and "b" come out as {a}, then \par, then {b}. Inside a
    // cell m_prefix stays as it is, because makeTable() writes the separators itself.
    const auto closeContent = [&]() {
        result += m_prefix + markup + QStringLiteral(" {") + content + QStringLiteral("}") + m_eol;
        if (!m_inTable)
            m_prefix = QStringLiteral("\\par");
        content.clear();
    };

    // The trailing space ends the keyword, so that text following it is not read as part of
    // "\page".
    if (layout.pageBreakBefore)
        content = QStringLiteral("\\page ");
    // Frames are also reached through the entries, so a paragraph with an empty text yields no
    // table or picture either.
    if (!paraText.isEmpty()) {
        for (const FormatData& entry : paraFormatDataList) {
            switch (entry.id) {
            case FormatData::KindText:
                content += formatTextParagraph(paraText.mid(entry.pos, entry.len), layout.formatData, entry);
                break;
            case FormatData::KindPageNumber:
                // The font size is filled in before the paragraph text is joined on, so a "%1" in
                // that text is left alone. The two fields show page number / page count, and the 2
                // in each is the result shown until a reader updates the field.
                content += QStringLiteral("{\\fs%1\\i0\\b0\\ul0\\strike0 {").arg(entry.text.fontSize * 2)
                           + escapeRtfText(paraText.mid(entry.pos, entry.len))
                           + QStringLiteral(" {\\field{\\*\\fldinst PAGE \\* MERGEFORMAT }{\\fldrslt 2}}"
                                            "/{\\field{\\*\\fldinst NUMPAGES \\* MERGEFORMAT } {\\fldrslt 2}}}}");
                break;
            case FormatData::KindFrame:
                if (entry.frameAnchor.type == FrameAnchor::TypeTable) {
                    // Text before the table, or a page break alone, must become a paragraph of its
                    // own, or it would end up after the table.
                    if (!content.isEmpty())
                        closeContent();
                    result += makeTable(entry.frameAnchor);
                } else if (entry.frameAnchor.type == FrameAnchor::TypePicture
                           || entry.frameAnchor.type == FrameAnchor::TypeAlternatePicture) {
                    content += makeImage(entry.frameAnchor);
                }
                break;
            default:
                break;
            }
        }
    }
    if (layout.pageBreakAfter)
        content += QStringLiteral("\\page");
    if (!content.isEmpty())
        closeContent();
    // Reached when there was no text, table, usable picture or page break. The constant carries
    // its own "\par", so m_prefix is not put in front, and the paragraph's layout markup is
    // dropped.
    if (result.isEmpty()) {
        result = EmptyParagraph;
        if (!m_inTable)
            m_prefix = QStringLiteral("\\par");
    }
    return result;
}

// Writes the settings that differ from layoutOrigin, or all that apply when force is set. Negative
// indents and margins count as unset and are skipped, as is NaN, because its comparison with 0 is
// false. The first-line indent may be negative, which gives a hanging indent.
QString CRtfWriter::layoutToRtf(const LayoutData& layoutOrigin, const LayoutData& layout, bool force)
{
    QString rtf;
    if (force || layoutOrigin.alignment != layout.alignment)
        rtf += alignmentKeyword(layout.alignment);
    if (layout.indentLeft >= 0 && (force || differs(layoutOrigin.indentLeft, layout.indentLeft)))
        rtf += QStringLiteral("\\li") + number(pointsToTwips(layout.indentLeft));
    if (layout.indentRight >= 0 && (force || differs(layoutOrigin.indentRight, layout.indentRight)))
        rtf += QStringLiteral("\\ri") + number(pointsToTwips(layout.indentRight));
    if (force || differs(layoutOrigin.indentFirst, layout.indentFirst))
        rtf += QStringLiteral("\\fi") + number(pointsToTwips(layout.indentFirst));
    if (layout.marginBottom >= 0 && (force || differs(layoutOrigin.marginBottom, layout.marginBottom)))
        rtf += QStringLiteral("\\sa") + number(pointsToTwips(layout.marginBottom));
    if (layout.marginTop >= 0 && (force || differs(layoutOrigin.marginTop, layout.marginTop)))
        rtf += QStringLiteral("\\sb") + number(pointsToTwips(layout.marginTop));
    if (layout.keepLinesTogether && (force || layoutOrigin.keepLinesTogether != layout.keepLinesTogether))
        rtf += QStringLiteral("\\keep");
    if (layout.lineSpacingType != LayoutData::LS_SINGLE
        && (force || layoutOrigin.lineSpacingType != layout.lineSpacingType
            || differs(layoutOrigin.lineSpacing, layout.lineSpacing)))
        rtf += lineSpacingKeyword(layout.lineSpacingType, layout.lineSpacing);
    if (layout.shadowDistance > 0)
        rtf += QStringLiteral("\\shad");
    rtf += textFormatToRtf(layoutOrigin.formatData.text, layout.formatData.text, force);
    return rtf;
}

QString CRtfWriter::textFormatToRtf(const TextFormatting& formatOrigin, const TextFormatting& formatData,
                                    bool force)
{
    QString rtf;
    if (!formatData.fontName.isEmpty() && (force || formatOrigin.fontName != formatData.fontName))
        rtf += lookupFont(QStringLiteral("\\f"), formatData.fontName);
    // \fs counts half points: size 12 becomes \fs24.
    if (formatData.fontSize > 0 && (force || formatOrigin.fontSize != formatData.fontSize))
        rtf += QStringLiteral("\\fs") + QString::number(formatData.fontSize * 2);
    if (force || formatOrigin.italic != formatData.italic)
        rtf += formatData.italic ? QStringLiteral("\\i") : QStringLiteral("\\i0");
    // 75 is QFont's Bold in Qt 5, so a demi-bold weight of 63 is still written as not bold.
    const bool bold = formatData.weight > 74;
    if (force || (formatOrigin.weight > 74) != bold)
        rtf += bold ? QStringLiteral("\\b") : QStringLiteral("\\b0");
    if (formatData.fgColor.isValid() && (force || formatOrigin.fgColor != formatData.fgColor))
        rtf += lookupColor(QStringLiteral("\\cf"), formatData.fgColor);
    if (formatData.bgColor.isValid() && (force || formatOrigin.bgColor != formatData.bgColor)) {
        rtf += lookupColor(QStringLiteral("\\cb"), formatData.bgColor);
        rtf += lookupColor(QStringLiteral("\\highlight"), formatData.bgColor);
    }
    if (force || formatOrigin.underline != formatData.underline
        || formatOrigin.underlineValue != formatData.underlineValue
        || formatOrigin.underlineStyle != formatData.underlineStyle
        || formatOrigin.underlineWord != formatData.underlineWord) {
        // An invalid underline colour makes lookupColor() return nothing, so the line then takes
        // the text colour.
        if (!formatData.underline)
            rtf += QStringLiteral("\\ul0");
        else
            rtf += underlineKeyword(formatData) + lookupColor(QStringLiteral("\\ulc"), formatData.underlineColor);
    }
    if (force || formatOrigin.strikeout != formatData.strikeout
        || formatOrigin.strikeoutType != formatData.strikeoutType) {
        if (!formatData.strikeout)
            rtf += QStringLiteral("\\strike0");
        else if (formatData.strikeoutType == QLatin1String("double"))
            rtf += QStringLiteral("\\striked1");
        else
            rtf += QStringLiteral("\\strike");
    }
    return rtf;
}

// An entry marked as missing gets no group of its own and so takes the paragraph's formatting.
QString CRtfWriter::formatTextParagraph(const QString& strText, const FormatData& formatOrigin,
                                        const FormatData& format)
{
    // Line feeds become "\line " in the escaping itself.
    if (format.text.missing)
        return escapeRtfText(strText);
    return openSpan(formatOrigin, format) + escapeRtfText(strText) + closeSpan();
}

// Opens a group, so the closing brace from closeSpan() restores the paragraph's settings. The
// formatting is forced, so formatOrigin has no influence on the result.
QString CRtfWriter::openSpan(const FormatData& formatOrigin, const FormatData& format)
{
    QString span = QStringLiteral("{");
    if (format.styleId != 0)
        span += QStringLiteral("\\s%1").arg(format.styleId);
    span += textFormatToRtf(formatOrigin.text, format.text, true);
    if (format.text.verticalAlignment == 1)
        span += QStringLiteral("\\sub");
    else if (format.text.verticalAlignment == 2)
        span += QStringLiteral("\\super");
    // Ends the last keyword; without it, a text starting with digits could be read as that
    // keyword's number.
    span += QLatin1Char(' ');
    return span;
}

QString CRtfWriter::closeSpan() const
{
    return QStringLiteral("}");
}

QString CRtfWriter::escapeRtfText(const QString& text) const
{
    // Everything is written as ASCII: accented letters as code page escapes, the rest of
    // Unicode as \u with a plain replacement. Control characters that mean nothing in a
    // document are left out, so none reaches the file raw.
    static const char HexDigits[] = "0123456789abcdef";
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar character : text) {
        const ushort unit = character.unicode();
        // These three lie within the printable range tested below, so they must be caught first.
        if (character == QLatin1Char('\\')) {
            escaped += QStringLiteral("\\\\");
        } else if (character == QLatin1Char('{')) {
            escaped += QStringLiteral("\\{");
        } else if (character == QLatin1Char('}')) {
            escaped += QStringLiteral("\\}");
        } else if (unit >= 0x20 && unit < 0x7F) {
            escaped += character;
        } else {
            // Has to precede the code page branch, which would otherwise take the no-break space
            // (0xA0) and the soft hyphen (0xAD).
            const QString keyword = specialCharacter(unit);
            if (!keyword.isEmpty()) {
                escaped += keyword;
            } else if (unit >= 0xA0 && unit <= 0xFF) {
                // From 0xA0 to 0xFF, code page 1252 and Unicode agree, so the unit itself is the
                // byte: U+00E9 becomes \'e9.
                escaped += QStringLiteral("\\'");
                escaped += QLatin1Char(HexDigits[unit >> 4]);
                escaped += QLatin1Char(HexDigits[unit & 0x0F]);
            } else if (unit > 0xFF) {
                // RTF takes a signed 16-bit number here, so U+FB01 (64257) is written as -1279,
                // followed by "f", the start of its decomposition.
                escaped += QStringLiteral("\\u") + QString::number(static_cast<qint16>(unit))
                           + unicodeReplacement(character);
            }
        }
    }
    return escaped;
}

// Returns the keyword with the font's table number, registering the name on first use. A bracketed
// suffix is removed first, so "Courier [Foo]" and "Courier" share one entry; a name that consists
// of nothing else is kept whole.
QString CRtfWriter::lookupFont(const QString& markup, const QString& fontName)
{
    if (fontName.isEmpty())
        return QString();
    static const QRegularExpression FoundrySuffix(QStringLiteral("\\s*\\[\\S*\\]"));
    QString name = fontName;
    name.remove(FoundrySuffix);
    if (name.isEmpty())
        name = fontName;
    int index = m_fontList.indexOf(name);
    if (index < 0) {
        m_fontList.append(name);
        index = m_fontList.size() - 1;
    }
    return markup + QString::number(index);
}

// Registers the colour on first use and returns the keyword with its number, which is one above
// the list index because entry 0 is the automatic colour: black, at index 0, is 1. An invalid
// colour gives an empty string, so the keyword disappears too.
QString CRtfWriter::lookupColor(const QString& markup, const QColor& color)
{
    if (!color.isValid())
        return QString();
    int index = m_colorList.indexOf(color);
    if (index < 0) {
        m_colorList.append(color);
        index = m_colorList.size() - 1;
    }
    return markup + QString::number(index + 1);
}

// Embeds the picture as hexadecimal PNG data. \picw and \pich take the size in pixels, while the
// goal values take the frame's size in twips, so a frame 72 points wide is shown at 1440. A null
// or unencodable image yields nothing and the rest of the paragraph goes on.
QString CRtfWriter::makeImage(const FrameAnchor& anchor)
{
    const QImage& image = anchor.picture.image;
    if (image.isNull())
        return QString();
    const qint64 width = truncated((anchor.frame.right - anchor.frame.left) * 20);
    const qint64 height = truncated((anchor.frame.bottom - anchor.frame.top) * 20);

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        HALVOREN_LOG(m_logger, Halvoren::Core::Log::LogLevels::Error,
                     tr("Impossible d'encoder en PNG une image de %1 x %2 pixels : elle est omise du document")
                         .arg(image.width())
                         .arg(image.height()));
        return QString();
    }

    const QByteArray hex = png.toHex();
    QString picture = QStringLiteral("{\\pict\\pngblip\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4 ")
                          .arg(image.width())
                          .arg(image.height())
                          .arg(width)
                          .arg(height);
    constexpr int DigitsPerLine = 80;
    // Room for one line end per line and the closing brace: 163 digits make 163 / 80 + 1 = 3
    // lines.
    picture.reserve(picture.size() + hex.size() + (hex.size() / DigitsPerLine + 1) * m_eol.size() + 1);
    for (int start = 0; start < hex.size(); start += DigitsPerLine) {
        picture += m_eol;
        // RTF readers skip line ends within picture data, so the digits can be broken anywhere.
        picture += QLatin1String(hex.constData() + start, qMin(DigitsPerLine, hex.size() - start));
    }
    picture += QLatin1Char('}');
    return picture;
}

// Collects each row in two strings, because RTF wants all cell definitions of a row before the
// content of its first cell. Cells must come grouped by row, starting with row 0, since a change
// of row number is what closes a row.
QString CRtfWriter::makeTable(const FrameAnchor& anchor)
{
    // The pending "\par" must end the preceding paragraph before the first \trowd. Clearing it
    // keeps it out of the cells and tells the paragraph after the table that nothing is left to
    // end.
    QString result = m_prefix;
    m_prefix.clear();
    const bool wasInTable = m_inTable;
    m_inTable = true;

    int currentRow = 0;
    bool firstCell = true;
    QString cellHeader;
    QString rowText;
    FrameData rowFrame;
    for (const TableCell& cell : anchor.table.cellList) {
        if (cell.row != currentRow) {
            result += writeRow(cellHeader, rowText, rowFrame) + QStringLiteral("\\row") + m_eol;
            currentRow = cell.row;
            cellHeader.clear();
            rowText.clear();
            firstCell = true;
        }
        if (firstCell) {
            // The first cell of a row supplies the row's minimum height and left edge for
            // writeRow().
            rowFrame = cell.frame;
            firstCell = false;
        }
        const FrameData& frame = cell.frame;
        // Borders and shading apply to the cell whose \cellx comes next, so they must be written
        // before it. A width of 0.5 points gives 10 twips.
        cellHeader += writeBorder('t', roundedHalfUp(frame.tWidth * 20), frame.tColor);
        cellHeader += writeBorder('l', roundedHalfUp(frame.lWidth * 20), frame.lColor);
        cellHeader += writeBorder('b', roundedHalfUp(frame.bWidth * 20), frame.bColor);
        cellHeader += writeBorder('r', roundedHalfUp(frame.rWidth * 20), frame.rColor);
        cellHeader += writeBackground(frame.bkColor);
        // \cellx is the cell's right edge, not its width, measured from the left margin: with the
        // default margin, an edge at 128 points gives 2560 - 566.9, rounded to 1993.
        cellHeader += WritePositiveKeyword(QStringLiteral("\\cellx"),
                                           roundedHalfUp(frame.right * 20 - m_paperMarginLeft));
        for (int index = 0; index < cell.paraList.size(); ++index) {
            // ProcessParagraphData() leaves m_prefix empty inside a table, so the separator
            // between a cell's paragraphs is added here; \cell ends the last one.
            if (index > 0)
                rowText += QStringLiteral("\\par");
            const ParaData& paragraph = cell.paraList.at(index);
            rowText += ProcessParagraphData(paragraph.text, paragraph.layout, paragraph.formattingList) + m_eol;
        }
        rowText += QStringLiteral("\\cell");
    }
    // The loop closes a row only when the next one begins, so the last row is written here. Its
    // \pard takes the following text out of the table.
    result += writeRow(cellHeader, rowText, rowFrame) + QStringLiteral("\\row\\pard") + m_eol;
    // Restores the outer state rather than clearing it, so a table within a cell leaves the rest
    // of that cell in table mode.
    m_inTable = wasInTable;
    return result;
}

// Puts the row settings, cell definitions and cell content in order; the caller adds the closing
// \row. A positive \trrh is a minimum height, and 0 lets the reader fit the row to its content.
QString CRtfWriter::writeRow(const QString& textCellHeader, const QString& rowText, const FrameData& frame)
{
    return QStringLiteral("\\trowd\\trgaph60\\trql")
           + WritePositiveKeyword(QStringLiteral("\\trrh"), roundedHalfUp(frame.minHeight * 20))
           + WritePositiveKeyword(QStringLiteral("\\trleft"), roundedHalfUp(frame.left * 20 - m_paperMarginLeft))
           + textCellHeader + QLatin1Char(' ') + rowText;
}

// whichBorder is the last letter of the keyword: t, l, b or r. A width that rounds to 0 or less
// writes nothing, so that side has no line, and a NaN width ends up the same way.
QString CRtfWriter::writeBorder(char whichBorder, qint64 borderWidth, const QColor& color)
{
    if (borderWidth <= 0)
        return QString();
    return QStringLiteral("\\clbrdr") + QLatin1Char(whichBorder) + QStringLiteral("\\brdrs\\brdrw")
           + QString::number(borderWidth) + lookupColor(QStringLiteral("\\brdrcf"), color);
}

// An invalid colour gives an empty string and leaves the cell unshaded.
QString CRtfWriter::writeBackground(const QColor& color)
{
    return lookupColor(QStringLiteral("\\clcbpat"), color);
}
