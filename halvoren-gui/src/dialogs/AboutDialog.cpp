#include "AboutDialog.h"
#include "ui_AboutDialog.h"

#include "DataSourceController.h"

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
    , m_ui(new Ui_AboutDialog)
{
    m_ui->setupUi(this);

    QStringList lines;
    lines << tr("Version de Halvoren : %1").arg(QStringLiteral(HALVOREN_VERSION));

    const DataSourceController* controller = DataSourceController::instance();
    QStringList plugins = controller->getPlugins();
    plugins.sort();
    if (plugins.isEmpty()) {
        lines << tr("Aucun pilote chargé");
    } else {
        lines << tr("Pilotes chargés :");
        for (const QString& plugin : qAsConst(plugins))
            lines << tr("    %1, version %2").arg(plugin, controller->getVersion(plugin));
    }
    lines << tr("Version de Qt : %1").arg(QString::fromLatin1(qVersion()));

    m_ui->textBrowser->setPlainText(lines.join(QLatin1Char('\n')));
}

AboutDialog::~AboutDialog() = default;
