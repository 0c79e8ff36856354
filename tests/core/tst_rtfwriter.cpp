/*
 * Feeds small paragraphs to the RTF writer and compares the saved file with the expected markup.
 * Helper functions build the records, a test passes a lambda that inserts them, writeDocument
 * opens a new file, runs the lambda, saves and reads the file back, and bodyOf cuts away the
 * header so that writeBody returns just the paragraphs. The tables of fonts and colours stand in
 * that header, so tests about them take the whole document. Lengths are given in points and come
 * out in twips, twenty to the point, while font sizes come out in half-points.
 */
#include "LogCapture.h"
#include "TestSetup.h"

#include "utils/rtf/CRtfWriter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <limits>

// Lets QTest columns and QFETCH carry these records inside a QVariant.
Q_DECLARE_METATYPE(ParaData)
Q_DECLARE_METATYPE(LayoutData)
Q_DECLARE_METATYPE(FormatData)

namespace {

const QByteArray Eol = "\r\n";
// What a paragraph with default layout starts with; \fi0 comes from the first-line indent of 0,
// and the keywords after it switch character styles off.
const QByteArray PlainMarkup = "\\pard\\plain\\fi0\\i0\\b0\\ul0\\strike0";
// The end of the page set-up. A first paragraph writes its own \pard\plain after this one.
const QByteArray BodyStart = "\\pgnstart1\n\\pard\\plain";

const QByteArray EmptyDocument =
    "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n"
    "{\\fonttbl}"
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;"
    "\\red0\\green255\\blue0;\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;"
    "\\red255\\green255\\blue255;\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0\\green128\\blue0;"
    "\\red128\\green0\\blue128;\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;}"
    "{\\stylesheet\n"
    "{\\s1 \\qc\\fi0\\f0\\i0\\b\\cf16\\ul0\\strike0\\fs40 heading 1;}\n"
    "{\\s2 \\ql\\fi0\\f0\\i0\\b\\cf16\\ul0\\strike0\\fs32 heading 2;}\n"
    "{\\s3 \\ql\\fi0\\f0\\i0\\b\\cf16\\ul0\\strike0\\fs28 heading 3;}\n"
    "{\\s4 \\ql\\fi0\\f0\\i0\\b\\ul0\\strike0\\fs24 heading 4;}\n"
    "}"
    "\\paperw11905\\paperh16837\\margl566\\margr566\\margt453\\margb453"
    "\\widowctrl\\ftnbj\\aenddoc\\formshade \\fet0\\sectd\n"
    "\\pgnstart1\n"
    "\\pard\\plain}\r\n";

// Size is in points: 12 ends up as \fs24.
FormatData arialRun(int pos, int len, int size, int weight)
{
    FormatData run(pos, len, false);
    run.text.fontName = QStringLiteral("Arial");
    run.text.fontSize = size;
    run.text.weight = weight;
    return run;
}

// Takes the entries as they are, with no check that they cover the text.
ParaData paragraph(const QString& text, const QList<FormatData>& entries, const QString& alignment = QString())
{
    ParaData para;
    para.text = text;
    para.layout.alignment = alignment;
    for (const FormatData& entry : entries)
        para.formattingList.append(entry);
    return para;
}

// Text written plainly, without a formatting group of its own.
ParaData plainParagraph(const QString& text)
{
    return paragraph(text, {FormatData(0, text.length(), true)});
}

// Right and bottom give the printed size in points, independent of the pixel size; left and top
// keep their defaults.
FormatData pictureEntry(const QImage& image, double right, double bottom)
{
    FormatData entry;
    entry.id = 6;
    entry.pos = 0;
    entry.frameAnchor.type = 2;
    entry.frameAnchor.picture.image = image;
    entry.frameAnchor.frame.right = right;
    entry.frameAnchor.frame.bottom = bottom;
    return entry;
}

// An anchor of type 6 holds a table, type 2 a picture. The table is still empty; the caller adds
// the cells.
FormatData tableEntry()
{
    FormatData entry;
    entry.id = 6;
    entry.pos = 0;
    entry.frameAnchor.type = 6;
    return entry;
}

// Left and right count in points from the edge of the paper, not from the margin. The four sides
// share one border width, and tests change single fields afterwards.
FrameData cellFrame(double left, double right, double border)
{
    FrameData frame;
    frame.left = left;
    frame.right = right;
    frame.lWidth = frame.rWidth = frame.tWidth = frame.bWidth = border;
    frame.lColor = frame.rColor = frame.tColor = frame.bColor = QColor(Qt::black);
    return frame;
}

} // namespace

class TestRtfWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void emptyDocumentIsTheSkeleton();
    void openFileReplacesEarlierContent();
    void unwritableFileIsRefused();
    void saveWithoutOpenFileFailsWithALog();

    void workedExamples_data();
    void workedExamples();
    void pictureIsHexadecimalPngInLinesOf80_data();
    void pictureIsHexadecimalPngInLinesOf80();
    void nullPictureWritesNothing();

    void paragraphsAreSeparatedByALeadingPar();
    void escaping_data();
    void escaping();
    void layout_data();
    void layout();
    void characterFormatting_data();
    void characterFormatting();
    void fontTableSharesEntries();
    void colourTableReusesAndExtends();

    void tableRowsBordersAndEdges();
    void tableStartingAfterRowZeroHasAnEmptyFirstRow();
    void headerAndFooterKeepTheBodyParagraphBreak();
    void emptyHeaderAddsNothing();
    void pageNumberRunEscapesItsText();

private:
    // Runs `fill` on a writer opened on a fresh file, saves it and returns the file.
    QByteArray writeDocument(const std::function<void(CRtfWriter&)>& fill);
    // The body of a written document: what follows the page set-up, before the last brace.
    static QByteArray bodyOf(const QByteArray& document);
    QByteArray writeBody(const std::function<void(CRtfWriter&)>& fill);

    QScopedPointer<QTemporaryDir> m_folder;
    // Not set back by init(), so documents written by one test get different names.
    int m_fileCount = 0;
};

// Called before each test function and each data row, so no run sees files of an earlier one;
// reset() deletes the previous folder.
void TestRtfWriter::init()
{
    m_folder.reset(new QTemporaryDir);
    QVERIFY(m_folder->isValid());
}

// Gives a null array if opening, saving or reading back fails. The writer still exists while the
// file is read, so save() itself must have put the content on disk.
QByteArray TestRtfWriter::writeDocument(const std::function<void(CRtfWriter&)>& fill)
{
    const QString path = m_folder->filePath(QStringLiteral("doc%1.rtf").arg(++m_fileCount));
    CRtfWriter writer(nullptr);
    // The comma operator runs fill after a successful open and then lets save() decide; after a
    // failed open, fill is not called.
    if (!writer.openFile(path) || (fill(writer), !writer.save()))
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QByteArray TestRtfWriter::bodyOf(const QByteArray& document)
{
    const int start = document.indexOf(BodyStart);
    // The marker text differs from an empty body, which is what a document without paragraphs
    // yields, so a failed write cannot pass for one.
    if (start < 0 || !document.endsWith("}\r\n"))
        return QByteArray("<no body>");
    const int from = start + BodyStart.size();
    // The 3 drops the closing "}\r\n".
    return document.mid(from, document.size() - 3 - from);
}

QByteArray TestRtfWriter::writeBody(const std::function<void(CRtfWriter&)>& fill)
{
    return bodyOf(writeDocument(fill));
}

void TestRtfWriter::emptyDocumentIsTheSkeleton()
{
    QCOMPARE(writeDocument([](CRtfWriter&) {}), EmptyDocument);
}

void TestRtfWriter::openFileReplacesEarlierContent()
{
    const QString path = m_folder->filePath(QStringLiteral("old.rtf"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Far longer than the skeleton, so a file that was not truncated would keep a tail of x.
        old.write(QByteArray(100000, 'x'));
    }
    CRtfWriter writer(nullptr);
    QVERIFY(writer.openFile(path));
    QVERIFY(writer.save());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), EmptyDocument);
}

void TestRtfWriter::unwritableFileIsRefused()
{
    CRtfWriter writer(nullptr);
    // Opening a file does not create missing parent folders; the second path names a folder, which
    // cannot be opened for writing.
    QVERIFY(!writer.openFile(m_folder->filePath(QStringLiteral("missing/folder/doc.rtf"))));
    QVERIFY(!writer.openFile(m_folder->path()));
}

void TestRtfWriter::saveWithoutOpenFileFailsWithALog()
{
    LogCapture capture;
    CRtfWriter writer(nullptr);
    // Inserting with no open file has to return normally; the failure shows up at save().
    writer.insertParagraph(plainParagraph(QStringLiteral("abc")));
    QVERIFY(!writer.save());
    QVERIFY(capture.contains(Halvoren::Core::Log::LogLevels::Error, QStringLiteral("RTF")));

    // The writer that just failed can still be used. A successful save() ends the file, so the
    // second one fails like the first one above.
    QVERIFY(writer.openFile(m_folder->filePath(QStringLiteral("once.rtf"))));
    QVERIFY(writer.save());
    QVERIFY(!writer.save());
}

