#include "DiskSituation.h"
#include "FailingDisk.h"
#include "LogCapture.h"
#include "RtfReportReader.h"
#include "TestSetup.h"

#include "ValidationTreeWidgetItem.h"
#include "io/SaveDataController.h"
#include "io/mseed/SaveMSeedViewNode.h"
#include "validation/ValidationManager.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTranslator>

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
    void emptySelectionStillWritesADocument();
    void reportThatCannotBeWrittenKeepsTheFormerOne_data();
    void reportThatCannotBeWrittenKeepsTheFormerOne();
    void reportOnEveryDisk_data();
    void reportOnEveryDisk();

private:
    void writeValidation(const QString& station, const QString& folder, const QString& channelFile,
                         const QString& comment, const QColor& colour, const QString& status = "Succès");
    // One item per channel of the browser's view trees, in the order given.
    void selectChannels(const QStringList& paths);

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
                                           const QString& comment, const QColor& colour, const QString& status)
{
    const QString path = m_saves + '/' + station + '/' + folder;
    QDir().mkpath(path);
    QFile ini(path + "/validation.ini");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    QTextStream stream(&ini);
    stream << ValidationConfiguration{{ValidationParameter::CalibrationType, "Sinus"},
                                      {ValidationParameter::ValidationStatus, status},
                                      {ValidationParameter::Sensitivity, 2.5e-06},
                                      {ValidationParameter::Unit, "Pa"},
                                      {ValidationParameter::Commentary, comment},
                                      {ValidationParameter::CalibrationParameters,
                                       QVariantMap{{"Frequency", 1000.0}, {"Repeat", 10.0}}}};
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

void TestValidationReport::selectChannels(const QStringList& paths)
{
    m_browser->loadSaveNodes();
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

void TestValidationReport::reportReadByLibreOffice_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("entry");
    QTest::addColumn<QStringList>("words"); // run date, success, failure

    QTest::newRow("French") << QString()
                            << QStringList{"Résumé :", "Type de l'étallonage: Sinus", "Paramètre de l'étallonage:",
                                           "Frequency: 1000", "Repeat: 10", "Signal", "DSP", "Résultats :",
                                           "Commentaires:"}
                            << QStringList{"Date d'execution: ", "Status de validation: Succès",
                                           "Status de validation: Echec"};
    // validation.ini holds the status in the French words it was saved in; the English
    // report gives them in English, and its headings take no space before their colon.
    QTest::newRow("English") << QStringLiteral("en")
                             << QStringList{"Summary:", "Calibration type: Sinus", "Calibration parameters:",
                                            "Frequency: 1000", "Repeat: 10", "Signal", "PSD", "Results:", "Comments:"}
                             << QStringList{"Run date: ", "Validation status: Success", "Validation status: Failed"};
}

void TestValidationReport::reportReadByLibreOffice()
{
    QFETCH(QString, language);
    QFETCH(QStringList, entry);
    QFETCH(QStringList, words);
    if (!RtfReportReader::isAvailable())
        QSKIP("soffice, pdftotext or pdfimages not found: install libreoffice-writer-nogui and poppler-utils");
    // The program's staged translation, as the running program installs it.
    QTranslator translation;
    if (!language.isEmpty()) {
        QVERIFY(translation.load(QStringLiteral(HALVOREN_STAGE_DIR "/i18n/halvoren-gui_%1.qm").arg(language)));
        QVERIFY(QCoreApplication::installTranslator(&translation));
    }

    writeValidation("ST01", "20150101.0800.ST01.BHZ", "BHZ-08-00.mseed", "commentaire A", Qt::red, "Echec");
    writeValidation("ST02", "20140312.1100.ST02.BHZ", "BHZ-11-00.mseed", "commentaire B", Qt::green);
    writeValidation("ST01", "20140312.1030.ST01.BHZ", "BHZ-10-30.mseed", "commentaire C", Qt::blue);
    writeValidation("ST01", "20140312.1030.ST01.BHN", "BHN-10-30.mseed", "commentaire D", Qt::yellow);
    // Picked in any order; the report orders by date, station and channel.
    selectChannels({"2015/01/01/ST01/BHZ-08-00", "2014/03/12/ST02/BHZ-11-00", "2014/03/12/ST01/BHZ-10-30",
                    "2014/03/12/ST01/BHN-10-30"});

    const QString rtfPath = m_folder->filePath("rapport.rtf");
    ValidationManager manager;
    manager.setGenerateReportDirectoryPath(rtfPath);
    manager.generateReport(m_items);
    QCoreApplication::removeTranslator(&translation);
    QVERIFY(QFile::exists(rtfPath));

    const QString pdfPath = RtfReportReader::convertToPdf(rtfPath, m_folder->path());
    QVERIFY2(!pdfPath.isEmpty(), "LibreOffice could not convert the report");

    const QString text = RtfReportReader::text(pdfPath);
    QVERIFY(!text.isNull());
    // Nothing may stand above the report's first title (a stray ";" of the style sheet once did).
    const QString firstDay = words.at(0) + QStringLiteral("12/03/2014");
    QVERIFY2(text.startsWith(firstDay), qPrintable(text.left(80)));
    QStringList expected{firstDay, "Station: ST01", "Channel: BHN"};
    expected << entry << "commentaire D" << words.at(1) << "Channel: BHZ" << entry << "commentaire C" << words.at(1)
             << "Station: ST02" << "Channel: BHZ" << entry << "commentaire B" << words.at(1)
             << words.at(0) + QStringLiteral("01/01/2015") << "Station: ST01" << "Channel: BHZ" << entry
             << "commentaire A" << words.at(2);
    const QString missing = RtfReportReader::missingInOrder(text, expected);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));

    // Two pictures per validation.
    QCOMPARE(RtfReportReader::imageCount(pdfPath), 8);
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
    manager.generateReport(m_items);
    QVERIFY(log.contains(LogLevels::Debug, "L'item orphelin n'a pas de node valide !"));
    QFile rtf(rtfPath);
    QVERIFY(rtf.open(QIODevice::ReadOnly));
    const QByteArray content = rtf.readAll();
    QVERIFY(content.startsWith("{\\rtf1"));
    QVERIFY(!content.contains("Date d"));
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
        written = manager.generateReport(m_items);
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
    disk.run([&] { written = manager.generateReport(m_items); });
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

HALVOREN_TEST_MAIN(TestValidationReport)
#include "tst_validationreport.moc"
