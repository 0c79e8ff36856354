/*
 * Checks the exact RTF that CRTFDocument writes for titles, paragraphs, images, parameters and
 * tables, and how it reacts to a failed open or a missing Close. Tests of the output hand a lambda
 * to writeBody, which opens a fresh file, runs the lambda, closes the file and returns the bytes
 * between the preamble and the final brace. These bytes are compared with strings built from the
 * shared markup constants, or cut into row definitions when a table is involved. Qt Test calls
 * init and cleanup around each test and data row, so each starts with an empty folder and the C
 * locale.
 */
#include "FileContents.h"
#include "LogCapture.h"
#include "TestSetup.h"

#include "utils/rtf/CRTFDocument.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <functional>

using Halvoren::Core::Log::LogLevels::Error;
using Halvoren::Core::Log::LogLevels::Warn;

namespace {

const QByteArray PlainMarkup = "\\pard\\plain\\fi0\\i0\\b0\\ul0\\strike0";
// Last bytes of the preamble. writeBody cuts just after them, so this \pard\plain is not in the
// body it returns, and a first paragraph still shows its own.
const QByteArray BodyStart = "\\pgnstart1\n\\pard\\plain";
// The run's brace is left open: expected strings append the text and the closing brace. RTF font
// sizes are in half points, so \fs20 is 10 points.
const QByteArray Normal10 = "{\\f0\\fs20\\i0\\b0\\ul0\\strike0 ";
const QByteArray Bold10 = "{\\f0\\fs20\\i0\\b\\ul0\\strike0 ";
// A paragraph holding a single space. This form is for the start of the body, where no \par comes
// first; Spacer is the form for later places. Both are built from the constants above, which must
// stay defined before them, as initialisation follows the order in the file.
const QByteArray FirstSpacer = PlainMarkup + " {" + Normal10 + " }}\r\n";
const QByteArray Spacer = "\\par" + FirstSpacer;

// Right edges of the four columns of a table spanning the printable width, in twips from
// the left margin.
const QList<QByteArray> QuarterEdges{"2693", "5386", "8079", "10772"};

// The rows of a table: each one's row definition, up to its first cell paragraph.
QList<QByteArray> rowDefinitions(const QByteArray& body)
{
    QList<QByteArray> rows;
    // A row definition has no space before its end, so the match runs from \trowd to the first
    // space, the one after the last \cellx. A space added between two of its control words would
    // cut the match short.
    const QRegularExpression row(QStringLiteral("\\\\trowd[^ ]* "));
    auto match = row.globalMatch(QString::fromLatin1(body));
    while (match.hasNext())
        rows.append(match.next().captured(0).toLatin1());
    return rows;
}

} // namespace

// Each private slot is one test, except init, cleanup and the slots ending in _data, which supply
// the rows for the test of the same name. Qt Test runs all of them on one object, so a member
// keeps its value from one test to the next unless init resets it.
class TestRtfDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void titles_data();
    void titles();
    void framedParagraph();
    void textRunsMakeParagraphs();
    void images_data();
    void images();
    void parameters();
    void parameterWithoutParagraphIsRefused();
    void header();

    void widgetTableLayout();
    void widgetTableValues_data();
    void widgetTableValues();
    void modelTable();
    void legendTable();
    void imageCellFromFile();

    void failedOpenWritesNothing();
    void closeCompletesTheFile();

private:
    // Opens a document on a fresh file, runs `fill`, closes it and returns the body.
    QByteArray writeBody(const std::function<void(CRTFDocument&)>& fill);
    QString newPath(const QString& suffix = QStringLiteral("rtf"));

    // Replacing the pointer deletes the previous folder with its files, so paths from an earlier
    // test are no longer valid.
    QScopedPointer<QTemporaryDir> m_folder;
    // Not reset by init: numbers keep growing over the whole run, and two calls of newPath never
    // give the same name.
    int m_fileCount = 0;
};

void TestRtfDocument::init()
{
    m_folder.reset(new QTemporaryDir);
    QVERIFY(m_folder->isValid());
    // Number formatting would otherwise follow the machine's settings. modelTable needs the
    // decimal point of this locale for its 0.12, while widgetTableValues switches to French after
    // this call.
    QLocale::setDefault(QLocale::c());
}