void TestRtfWriter::workedExamples_data()
{
    QTest::addColumn<ParaData>("para");
    QTest::addColumn<QByteArray>("expected");

    // The style number appears twice, behind the paragraph markup and inside the run. Size 20
    // gives \fs40, and the colour, absent from the fixed table, becomes \cf16.
    FormatData title = arialRun(0, 3, 20, 100);
    title.styleId = 1;
    title.text.fgColor = QColor(79, 129, 189);
    QTest::newRow("centred title")
        << paragraph(QStringLiteral("abc"), {title}, QStringLiteral("center"))
        << QByteArray("\\par\\pard\\plain\\qc\\fi0\\i0\\b0\\ul0\\strike0\\s1  "
                      "{{\\s1\\f0\\fs40\\i0\\b\\cf16\\ul0\\strike0 abc}}\r\n");

    QTest::newRow("bold text") << paragraph(QStringLiteral("abc"), {arialRun(0, 3, 12, 100)})
                               << QByteArray("\\par\\pard\\plain\\fi0\\i0\\b0\\ul0\\strike0 "
                                             "{{\\f0\\fs24\\i0\\b\\ul0\\strike0 abc}}\r\n");

    // With nothing to write, neither a text group nor a line end follows.
    QTest::newRow("empty paragraph") << ParaData() << QByteArray("\\par\\pard\\plain");

    // A one-cell table with 1.5-point black borders across the usable width.
    const CRtfWriter geometry(nullptr);
    // geometry never opens a file; it just supplies the page measures.
    const double left = geometry.GetLeftMargin();
    // The second run asks for 8 characters from position 3 where 7 are left; the output ends with
    // the text. Each line feed becomes \line.
    ParaData cell = paragraph(QStringLiteral("abc :\n\ndef"),
                              {arialRun(0, 3, 10, 100), arialRun(3, 8, 10, 50)}, QStringLiteral("left"));
    FormatData box = tableEntry();
    box.frameAnchor.table.cols = 1;
    // The border of 1.5 points gives \brdrw30. Cell edges are written relative to the left margin,
    // so the right edge stands at the usable width, \cellx10772.
    box.frameAnchor.table.addCell(0, 0, {cell}, cellFrame(left, left + geometry.GetPaperWidth(), 1.5));
    QTest::newRow("boxed paragraph")
        << paragraph(QStringLiteral("Tableau"), {box}, QStringLiteral("center"))
        << QByteArray("\\par\\trowd\\trgaph60\\trql\\trrh0\\trleft0"
                      "\\clbrdrt\\brdrs\\brdrw30\\brdrcf1\\clbrdrl\\brdrs\\brdrw30\\brdrcf1"
                      "\\clbrdrb\\brdrs\\brdrw30\\brdrcf1\\clbrdrr\\brdrs\\brdrw30\\brdrcf1\\cellx10772 "
                      "\\pard\\plain\\intbl\\ql\\fi0\\i0\\b0\\ul0\\strike0 "
                      "{{\\f0\\fs20\\i0\\b\\ul0\\strike0 abc}{\\f0\\fs20\\i0\\b0\\ul0\\strike0  :\\line \\line def}}"
                      "\r\n\r\n\\cell\\row\\pard\r\n");
}

void TestRtfWriter::workedExamples()
{
    QFETCH(ParaData, para);
    QFETCH(QByteArray, expected);

    // Each example follows an ordinary paragraph, so it starts with "\par".
    const ParaData ordinary = plainParagraph(QStringLiteral("x"));
    const QByteArray first = PlainMarkup + " {x}\r\n";
    const QByteArray body = writeBody([&](CRtfWriter& writer) {
        writer.insertParagraph(ordinary);
        writer.insertParagraph(para);
    });
    // Compared apart, so a mismatch in the lead-in paragraph is not taken for one in the example.
    QCOMPARE(body.left(first.size()), first);
    QCOMPARE(body.mid(first.size()), expected);
}

void TestRtfWriter::pictureIsHexadecimalPngInLinesOf80_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<double>("right");
    QTest::addColumn<double>("bottom");
    QTest::addColumn<QByteArray>("keywords");

    QImage twoPixels(2, 1, QImage::Format_RGB32);
    twoPixels.setPixel(0, 0, qRgb(255, 0, 0));
    twoPixels.setPixel(1, 0, qRgb(0, 0, 255));
    // 538.583 points times 20 is 10771.66, cut to 10771; 269.291 gives 5385. The pixel size goes
    // separately into \picw and \pich.
    QTest::newRow("2 x 1 across the page") << twoPixels << 538.583 << 269.291
                                           << QByteArray("\\pict\\pngblip\\picw2\\pich1\\picwgoal10771\\pichgoal5385 ");

    // Noise does not compress, so the picture takes many lines.
    QImage noise(64, 48, QImage::Format_ARGB32);
    // A fixed seed and arithmetic that wraps at 32 bits give the same noise on each run.
    quint32 seed = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The whole value is used as the pixel, alpha included, so the round trip covers
            // transparency too.
            noise.setPixel(x, y, seed);
        }
    }
    QTest::newRow("noise, own size") << noise << 64.0 << 48.0
                                     << QByteArray("\\pict\\pngblip\\picw64\\pich48\\picwgoal1280\\pichgoal960 ");
}

