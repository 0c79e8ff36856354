/*
 * Exercises the plain records that describe an RTF document in memory, without writing a file. It
 * looks at the values a fresh record starts with, the gap filling that turns a list of formatted
 * runs into full coverage of a text, the string-keyed properties of a variable, tabulator equality
 * and the copying of nested tables. Slots ending in _data supply rows, and Qt Test then calls the
 * slot of the same stem once per row, with QFETCH reading the columns by name.
 */
#include "TestSetup.h"

#include "utils/rtf/RtfDocumentModel.h"

#include <limits>

// Pairs of position and length. The typedef is needed because the comma inside the template
// arguments would split the macro call below.
typedef QList<QPair<int, int>> Spans;
Q_DECLARE_METATYPE(Spans)

// Reads the properties of a variable, to check that getters leave them alone.
class InspectableVariable : public VariableData
{
public:
    // A getter that inserted a default for a key it did not find would raise this count.
    int propertyCount() const { return propertyMap.size(); }
};

class TestRtfDocumentModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultRecordsAreUnset();
    void createMissingFormatDataFillsGaps_data();
    void createMissingFormatDataFillsGaps();
    void variableDataStoresUnderFixedKeys();
    void tabulatorsCompareAllFields_data();
    void tabulatorsCompareAllFields();
    void copyingAParagraphCopiesItsNestedTable();
};

void TestRtfDocumentModel::defaultRecordsAreUnset()
{
    const FormatData unset;
    QCOMPARE(unset.id, -1);
    QCOMPARE(unset.pos, -1);
    QCOMPARE(unset.len, -1);
    QVERIFY(unset.text.missing);
    QCOMPARE(unset.frameAnchor.type, -1);

    const FormatData run(3, 4, false);
    QCOMPARE(run.id, 1);
    QCOMPARE(run.pos, 3);
    QCOMPARE(run.len, 4);
    QCOMPARE(run.styleId, 0);
    QVERIFY(!run.text.missing);
    QCOMPARE(run.text.weight, 50);
    QVERIFY(!run.text.fgColor.isValid());

    // A first-line indent may be negative, so its default is a real 0; the other distances use -1
    // for unset.
    const LayoutData layout;
    QCOMPARE(layout.indentFirst, 0.0);
    QCOMPARE(layout.indentLeft, -1.0);
    QCOMPARE(layout.indentRight, -1.0);
    QCOMPARE(layout.marginTop, -1.0);
    QCOMPARE(layout.marginBottom, -1.0);
    QCOMPARE(layout.lineSpacingType, int(LayoutData::LS_SINGLE));
    QCOMPARE(layout.formatData.id, -1);
    QCOMPARE(layout.counter.numbering, CounterData::NUM_NONE);

    // The false among the three flags is the underline; exchanging it with a neighbour in the
    // constructor would fail here.
    const TextFormatting explicitFormat(QStringLiteral("Arial"), true, false, true, 75, 12, Qt::red,
                                        QColor(), 2);
    QCOMPARE(explicitFormat.fontName, QStringLiteral("Arial"));
    QVERIFY(explicitFormat.italic && explicitFormat.strikeout && !explicitFormat.underline);
    QCOMPARE(explicitFormat.verticalAlignment, 2);
    QVERIFY(!explicitFormat.missing);

    const Bookmark bookmark;
    QCOMPARE(bookmark.m_startparag, -1);
    QCOMPARE(bookmark.m_cursorIndexEnd, -1);
}

void TestRtfDocumentModel::createMissingFormatDataFillsGaps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Spans>("runs");
    QTest::addColumn<Spans>("expected");
    QTest::addColumn<QList<bool>>("missing");

    // Runs cover characters 1-2 and 4, so fillers appear for 0, 3 and 5, each of length 1.
    QTest::newRow("gaps around two runs")
        << QStringLiteral("abcdef") << Spans{{1, 2}, {4, 1}}
        << Spans{{0, 1}, {1, 2}, {3, 1}, {4, 1}, {5, 1}} << QList<bool>{true, false, true, false, true};
    QTest::newRow("no runs") << QStringLiteral("abc") << Spans() << Spans{{0, 3}} << QList<bool>{true};
    QTest::newRow("empty text") << QString() << Spans() << Spans() << QList<bool>();
    QTest::newRow("covered text") << QStringLiteral("abc") << Spans{{0, 3}} << Spans{{0, 3}}
                                  << QList<bool>{false};
    // Both runs end at 4, so the one filler covers 4 and 5; the overlap is neither merged nor cut.
    QTest::newRow("overlapping runs kept") << QStringLiteral("abcdef") << Spans{{0, 4}, {2, 2}}
                                           << Spans{{0, 4}, {2, 2}, {4, 2}}
                                           << QList<bool>{false, false, true};
}

