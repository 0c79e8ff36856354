/*
 * Shows when the device booted and how long it has been up, and passes three kinds of restart
 * request to the data source. A status answer fixes the boot instant in onUptimeChanged; between
 * answers a timer redraws the elapsed time from that stored instant, without asking the device.
 * updatePanelState runs the timer only while connected and sets the restart buttons. The three
 * button handlers share one path: a question, then a queued call to a slot given by name.
 */
#include "InternalWidgets/VR7RebootWidget.h"
#include "ui_VR7RebootWidget.h"

#include "records/VR7InternalState.h"
#include "Utils/IVR7Prompter.h"
#include "Utils/VR7Prompter.h"
#include "Utils/VR7Utils.h"
#include "VR7DataSource.h"
#include "utils/timeConversion/UtcText.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

class VR7RebootWidgetPrivate
{
public:
    // Turns null by itself when the source is destroyed, so the methods test it before use.
    QPointer<VR7DataSource> m_dataSource;
    QTimer m_updateTimer;
    // The boot instant in UTC; null while no status answer has given one.
    QDateTime m_upDateTime;
};

VR7RebootWidget::VR7RebootWidget(QWidget* parent)
    : QWidget(parent),
      ui(new Ui::VR7RebootWidget),
      d(new VR7RebootWidgetPrivate)
{
    ui->setupUi(this);
    ui->uptimeLineEdit->clear();
    // Binding a source does not refresh the panel: the buttons stay off until one of its signals
    // reaches updatePanelState.
    ui->rebootVR7PushButton->setEnabled(false);
    ui->rebootPPSCardPushButton->setEnabled(false);
    ui->rebootK4RCardPushButton->setEnabled(false);
    d->m_updateTimer.setInterval(1000);
    connect(&d->m_updateTimer, &QTimer::timeout, this, &VR7RebootWidget::updateUptime);
}

VR7RebootWidget::~VR7RebootWidget() = default;

void VR7RebootWidget::setDataSource(VR7DataSource* dataSource)
{
    d->m_dataSource = dataSource;
    if (!dataSource)
        return;
    connect(dataSource, &VR7DataSource::dataSourceEvent, this, &VR7RebootWidget::updatePanelState);
    connect(dataSource->getVR7InternalState(), &VR7InternalState::uptimeChanged, this,
            &VR7RebootWidget::onUptimeChanged);
    connect(dataSource, &VR7DataSource::availableStateChanged, this, &VR7RebootWidget::updatePanelState);
}

VR7DataSource* VR7RebootWidget::getDataSource() const
{
    return d->m_dataSource;
}

void VR7RebootWidget::updatePanelState()
{
    if (!d->m_dataSource)
        return;
    if (d->m_dataSource->getConnectionState() == CONNECTED) {
        // Fills both fields at once, where the timer's first tick would come a second later.
        onUptimeChanged();
        d->m_updateTimer.start();
        // A restart in the middle of a transfer would leave a broken file or firmware.
        const bool enabled = !d->m_dataSource->isUploadingFirmware() && !d->m_dataSource->isDownloadingData()
                             && d->m_dataSource->getVR7InternalState()->mode() != VR7InternalState::MANUFACTORY_MODE;
        ui->rebootVR7PushButton->setEnabled(enabled);
        ui->rebootPPSCardPushButton->setEnabled(enabled);
        ui->rebootK4RCardPushButton->setEnabled(enabled);
    } else {
        // m_upDateTime keeps its value here, so a further tick would write an uptime back into the
        // field cleared below.
        d->m_updateTimer.stop();
        ui->bootDateTimeLineEdit->clear();
        ui->uptimeLineEdit->clear();
        ui->rebootVR7PushButton->setEnabled(false);
        ui->rebootPPSCardPushButton->setEnabled(false);
        ui->rebootK4RCardPushButton->setEnabled(false);
    }
}

void VR7RebootWidget::onUptimeChanged()
{
    if (!d->m_dataSource)
        return;
    const VR7InternalState* state = d->m_dataSource->getVR7InternalState();
    const qint64 statusTimestamp = state->getLastStatPacketTimestamp();
    // Without a status answer (a boot monitor never gives one) there is no boot date to show.
    if (statusTimestamp == 0) {
        d->m_upDateTime = QDateTime();
        ui->bootDateTimeLineEdit->clear();
    } else {
        const QDateTime statusTime = QDateTime::fromMSecsSinceEpoch(statusTimestamp, Qt::UTC);
        // Counted back from the status packet's time, not from now, so an older answer still gives
        // the right boot instant: a status of 12:00:00 with an uptime of 3600 gives 11:00:00.
        const auto uptimeSeconds = static_cast<qint64>(-state->uptime());
        d->m_upDateTime = statusTime.addSecs(uptimeSeconds);
        ui->bootDateTimeLineEdit->setText(UtcText::toSecond(d->m_upDateTime.toMSecsSinceEpoch()));
    }
    updateUptime();
}

void VR7RebootWidget::updateUptime()
{
    if (d->m_upDateTime.isNull())
        ui->uptimeLineEdit->clear();
    else
        ui->uptimeLineEdit->setText(VR7Utils::formatUptime(d->m_upDateTime));
}

void VR7RebootWidget::on_rebootVR7PushButton_clicked()
{
    confirmAndInvoke(tr("Êtes-vous sûr de vouloir réinitialiser le VR7 ?"), "rebootDevice");
}

void VR7RebootWidget::on_rebootPPSCardPushButton_clicked()
{
    confirmAndInvoke(tr("Êtes-vous sûr de vouloir réinitialiser la carte PPS ?"), "rebootPPSCard");
}

void VR7RebootWidget::on_rebootK4RCardPushButton_clicked()
{
    confirmAndInvoke(tr("Êtes-vous sûr de vouloir réinitialiser la carte K4R ?"), "rebootK4RCard");
}

// The question's callback keeps the bare `slot` pointer, so the text must outlive the question;
// the callers pass string literals. The name is looked up at run time: renaming the source's slot
// still compiles, but the call then fails.
void VR7RebootWidget::confirmAndInvoke(const QString& text, const char* slot)
{
    if (!d->m_dataSource)
        return;
    VR7Prompter::instance().confirm(this, tr("Redémarrage"), text, [this, slot](bool yes) {
        // The source may have gone while the question was open.
        if (yes && d->m_dataSource)
            QMetaObject::invokeMethod(d->m_dataSource, slot, Qt::QueuedConnection);
    });
}