void TestRtfWriter::pictureIsHexadecimalPngInLinesOf80()
{
    QFETCH(QImage, image);
    QFETCH(double, right);
    QFETCH(double, bottom);
    QFETCH(QByteArray, keywords);

    const QByteArray body = writeBody([&](CRtfWriter& writer) {
        writer.insertParagraph(paragraph(QStringLiteral("Image"), {pictureEntry(image, right, bottom)}));
    });
    const QByteArray start = PlainMarkup + " {{" + keywords;
    QVERIFY2(body.startsWith(start), body.left(200).constData());
    QVERIFY(body.endsWith("}}\r\n"));

    // The 4 bytes cut at the end are "}}\r\n". The data begins with a line end of its own, so the
    // first piece of the split is a lone carriage return.
    const QList<QByteArray> lines = body.mid(start.size(), body.size() - start.size() - 4).split('\n');
    QVERIFY(lines.size() >= 2);
    QCOMPARE(lines.first(), QByteArray("\r"));
    QByteArray hex;
    for (int i = 1; i < lines.size(); ++i) {
        const bool last = i == lines.size() - 1;
        // Full lines keep a carriage return before the split point; the last one runs straight
        // into the closing braces.
        const QByteArray digits = last ? lines.at(i) : lines.at(i).chopped(1);
        QVERIFY(last || lines.at(i).endsWith('\r'));
        // Eighty digits hold 40 bytes. The last line may be full but not empty, so data that
        // divides evenly must not end in an extra line break.
        QVERIFY2(last ? digits.size() >= 1 && digits.size() <= 80 : digits.size() == 80, digits.constData());
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]+$")).match(QString::fromLatin1(digits)).hasMatch());
        hex += digits;
    }
    QImage decoded;
    QVERIFY(decoded.loadFromData(QByteArray::fromHex(hex), "PNG"));
    // The PNG loader picks its own pixel format, so both sides are brought to one before
    // comparing.
    QCOMPARE(decoded.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32));
}

void TestRtfWriter::nullPictureWritesNothing()
{
    const QByteArray body = writeBody([](CRtfWriter& writer) {
        writer.insertParagraph(paragraph(QStringLiteral("Image"), {pictureEntry(QImage(), 100, 100)}));
    });
    // The same output as for an empty paragraph: no group is opened and no \pict is begun.
    QCOMPARE(body, QByteArray("\\par\\pard\\plain"));
}

void TestRtfWriter::paragraphsAreSeparatedByALeadingPar()
{
    const QByteArray body = writeBody([](CRtfWriter& writer) {
        writer.insertParagraph(plainParagraph(QStringLiteral("a")));
        writer.insertParagraph(ParaData());
        writer.insertParagraph(plainParagraph(QStringLiteral("b")));
    });
    // The text paragraph that comes first goes without \par. The empty one writes its \par and a
    // reset, and "b" still puts its own \par in front, so a blank line stays between them.
    QCOMPARE(body, PlainMarkup + " {a}\r\n\\par\\pard\\plain\\par" + PlainMarkup + " {b}\r\n");
}

void TestRtfWriter::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("RTF syntax") << QStringLiteral("a\\b{c}") << QByteArray("a\\\\b\\{c\\}");
    // The space after \tab and \line ends the keyword and is swallowed by the reader; a hex escape
    // such as \'e9 needs none.
    QTest::newRow("tab, accent, line feed") << QStringLiteral("a\tRésumé\nz")
                                            << QByteArray("a\\tab R\\'e9sum\\'e9\\line z");
    QTest::newRow("middle dot") << QString(QChar(0xB7)) << QByteArray("\\'b7");
    QTest::newRow("latin-1 keywords") << QString::fromUtf8("\u00A0\u00AD") << QByteArray("\\~\\-");
    // \emdash and the other words need the closing space; \_ is a control symbol and does not.
    QTest::newRow("typography") << QString::fromUtf8("\u2014\u2019\u201C\u2022\u2011")
                                << QByteArray("\\emdash \\rquote \\ldblquote \\bullet \\_");
    QTest::newRow("decomposable") << QString(QChar(0x015D)) << QByteArray("\\u349s");
    QTest::newRow("above 32767, no decomposition") << QString(QChar(0xFFFD)) << QByteArray("\\u-3?");
    QTest::newRow("ligature") << QString(QChar(0xFB01)) << QByteArray("\\u-1279f");
    QTest::newRow("euro sign") << QString(QChar(0x20AC)) << QByteArray("\\u8364?");
    // Each UTF-16 half is written by itself: 0xD83D is 55357, minus 65536 gives -10179, and 0xDE00
    // gives -8704.
    QTest::newRow("surrogate pair") << QString::fromUcs4(U"\U0001F600", 1)
                                    << QByteArray("\\u-10179?\\u-8704?");
    // The carriage return is dropped along with the control characters, unlike the tab and line
    // feed above, which have keywords.
    QTest::newRow("control characters") << QString::fromLatin1("a\x01\x1b\x7f\x85\x9f\rb", 8) << QByteArray("ab");
}

