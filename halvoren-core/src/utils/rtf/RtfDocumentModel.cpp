/*
 * Holds the value types behind a rich-text document's runs, table cells and variables.
 * VariableData keeps links, page numbers, fields and footnotes as strings in one property map;
 * each setter writes under the keys that its matching getters read, while a footnote's paragraphs
 * travel beside the map as a pointer. CreateMissingFormatData completes a paragraph's format list
 * with runs for the text it leaves uncovered.
 */
#include "utils/rtf/RtfDocumentModel.h"

namespace {
// The prefixes keep the groups apart in the single map. setGenericData writes to that same map, so
// a generic key spelled like one of these replaces its value.
const QString LinkNameKey = QStringLiteral("link:linkName");
const QString HrefNameKey = QStringLiteral("link:hrefName");
const QString PageNumberSubtypeKey = QStringLiteral("pgnum:subtype");
const QString PageNumberValueKey = QStringLiteral("pgnum:value");
const QString FieldNameKey = QStringLiteral("field:name");
const QString FieldValueKey = QStringLiteral("field:value");
const QString FootnoteTypeKey = QStringLiteral("footnote:notetype");
const QString FootnoteAutoKey = QStringLiteral("footnote:auto");
const QString FootnoteValueKey = QStringLiteral("footnote:value");
}

TextFormatting::TextFormatting(bool missing)
    : missing(missing)
{
}

TextFormatting::TextFormatting(const QString& fontName, bool italic, bool underline, bool strikeout,
                               int weight, int fontSize, const QColor& fgColor, const QColor& bgColor,
                               int verticalAlignment)
    : fontName(fontName)
    , italic(italic)
    , underline(underline)
    , strikeout(strikeout)
    , weight(weight)
    , fontSize(fontSize)
    , fgColor(fgColor)
    , bgColor(bgColor)
    , verticalAlignment(verticalAlignment)
{
}

void Table::addCell(int c, int r, const QList<ParaData>& p, const FrameData& frameData)
{
    // Cells stay in call order, and a second call for the same column and row adds another cell
    // instead of replacing the first.
    cellList.append(TableCell(c, r, p, frameData));
}

// KindNone with a position and length of -1 marks an entry that covers no text, since a real run
// starts at 0 or later.
FormatData::FormatData()
    : id(KindNone)
    , pos(-1)
    , len(-1)
    , styleId(0)
    , text(true)
{
}

FormatData::FormatData(int p, int l, bool missing)
    : id(KindText)
    , pos(p)
    , len(l)
    , styleId(0)
    , text(missing)
{
}

TableCell::TableCell(int c, int r, const QList<ParaData>& p, const FrameData& frameData)
    : col(c)
    , row(r)
    , paraList(p)
    , frame(frameData)
{
}

bool TabulatorData::operator==(const TabulatorData& other) const
{
    return m_type == other.m_type && m_ptpos == other.m_ptpos && m_filling == other.m_filling
           && m_width == other.m_width;
}

void VariableData::setLink(const QString& linkName, const QString& hrefName)
{
    propertyMap.insert(LinkNameKey, linkName);
    propertyMap.insert(HrefNameKey, hrefName);
}

QString VariableData::getLinkName() const
{
    return propertyMap.value(LinkNameKey);
}

QString VariableData::getHrefName() const
{
    return propertyMap.value(HrefNameKey);
}

void VariableData::setPgNum(const QString& subtype, const QString& value)
{
    propertyMap.insert(PageNumberSubtypeKey, subtype);
    propertyMap.insert(PageNumberValueKey, value);
}

// Meaningful only after setPgNum: with no subtype stored, the empty string also converts to 0 and
// the answer is true.
bool VariableData::isPageNumber() const
{
    // A subtype that is no number reads as 0, the page number.
    return propertyMap.value(PageNumberSubtypeKey).toInt() == 0;
}

// Only a subtype that reads as 1 counts, so this and isPageNumber are never both true, and a
// subtype of 2 satisfies neither.
bool VariableData::isPageCount() const
{
    return propertyMap.value(PageNumberSubtypeKey).toInt() == 1;
}

void VariableData::setField(const QString& name, const QString& value)
{
    propertyMap.insert(FieldNameKey, name);
    propertyMap.insert(FieldValueKey, value);
}

QString VariableData::getFieldName() const
{
    return propertyMap.value(FieldNameKey);
}

QString VariableData::getFieldValue() const
{
    return propertyMap.value(FieldValueKey);
}

// The paragraph list is kept as the pointer given, not copied, so it has to stay alive for as long
// as getFootnotePara may be used.
void VariableData::setFootnote(const QString& notetype, const QString& automatic, const QString& value,
                               QList<ParaData>* para)
{
    propertyMap.insert(FootnoteTypeKey, notetype);
    propertyMap.insert(FootnoteAutoKey, automatic);
    propertyMap.insert(FootnoteValueKey, value);
    footnotePara = para;
}

bool VariableData::getFootnoteAuto() const
{
    // The comparison is exact and case-sensitive; a missing value gives false.
    return propertyMap.value(FootnoteAutoKey) == QLatin1String("auto");
}

bool VariableData::getFootnoteType() const
{
    return propertyMap.value(FootnoteTypeKey) == QLatin1String("footnote");
}

QString VariableData::getFootnoteValue() const
{
    return propertyMap.value(FootnoteValueKey);
}

QList<ParaData>* VariableData::getFootnotePara() const
{
    return footnotePara;
}

void VariableData::setGenericData(const QString& key, const QString& data)
{
    propertyMap.insert(key, data);
}

// An unknown key gives an empty string, which can't be told from a stored empty value.
QString VariableData::getGenericData(const QString& key) const
{
    return propertyMap.value(key);
}

// Expects the entries in ascending position. With 10 characters and runs (2, length 3) and (7,
// length 1), it adds (0, 2) and (5, 2) in the gaps, then (8, 2) for the tail.
void CreateMissingFormatData(const QString& paraText, ValueListFormatData& paraFormatDataList)
{
    int end = 0;
    for (int i = 0; i < paraFormatDataList.size(); ++i) {
        const int pos = paraFormatDataList.at(i).pos;
        if (pos > end) {
            paraFormatDataList.insert(i, FormatData(end, pos - end, true));
            // The insertion pushed the current entry one place on; stepping after it lets its own
            // length be read below and keeps the loop from visiting it twice.
            ++i;
        }
        end = pos + paraFormatDataList.at(i).len;
    }
    // An empty list leaves end at 0, so one run covers the whole paragraph; empty text then adds
    // nothing.
    if (paraText.length() > end)
        paraFormatDataList.append(FormatData(end, paraText.length() - end, true));
}
