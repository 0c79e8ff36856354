#include "LogCapture.h"
#include "TestSetup.h"

#include "ValidationTreeWidgetItem.h"
#include "io/SaveDataController.h"
#include "io/mseed/SaveMSeedViewNode.h"
#include "validation/ValidationManager.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>

using namespace Halvoren::Core::Log;

// The report of saved validations, as the report command asks for it: items of the
// selection tree holding the browser's view nodes. LibreOffice reads the result.
class TestValidationReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void reportReadByLibreOffice();
    void emptySelectionStillWritesADocument();
    void reportThatCannotBeOpenedWritesNothing();

private:
    void writeValidation(const QString& station, const QString& folder, const QString& channelFile,
                         const QString& comment, const QColor& colour);
    // One item per channel of the browser's view trees, in the order given.
    void selectChannels(const QStringList& paths);
    QByteArray run(const QString& program, const QStringList& arguments, int timeoutMs);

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
                                           const QString& comment, const QColor& colour)
{
    const QString path = m_saves + '/' + station + '/' + folder;
    QDir().mkpath(path);
    QFile ini(path + "/validation.ini");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    QTextStream stream(&ini);
    stream << ValidationConfiguration{{ValidationParameter::CalibrationType, "Sinus"},
                                      {ValidationParameter::ValidationStatus, "Succès"},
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

QByteArray TestValidationReport::run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        return QByteArray();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QByteArray();
    const QByteArray output = process.readAllStandardOutput();
    return output.isNull() ? QByteArray("") : output;
}

void TestValidationReport::reportReadByLibreOffice()
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    const QString pdfimages = QStandardPaths::findExecutable("pdfimages");
    if (soffice.isEmpty() || pdftotext.isEmpty() || pdfimages.isEmpty())
        QSKIP("soffice, pdftotext or pdfimages not found: install libreoffice-writer-nogui and poppler-utils");

    writeValidation("ST01", "20150101.0800.ST01.BHZ", "BHZ-08-00.mseed", "commentaire A", Qt::red);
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
    QVERIFY(QFile::exists(rtfPath));

    const QString profile = QUrl::fromLocalFile(m_folder->filePath("profile")).toString();
    const QByteArray converted = run(soffice,
                                     {"-env:UserInstallation=" + profile, "--headless", "--convert-to", "pdf",
                                      "--outdir", m_folder->path(), rtfPath},
                                     120000);
    QVERIFY2(!converted.isNull(), "LibreOffice could not convert the report");
    const QString pdfPath = m_folder->filePath("rapport.pdf");
    QVERIFY2(QFile::exists(pdfPath), converted.constData());

    const QByteArray textOutput = run(pdftotext, {pdfPath, "-"}, 30000);
    QVERIFY(!textOutput.isNull());
    const QString text = QString::fromUtf8(textOutput).simplified();
    // Nothing may stand above the report's first title (a stray ";" of the style sheet once did).
    QVERIFY2(text.startsWith(QStringLiteral("Date d'execution: 12/03/2014")), qPrintable(text.left(80)));
    const QStringList entry{"Résumé", "Type de l'étallonage: Sinus", "Paramètre de l'étallonage:", "Frequency: 1000",
                            "Repeat: 10", "Signal", "DSP", "Résultats", "Commentaires:"};
    QStringList expected{"Date d'execution: 12/03/2014", "Station: ST01", "Channel: BHN"};
    expected << entry << "commentaire D" << "Status de validation: Succès" << "Channel: BHZ" << entry
             << "commentaire C" << "Station: ST02" << "Channel: BHZ" << entry << "commentaire B"
             << "Date d'execution: 01/01/2015" << "Station: ST01" << "Channel: BHZ" << entry << "commentaire A";
    int position = 0;
    for (const QString& piece : expected) {
        const int found = text.indexOf(piece, position);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("\"%1\" missing after %2 in: %3").arg(piece).arg(position).arg(text)));
        position = found + piece.size();
    }

    // Two pictures per validation.
    const QByteArray imageOutput = run(pdfimages, {"-list", pdfPath}, 30000);
    QVERIFY(!imageOutput.isNull());
    const QStringList lines = QString::fromUtf8(imageOutput).split('\n', Qt::SkipEmptyParts);
    int images = 0;
    for (const QString& line : lines.mid(2))
        images += line.simplified().split(' ').value(2) == "image" ? 1 : 0;
    QCOMPARE(images, 8);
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

void TestValidationReport::reportThatCannotBeOpenedWritesNothing()
{
    writeValidation("ST01", "20140312.1030.ST01.BHZ", "BHZ-10-30.mseed", "c", Qt::blue);
    selectChannels({"2014/03/12/ST01/BHZ-10-30"});
    ValidationManager manager;
    const QString rtfPath = m_folder->filePath("absent/rapport.rtf");
    manager.setGenerateReportDirectoryPath(rtfPath);
    LogCapture log;
    manager.generateReport(m_items);
    QVERIFY(log.contains(LogLevels::Error, "Il est peut être actuellement ouvert par un autre éditeur"));
    QVERIFY(!QFile::exists(rtfPath));
}

HALVOREN_TEST_MAIN(TestValidationReport)
#include "tst_validationreport.moc"