void TestRtfWriter::escaping()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);

    const QByteArray body = writeBody([&](CRtfWriter& writer) { writer.insertParagraph(plainParagraph(text)); });
    QCOMPARE(body, PlainMarkup + " {" + expected + "}\r\n");
    // Where char is signed, bytes from 0x80 up are negative and fail as well, so the body must be
    // plain ASCII.
    for (char byte : body)
        QVERIFY2(byte >= 0x20 || byte == '\r' || byte == '\n', "raw control character in the file");
}

void TestRtfWriter::layout_data()
{
    QTest::addColumn<LayoutData>("layout");
    QTest::addColumn<QByteArray>("markup");
    QTest::addColumn<QByteArray>("content");

    const QByteArray font = "\\i0\\b0\\ul0\\strike0";
    QTest::newRow("default") << LayoutData() << "\\fi0" + font << QByteArray("x");

    LayoutData indents;
    // Fractions of a point are cut toward zero before the conversion: 28.9 becomes 28 and \li560,
    // -12.5 becomes -12 and \fi-240. The top margin of 0 is written, since a margin counts as
    // unset when it is negative.
    indents.indentLeft = 28.9;
    indents.indentRight = 10;
    indents.indentFirst = -12.5;
    indents.marginBottom = 6;
    indents.marginTop = 0;
    QTest::newRow("indents and margins") << indents << "\\li560\\ri200\\fi-240\\sa120\\sb0" + font << QByteArray("x");

    LayoutData unset;
    // Neither value is zero or more, so \li and \sb are both left out.
    unset.indentLeft = std::numeric_limits<double>::quiet_NaN();
    unset.marginTop = -0.5;
    QTest::newRow("NaN and negative not set") << unset << "\\fi0" + font << QByteArray("x");

    // A value outside the four known ones, such as "auto", gives no keyword.
    const QList<QPair<QString, QByteArray>> alignments{{"left", "\\ql"}, {"right", "\\qr"}, {"center", "\\qc"},
                                                       {"justify", "\\qj"}, {"auto", ""}};
    for (const auto& alignment : alignments) {
        LayoutData aligned;
        aligned.alignment = alignment.first;
        QTest::newRow(qPrintable(alignment.first)) << aligned << alignment.second + "\\fi0" + font << QByteArray("x");
    }

    // In \sl a single line counts 240, so one and a half is 360. \slmult1 marks a multiple of the
    // line, \slmult0 a height in twips, and a negative height is exact: 14 points give -280. "At
    // least" 12.7 is cut to 12, hence 240.
    const QList<QPair<QPair<int, double>, QByteArray>> spacings{
        {{LayoutData::LS_ONEANDHALF, 0}, "\\sl360\\slmult1"}, {{LayoutData::LS_DOUBLE, 0}, "\\sl480\\slmult1"},
        {{LayoutData::LS_ATLEAST, 12.7}, "\\sl240\\slmult0"}, {{LayoutData::LS_MULTIPLE, 1.5}, "\\sl240\\slmult1"},
        {{LayoutData::LS_CUSTOM, 14}, "\\sl-280\\slmult0"},   {{LayoutData::LS_FIXED, 14}, ""}};
    for (const auto& spacing : spacings) {
        LayoutData spaced;
        spaced.lineSpacingType = spacing.first.first;
        spaced.lineSpacing = spacing.first.second;
        QTest::newRow(qPrintable(QStringLiteral("line spacing %1").arg(spacing.first.first)))
            << spaced << "\\fi0" + spacing.second + font << QByteArray("x");
    }

    LayoutData keptAndShadowed;
    keptAndShadowed.keepLinesTogether = true;
    keptAndShadowed.shadowDistance = 1;
    QTest::newRow("keep and shadow") << keptAndShadowed << "\\fi0\\keep\\shad" + font << QByteArray("x");

    // The vertical alignment is taken from the format that belongs to the layout, not from a run.
    LayoutData raised;
    raised.formatData.text.verticalAlignment = 2;
    QTest::newRow("superscript paragraph") << raised << "\\fi0" + font + "\\super" << QByteArray("x");

    // The breaks go inside the text group, around the text, and leave the paragraph markup
    // unchanged.
    LayoutData breaks;
    breaks.pageBreakBefore = true;
    breaks.pageBreakAfter = true;
    QTest::newRow("page breaks") << breaks << "\\fi0" + font << QByteArray("\\page x\\page");
}

