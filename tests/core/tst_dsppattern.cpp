/*
 * Checks how pattern files become curves, first through DspPatternReader alone and then through
 * DspPatternManager. A pattern file has a header with title, unit and numbered legends, then a
 * [Data] section; readTitle turns the header into an info record, and read takes that record and
 * returns the curves. The manager indexes the records of a folder by title and reads curves on
 * request, so initialize comes before a lookup that should succeed. Tests write their input into a
 * fresh temporary folder, except the one that loads the patterns from the stage directory.
 * Expected messages are checked through a LogCapture, which has to exist before the call that
 * logs.
 */
#include "LogCapture.h"
#include "TestSetup.h"

#include "model/pattern/DspPatternManager.h"
#include "model/pattern/DspPatternReader.h"
#include "model/pattern/IDsp.h"
#include "settings/FileSettings.h"
#include "settings/HalvorenSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Halvoren::Core::Log;

namespace {
// Stands in for a real view so that createImage has a recognisable result: a 4 by 3 image filled
// with blue, which a default or null image cannot be mistaken for.
class FakeSpectralView : public IDsp
{
public:
    QImage createImage() override
    {
        // A QImage built from a size holds uninitialised pixels, so the fill below is needed
        // before a pixel can be compared.
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::blue);
        return image;
    }
    QImage createSpanImage(const QList<SpanChannel>&, double, double, double) override { return QImage(); }
};

// Mixes what the parser has to accept: quoted and bare values, a comment line inside the data, an
// exponent, repeated spaces and a tab between columns. It gives two curves of two points each, at
// 0.1 and 10.
const char twoCurvePattern[] = "Title = \"Noise\"\n"
                               "SigUnit = Pa\n"
                               "1 = \"low\"\n"
                               "2 = \"high\"\n"
                               "[Data]\n"
                               "; frequency low high\n"
                               "0.1 -120 -90\n"
                               "1e1   -130\t-80\n";
}

class TestDspPattern : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot before each test function and again before each data row, so rows
    // cannot see one another's files.
    void init();

    void readTitleTakesTheHeader_data();
    void readTitleTakesTheHeader();
    void readTakesOneCurvePerLegend();
    void malformedDataLinesAreSkippedWithAnError_data();
    void malformedDataLinesAreSkippedWithAnError();
    void fileWithoutDataGivesCurvesWithoutPoints();
    void unreadableFileGivesABareRecordAndNoCurve();
    void readTitlesTakesEveryVisibleFileOfTheFolder();
    void pointOutOfRangeIsZero();

    void shippedPatternsLoadThroughTheManager();
    void sameTitleRefersToTheFileReadLast();
    void curvesAreReadOnceAndKeepTheirOrder();
    void descriptionsAndUnits();
    void unknownTitle();
    void patternNameSurvivesARestart();
    void withoutSettingsNothingIsStored();
    void imageComesFromTheRegisteredView();

private:
    // Returns the full path of the written file. An empty folder argument means the temporary
    // folder of the current test.
    QString writeFile(const QString& name, const QByteArray& content, const QString& folder = QString());

    // Owns the folder; QTemporaryDir deletes the directory with its contents when it is destroyed.
    QScopedPointer<QTemporaryDir> m_folder;
};

void TestDspPattern::init()
{
    // Resetting the pointer destroys the previous QTemporaryDir, and with it the files of the
    // previous test or row.
    m_folder.reset(new QTemporaryDir);
}

QString TestDspPattern::writeFile(const QString& name, const QByteArray& content, const QString& folder)
{
    const QString directory = folder.isEmpty() ? m_folder->path() : folder;
    // QFile creates a file but not its parent directories, so subfolders such as "sub" or "first"
    // have to be made here.
    QDir().mkpath(directory);
    const QString path = directory + QLatin1Char('/') + name;
    QFile file(path);
    // A missing input file would make later checks fail for a misleading reason, so the whole run
    // is aborted instead.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // The QFile destructor flushes and closes on return, so the content is on disk before a reader
    // opens the path.
    file.write(content);
    return path;
}

