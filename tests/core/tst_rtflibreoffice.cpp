/*
 * Writes a report with titles, accented text, a picture and a table, then inspects it from outside
 * with three programs run in turn. initTestCase looks the programs up first and keeps their paths
 * in the members. run starts a program, blocks until it ends and reduces failure to a null array,
 * so callers need a single test. The steps depend on their order: the document must be closed
 * before conversion, and the PDF must exist before its text and images are read.
 */
#include "TestSetup.h"

#include "utils/rtf/CRTFDocument.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>

// Has a real word processor read what the report facade writes: LibreOffice converts the
// document to PDF, and poppler's tools tell what the PDF holds.
class TestRtfLibreOffice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readerShowsTextsAccentsAndPicture();

private:
    // Runs a program to its end; its standard output, or a null array on failure.
    QByteArray run(const QString& program, const QStringList& arguments, int timeoutMs);

    QString m_soffice;
    QString m_pdftotext;
    QString m_pdfimages;
};

// Qt Test calls this slot before the others, and a QSKIP here skips the whole class, so a machine
// without the tools reports a skip and not a failure.
void TestRtfLibreOffice::initTestCase()
{
    m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    m_pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    m_pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    if (m_soffice.isEmpty())
        QSKIP("soffice not found: install libreoffice-writer-nogui to check RTF reports with a real reader");
    if (m_pdftotext.isEmpty() || m_pdfimages.isEmpty())
        QSKIP("pdftotext or pdfimages not found: install poppler-utils to inspect the converted report");
}

QByteArray TestRtfLibreOffice::run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    // Keeps error messages out of the returned bytes, which the callers parse, and leaves them for
    // the warning below.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    // Also false when the program could not be started; the error string tells the two cases
    // apart.
    if (!process.waitForFinished(timeoutMs)) {
        qWarning("%s did not finish in %d ms: %s", qPrintable(program), timeoutMs,
                 qPrintable(process.errorString()));
        process.kill();
        // kill() returns at once; destroying the object while the process still runs would make Qt
        // complain.
        process.waitForFinished(5000);
        return QByteArray();
    }
    // The exit code has a meaning only after a normal exit, so a crash is tested first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s failed (%d): %s", qPrintable(program), process.exitCode(),
                 process.readAllStandardError().constData());
        return QByteArray();
    }
    const QByteArray output = process.readAllStandardOutput();
    // A program that succeeds without printing may yield a null array, which callers would take
    // for failure; "" is empty but not null.
    return output.isNull() ? QByteArray("") : output;
}