void TestRtfWriter::layout()
{
    QFETCH(LayoutData, layout);
    QFETCH(QByteArray, markup);
    QFETCH(QByteArray, content);

    ParaData para = plainParagraph(QStringLiteral("x"));
    para.layout = layout;
    const QByteArray body = writeBody([&](CRtfWriter& writer) { writer.insertParagraph(para); });
    QCOMPARE(body, "\\pard\\plain" + markup + " {" + content + "}\r\n");
}

void TestRtfWriter::characterFormatting_data()
{
    QTest::addColumn<FormatData>("run");
    QTest::addColumn<QByteArray>("span");

    // Builds a run over one character. The change is applied at once, so a lambda passed in may
    // hold references to loop variables.
    const auto format = [](const std::function<void(TextFormatting&)>& change, int styleId = 0) {
        FormatData run(0, 1, false);
        change(run.text);
        run.styleId = styleId;
        return run;
    };
    const auto unchanged = [](TextFormatting&) {};
    QTest::newRow("plain") << format(unchanged) << QByteArray("\\i0\\b0\\ul0\\strike0");
    // 74 and 75 lie on either side of the limit for bold.
    QTest::newRow("weight 74 is normal") << format([](TextFormatting& t) { t.weight = 74; })
                                         << QByteArray("\\i0\\b0\\ul0\\strike0");
    QTest::newRow("weight 75 is bold") << format([](TextFormatting& t) { t.weight = 75; })
                                       << QByteArray("\\i0\\b\\ul0\\strike0");
    // The background is written twice, as \cb and \highlight, both with index 7 for yellow; red
    // text takes index 6.
    QTest::newRow("italic, colours")
        << format([](TextFormatting& t) {
               t.italic = true;
               t.fgColor = Qt::red;
               t.bgColor = Qt::yellow;
           })
        << QByteArray("\\i\\b0\\cf6\\cb7\\highlight7\\ul0\\strike0");

    const QList<QPair<QPair<QString, QString>, QByteArray>> underlines{
        {{"double", "dash"}, "\\uldb"},   {{"single-bold", ""}, "\\ulth"},  {{"wave", ""}, "\\ulwave"},
        {{"single", "dash"}, "\\uldash"}, {{"1", "dot"}, "\\uld"},          {{"single", "dashdot"}, "\\uldashd"},
        {{"single", "dashdotdot"}, "\\uldashdd"}, {{"single", "solid"}, "\\ul"}, {{"squiggle", ""}, "\\ul"}};
    for (const auto& underline : underlines) {
        QTest::newRow(qPrintable("underline " + underline.first.first + " " + underline.first.second))
            << format([&](TextFormatting& t) {
                   t.underline = true;
                   t.underlineValue = underline.first.first;
                   t.underlineStyle = underline.first.second;
               })
            << "\\i0\\b0" + underline.second + "\\strike0";
    }
    QTest::newRow("word underline in colour") << format([](TextFormatting& t) {
        t.underline = true;
        t.underlineValue = QStringLiteral("single");
        t.underlineWord = true;
        t.underlineColor = Qt::blue;
    }) << QByteArray("\\i0\\b0\\ulw\\ulc2\\strike0");
    QTest::newRow("double strike") << format([](TextFormatting& t) {
        t.strikeout = true;
        t.strikeoutType = QStringLiteral("double");
    }) << QByteArray("\\i0\\b0\\ul0\\striked1");
    QTest::newRow("single strike") << format([](TextFormatting& t) { t.strikeout = true; })
                                   << QByteArray("\\i0\\b0\\ul0\\strike");
    // 1 lowers the text; 2 raises it, as the superscript row of the layout test shows.
    QTest::newRow("subscript") << format([](TextFormatting& t) { t.verticalAlignment = 1; })
                               << QByteArray("\\i0\\b0\\ul0\\strike0\\sub");
    QTest::newRow("heading style") << format(unchanged, 3) << QByteArray("\\s3\\i0\\b0\\ul0\\strike0");
}

void TestRtfWriter::characterFormatting()
{
    QFETCH(FormatData, run);
    QFETCH(QByteArray, span);

    const QByteArray body = writeBody([&](CRtfWriter& writer) {
        writer.insertParagraph(paragraph(QStringLiteral("x"), {run}));
    });
    // Style 3 also shows up behind the paragraph markup, with a space of its own, so two spaces
    // stand before the braces.
    const QByteArray style = run.styleId ? QByteArray("\\s") + QByteArray::number(run.styleId) + ' ' : QByteArray();
    QCOMPARE(body, PlainMarkup + style + " {{" + span + " x}}\r\n");
}