void TestDspPattern::readTitleTakesTheHeader_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("legends");

    QTest::newRow("quoted values") << QByteArray("Title = \"Reference A\"\nSigUnit=Pa\n1=\"limit = 3 dB\"\n[Data]\n")
                                   << "Reference A" << "Pa" << QStringList{"limit = 3 dB"};
    // A Title line with no equals sign sets nothing, and reading goes on to the unit on the next
    // line.
    QTest::newRow("title without equals") << QByteArray("Title\nSigUnit=Pa\n") << "" << "Pa" << QStringList();
    QTest::newRow("no title") << QByteArray("SigUnit=Pa/s\n1=a\n[Data]\n0.1 3\n") << "" << "Pa/s" << QStringList{"a"};
    // Legends are taken in sequence. While legend 1 is still awaited, 2=B is passed over; 1=A is
    // then accepted, and B is not recovered afterwards.
    QTest::newRow("legends out of order") << QByteArray("Title=T\n2=B\n1=A\n") << "T" << "" << QStringList{"A"};
    // Only the leading digit counts: 10=X fills the place of legend 1, after which 2=Y is the next
    // one expected.
    QTest::newRow("10 is taken as 1") << QByteArray("Title=T\n10=X\n2=Y\n") << "T" << "" << QStringList{"X", "Y"};
    QTest::newRow("last title wins") << QByteArray("Title=first\nTitle=second\n") << "second" << "" << QStringList();
    // Title and legend lines after the [Data] marker belong to the data part and must not change
    // the record.
    QTest::newRow("header ends at Data") << QByteArray("Title=T\n[Data]\nTitle=late\n1=late\n") << "T" << ""
                                         << QStringList();
    QTest::newRow("CRLF and UTF-8") << QByteArray("Title = \"Modèles\"\r\nSigUnit = \"Pa\"\r\n1 = \"bas\"\r\n[Data]\r\n")
                                    << QString::fromUtf8("Modèles") << "Pa" << QStringList{"bas"};
}

void TestDspPattern::readTitleTakesTheHeader()
{
    QFETCH(QByteArray, content);
    const QString path = writeFile("pattern.txt", content);

    DspPatternReader reader;
    const PDspPatternInfo info = reader.readTitle(path);
    QVERIFY(info);
    QCOMPARE(info->getFileName(), path);
    QTEST(info->getTitle(), "title");
    QTEST(info->getUnit(), "unit");
    // QTEST compares against the fetched column and needs the same type on both sides, hence the
    // explicit QStringList.
    QTEST(QStringList(info->getDspPatternLegends()), "legends");
    QCOMPARE(info->getNumberOfDspPattern(), info->getDspPatternLegends().size());
}

void TestDspPattern::readTakesOneCurvePerLegend()
{
    DspPatternReader reader;
    // Reading takes two passes: readTitle supplies the file name and legends, and read opens the
    // same file again for the points.
    const QList<PDspPattern> curves = reader.read(reader.readTitle(writeFile("noise.txt", twoCurvePattern)));

    QCOMPARE(curves.size(), 2);
    QCOMPARE(curves.at(0)->getLegend(), QString("low"));
    QCOMPARE(curves.at(1)->getLegend(), QString("high"));
    // The first column is the shared frequency and the column after it belongs to the first
    // legend. The line "1e1 -130 -80" therefore gives (10, -130) here and (10, -80) in the second
    // curve.
    QCOMPARE(curves.at(0)->values(), QVector<QPointF>({{0.1, -120}, {10, -130}}));
    QCOMPARE(curves.at(1)->values(), QVector<QPointF>({{0.1, -90}, {10, -80}}));
    QCOMPARE(curves.at(1)->getX(1), 10.0);
    QCOMPARE(curves.at(1)->getY(1), -80.0);
}

void TestDspPattern::malformedDataLinesAreSkippedWithAnError_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("fieldsFound"); // empty when the line is taken
    QTest::addColumn<QVector<QPointF>>("firstCurve");

    // The number reported is the field count less the frequency: "0.1 -120" has two fields, so one
    // level is found where two legends want two.
    QTest::newRow("one level missing") << QByteArray("0.1 -120") << "1" << QVector<QPointF>();
    QTest::newRow("one level too many") << QByteArray("0.1 -120 -90 -60") << "3" << QVector<QPointF>();
    // With no field at all, the same subtraction gives 0 - 1 = -1.
    QTest::newRow("empty line") << QByteArray("") << "-1" << QVector<QPointF>();
    // A semicolon starts a comment only in the first column. Here ";note" counts as one field,
    // taken as the frequency, which leaves 0 levels.
    QTest::newRow("indented semicolon is no comment") << QByteArray("  ;note") << "0" << QVector<QPointF>();
    // The field count is right, so the line is kept and the first curve gains (2, -120) although
    // the second level is not numeric.
    QTest::newRow("level not a number reads 0") << QByteArray("2 -120 abc") << "" << QVector<QPointF>({{2, -120}});
    // A frequency read as 0 has no place on the logarithmic axis: refused with a warning.
    QTest::newRow("frequency not a number") << QByteArray("x -120 -90") << "" << QVector<QPointF>();
}

