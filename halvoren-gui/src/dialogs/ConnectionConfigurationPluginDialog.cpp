#include "dialogs/ConnectionConfigurationPluginDialog.h"
#include "ui_ConnectionConfigurationPluginDialog.h"

#include "application/HalvorenApplication.h"

#include "ConnectionConfigurationManager.h"
#include "DataSourceController.h"
#include "IDataSourceConnectionConfigurationWidget.h"
#include "log/LoggerFactory.h"
#include "utils/qt/FocusChain.h"
#include "utils/qt/RefusedFields.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

using namespace Halvoren::Core::Log;

class ConnectionConfigurationPluginDialogPrivate
{
public:
    explicit ConnectionConfigurationPluginDialogPrivate(ConnectionConfigurationPluginDialog* owner) : q(owner) {}

    ConnectionConfigurationPluginDialog* q;
    HalvorenLogger m_logger =
        LoggerFactory::instance().getLogger(QStringLiteral("ConnectionConfigurationPluginDialog"));
    QString m_driverName;
    IDataSourceConnectionConfigurationWidget* m_dataSourceWidget = nullptr;
    DataSourceConnectionConfiguration m_configuration;
    bool m_recorded = false;
};

ConnectionConfigurationPluginDialog::ConnectionConfigurationPluginDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::ConnectionConfigurationPluginDialog), d(new ConnectionConfigurationPluginDialogPrivate(this))
{
    ui->setupUi(this);
    ui->labelError->hide();
    setWindowFlags(Qt::WindowStaysOnTopHint);
}

ConnectionConfigurationPluginDialog::~ConnectionConfigurationPluginDialog()
{
    delete ui;
}

void ConnectionConfigurationPluginDialog::setDriverName(const QString& driverName)
{
    d->m_driverName = driverName;
    d->m_dataSourceWidget =
        DataSourceController::instance()->createDataSourceConnectionConfigurationWidget(driverName, this);
    if (!d->m_dataSourceWidget) {
        auto* label = new QLabel(tr("Aucune configuration n'est nécessaire pour ce pilote."), this);
        label->setObjectName(QStringLiteral("labelNoConfiguration"));
        label->setAlignment(Qt::AlignCenter);
        ui->dataSourceLayout->addWidget(label);
        return;
    }
    // The editors declare the signal themselves: it is reached by its signature.
    connect(d->m_dataSourceWidget, SIGNAL(configurationChanged()), this, SLOT(onConfigurationChanged()));
    onConfigurationChanged();
    ui->dataSourceLayout->addWidget(d->m_dataSourceWidget);
    // Made after the buttons, the editor follows them in the Tab order and the dialog would
    // open on "Annuler" (Return there cancels): it opens on the editor's first field.
    if (QWidget* first = FocusChain::firstControlIn(d->m_dataSourceWidget))
        first->setFocus(Qt::OtherFocusReason);
    // An editor may let its layout squeeze it; the dialog keeps the width its texts and the
    // fields it shows ask for in the desktop's font, as they come and go.
    QSizePolicy policy = d->m_dataSourceWidget->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    d->m_dataSourceWidget->setSizePolicy(policy);
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
}

DataSourceConnectionConfiguration ConnectionConfigurationPluginDialog::getConfiguration() const
{
    if (!d->m_dataSourceWidget || !d->m_dataSourceWidget->isValid())
        return DataSourceConnectionConfiguration();
    return d->m_dataSourceWidget->createDisplayedConfiguration();
}

bool ConnectionConfigurationPluginDialog::setConfiguration(DataSourceConnectionConfiguration configuration)
{
    d->m_configuration = configuration;
    // The editor shows it where its driver can (by name: a driver's editor without it keeps
    // its defaults).
    if (!configuration || !d->m_dataSourceWidget)
        return false;
    return QMetaObject::invokeMethod(d->m_dataSourceWidget, "showConfiguration", Qt::DirectConnection,
                                     Q_ARG(Configuration, configuration->getConfiguration()));
}

void ConnectionConfigurationPluginDialog::recordRecentConfiguration()
{
    if (!d->m_recorded)
        d->m_recorded = recordRecent(d->m_driverName, getConfiguration());
}

bool ConnectionConfigurationPluginDialog::recordRecent(const QString& driverName,
                                                       const DataSourceConnectionConfiguration& configuration)
{
    HalvorenApplication* app = HalvorenApplication::instance();
    ConnectionConfigurationManager* recent = app ? app->getConnectionConfigurationManager() : nullptr;
    if (!configuration || !recent || !DataSourceController::instance()->isDataSourceActive())
        return false;
    const QString version = DataSourceController::instance()->getVersion(driverName);
    const Configuration map = configuration->getConfiguration();
    for (const ConfigurationObject& entry : recent->getConnectionConfigurationInfos()) {
        if (entry.name == driverName && entry.version == version && entry.config == map) {
            recent->moveConfigurationObjectToTop(entry.idx);
            return true;
        }
    }
    recent->addConfiguration(driverName, version, configuration->getDescription(), map);
    return true;
}

bool ConnectionConfigurationPluginDialog::takesInput() const
{
    return d->m_dataSourceWidget && d->m_dataSourceWidget->isValid() && RefusedFields::firstIn(this).isEmpty();
}

void ConnectionConfigurationPluginDialog::onConfigurationChanged()
{
    const QString refused = RefusedFields::firstIn(this);
    ui->labelError->setText(refused);
    ui->labelError->setVisible(!refused.isEmpty());
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(takesInput());
}

void ConnectionConfigurationPluginDialog::done(int result)
{
    // OK, clicked or by Return, connects only with what the fields show.
    if (result == Accepted && d->m_dataSourceWidget && !takesInput()) {
        onConfigurationChanged();
        return;
    }
    QDialog::done(result);
}