void TestRtfWriter::fontTableSharesEntries()
{
    const auto run = [](int pos, const QString& font) {
        FormatData entry(pos, 1, false);
        entry.text.fontName = font;
        return entry;
    };
    // The bracketed part is cut from a name before the lookup, so "Arial [Monotype]" shares \f0
    // with Arial. "[Foundry]" would be left empty and is kept whole, with its own entry.
    const QByteArray document = writeDocument([&](CRtfWriter& writer) {
        writer.insertParagraph(paragraph(QStringLiteral("abcdef"),
                                         {run(0, "Arial"), run(1, "Arial [Monotype]"), run(2, "Arial"),
                                          run(3, "Symbol"), run(4, "Brush Script"), run(5, "[Foundry]")}));
    });
    QVERIFY2(bodyOf(document).contains("{\\f0\\i0\\b0\\ul0\\strike0 a}{\\f0\\i0\\b0\\ul0\\strike0 b}"
                                       "{\\f0\\i0\\b0\\ul0\\strike0 c}{\\f1\\i0\\b0\\ul0\\strike0 d}"
                                       "{\\f2\\i0\\b0\\ul0\\strike0 e}{\\f3\\i0\\b0\\ul0\\strike0 f}"),
             bodyOf(document).constData());
    // Either pitch value is accepted. Symbol has to come out as \ftech and Brush Script as
    // \fscript, the other two as \fnil.
    const QRegularExpression table(QStringLiteral(
        "^\\{\\\\fonttbl\\{\\\\f0\\\\fnil\\\\fprq[12] Arial;\\}\r\n\\{\\\\f1\\\\ftech\\\\fprq[12] Symbol;\\}\r\n"
        "\\{\\\\f2\\\\fscript\\\\fprq[12] Brush Script;\\}\r\n\\{\\\\f3\\\\fnil\\\\fprq[12] \\[Foundry\\];\\}\r\n\\}"));
    // Skips the first line, so that the anchored pattern begins at the font table.
    const QString afterHeader = QString::fromLatin1(document.mid(document.indexOf('\n') + 1));
    QVERIFY2(table.match(afterHeader).hasMatch(), qPrintable(afterHeader.left(200)));
}

void TestRtfWriter::colourTableReusesAndExtends()
{
    const auto run = [](int pos, const QColor& colour) {
        FormatData entry(pos, 1, false);
        entry.text.fgColor = colour;
        return entry;
    };
    const QByteArray document = writeDocument([&](CRtfWriter& writer) {
        // Black is found at index 1. The two new colours become 16 and 17 in order of use, and the
        // last run finds 16 again instead of adding a third.
        writer.insertParagraph(paragraph(QStringLiteral("abcd"), {run(0, Qt::black), run(1, QColor(79, 129, 189)),
                                                                  run(2, QColor(1, 2, 3)), run(3, QColor(79, 129, 189))}));
    });
    const QByteArray body = bodyOf(document);
    QVERIFY(body.contains("\\cf1\\ul0\\strike0 a}"));
    QVERIFY(body.contains("\\cf16\\ul0\\strike0 b}"));
    QVERIFY(body.contains("\\cf17\\ul0\\strike0 c}"));
    QVERIFY(body.contains("\\cf16\\ul0\\strike0 d}"));
    // New entries follow the last fixed colour, 128/128/128, and the table closes right after
    // them.
    QVERIFY(document.contains("\\red128\\green128\\blue128;\\red79\\green129\\blue189;\\red1\\green2\\blue3;}"));
}

void TestRtfWriter::tableRowsBordersAndEdges()
{
    // The left edge at 10 points lies before the margin of 28.35, yet the row starts at \trleft0,
    // not at a negative position. (100 - 28.35) times 20 gives \cellx1433, 0.8 points give
    // \brdrw16 and 20 points \trrh400.
    FrameData first = cellFrame(10, 100, 0); // left of the page margin, no borders
    first.tWidth = 0.8;
    first.minHeight = 20;
    first.bkColor = Qt::yellow;
    const FrameData second = cellFrame(100, 300, 0);
    // 0.05 points are 1 twip, so the four borders appear with \brdrw1; a width of 0 writes none.
    FrameData nextRow = cellFrame(28.3464566929, 200, 0.05);
    FormatData table = tableEntry();
    // The first number is the column, the second the row.
    table.frameAnchor.table.addCell(0, 0, {plainParagraph("a"), plainParagraph("b")}, first);
    table.frameAnchor.table.addCell(1, 0, {ParaData()}, second);
    table.frameAnchor.table.addCell(0, 1, {plainParagraph("c")}, nextRow);

    const QByteArray body = writeBody([&](CRtfWriter& writer) {
        writer.insertParagraph(paragraph(QStringLiteral("Tableau"), {table}));
        writer.insertParagraph(plainParagraph(QStringLiteral("after")));
    });
    const QByteArray cell = "\\pard\\plain\\intbl\\fi0\\i0\\b0\\ul0\\strike0 ";
    // Within a cell a \par stands between text paragraphs but not before the first. The last row
    // closes with \pard, and the paragraph after the table then starts without a \par.
    QCOMPARE(body, "\\trowd\\trgaph60\\trql\\trrh400\\trleft0\\clbrdrt\\brdrs\\brdrw16\\brdrcf1\\clcbpat7\\cellx1433"
                   "\\cellx5433 "
                   + cell + "{a}\r\n\r\n\\par" + cell + "{b}\r\n\r\n\\cell\\par\\pard\\plain\r\n\\cell\\row\r\n"
                   + "\\trowd\\trgaph60\\trql\\trrh0\\trleft0\\clbrdrt\\brdrs\\brdrw1\\brdrcf1\\clbrdrl\\brdrs\\brdrw1"
                     "\\brdrcf1\\clbrdrb\\brdrs\\brdrw1\\brdrcf1\\clbrdrr\\brdrs\\brdrw1\\brdrcf1\\cellx3433 "
                   + cell + "{c}\r\n\r\n\\cell\\row\\pard\r\n" + PlainMarkup + " {after}\r\n");
}