void TestDspPattern::malformedDataLinesAreSkippedWithAnError()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, fieldsFound);
    QFETCH(QVector<QPointF>, firstCurve);
    const QString path = writeFile("pattern.txt", "Title=T\n1=a\n2=b\n[Data]\n" + line + "\n0.5 -1 -2\n");

    LogCapture log;
    DspPatternReader reader;
    const QList<PDspPattern> curves = reader.read(reader.readTitle(path));

    QCOMPARE(curves.size(), 2);
    firstCurve.append(QPointF(0.5, -1));
    QCOMPARE(curves.at(0)->values(), firstCurve);
    // A line adds a point to both curves or to neither, so the two counts must agree.
    QCOMPARE(curves.at(1)->count(), firstCurve.size());
    if (fieldsFound.isEmpty()) {
        QCOMPARE(log.count(LogLevels::Error), 0);
        // Size 1 means that only the closing point was kept, so the tested line was refused and
        // warned about once. Size 2 means it was accepted, as with "2 -120 abc", and no warning is
        // expected.
        QCOMPARE(log.count(LogLevels::Warn, QStringLiteral("Gabarit %1, ligne 5 ignorée").arg(path)),
                 firstCurve.size() == 1 ? 1 : 0);
    } else {
        QCOMPARE(log.count(LogLevels::Error), 1);
        QVERIFY(log.contains(LogLevels::Error,
                             QStringLiteral("Impossible de récupérer les données du fichier gabarit: %1, %2 gabarits "
                                            "détectés au lieu de 2").arg(path, fieldsFound)));
    }
}

void TestDspPattern::fileWithoutDataGivesCurvesWithoutPoints()
{
    const QString path = writeFile("pattern.txt", "Title=T\n1=a\n2=b\n");
    LogCapture log;
    DspPatternReader reader;
    const PDspPatternInfo info = reader.readTitle(path);
    const QList<PDspPattern> curves = reader.read(info);

    QCOMPARE(info->getTitle(), QString("T"));
    // Curves are created from the legends, not from the data, so two empty ones are returned when
    // the [Data] section is absent.
    QCOMPARE(curves.size(), 2);
    QCOMPARE(curves.at(0)->count(), 0);
    QCOMPARE(curves.at(1)->count(), 0);
    QVERIFY(log.contains(LogLevels::Debug, "Aucune donnée trouvée dans le fichier: " + path));
}

void TestDspPattern::unreadableFileGivesABareRecordAndNoCurve()
{
    const QString path = m_folder->filePath("missing.txt");
    LogCapture log;
    DspPatternReader reader;
    const PDspPatternInfo info = reader.readTitle(path);

    QVERIFY(info);
    QCOMPARE(info->getFileName(), path);
    QVERIFY(info->getTitle().isEmpty());
    QVERIFY(info->getUnit().isEmpty());
    QCOMPARE(info->getNumberOfDspPattern(), 0);
    // With a legend in place, the empty result below can only come from the unreadable file and
    // not from a record that names no curve.
    info->addDspPatternLegend("a");
    QVERIFY(reader.read(info).isEmpty());
    // One error comes from readTitle and one from read, since each tries to open the file.
    QCOMPARE(log.count(LogLevels::Error, "Impossible de lire le fichier: " + path), 2);
}

void TestDspPattern::readTitlesTakesEveryVisibleFileOfTheFolder()
{
    // Of these four files two count: "b" shows that no extension is required, while the dot file
    // and the file inside "sub" must be left out.
    writeFile("a.txt", "Title=A\n");
    writeFile("b", "Title=B\n");
    writeFile(".hidden", "Title=H\n");
    writeFile("c.txt", "Title=C\n", m_folder->filePath("sub"));

    DspPatternReader reader;
    QStringList titles;
    for (const PDspPatternInfo& info : reader.readTitles(m_folder->path()))
        titles.append(info->getTitle());
    // Sorting keeps the test independent of the order in which the folder is listed.
    titles.sort();
    QCOMPARE(titles, QStringList({"A", "B"}));

    LogCapture log;
    QVERIFY(reader.readTitles(m_folder->filePath("absent")).isEmpty());
    QVERIFY(log.contains(LogLevels::Error, "Impossible de lire le répertoire des gabarits: " + m_folder->filePath("absent")));
}

