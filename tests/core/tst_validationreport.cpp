#include "DiskSituation.h"
#include "EventLoopStallMeter.h"
#include "FailingDisk.h"
#include "LogCapture.h"
#include "NestedLoopProbe.h"
#include "RtfReportReader.h"
#include "ShownLanguageCases.h"
#include "SlowDisk.h"
#include "TestSetup.h"

#include "ValidationTreeWidgetItem.h"
#include "io/SaveDataController.h"
#include "io/mseed/SaveMSeedViewNode.h"
#include "utils/qt/OperatorLocale.h"
#include "validation/ValidationManager.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTranslator>

#include <sys/stat.h>

using namespace Halvoren::Core::Log;

// The report of saved validations, as the report command asks for it: items of the
// selection tree holding the browser's view nodes. LibreOffice reads the result.
class TestValidationReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void reportReadByLibreOffice_data();
    void reportReadByLibreOffice();
    void runSavedInTheOtherLanguage_data();
    void runSavedInTheOtherLanguage();
    void numbersAndVerdictsAsTheInterfaceShowsThem_data();
    void numbersAndVerdictsAsTheInterfaceShowsThem();
    void emptySelectionStillWritesADocument();
    void validationsRemovedByAnotherProgramAreLeftOut_data();
    void validationsRemovedByAnotherProgramAreLeftOut();
    void reportThatCannotBeWrittenKeepsTheFormerOne_data();
    void reportThatCannotBeWrittenKeepsTheFormerOne();
    void reportOnEveryDisk_data();
    void reportOnEveryDisk();
    void savesOnASlowDiskAreReadOffTheWindowThread();

private:
    // A validation as the program saves it; by default a sine run saved in French.
    void writeValidation(const QString& station, const QString& folder, const QString& channelFile,
                         const QString& comment, const QColor& colour, const QString& status = "Succès",
                         const QString& type = "Sinus",
                         const QVariantMap& parameters = QVariantMap{{"Frequency", 1000.0}, {"Repeat", 10.0}});
    // The report of the selected channels, made in that language (French when empty) and read
    // back as text; a null text on failure.
    QString reportText(const QString& language);
    // One item per channel of the browser's view trees, in the order given.
    void selectChannels(const QStringList& paths);
    // Has the report written and waits for its end: whether it was written.
    bool generate(ValidationManager& manager);

    QScopedPointer<QTemporaryDir> m_folder;
    QString m_saves;
    SaveDataController* m_browser = nullptr;
    QList<ValidationTreeWidgetItem*> m_items;
};

void TestValidationReport::init()
{
    m_folder.reset(new QTemporaryDir);
    m_saves = m_folder->filePath("saves");
    m_browser = new SaveDataController;
    m_browser->setSaveDirectoryPath(m_saves);
}

void TestValidationReport::cleanup()
{
    qDeleteAll(m_items);
    m_items.clear();
    delete m_browser;
}

void TestValidationReport::writeValidation(const QString& station, const QString& folder, const QString& channelFile,
                                           const QString& comment, const QColor& colour, const QString& status,
                                           const QString& type, const QVariantMap& parameters)
{
    const QString path = m_saves + '/' + station + '/' + folder;
    QDir().mkpath(path);
    QFile ini(path + "/validation.ini");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    QTextStream stream(&ini);
    stream << ValidationConfiguration{{ValidationParameter::CalibrationType, type},
                                      {ValidationParameter::ValidationStatus, status},
                                      {ValidationParameter::Sensitivity, 2.5e-06},
                                      {ValidationParameter::Unit, "Pa"},
                                      {ValidationParameter::Commentary, comment},
                                      {ValidationParameter::CalibrationParameters, parameters}};
    stream.flush();
    ini.close();
    QImage plot(400, 240, QImage::Format_RGB32);
    plot.fill(colour);
    QVERIFY(plot.save(path + "/plot.png"));
    QImage dsp(300, 200, QImage::Format_RGB32);
    dsp.fill(colour.darker());
    QVERIFY(dsp.save(path + "/dsp.png"));
    QFile mseed(path + '/' + channelFile);
    QVERIFY(mseed.open(QIODevice::WriteOnly));
    mseed.close();
}