void TestRtfDocument::cleanup()
{
    QLocale::setDefault(QLocale::system());
}

QString TestRtfDocument::newPath(const QString& suffix)
{
    // The number fills %1 and the suffix %2: a first call with the default suffix gives doc1.rtf.
    // The file itself is not created here.
    return m_folder->filePath(QStringLiteral("doc%1.%2").arg(++m_fileCount).arg(suffix));
}

// Failures come back as a marker such as "<not opened>" because QVERIFY returns without a value
// and cannot be used in a function that returns one. The marker equals no expected body, so the
// caller's comparison fails and prints it.
QByteArray TestRtfDocument::writeBody(const std::function<void(CRTFDocument&)>& fill)
{
    const QString path = newPath();
    CRTFDocument document;
    if (!document.Open(path))
        return "<not opened>";
    fill(document);
    if (!document.Close())
        return "<not closed>";
    const QByteArray written = contentsOf(path);
    const int start = written.indexOf(BodyStart);
    if (start < 0 || !written.endsWith("}\r\n"))
        return "<no body>";
    const int from = start + BodyStart.size();
    // The 3 bytes left out at the end are the brace closing the document, the carriage return and
    // the line feed, just checked by endsWith. A document with nothing inserted gives an empty
    // array.
    return written.mid(from, written.size() - 3 - from);
}

void TestRtfDocument::titles_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("central");
    QTest::addColumn<QByteArray>("expected");

    // Builds the title paragraph alone; the rows add the spacers around it. The style word appears
    // twice, in the paragraph settings and again in the run: level 2 gives \s2 in both places. The
    // alignment is empty for a plain title and \qc for a central one.
    const auto title = [](const QByteArray& alignment, int level, const QByteArray& format) {
        const QByteArray style = "\\s" + QByteArray::number(level);
        return "\\par\\pard\\plain" + alignment + "\\fi0\\i0\\b0\\ul0\\strike0" + style + "  {{" + style + "\\f0"
               + format + "\\ul0\\strike0 Titre}}\r\n";
    };
    // A plain title is expected after two spacer paragraphs and before one. The central title
    // below has only one before it.
    QTest::newRow("level 2") << 2 << false
                             << FirstSpacer + Spacer + title("", 2, "\\fs32\\i0\\b\\cf16") + Spacer;
    QTest::newRow("level 3") << 3 << false
                             << FirstSpacer + Spacer + title("", 3, "\\fs28\\i0\\b\\cf16") + Spacer;
    QTest::newRow("level 4 is black") << 4 << false
                                      << FirstSpacer + Spacer + title("", 4, "\\fs24\\i0\\b\\cf1") + Spacer;
    QTest::newRow("level 5 is plain size") << 5 << false
                                           << FirstSpacer + Spacer + title("", 5, "\\fs20\\i0\\b\\cf1") + Spacer;
    QTest::newRow("central level 1") << 1 << true
                                     << FirstSpacer + title("\\qc", 1, "\\fs40\\i0\\b\\cf16") + Spacer;
}

void TestRtfDocument::titles()
{
    QFETCH(int, level);
    QFETCH(bool, central);
    QFETCH(QByteArray, expected);

    const QByteArray body = writeBody([&](CRTFDocument& document) {
        if (central)
            document.insertCentralTitle(level, QStringLiteral("Titre"));
        else
            document.insertTitle(level, QStringLiteral("Titre"));
    });
    QCOMPARE(body, expected);
}