void TestDspPattern::pointOutOfRangeIsZero()
{
    DspPattern pattern;
    pattern.setName("curve");
    pattern.addPoint(1.5, -3);

    LogCapture log;
    QCOMPARE(pattern.getPoint(0), QPointF(1.5, -3));
    // One point is stored, so count() is 1 and is also the first index past the end.
    QCOMPARE(pattern.getPoint(pattern.count()), QPointF(0, 0));
    QCOMPARE(pattern.getX(-1), 0.0);
    QCOMPARE(pattern.getY(1), 0.0);
    // Index 1 was asked for twice, by getPoint(count()) and by getY(1). The getX(-1) call concerns
    // another index and is not counted here.
    QCOMPARE(log.count(LogLevels::Debug, "Impossible d'accèder au point d'indice 1 pour le dsppattern curve"), 2);

    // values() gives access to the stored points themselves, so a change made through it shows up
    // in getY.
    pattern.values()[0].setY(7);
    QCOMPARE(pattern.getY(0), 7.0);
    pattern.clear();
    QCOMPARE(pattern.count(), 0);
}

void TestDspPattern::shippedPatternsLoadThroughTheManager()
{
    DspPatternManager manager;
    manager.initialize(QStringLiteral(HALVOREN_STAGE_DIR "/models/pattern"));

    const QString pressure = QString::fromUtf8("Modèles de bruit infrason IDC (Pa)");
    const QString derivative = QString::fromUtf8("Modèles de bruit infrason IDC (Pa/s)");
    QStringList titles = manager.getTitles();
    // In the sorted list "(Pa)" comes before "(Pa/s)", because the closing bracket has a lower
    // code than the slash.
    titles.sort();
    QCOMPARE(titles, QStringList({pressure, derivative}));
    QCOMPARE(manager.getUnit(pressure), QString("Pa"));
    QCOMPARE(manager.getUnit(derivative), QString("Pa/s"));

    // Capturing starts after initialize, so the error count at the end covers the reading of the
    // curves and not the scan of the folder.
    LogCapture log;
    for (const QString& title : {pressure, derivative}) {
        const QList<PDspPattern> curves = manager.getDspPattern(title);
        QCOMPARE(curves.size(), 2);
        QCOMPARE(curves.at(0)->getLegend(), QString("IDC low noise model"));
        QCOMPARE(curves.at(1)->getLegend(), QString("IDC high noise model"));
        QCOMPARE(curves.at(0)->count(), 78);
        QCOMPARE(curves.at(1)->count(), 78);
        QCOMPARE(curves.at(0)->getX(0), 0.0113828);
        // With 78 points per curve, 77 is the last index.
        QCOMPARE(curves.at(1)->getX(77), 8.78517);
    }
    QCOMPARE(manager.getDspPattern(pressure).at(0)->getY(0), -22.6949);
    QCOMPARE(manager.getDspPattern(derivative).at(1)->getY(77), 9.7829);
    QCOMPARE(log.count(LogLevels::Error), 0);
}

void TestDspPattern::sameTitleRefersToTheFileReadLast()
{
    const QString first = m_folder->filePath("first");
    const QString second = m_folder->filePath("second");
    writeFile("noise.txt", "Title=Noise\nSigUnit=Pa\n", first);
    writeFile("other.txt", "Title=Other\nSigUnit=V\n", first);
    writeFile("noise.txt", "Title=Noise\nSigUnit=Pa/s\n", second);

    DspPatternManager manager;
    manager.initialize(first);
    // A second initialize adds to the first: "Other" stays known, while "Noise" now points to the
    // file in the second folder, with its unit Pa/s.
    manager.initialize(second);

    QStringList titles = manager.getTitles();
    titles.sort();
    QCOMPARE(titles, QStringList({"Noise", "Other"}));
    QCOMPARE(manager.getUnit("Noise"), QString("Pa/s"));
    QCOMPARE(manager.getDspPatternInfo("Noise")->getFileName(), second + "/noise.txt");
}

void TestDspPattern::curvesAreReadOnceAndKeepTheirOrder()
{
    const QString path = writeFile("noise.txt", twoCurvePattern);
    DspPatternManager manager;
    manager.initialize(m_folder->path());

    const QList<PDspPattern> first = manager.getDspPattern("Noise");
    // With the file gone, the second request can succeed only from the curves the manager kept
    // after the first.
    QVERIFY(QFile::remove(path));
    const QList<PDspPattern> second = manager.getDspPattern("Noise");

    QCOMPARE(first.size(), 2);
    QCOMPARE(second, first);
    QCOMPARE(second.at(0)->getLegend(), QString("low"));

    // A file that gave no curve is read again at the next request.
    const QString late = writeFile("late.txt", "Title=Late\n1=a\n[Data]\n1 2\n");
    manager.initialize(m_folder->path());
    // The header was indexed by initialize just above, but the data is read only on request, so
    // deleting the file now makes that first read fail.
    QVERIFY(QFile::remove(late));
    QVERIFY(manager.getDspPattern("Late").isEmpty());
    writeFile("late.txt", "Title=Late\n1=a\n[Data]\n1 2\n");
    // No new initialize is needed: the record still holds the path, and the empty result was not
    // kept as an answer.
    QCOMPARE(manager.getDspPattern("Late").size(), 1);
}