bool TestValidationReport::generate(ValidationManager& manager)
{
    QSignalSpy generated(&manager, &ValidationManager::reportGenerated);
    manager.generateReport(m_items);
    if (!generated.wait(30000))
        return false;
    return generated.first().at(1).toBool();
}

void TestValidationReport::selectChannels(const QStringList& paths)
{
    QSignalSpy loaded(m_browser, &SaveDataController::saveNodesLoaded);
    m_browser->loadSaveNodes();
    QVERIFY(loaded.wait(10000));
    for (const QString& path : paths) {
        const QStringList names = path.split('/');
        QSharedPointer<SaveMSeedViewNode> node;
        for (const DataSourceNode& top : m_browser->getImportDataNodes())
            node = top->getName() == names.first() ? top.dynamicCast<SaveMSeedViewNode>() : node;
        for (int i = 1; node && i < names.size(); ++i)
            node = node->getViewNode(names.at(i));
        QVERIFY2(node, qPrintable(path));
        auto* item = new ValidationTreeWidgetItem(QStringList{names.last()}, 0);
        item->setSaveNode(node);
        item->setData(0, Qt::CheckStateRole, Qt::Checked);
        m_items.append(item);
    }
}

QString TestValidationReport::reportText(const QString& language)
{
    if (!RtfReportReader::isAvailable())
        return QString();
    // The program's staged translation and its locale, as the running program installs them.
    OperatorLocale::speak(language.isEmpty() ? QStringLiteral("fr") : language);
    QTranslator translation;
    if (!language.isEmpty()) {
        if (!translation.load(QStringLiteral(HALVOREN_STAGE_DIR "/i18n/halvoren-gui_%1.qm").arg(language))
            || !QCoreApplication::installTranslator(&translation))
            return QString();
    }
    const QString rtfPath = m_folder->filePath("rapport.rtf");
    ValidationManager manager;
    manager.setTranslationsFolder(QStringLiteral(HALVOREN_STAGE_DIR "/i18n"));
    manager.setGenerateReportDirectoryPath(rtfPath);
    const bool written = generate(manager);
    QCoreApplication::removeTranslator(&translation);
    OperatorLocale::speak(QString());
    const QString pdfPath = written ? RtfReportReader::convertToPdf(rtfPath, m_folder->path()) : QString();
    return pdfPath.isEmpty() ? QString() : RtfReportReader::text(pdfPath);
}

void TestValidationReport::reportReadByLibreOffice_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("entry");
    QTest::addColumn<QStringList>("words"); // run date, success, failure, station, channel

    // Every label takes the colon of the language: French sets a space before it.
    QTest::newRow("French") << QString()
                            << QStringList{"Résumé :", "Type de l'étallonage : Sinus", "Paramètre de l'étallonage :",
                                           "Fréquence : 1000", "Répétitions : 10", "Signal", "DSP", "Résultats :",
                                           "Commentaires :"}
                            << QStringList{"Date d'execution : ", "Status de validation : Validé",
                                           "Status de validation : Échec", "Station : ", "Canal : "};
    // validation.ini holds the status in the French words it was saved in; the English
    // report gives them in English, in the validation panel's words, and its headings take
    // no space before their colon.
    QTest::newRow("English") << QStringLiteral("en")
                             << QStringList{"Summary:", "Calibration type: Sine", "Calibration parameters:",
                                            "Frequency: 1000", "Repetitions: 10", "Signal", "PSD", "Results:",
                                            "Comments:"}
                             << QStringList{"Run date: ", "Validation status: Passed", "Validation status: Failed",
                                            "Station: ", "Channel: "};
}

