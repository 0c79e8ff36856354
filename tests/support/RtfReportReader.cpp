/*
 * Turns a written RTF report into values a test can check by running external programs.
 * convertToPdf() comes first, and its path feeds text() and imageCount(); missingInOrder() then
 * compares the text with the expected pieces. All programs go through run(), where a null array
 * means failure and an empty one means success without output.
 */
#include "RtfReportReader.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace {

QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// The standard output of a program that ended well within the time given; null otherwise.
QByteArray run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    // Also false when the program could not be started, for instance because tool() found nothing.
    // The second wait gives the killed process time to end before QProcess is destroyed.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        return QByteArray();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QByteArray();
    const QByteArray output = process.readAllStandardOutput();
    // Keeps a silent success apart from a failure: convertToPdf() looks only at whether the array
    // is null.
    return output.isNull() ? QByteArray("") : output;
}

} // namespace

bool RtfReportReader::isAvailable()
{
    return !tool("soffice").isEmpty() && !tool("pdftotext").isEmpty() && !tool("pdfimages").isEmpty();
}

QString RtfReportReader::convertToPdf(const QString& rtfPath, const QString& workFolder)
{
    // A profile of its own, so that parallel conversions never share LibreOffice's lock.
    const QString profile = QUrl::fromLocalFile(QDir(workFolder).filePath(QStringLiteral("profile"))).toString();
    const QByteArray converted = run(tool("soffice"),
                                     {"-env:UserInstallation=" + profile, "--headless", "--convert-to", "pdf",
                                      "--outdir", workFolder, rtfPath},
                                     120000);
    // Only the last suffix is replaced: "report.v2.rtf" gives "report.v2.pdf".
    const QString pdf = QDir(workFolder).filePath(QFileInfo(rtfPath).completeBaseName() + QStringLiteral(".pdf"));
    // Both checks are needed, as a good exit code alone does not prove that the PDF was written.
    return !converted.isNull() && QFileInfo::exists(pdf) ? pdf : QString();
}

QString RtfReportReader::text(const QString& pdfPath)
{
    // The "-" sends the text to standard output, where run() collects it. Simplifying turns line
    // breaks into single spaces, so an expected phrase still matches when the page wraps it.
    const QByteArray output = run(tool("pdftotext"), {pdfPath, "-"}, 30000);
    return output.isNull() ? QString() : QString::fromUtf8(output).simplified();
}

int RtfReportReader::imageCount(const QString& pdfPath, int minimumWidth)
{
    const QByteArray output = run(tool("pdfimages"), {"-list", pdfPath}, 30000);
    if (output.isNull())
        return -1;
    // Two header lines, then one line per picture: page, number, "image", width, ...
    const QStringList lines = QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts);
    int images = 0;
    for (const QString& line : lines.mid(2)) {
        const QStringList fields = line.simplified().split(' ');
        // Testing the type leaves out entries such as masks. A line "1 0 image 640 480 ..." counts
        // for a minimum of 600 but not of 700.
        images += fields.value(2) == QLatin1String("image") && fields.value(3).toInt() >= minimumWidth ? 1 : 0;
    }
    return images;
}

QString RtfReportReader::missingInOrder(const QString& text, const QStringList& pieces)
{
    int position = 0;
    for (const QString& piece : pieces) {
        const int found = text.indexOf(piece, position);
        if (found < 0)
            return QStringLiteral("\"%1\" missing after %2 in: %3").arg(piece).arg(position).arg(text);
        // The search resumes behind the match, so pieces cannot overlap and a repeated piece needs
        // a second occurrence. In "a b a", the pieces "b", "a" are found at 2 and 4; a further "b"
        // is then missing after 5.
        position = found + piece.size();
    }
    return QString();
}