void TestDspPattern::descriptionsAndUnits()
{
    writeFile("noise.txt", twoCurvePattern);
    writeFile("untitled.txt", "SigUnit=V\n");
    DspPatternManager manager;
    manager.initialize(m_folder->path());

    // Descriptions cover curves already read, so indexing the folder alone yields none.
    QVERIFY(manager.getDescriptions().isEmpty());
    manager.getDspPattern("Noise");
    // There is one entry per curve, not per title, so the two curves of "Noise" give the same text
    // twice.
    QCOMPARE(manager.getDescriptions(), QList<QString>({"Noise [Pa]", "Noise [Pa]"}));
    QCOMPARE(manager.getDescription("Noise"), QString("Noise [Pa]"));
    QCOMPARE(manager.getDescription("Unknown"), QString("Unknown []"));
    QVERIFY(manager.getDspPatternInfo(""));
    QVERIFY(manager.getUnit("").isEmpty());
}

void TestDspPattern::unknownTitle()
{
    DspPatternManager manager;
    LogCapture log;
    QVERIFY(manager.getDspPattern("Unknown").isEmpty());
    QVERIFY(!manager.getDspPatternInfo("Unknown"));
    QVERIFY(manager.getUnit("Unknown").isEmpty());
    QVERIFY(log.contains(LogLevels::Error, "Impossible de récupérer le gabarit de titre: Unknown"));

    // The active name is stored as given, without a check that such a pattern exists.
    manager.setActiveDspPatternName("Unknown");
    QCOMPARE(manager.getActiveDspPatternName(), QString("Unknown"));
}

void TestDspPattern::patternNameSurvivesARestart()
{
    // The inner block plays the first session. Its store, settings and manager are destroyed at
    // the closing brace, so the second set of objects can learn the name only from the file.
    const QString file = m_folder->filePath("halvoren.properties");
    {
        FileSettings store;
        store.loadFile(file, false);
        HalvorenSettings settings;
        settings.setSettings(&store);
        DspPatternManager manager;
        manager.setSettings(&settings);
        QVERIFY(manager.getSettingsPatternName().isEmpty());
        manager.setSettingsPatternName(QString::fromUtf8("Modèles (Pa)"));
        QCOMPARE(manager.getSettingsPatternName(), QString::fromUtf8("Modèles (Pa)"));
    }
    FileSettings store;
    store.loadFile(file, false);
    HalvorenSettings settings;
    settings.setSettings(&store);
    DspPatternManager manager;
    manager.setSettings(&settings);
    QCOMPARE(manager.getSettingsPatternName(), QString::fromUtf8("Modèles (Pa)"));
}

void TestDspPattern::withoutSettingsNothingIsStored()
{
    DspPatternManager manager;
    LogCapture log;
    manager.setSettingsPatternName("Noise");
    // The setter and the getter each log their own error when no settings object was given, and
    // the getter falls back to an empty name.
    QVERIFY(manager.getSettingsPatternName().isEmpty());
    QVERIFY(log.contains(LogLevels::Error,
                         "Impossible de conserver le Gabarit de nom Noise: Le pointeur sur les préférences vaut null"));
    QVERIFY(log.contains(LogLevels::Error, "Impossible de retrouver le Gabarit préenregistré dans les préférences"));
}

void TestDspPattern::imageComesFromTheRegisteredView()
{
    DspPatternManager manager;
    LogCapture log;
    // Without a registered view the manager returns a null image and warns once.
    QVERIFY(manager.createImage().isNull());
    QCOMPARE(log.count(LogLevels::Warn), 1);

    FakeSpectralView view;
    manager.setDsp(&view);
    const QImage image = manager.createImage();
    QCOMPARE(image.size(), QSize(4, 3));
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::blue));
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included at the
// end, after the class definition.
HALVOREN_TEST_MAIN(TestDspPattern)
#include "tst_dsppattern.moc"