void TestValidationReport::reportReadByLibreOffice()
{
    QFETCH(QString, language);
    QFETCH(QStringList, entry);
    QFETCH(QStringList, words);
    if (!RtfReportReader::isAvailable())
        QSKIP("soffice, pdftotext or pdfimages not found: install libreoffice-writer-nogui and poppler-utils");

    writeValidation("ST01", "20150101.0800.ST01.BHZ", "BHZ-08-00.mseed", "commentaire A", Qt::red, "Echec");
    writeValidation("ST02", "20140312.1100.ST02.BHZ", "BHZ-11-00.mseed", "commentaire B", Qt::green);
    writeValidation("ST01", "20140312.1030.ST01.BHZ", "BHZ-10-30.mseed", "commentaire C", Qt::blue);
    writeValidation("ST01", "20140312.1030.ST01.BHN", "BHN-10-30.mseed", "commentaire D", Qt::yellow);
    // Picked in any order; the report orders by date, station and channel.
    selectChannels({"2015/01/01/ST01/BHZ-08-00", "2014/03/12/ST02/BHZ-11-00", "2014/03/12/ST01/BHZ-10-30",
                    "2014/03/12/ST01/BHN-10-30"});

    const QString text = reportText(language);
    QVERIFY2(!text.isNull(), "the report could not be written or converted");
    // Nothing may stand above the report's first title (a stray ";" of the style sheet once did).
    const QString firstDay = words.at(0) + QStringLiteral("12/03/2014");
    QVERIFY2(text.startsWith(firstDay), qPrintable(text.left(80)));
    const QString station = words.at(3);
    const QString channel = words.at(4);
    QStringList expected{firstDay, station + "ST01", channel + "BHN"};
    expected << entry << "commentaire D" << words.at(1) << channel + "BHZ" << entry << "commentaire C" << words.at(1)
             << station + "ST02" << channel + "BHZ" << entry << "commentaire B" << words.at(1)
             << words.at(0) + QStringLiteral("01/01/2015") << station + "ST01" << channel + "BHZ" << entry
             << "commentaire A" << words.at(2);
    const QString missing = RtfReportReader::missingInOrder(text, expected);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));

    // Two pictures per validation.
    QCOMPARE(RtfReportReader::imageCount(m_folder->filePath("rapport.pdf")), 8);
}

// validation.ini keeps the words of the interface that saved the run: the calibration's
// name and the parameters' units as the operator read them. Each report gives them in its
// own language, and the file's keys as names of that language.
void TestValidationReport::runSavedInTheOtherLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariantMap>("parameters");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("saved in French, reported in English")
        << QStringLiteral("en") << QStringLiteral("Sinus")
        << QVariantMap{{"Amplitude", "30 Pa"}, {"Digitizer", false}, {"Frequency", "0.5 Hz"}, {"Repeat", "10 répétitions"}}
        << QStringList{"Calibration type: Sine", "Calibration parameters:", "Amplitude: 30 Pa", "Digitizer: no",
                       "Frequency: 0.5 Hz", "Repetitions: 10 repetitions", "Comments:", "Validation status: Passed"};
    QTest::newRow("saved in English, reported in French")
        << QString() << QStringLiteral("Sine")
        << QVariantMap{{"Amplitude", "30 Pa"}, {"Digitizer", false}, {"Frequency", "0.5 Hz"}, {"Repeat", "10 repetitions"}}
        << QStringList{"Type de l'étallonage : Sinus", "Paramètre de l'étallonage :", "Amplitude : 30 Pa",
                       "Numériseur : non", "Fréquence : 0,5 Hz", "Répétitions : 10 répétitions", "Commentaires :",
                       "Status de validation : Validé"};
    QTest::newRow("MLS saved in English, reported in French")
        << QString() << QStringLiteral("MLS")
        << QVariantMap{{"Amplitude", "25 Pa"}, {"Digitizer", true}, {"Order", "13"}, {"Repeat", "4 repetitions"}}
        << QStringList{"Type de l'étallonage : MLS", "Amplitude : 25 Pa", "Numériseur : oui", "Ordre : 13",
                       "Répétitions : 4 répétitions"};
    QTest::newRow("noise run saved in French, reported in English")
        << QStringLiteral("en") << QStringLiteral("Bruit capteur ouvert")
        << QVariantMap{{"Duration", "01:00:00"}, {"StartDate", "2014-03-12T10:30:00"}}
        << QStringList{"Calibration type: Sensor noise, inlet open", "Duration: 01:00:00", "Start date: 2014-03-12T10:30:00"};
}

