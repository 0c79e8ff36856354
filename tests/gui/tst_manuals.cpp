/*
 * Checks the staged PDF manuals by running the poppler command line tools on them and searching
 * their output. The tools are located once at the start, then the test runs for each language row.
 * A tool that fails yields empty text, which the checks then reject.
 */
#include "TestSetup.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

// The staged operator's manuals are real PDF documents of several pages that hold every
// chapter, in their own language.
class TestManuals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
#ifndef HALVOREN_MANUALS_BUILT
        // A skip in initTestCase() skips the whole class, so missing manuals or tools do not count
        // as failures.
        QSKIP("LibreOffice was not found when configuring: the manuals are not built");
#endif
        m_pdfToText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        m_pdfInfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (m_pdfToText.isEmpty() || m_pdfInfo.isEmpty())
            QSKIP("pdftotext and pdfinfo (poppler-utils) are needed to read the manuals");
    }

    void manualHoldsEveryChapter_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("chapters");

        QTest::newRow("french") << "fr"
                                << QStringList{"Démarrage", "Connexion au VR7", "Acquisition", "Visualisation",
                                               "Enregistrement et import", "Calibration", "Validation et rapports",
                                               "Maintenance du VR7", "Préférences globales"};
        QTest::newRow("english") << "en"
                                 << QStringList{"Start-up", "Connecting to the VR7", "Acquisition", "Views",
                                                "Recording and import", "Calibration", "Validation and reports",
                                                "VR7 maintenance", "Global preferences"};
    }

    void manualHoldsEveryChapter()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, chapters);
        const QString manual = QStringLiteral(HALVOREN_STAGE_DIR "/manuals/halvoren-mu_%1.pdf").arg(language);

        QFile file(manual);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(manual));
        QVERIFY(file.read(5) == "%PDF-");

        const QString info = run(m_pdfInfo, {manual});
        // Takes the rest of the line after "Pages:", so "Pages:   12" gives 12. Without that entry
        // toInt() gives 0 and the check below fails.
        const int pages = info.section(QStringLiteral("Pages:"), 1).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
        QVERIFY2(pages >= 5, qPrintable(info));

        // run() decodes UTF-8, which the accented titles need, and the final "-" sends the text to
        // standard output instead of a file.
        const QString text = run(m_pdfToText, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), manual,
                                               QStringLiteral("-")});
        for (const QString& chapter : chapters)
            QVERIFY2(text.contains(chapter), qPrintable(chapter));
    }

private:
    static QString run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        // A program that cannot start, needs over 60 seconds or exits with an error gives an empty
        // string.
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return QString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QString m_pdfToText;
    QString m_pdfInfo;
};

HALVOREN_TEST_MAIN(TestManuals)
#include "tst_manuals.moc"