void TestRtfDocument::framedParagraph()
{
    const QByteArray body = writeBody([](CRTFDocument& document) {
        // The line break in the text must come out as \line, in the same paragraph. The title is
        // bold and followed by " :" and two \line words, and accented letters become hexadecimal
        // escapes: é is \'e9.
        document.insertParagraph(QStringLiteral("Résumé"), QStringLiteral("ligne une\nligne deux"));
        // Text following a table row starts without \par, as the row already ends with \pard.
        document.insertText(QStringLiteral("après"));
    });
    QCOMPARE(body, "\\trowd\\trgaph60\\trql\\trrh0\\trleft0"
                   "\\clbrdrt\\brdrs\\brdrw30\\brdrcf1\\clbrdrl\\brdrs\\brdrw30\\brdrcf1"
                   "\\clbrdrb\\brdrs\\brdrw30\\brdrcf1\\clbrdrr\\brdrs\\brdrw30\\brdrcf1\\cellx10772 "
                   "\\pard\\plain\\intbl\\ql\\fi0\\i0\\b0\\ul0\\strike0 {"
                   + Bold10 + "R\\'e9sum\\'e9}" + Normal10 + " :\\line \\line ligne une\\line ligne deux}}\r\n\r\n"
                   + "\\cell\\row\\pard\r\n" + PlainMarkup + " {" + Normal10 + "apr\\'e8s}}\r\n");
}

// Outside beginParagraph and endParagraph, each inserted text makes a paragraph of its own: "a"
// and "b" are separate, while "c" and "d" share one. From the second paragraph on, \par comes
// first.
void TestRtfDocument::textRunsMakeParagraphs()
{
    const QByteArray body = writeBody([](CRTFDocument& document) {
        document.insertText(QStringLiteral("a"));
        document.insertBoldText(QStringLiteral("b"));
        document.beginParagraph();
        document.insertText(QStringLiteral("c"));
        document.insertBoldText(QStringLiteral("d"));
        document.endParagraph();
        document.beginParagraph();
        // This paragraph is never ended, so its text must not reach the file. The new line is
        // still written, as the \par\pard\plain that closes the expected body.
        document.insertText(QStringLiteral("discarded"));
        document.insertNewLine();
    });
    // Bold text is expected at 12 points, against 10 for normal text.
    const QByteArray bold12 = "{\\f0\\fs24\\i0\\b\\ul0\\strike0 ";
    QCOMPARE(body, PlainMarkup + " {" + Normal10 + "a}}\r\n\\par" + PlainMarkup + " {" + bold12 + "b}}\r\n\\par"
                       + PlainMarkup + " {" + Normal10 + "c}" + bold12 + "d}}\r\n\\par\\pard\\plain");
}

void TestRtfDocument::images_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("widthFromImage");
    QTest::addColumn<QByteArray>("keywords");

    // The width is set to 10771 twips and the height follows the image's proportions: 10771 * 600
    // / 800 = 8078.25, written as 8078.
    QTest::newRow("page width") << QSize(800, 600) << false
                                << QByteArray("\\pict\\pngblip\\picw800\\pich600\\picwgoal10771\\pichgoal8078 ");
    // Each pixel counts for 20 twips, so 800 by 600 gives 16000 by 12000. The result is wider than
    // the 10772 twips of the page and is not reduced.
    QTest::newRow("own width") << QSize(800, 600) << true
                               << QByteArray("\\pict\\pngblip\\picw800\\pich600\\picwgoal16000\\pichgoal12000 ");
    QTest::newRow("null image") << QSize() << false << QByteArray();
}