void TestValidationReport::runSavedInTheOtherLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, type);
    QFETCH(QVariantMap, parameters);
    QFETCH(QStringList, lines);
    if (!RtfReportReader::isAvailable())
        QSKIP("soffice, pdftotext or pdfimages not found: install libreoffice-writer-nogui and poppler-utils");
    writeValidation("ST01", "20140312.1030.ST01.BHZ", "BHZ-10-30.mseed", "commentaire", Qt::blue, "Succès", type,
                    parameters);
    selectChannels({"2014/03/12/ST01/BHZ-10-30"});
    const QString text = reportText(language);
    QVERIFY2(!text.isNull(), "the report could not be written or converted");
    const QString missing = RtfReportReader::missingInOrder(text, lines);
    QVERIFY2(missing.isEmpty(), qPrintable(missing + "\n" + text));
}

// The report says what the validation panel says: its number marks and its word for a verdict.
void TestValidationReport::numbersAndVerdictsAsTheInterfaceShowsThem_data()
{
    ShownLanguageCases::addColumns();
    ShownLanguageCases::addRows(QStringLiteral("sine run"),
                                QStringLiteral("Amplitude : 2,5 Pa\nFréquence : 0,125 Hz\nStatus de validation : Validé"),
                                QStringLiteral("Amplitude: 2.5 Pa\nFrequency: 0.125 Hz\nValidation status: Passed"));
}

void TestValidationReport::numbersAndVerdictsAsTheInterfaceShowsThem()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QFETCH(QString, expected);
    if (!RtfReportReader::isAvailable())
        QSKIP("soffice, pdftotext or pdfimages not found: install libreoffice-writer-nogui and poppler-utils");
    const ShownLanguageCases::RowLanguage shown(locale, language);
    // validation.ini keeps its numbers with a point, and the verdict in the French words.
    writeValidation("ST01", "20140312.1030.ST01.BHZ", "BHZ-10-30.mseed", "commentaire", Qt::blue, "Succès",
                    QStringLiteral("Sinus"), QVariantMap{{"Amplitude", "2.5 Pa"}, {"Frequency", "0.125 Hz"}});
    selectChannels({"2014/03/12/ST01/BHZ-10-30"});
    const QString text = reportText(language == QLatin1String("fr") ? QString() : language);
    QVERIFY2(!text.isNull(), "the report could not be written or converted");
    const QString missing = RtfReportReader::missingInOrder(text, expected.split(QLatin1Char('\n')));
    QVERIFY2(missing.isEmpty(), qPrintable(missing + "\n" + text));
    // One mark: the other language's never shows in a number.
    const QRegularExpression otherMark(language == QLatin1String("fr") ? QStringLiteral("\\d\\.\\d")
                                                                        : QStringLiteral("\\d,\\d"));
    QVERIFY2(!text.contains(otherMark), qPrintable(text));
}

void TestValidationReport::emptySelectionStillWritesADocument()
{
    const QString rtfPath = m_folder->filePath("vide.rtf");
    ValidationManager manager;
    manager.setGenerateReportDirectoryPath(rtfPath);
    LogCapture log;
    // An item without node is left out.
    auto* orphan = new ValidationTreeWidgetItem(QStringList{"orphelin"}, 0);
    m_items.append(orphan);
    QVERIFY(generate(manager));
    QVERIFY(log.contains(LogLevels::Debug, "L'item orphelin n'a pas de node valide !"));
    QFile rtf(rtfPath);
    QVERIFY(rtf.open(QIODevice::ReadOnly));
    const QByteArray content = rtf.readAll();
    QVERIFY(content.startsWith("{\\rtf1"));
    QVERIFY(!content.contains("Date d"));
    QVERIFY(content.contains("Aucune validation dans ce rapport"));
}

// Validations listed, then removed by another program before the report is asked: none is
// reported on, each is told; with none left no report is written. A description missing beside
// a validation still there is told in plain words.
void TestValidationReport::validationsRemovedByAnotherProgramAreLeftOut_data()
{
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("level");

    const QString second = QStringLiteral("ST02/20140312.1100.ST02.BHZ");
    QTest::newRow("one validation folder of two") << QStringList{second} << true << "manquent au rapport"
                                                  << int(LogLevels::WarnToast);
    QTest::newRow("one miniSEED file of two") << QStringList{second + "/BHZ-11-00.mseed"} << true
                                              << "manquent au rapport" << int(LogLevels::WarnToast);
    QTest::newRow("every validation chosen") << QStringList{"ST01", "ST02"} << false << "Aucun rapport n'a été écrit"
                                             << int(LogLevels::ErrorToast);
    QTest::newRow("a description alone") << QStringList{second + "/validation.ini"} << true
                                         << "le fichier validation.ini n'existe pas" << int(LogLevels::ErrorToast);
}