void TestRtfLibreOffice::readerShowsTextsAccentsAndPicture()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString rtfPath = folder.filePath(QStringLiteral("rapport.rtf"));

    // A picture the size of the report's plots, with something drawn on it.
    QImage plot(800, 600, QImage::Format_RGB32);
    plot.fill(Qt::white);
    {
        QPainter painter(&plot);
        painter.setPen(QPen(Qt::blue, 3));
        // Forty slanted strokes: at x = 0 the line climbs from y 300 to 150, at x = 20 it falls
        // from 300 to 450.
        for (int x = 0; x < 800; x += 20)
            painter.drawLine(x, 300, x + 20, 300 + ((x / 20) % 2 ? 150 : -150));
    }

    QTableWidget table(2, 2);
    table.setHorizontalHeaderLabels({QStringLiteral("Clé"), QStringLiteral("Valeur")});
    table.setItem(0, 0, new QTableWidgetItem(QStringLiteral("Fréquence")));
    table.setItem(0, 1, new QTableWidgetItem(QStringLiteral("0.5 Hz")));
    // Cell (1, 1) gets no item, so the export also meets a null item pointer.
    table.setItem(1, 0, new QTableWidgetItem(QStringLiteral("Ŝensibilité")));

    CRTFDocument document;
    QVERIFY(document.Open(rtfPath));
    document.insertCentralTitle(1, QStringLiteral("Date d'exécution: 05/03/2014"));
    document.insertTitle(2, QStringLiteral("Station: Éole"));
    document.insertTitle(3, QStringLiteral("Channel: HHZ"));
    document.insertTitle(4, QStringLiteral("Détails ça"));
    document.insertParagraph(QStringLiteral("Résumé"),
                             QStringLiteral("Type de l'étalonnage: Sinus\nPoint·médian — tiret «guillemets» ŝ"));
    document.insertNewLine();
    document.insertBoldText(QStringLiteral("Signal àéèù"));
    document.insertImage(plot, false);
    document.insertTable(&table, false, CRTFDocument::enFormatNumAsDisplayed);
    document.insertText(QStringLiteral("Fin du rapport"));
    QVERIFY(document.Close());

    // A profile of its own keeps the run apart from a LibreOffice already open for the same user;
    // the option expects a URL, not a path.
    const QString profile = QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString();
    // A cold start on a small CI machine is slow.
    const QByteArray converted = run(m_soffice,
                                     {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                                      QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                                      folder.path(), rtfPath},
                                     120000);
    QVERIFY2(!converted.isNull(), "LibreOffice could not convert the report");
    const QString pdfPath = folder.filePath(QStringLiteral("rapport.pdf"));
    // The program can end with code 0 and still write nothing, so the file itself is checked.
    QVERIFY2(QFile::exists(pdfPath), converted.constData());

    const QByteArray textOutput = run(m_pdftotext, {pdfPath, QStringLiteral("-")}, 30000);
    QVERIFY(!textOutput.isNull());
    // Line breaks and runs of spaces become one space, so a phrase wrapped in the PDF still
    // matches.
    const QString text = QString::fromUtf8(textOutput).simplified();
    // Nothing may stand above the first title (a stray ";" of the style sheet once did).
    QVERIFY2(text.startsWith(QStringLiteral("Date d'exécution: 05/03/2014")), qPrintable(text.left(80)));
    // "Résumé" was passed without a colon; insertParagraph adds " :" to its heading.
    const QStringList expected{QStringLiteral("Date d'exécution: 05/03/2014"),
                               QStringLiteral("Station: Éole"),
                               QStringLiteral("Channel: HHZ"),
                               QStringLiteral("Détails ça"),
                               QStringLiteral("Résumé :"),
                               QStringLiteral("Type de l'étalonnage: Sinus"),
                               QStringLiteral("Point·médian — tiret «guillemets» ŝ"),
                               QStringLiteral("Signal àéèù"),
                               QStringLiteral("Clé"),
                               QStringLiteral("Valeur"),
                               QStringLiteral("Fréquence"),
                               QStringLiteral("0.5 Hz"),
                               QStringLiteral("Ŝensibilité"),
                               QStringLiteral("Fin du rapport")};
    for (const QString& piece : expected)
        QVERIFY2(text.contains(piece), qPrintable(QStringLiteral("\"%1\" missing from: %2").arg(piece, text)));

    // pdfimages -list: two header lines, then one line per image with its width and height.
    const QByteArray imageOutput = run(m_pdfimages, {QStringLiteral("-list"), pdfPath}, 30000);
    QVERIFY(!imageOutput.isNull());
    const QStringList lines = QString::fromUtf8(imageOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList images;
    // A row such as "1 0 image 800 600 ..." gives 800x600; masks and other types are left out by
    // the third field.
    for (const QString& line : lines.mid(2)) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        if (fields.size() > 4 && fields.at(2) == QLatin1String("image"))
            images.append(fields.at(3) + QLatin1Char('x') + fields.at(4));
    }
    // The pixel size must survive: a picture scaled down on the way would fail.
    QVERIFY2(images.contains(QStringLiteral("800x600")), imageOutput.constData());
}

HALVOREN_TEST_MAIN(TestRtfLibreOffice)
#include "tst_rtflibreoffice.moc"