void TestRtfDocument::images()
{
    QFETCH(QSize, size);
    QFETCH(bool, widthFromImage);
    QFETCH(QByteArray, keywords);

    QImage image;
    // A default QSize is invalid, which leaves the image null for the last row. A new QImage has
    // undefined pixels, hence the fill.
    if (size.isValid()) {
        image = QImage(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
    }
    const QByteArray body = writeBody([&](CRTFDocument& document) { document.insertImage(image, widthFromImage); });
    // Empty keywords stand for the null image, which must leave just an empty paragraph. For the
    // others only the start is compared, since the bytes that follow depend on the PNG encoder.
    if (keywords.isEmpty())
        QCOMPARE(body, QByteArray("\\par\\pard\\plain"));
    else
        QVERIFY2(body.startsWith(PlainMarkup + " {{" + keywords + "\r\n"), body.left(120).constData());
}

void TestRtfDocument::parameters()
{
    const QByteArray body = writeBody([](CRTFDocument& document) {
        document.beginParagraph();
        document.insertParameter(QStringLiteral("Gain"), QStringLiteral("2"), QStringLiteral("dB"));
        // With an empty value, the " : " and the unit are dropped too: only the bold name and an
        // empty normal run remain.
        document.insertParameter(QStringLiteral("Mode"), QString(), QStringLiteral("s"));
        // This one call turns the whole paragraph to \qr, although two parameters were added
        // before it. The paragraph settings can therefore be written only once its content is
        // complete.
        document.insertRightParameter(QStringLiteral("Vitesse"), QStringLiteral("3"));
        document.endParagraph();
    });
    QCOMPARE(body, "\\pard\\plain\\qr\\fi0\\i0\\b0\\ul0\\strike0 {" + Bold10 + "Gain}" + Normal10 + " : 2dB} ; "
                       + Bold10 + "Mode}" + Normal10 + "} ; " + Bold10 + "Vitesse}" + Normal10 + " : 3}}\r\n");
}

void TestRtfDocument::parameterWithoutParagraphIsRefused()
{
    // Created before the calls whose messages it counts. Two errors must name the parameter, one
    // for each refused insertion, and three must mention the paragraph, the last coming from
    // endParagraph with nothing begun.
    LogCapture capture;
    const QByteArray body = writeBody([](CRTFDocument& document) {
        document.insertParameter(QStringLiteral("Gain"), QStringLiteral("2"), QString());
        document.insertRightParameter(QStringLiteral("Gain"), QStringLiteral("2"));
        document.endParagraph();
    });
    QCOMPARE(body, QByteArray());
    QCOMPARE(capture.count(Error, QStringLiteral("Gain")), 2);
    QCOMPARE(capture.count(Error, QStringLiteral("paragraphe")), 3);
}

void TestRtfDocument::header()
{
    const QByteArray body = writeBody([](CRTFDocument& document) {
        document.setHeader(QStringLiteral("Rapport"));
        document.insertText(QStringLiteral("a"));
    });
    // The header group comes before the text and does not count as a first paragraph: "a" still
    // starts without \par.
    QCOMPARE(body, "{\\header {\\pard\\plain\\qc\\fi0\\i0\\b0\\ul0\\strike0 "
                   "{{\\f0\\fs30\\i0\\b0\\cf1\\cb8\\highlight8\\ul0\\strike0\\sub Rapport}}\r\n}}"
                   + PlainMarkup + " {" + Normal10 + "a}}\r\n");
}

void TestRtfDocument::widgetTableLayout()
{
    QTableWidget widget(2, 3);
    widget.setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    const QByteArray body = writeBody([&](CRTFDocument& document) {
        document.insertTable(&widget, true, CRTFDocument::enFormatNumAsDisplayed);
    });

    // Four columns: the header row holds the three column titles, each value row its
    // number first.
    const QList<QByteArray> rows = rowDefinitions(body);
    QCOMPARE(rows.size(), 3);
    const QByteArray header = "\\clbrdrt\\brdrs\\brdrw30\\brdrcf1\\clbrdrl\\brdrs\\brdrw30\\brdrcf1"
                              "\\clbrdrb\\brdrs\\brdrw30\\brdrcf1\\clbrdrr\\brdrs\\brdrw30\\brdrcf1\\cellx";
    const QByteArray value = "\\clbrdrt\\brdrs\\brdrw1\\brdrcf1\\clbrdrl\\brdrs\\brdrw1\\brdrcf1"
                             "\\clbrdrb\\brdrs\\brdrw1\\brdrcf1\\clbrdrr\\brdrs\\brdrw1\\brdrcf1\\clcbpat8\\cellx";
    const QByteArray start = "\\trowd\\trgaph60\\trql\\trrh0";
    // The header row starts at 2693, not 0, which leaves the corner above the row numbers empty.
    // Its three cells then end at 5386, 8079 and 10772, in line with the value cells below.
    QCOMPARE(rows.at(0), start + "\\trleft" + QuarterEdges.at(0) + header + QuarterEdges.at(1) + header
                             + QuarterEdges.at(2) + header + QuarterEdges.at(3) + " ");
    // In the value rows the row number has the thick borders of a title cell. The other cells have
    // thin borders and a background.
    for (int row = 1; row < 3; ++row) {
        QCOMPARE(rows.at(row), start + "\\trleft0" + header + QuarterEdges.at(0) + value + QuarterEdges.at(1) + value
                                   + QuarterEdges.at(2) + value + QuarterEdges.at(3) + " ");
    }
    QVERIFY(body.contains("{{\\f0\\fs20\\i0\\b\\cf1\\ul0\\strike0 B}}"));
    QVERIFY(body.contains("{{\\f0\\fs20\\i0\\b\\cf1\\ul0\\strike0 2}}"));   // vertical header of the second row
    QCOMPARE(body.count("{{\\f0\\fs20\\i0\\b0\\cf1\\ul0\\strike0 -}}"), 6);       // cells without an item
}

void TestRtfDocument::widgetTableValues_data()
{
    // The enumeration travels as an int, which needs no meta-type declaration; widgetTableValues
    // casts it back.
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QByteArray>("backgroundKeyword");

    // A default QColor is invalid, and the test then leaves the item's background unset.
    const QColor none;
    QTest::newRow("as displayed") << int(CRTFDocument::enFormatNumAsDisplayed) << "1234.5678" << "" << none
                                  << QByteArray("1234.5678") << QByteArray();
    // The input has a decimal point and the next row a comma: both must be read as numbers under
    // the French locale, and the result is written with a comma.
    QTest::newRow("scientific, French") << int(CRTFDocument::enFormatNumInScientific) << "1234.5678" << "" << none
                                        << QByteArray("1,23e+03") << QByteArray();
    // Rounding goes up to the next integer, not to the nearest: 1234,2 gives 1235. In the next
    // row, -0.5 rounded up is a negative zero, whose sign must not be printed.
    QTest::newRow("integer rounds up") << int(CRTFDocument::enFormatNumInInteger) << "1234,2" << "" << none
                                       << QByteArray("1235") << QByteArray();
    QTest::newRow("integer, no negative zero") << int(CRTFDocument::enFormatNumInInteger) << "-0.5" << "" << none
                                               << QByteArray("0") << QByteArray();
    QTest::newRow("two decimals") << int(CRTFDocument::enFormatNumInFloatWithTwoDec) << "2.005e1" << "" << none
                                  << QByteArray("20,05") << QByteArray();
    QTest::newRow("not a number kept") << int(CRTFDocument::enFormatNumInFloatWithTwoDec) << "N/A" << "" << none
                                       << QByteArray("N/A") << QByteArray();
    QTest::newRow("own background") << int(CRTFDocument::enFormatNumAsDisplayed) << "x" << "" << QColor(Qt::green)
                                    << QByteArray("x") << QByteArray("\\clcbpat4");
    // The tool tip wins over the item's own green, which would give \clcbpat4 as in the row above.
    // The shelter row shows that it also works on an item with no background.
    QTest::newRow("evacuation is red") << int(CRTFDocument::enFormatNumAsDisplayed) << "x" << "Évacuation"
                                       << QColor(Qt::green) << QByteArray("x") << QByteArray("\\clcbpat6");
    QTest::newRow("shelter is yellow") << int(CRTFDocument::enFormatNumAsDisplayed) << "x"
                                       << QString::fromUtf8("Mise à l'abri") << none << QByteArray("x")
                                       << QByteArray("\\clcbpat7");
}

void TestRtfDocument::widgetTableValues()
{
    QFETCH(int, format);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QColor, background);
    QFETCH(QByteArray, cell);
    QFETCH(QByteArray, backgroundKeyword);

    // Set before the table is written, since the commas in the expected cells depend on it.
    // cleanup puts the system locale back, even when a check fails.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QTableWidget widget(1, 1);
    auto* item = new QTableWidgetItem(text);
    item->setToolTip(toolTip);
    item->setForeground(Qt::blue);
    if (background.isValid())
        item->setBackground(background);
    // The widget takes ownership of the item and deletes it.
    widget.setItem(0, 0, item);
    const QByteArray body = writeBody([&](CRTFDocument& document) {
        document.insertTable(&widget, 1, false, false, CRTFDocument::t_NumberFormat(format));
    });

    const QList<QByteArray> rows = rowDefinitions(body);
    QCOMPARE(rows.size(), 2); // no header row printed: an empty row 0 comes first
    // The background word sits between the last border and \cellx, so an empty keyword also checks
    // that no background is written. With a single column, the right edge is the full width.
    QVERIFY2(rows.at(1).endsWith("\\brdrcf1" + backgroundKeyword + "\\cellx10772 "), rows.at(1).constData());
    // Reformatted numbers lose the item's text colour.
    const QByteArray colour = cell == text.toLatin1() ? "\\cf2" : "\\cf1";
    // "N/A" is kept as it is, so it is expected in the item's blue, \cf2, whereas "-0.5" turned
    // into "0" is expected in \cf1.
    QVERIFY2(body.contains("{{\\f0\\fs20\\i0\\b0" + colour + "\\ul0\\strike0 " + cell + "}}"), body.constData());
}