void TestValidationReport::validationsRemovedByAnotherProgramAreLeftOut()
{
    QFETCH(QStringList, removed);
    QFETCH(bool, written);
    QFETCH(QString, told);
    QFETCH(int, level);
    writeValidation("ST01", "20140312.1030.ST01.BHZ", "BHZ-10-30.mseed", "premier", Qt::blue);
    writeValidation("ST02", "20140312.1100.ST02.BHZ", "BHZ-11-00.mseed", "second", Qt::red);
    selectChannels({"2014/03/12/ST01/BHZ-10-30", "2014/03/12/ST02/BHZ-11-00"});
    for (const QString& path : removed) {
        const QString entry = m_saves + '/' + path;
        QVERIFY(QFileInfo(entry).isDir() ? QDir(entry).removeRecursively() : QFile::remove(entry));
    }
    const bool secondGone = !QFileInfo::exists(m_saves + "/ST02/20140312.1100.ST02.BHZ/BHZ-11-00.mseed");

    const QString rtfPath = m_folder->filePath("rapport.rtf");
    ValidationManager manager;
    manager.setGenerateReportDirectoryPath(rtfPath);
    LogCapture log;
    QCOMPARE(generate(manager), written);
    QCOMPARE(QFileInfo::exists(rtfPath), written);
    QCOMPARE(log.count(level, told), 1);
    QVERIFY(!log.linesFrom(LogLevels::Error).contains(QStringLiteral("récupérer le nom de station")));
    if (secondGone)
        QVERIFY(log.contains(level, QDir::toNativeSeparators(m_saves + "/ST02/20140312.1100.ST02.BHZ")));
    if (!written)
        return;
    QFile rtf(rtfPath);
    QVERIFY(rtf.open(QIODevice::ReadOnly));
    const QByteArray content = rtf.readAll();
    QVERIFY(content.contains("ST01"));
    QCOMPARE(content.contains("ST02"), !secondGone);
}

void TestValidationReport::reportThatCannotBeWrittenKeepsTheFormerOne_data()
{
    QTest::addColumn<QString>("disk");
    QTest::addColumn<QString>("cause");

    QTest::newRow("disk filling during the write") << "fills" << "taille de fichier maximale atteinte";
    QTest::newRow("missing folder") << "missing" << "fichier ou dossier introuvable";
    QTest::newRow("folder that is a file") << "file as folder" << "un élément du chemin n'est pas un dossier";
}

void TestValidationReport::reportThatCannotBeWrittenKeepsTheFormerOne()
{
    QFETCH(QString, disk);
    QFETCH(QString, cause);
    writeValidation("ST01", "20140312.1030.ST01.BHZ", "BHZ-10-30.mseed", "c", Qt::blue);
    selectChannels({"2014/03/12/ST01/BHZ-10-30"});

    const QString folder = m_folder->filePath("rapports");
    QVERIFY(QDir().mkpath(folder));
    const QByteArray former("{\\rtf1 le rapport d'avant}");
    QVERIFY(FailingDisk::write(folder + "/rapport.rtf", former));
    QString rtfPath = folder + "/rapport.rtf";
    if (disk == "missing") {
        rtfPath = folder + "/absent/rapport.rtf";
    } else if (disk == "file as folder") {
        rtfPath = folder + "/rapport.rtf/rapport.rtf";
    }

    ValidationManager manager;
    manager.setGenerateReportDirectoryPath(rtfPath);
    LogCapture log;
    bool written = true;
    {
        // The report's opening line goes through, its pictures do not.
        QScopedPointer<FailingDisk::SizeLimit> limit(disk == "fills" ? new FailingDisk::SizeLimit(1024) : nullptr);
        written = generate(manager);
    }

    QVERIFY(!written);
    QCOMPARE(FailingDisk::read(folder + "/rapport.rtf"), former);
    QCOMPARE(FailingDisk::entries(folder), QStringList{"rapport.rtf"});
    // One message, naming the report and the cause.
    QCOMPARE(log.count(LogLevels::Error) + log.count(LogLevels::ErrorToast), 1);
    QVERIFY(log.contains(LogLevels::ErrorToast, rtfPath));
    QVERIFY2(log.contains(LogLevels::ErrorToast, cause), qPrintable(log.entries().last().message));
}

