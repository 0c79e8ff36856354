#include "AboutDialog.h"
#include "ui_AboutDialog.h"

#include "DataSourceController.h"

#include <QFontMetrics>
#include <QtMath>
#include <QTextDocument>
#include <QVersionNumber>

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
    , m_ui(new Ui_AboutDialog)
{
    m_ui->setupUi(this);
    prepareBuildInfo();
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::prepareBuildInfo()
{
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(HALVOREN_VERSION));
    QStringList lines;
    lines << tr("Halvoren version %1.%2.%3")
                 .arg(version.majorVersion())
                 .arg(version.minorVersion())
                 .arg(version.microVersion());
    lines << QString();
    lines << tr("Pilotes chargés :");
    // In the driver manager's order, as every other list of drivers shows them.
    const DataSourceController* controller = DataSourceController::instance();
    for (const QString& plugin : controller->getPlugins())
        lines << QStringLiteral(" - ") + plugin + QLatin1Char(' ') + controller->getVersion(plugin);
    lines << QString();
    // The library actually loaded, which may be newer than the one the build used.
    lines << tr("Version Qt : %1").arg(QString::fromLatin1(qVersion()));

    m_ui->textBrowser->setPlainText(lines.join(QStringLiteral("\r\n")));
    // The whole text shows, in whatever font the desktop gives: the box grows to it rather
    // than scrolling.
    const QFontMetrics metrics(m_ui->textBrowser->font());
    int width = 0;
    for (const QString& line : qAsConst(lines))
        width = qMax(width, metrics.horizontalAdvance(line));
    const int margins =
        2 * (qCeil(m_ui->textBrowser->document()->documentMargin()) + m_ui->textBrowser->frameWidth()) + 2;
    m_ui->textBrowser->setMinimumSize(width + margins, lines.size() * metrics.lineSpacing() + margins);
}