void TestRtfDocument::modelTable()
{
    QStandardItemModel model(1, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Fréquence"), QStringLiteral("Niveau")});
    model.setVerticalHeaderLabels({QStringLiteral("Mesure")});
    model.setData(model.index(0, 0), QStringLiteral("0.1 Hz"));
    // The first cell has a display text and a different number under the user role, so the output
    // shows which was used: 0.12 in the reformatted table, "0.1 Hz" in the other. The second cell
    // has a string there, which is not used even though it reads as a number.
    model.setData(model.index(0, 0), 0.1234, Qt::UserRole);
    model.setData(model.index(0, 1), QStringLiteral("texte"));
    model.setData(model.index(0, 1), QStringLiteral("12"), Qt::UserRole);
    model.setData(model.index(0, 1), QColor(Qt::magenta), Qt::BackgroundRole);
    QTableView view;
    // The view does not own the model. Declared first, the model is destroyed last.
    view.setModel(&model);

    const QByteArray body = writeBody([&](CRTFDocument& document) {
        document.insertTable(&view, true, CRTFDocument::enFormatNumInFloatWithTwoDec);
        document.insertTable(&view, false, false, CRTFDocument::enFormatNumAsDisplayed);
    });
    QVERIFY(body.contains("\\b\\cf1\\ul0\\strike0 Fr\\'e9quence}"));
    QVERIFY(body.contains("\\b\\cf1\\ul0\\strike0 Mesure}"));
    QVERIFY(body.contains("\\b0\\cf1\\ul0\\strike0 0.12}"));    // user-role double, reformatted
    QVERIFY(body.contains("\\b0\\cf1\\ul0\\strike0 0.1 Hz}"));  // as displayed
    QCOMPARE(body.count("\\b0\\cf1\\ul0\\strike0 texte}"), 2);  // user-role text: display text
    QCOMPARE(body.count("\\clcbpat5"), 2);
    // Two rows for each table: the second, written without titles, still has an empty row 0.
    QCOMPARE(rowDefinitions(body).size(), 4);
}

void TestRtfDocument::legendTable()
{
    LogCapture capture;
    const QByteArray body = writeBody([](CRTFDocument& document) {
        // One value is missing on purpose: the call must warn and still write both rows, the
        // second with an empty value cell.
        document.insertLegendTable({QStringLiteral("Gain"), QStringLiteral("Unité")}, {QStringLiteral("2")});
    });
    QVERIFY(capture.contains(Warn, QStringLiteral("1 valeurs pour 2")));
    const QByteArray row = "\\trowd\\trgaph60\\trql\\trrh0\\trleft0\\cellx2433\\cellx10772 ";
    const QByteArray cell = "\\pard\\plain\\intbl\\ql\\fi0\\i0\\b0\\ul0\\strike0 {";
    // A colon is added to each label, and only the last row is followed by \pard, which ends the
    // table.
    QCOMPARE(body, row + cell + Normal10 + "Gain :}}\r\n\r\n\\cell" + cell + Normal10 + "2}}\r\n\r\n\\cell\\row\r\n"
                       + row + cell + Normal10 + "Unit\\'e9 :}}\r\n\r\n\\cell\\par\\pard\\plain\r\n\\cell\\row\\pard\r\n");
}

void TestRtfDocument::imageCellFromFile()
{
    const QString path = newPath(QStringLiteral("png"));
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path));

    LogCapture capture;
    CRTFDocument document;
    QVERIFY(document.Open(newPath()));
    // insertImageCell adds its cells to this structure, which the test then reads directly without
    // writing the table to the document.
    FormatData table;
    document.insertImageCell(table, 2, 1, path);
    // The missing file brings a warning, but its cell is still added: the list must hold two.
    document.insertImageCell(table, 3, 0, m_folder->filePath(QStringLiteral("missing.png")));
    QVERIFY(capture.contains(Warn, QStringLiteral("missing.png")));

    QCOMPARE(table.frameAnchor.table.cellList.size(), 2);
    // Cells are in insertion order, so index 0 is the one at row 2, column 1. The references taken
    // here stay valid as long as the table is not modified.
    const TableCell& cell = table.frameAnchor.table.cellList.at(0);
    QCOMPARE(cell.row, 2);
    QCOMPARE(cell.col, 1);
    QCOMPARE(cell.paraList.size(), 1);
    QCOMPARE(cell.paraList.at(0).text, QStringLiteral("Image"));
    QCOMPARE(cell.paraList.at(0).layout.alignment, QStringLiteral("left"));
    const FormatData& picture = cell.paraList.at(0).formattingList.at(0);
    QCOMPARE(picture.id, 6);
    QCOMPARE(picture.frameAnchor.type, 2);
    QCOMPARE(picture.frameAnchor.picture.image.size(), QSize(30, 20));
    QCOMPARE(picture.frameAnchor.frame.right, 30.0);
    QCOMPARE(picture.frameAnchor.frame.bottom, 20.0);
    // The width is a difference of two floating-point edges, so it is compared with a tolerance.
    QVERIFY(qAbs(cell.frame.right - cell.frame.left - 30.0) < 1e-9);
    QCOMPARE(cell.frame.tWidth, 1.5);
    QCOMPARE(cell.frame.lWidth, 0.0);
    QVERIFY(document.Close());
}