void TestRtfDocumentModel::createMissingFormatDataFillsGaps()
{
    QFETCH(QString, text);
    QFETCH(Spans, runs);
    QFETCH(Spans, expected);
    QFETCH(QList<bool>, missing);

    ValueListFormatData list;
    // Real runs go in with the flag off, so a true flag afterwards marks an entry the call added.
    for (const auto& run : runs)
        list.append(FormatData(run.first, run.second, false));
    CreateMissingFormatData(text, list);

    Spans spans;
    QList<bool> missingFlags;
    for (const FormatData& entry : list) {
        QCOMPARE(entry.id, 1);
        spans.append({entry.pos, entry.len});
        missingFlags.append(entry.text.missing);
    }
    QCOMPARE(spans, expected);
    QCOMPARE(missingFlags, missing);
}

void TestRtfDocumentModel::variableDataStoresUnderFixedKeys()
{
    // With no property stored, the variable already counts as a page number.
    InspectableVariable variable;
    QVERIFY(variable.isPageNumber());
    QVERIFY(!variable.isPageCount());
    QCOMPARE(variable.getLinkName(), QString());
    QCOMPARE(variable.getFootnotePara(), nullptr);
    QCOMPARE(variable.propertyCount(), 0);

    variable.setLink(QStringLiteral("Site"), QStringLiteral("https://example.org"));
    QCOMPARE(variable.getLinkName(), QStringLiteral("Site"));
    QCOMPARE(variable.getHrefName(), QStringLiteral("https://example.org"));
    // Reads the link back by its literal key, so renaming the key fails even if setter and getter
    // agree.
    QCOMPARE(variable.getGenericData(QStringLiteral("link:hrefName")), QStringLiteral("https://example.org"));

    variable.setPgNum(QStringLiteral("1"), QStringLiteral("7"));
    QVERIFY(variable.isPageCount());
    QVERIFY(!variable.isPageNumber());
    // Text that is not a number falls back to the page number.
    variable.setPgNum(QStringLiteral("abc"), QString());
    QVERIFY(variable.isPageNumber());

    QList<ParaData> notes{ParaData()};
    variable.setFootnote(QStringLiteral("footnote"), QStringLiteral("auto"), QStringLiteral("1"), &notes);
    QVERIFY(variable.getFootnoteType());
    QVERIFY(variable.getFootnoteAuto());
    QCOMPARE(variable.getFootnoteValue(), QStringLiteral("1"));
    // The variable hands back the very address it was given, so the list must outlive its use.
    QCOMPARE(variable.getFootnotePara(), &notes);

    variable.setField(QStringLiteral("author"), QStringLiteral("op"));
    QCOMPARE(variable.getFieldName(), QStringLiteral("author"));
    QCOMPARE(variable.getFieldValue(), QStringLiteral("op"));

    const int count = variable.propertyCount();
    QCOMPARE(variable.getGenericData(QStringLiteral("unknown")), QString());
    QCOMPARE(variable.propertyCount(), count);
}

void TestRtfDocumentModel::tabulatorsCompareAllFields_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<int>("filling");
    QTest::addColumn<bool>("equal");

    QTest::newRow("same") << 12.5 << 0 << true;
    QTest::newRow("other position") << 13.0 << 0 << false;
    QTest::newRow("other filling") << 12.5 << 1 << false;
    // NaN equals nothing, so the comparison has to come out false.
    QTest::newRow("NaN position") << std::numeric_limits<double>::quiet_NaN() << 0 << false;
}

void TestRtfDocumentModel::tabulatorsCompareAllFields()
{
    QFETCH(double, position);
    QFETCH(int, filling);
    QFETCH(bool, equal);

    TabulatorData left;
    left.m_ptpos = position;
    left.m_filling = filling;
    TabulatorData right;
    right.m_ptpos = 12.5;
    // Width is made equal and the filling of right keeps its default, so the row "same" also
    // relies on that default being 0.
    right.m_width = left.m_width;
    QCOMPARE(left == right, equal);
}

void TestRtfDocumentModel::copyingAParagraphCopiesItsNestedTable()
{
    ParaData inner;
    inner.text = QStringLiteral("cell");
    FormatData entry;
    entry.id = 6;
    entry.frameAnchor.type = 6;
    FrameData frame;
    frame.right = 100;
    entry.frameAnchor.table.addCell(0, 0, {inner}, frame);
    ParaData original;
    original.text = QStringLiteral("Tableau");
    original.formattingList.append(entry);

    // Writes through the copy pass three nested lists; a level shared by pointer would change the
    // original as well.
    ParaData copy = original;
    copy.formattingList[0].frameAnchor.table.cellList[0].paraList[0].text = QStringLiteral("changed");
    copy.formattingList[0].frameAnchor.table.cellList[0].frame.right = 5;

    const TableCell& kept = original.formattingList.at(0).frameAnchor.table.cellList.at(0);
    QCOMPARE(kept.paraList.at(0).text, QStringLiteral("cell"));
    QCOMPARE(kept.frame.right, 100.0);
    // Proves that the write reached the copy, without which the two checks above would say
    // nothing.
    QCOMPARE(copy.formattingList.at(0).frameAnchor.table.cellList.at(0).paraList.at(0).text,
             QStringLiteral("changed"));
}

HALVOREN_TEST_MAIN(TestRtfDocumentModel)
#include "tst_rtfdocumentmodel.moc"