void TestRtfWriter::tableStartingAfterRowZeroHasAnEmptyFirstRow()
{
    FormatData table = tableEntry();
    table.frameAnchor.table.addCell(0, 1, {plainParagraph("a")}, cellFrame(28.3464566929, 100, 0));
    const QByteArray body = writeBody([&](CRtfWriter& writer) {
        writer.insertParagraph(paragraph(QStringLiteral("Tableau"), {table}));
    });
    // Row 0 has no cell, so it comes out with neither \cellx nor \cell, and the row with the text
    // follows.
    QVERIFY2(body.startsWith("\\trowd\\trgaph60\\trql\\trrh0\\trleft0 \\row\r\n\\trowd"), body.constData());
}

void TestRtfWriter::headerAndFooterKeepTheBodyParagraphBreak()
{
    HeaderData header;
    header.para.append(plainParagraph(QStringLiteral("top")));
    header.para.append(plainParagraph(QStringLiteral("second")));
    FooterData footer;
    footer.para.append(plainParagraph(QStringLiteral("bottom")));
    const QByteArray body = writeBody([&](CRtfWriter& writer) {
        // A failing QVERIFY in here leaves just the lambda; the failure is recorded and the code
        // after the lambda goes on.
        QVERIFY(writer.insertHeader(header));
        writer.insertParagraph(plainParagraph(QStringLiteral("a")));
        QVERIFY(writer.insertFooter(footer));
        writer.insertParagraph(plainParagraph(QStringLiteral("b")));
    });
    // Header and footer count their paragraphs by themselves: "top" and "bottom" have no \par,
    // "second" has one. Afterwards the body goes on where it was, so "a" is still first and "b"
    // still gets its \par.
    QCOMPARE(body, "{\\header {" + PlainMarkup + " {top}\r\n\\par" + PlainMarkup + " {second}\r\n}}" + PlainMarkup
                       + " {a}\r\n{\\footer {" + PlainMarkup + " {bottom}\r\n}}\\par" + PlainMarkup + " {b}\r\n");
}

void TestRtfWriter::emptyHeaderAddsNothing()
{
    HeaderData header;
    // A header whose one paragraph is empty reports success but leaves no group behind, and "a"
    // still counts as the first paragraph.
    header.para.append(ParaData());
    const QByteArray body = writeBody([&](CRtfWriter& writer) {
        QVERIFY(writer.insertHeader(header));
        writer.insertParagraph(plainParagraph(QStringLiteral("a")));
    });
    QCOMPARE(body, PlainMarkup + " {a}\r\n");
}

void TestRtfWriter::pageNumberRunEscapesItsText()
{
    // The text "Page {x}" has 8 characters. With an id of 2 the run is written as escaped text,
    // then a PAGE field, a slash and a NUMPAGES field. The 2 in \fldrslt is the stored result,
    // shown until a reader updates the fields.
    FormatData pageNumber(0, 8, false);
    pageNumber.id = 2;
    pageNumber.text.fontSize = 9;
    const QByteArray body = writeBody([&](CRtfWriter& writer) {
        writer.insertParagraph(paragraph(QStringLiteral("Page {x}"), {pageNumber}));
    });
    QCOMPARE(body, PlainMarkup
                       + " {{\\fs18\\i0\\b0\\ul0\\strike0 {Page \\{x\\} {\\field{\\*\\fldinst PAGE \\* MERGEFORMAT }"
                         "{\\fldrslt 2}}/{\\field{\\*\\fldinst NUMPAGES \\* MERGEFORMAT } {\\fldrslt 2}}}}}\r\n");
}

HALVOREN_TEST_MAIN(TestRtfWriter)
#include "tst_rtfwriter.moc"