void TestRtfDocument::failedOpenWritesNothing()
{
    LogCapture capture;
    CRTFDocument document;
    // The parent folder does not exist, so the file cannot be created. Open must report this by
    // its result, and must not create the folder, as the last check confirms.
    QVERIFY(!document.Open(m_folder->filePath(QStringLiteral("missing/rapport.rtf"))));
    QCOMPARE(capture.count(-1), 0);
    document.insertTitle(2, QStringLiteral("Titre"));
    document.insertText(QStringLiteral("texte"));
    document.insertImage(QImage(4, 4, QImage::Format_RGB32), false);
    // Insertions after a failed open are refused with an error naming the method, and Close
    // returns false since there is nothing to close.
    QVERIFY(capture.contains(Error, QStringLiteral("insertTitle")));
    QVERIFY(capture.contains(Error, QStringLiteral("insertImage")));
    QVERIFY(!document.Close());
    QVERIFY(!QFile::exists(m_folder->filePath(QStringLiteral("missing"))));
}

void TestRtfDocument::closeCompletesTheFile()
{
    const QString closed = newPath();
    const QString destroyed = newPath();
    {
        CRTFDocument document;
        QVERIFY(document.Open(closed));
        document.insertText(QStringLiteral("texte"));
        QVERIFY(document.Close());
        // A second Close has no open file left and must return false, without touching the
        // finished one.
        QVERIFY(!document.Close());

        CRTFDocument forgotten;
        QVERIFY(forgotten.Open(destroyed));
        // No Close follows: the destructor, at the end of this block, has to finish the file. Both
        // files are therefore read only after the block.
        forgotten.insertText(QStringLiteral("texte"));
    }
    QVERIFY(contentsOf(closed).endsWith("texte}}\r\n}\r\n"));
    // Same content by either way of closing, which also means that the file's own path must not
    // appear in it.
    QCOMPARE(contentsOf(destroyed), contentsOf(closed));
}

HALVOREN_TEST_MAIN(TestRtfDocument)
#include "tst_rtfdocument.moc"