void TestValidationReport::reportOnEveryDisk_data()
{
    DiskSituation::addRows(DiskSituation::AlsoNodes);
}

void TestValidationReport::reportOnEveryDisk()
{
    writeValidation("ST01", "20140312.1030.ST01.BHZ", "BHZ-10-30.mseed", "c", Qt::blue);
    selectChannels({"2014/03/12/ST01/BHZ-10-30"});
    const DiskSituation disk(m_folder->path(), "rapport.rtf", "{\\rtf1 le rapport d'avant}");
    if (!disk.unavailable().isEmpty())
        QSKIP(qPrintable(disk.unavailable()));

    ValidationManager manager;
    manager.setGenerateReportDirectoryPath(disk.path());
    LogCapture log;
    bool written = false;
    // The report's opening line goes through a full disk, its pictures do not.
    disk.run([&] { written = generate(manager); });
    QStringList told;
    for (const auto& entry : log.entries()) {
        if (entry.level == LogLevels::Error || entry.level == LogLevels::ErrorToast)
            told << entry.message;
    }
    if (!written)
        QVERIFY2(told.value(0).contains(disk.path()), qPrintable(told.value(0)));
    disk.verify(written, told, [](const QByteArray& content) {
        return content.startsWith("{\\rtf1\\ansi") && content.contains("BHZ");
    });
}

// The saved validations' descriptions, pictures and records lie on a disk with network-like
// delays: the report reads them off the window's thread, which goes on answering; the call
// returns at once, without an event loop inside.
void TestValidationReport::savesOnASlowDiskAreReadOffTheWindowThread()
{
    writeValidation("ST01", "20140312.1030.ST01.BHZ", "BHZ-10-30.mseed", "c", Qt::blue);
    writeValidation("ST02", "20140312.1100.ST02.BHZ", "BHZ-11-00.mseed", "c", Qt::green);
    selectChannels({"2014/03/12/ST01/BHZ-10-30", "2014/03/12/ST02/BHZ-11-00"});
    // Another account's FIFOs in place of a picture and a description are left out, never
    // waited on.
    const QString second = m_saves + "/ST02/20140312.1100.ST02.BHZ/";
    for (const char* name : {"dsp.png", "validation.ini"}) {
        QVERIFY(QFile::remove(second + name));
        QCOMPARE(::mkfifo(QFile::encodeName(second + name).constData(), 0666), 0);
    }
    ValidationManager manager;
    manager.setGenerateReportDirectoryPath(m_folder->filePath("rapport.rtf"));
    QScopedPointer<SlowDisk> disk(new SlowDisk(m_saves, 100, 0));
    EventLoopStallMeter window;
    QSignalSpy generated(&manager, &ValidationManager::reportGenerated);

    {
        const NestedLoopProbe probe;
        manager.generateReport(m_items);
        QVERIFY2(!probe.fired(), "the report ran an event loop inside its call");
    }
    QVERIFY(generated.wait(30000));
    QCOMPARE(generated.first().at(1).toBool(), true);

    QVERIFY(disk->slowedCalls() >= 4);
    QCOMPARE(disk->slowedCallsOnThisThread(), 0);
    const qint64 stall = window.longestMSecs();
    QVERIFY2(stall < EventLoopStallMeter::boundMSecs, qPrintable(QStringLiteral("the window stood still %1 ms").arg(stall)));
    QFile report(m_folder->filePath("rapport.rtf"));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QByteArray content = report.readAll();
    QVERIFY(content.contains("ST01") && content.contains("ST02"));
}

HALVOREN_TEST_MAIN(TestValidationReport)
#include "tst_validationreport.moc"
