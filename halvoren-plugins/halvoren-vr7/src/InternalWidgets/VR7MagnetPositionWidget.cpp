/*
 * Shows whether the device reports its magnet against the stop or in normal position, and leads
 * the operator through adjusting it. A click on the start button polls the state while the
 * operator unscrews the magnet until the indicator changes colour. A second prompt then asks for a
 * half-turn, and one last query decides the result. The steps hand over to one another through
 * prompt callbacks and timers. endAdjustment is reached by the device's answer or by a timeout,
 * whichever comes first, and m_bMagnetStateUpdated tells it whether an answer came.
 */
#include "InternalWidgets/VR7MagnetPositionWidget.h"
#include "ui_VR7MagnetPositionWidget.h"

#include "InternalWidgets/VR7PageFailureBox.h"
#include "records/VR7InternalState.h"
#include "Utils/IVR7Prompter.h"
#include "Utils/VR7Prompter.h"
#include "VR7DataSource.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

namespace {

// Values of VR7InternalState::magnetState(): "L" shows red, "H" shows green, and anything else,
// the empty state included, shows gray.
const QString MagnetAgainstStop = QStringLiteral("L");
const QString MagnetNormal = QStringLiteral("H");
const int QueryIntervalMs = 3000;
const int FinalQueryDelayMs = 500;
const int FinalAnswerTimeoutMs = 3000;

} // namespace

class VR7MagnetPositionWidgetPrivate
{
public:
    // Turns null by itself when the source is destroyed, so the steps that run later from a timer
    // or a prompt test it again.
    QPointer<VR7DataSource> m_dataSource;
    // Repeats the state query during the first step of the adjustment; askHalfTurn stops it.
    QTimer m_updateTimer;
    // The adjustment's end waits that long for the device's answer to its last query.
    QTimer m_finalAnswerWait;
    // The box deletes itself through deleteLater or goes with the page, its parent; the guarded
    // pointer is null after either.
    QPointer<QMessageBox> m_waitingBox;
    // Set by each status answer; cleared before the final query, whose answer it proves.
    bool m_bMagnetStateUpdated = false;
    QPixmap m_grayPixmap;
    QPixmap m_greenPixmap;
    QPixmap m_redPixmap;
};

VR7MagnetPositionWidget::VR7MagnetPositionWidget(QWidget* parent)
    : QWidget(parent),
      ui(new Ui::VR7MagnetPositionWidget),
      d(new VR7MagnetPositionWidgetPrivate)
{
    ui->setupUi(this);
    d->m_grayPixmap.load(QStringLiteral(":/vr7/icones/gray.png"));
    d->m_greenPixmap.load(QStringLiteral(":/vr7/icones/green.png"));
    d->m_redPixmap.load(QStringLiteral(":/vr7/icones/red.png"));
    ui->magnetPositionImgLabel->setPixmap(d->m_grayPixmap);
    // Stays disabled until updatePanelState finds a connected, available device.
    ui->startAdjustPushButton->setEnabled(false);
    d->m_updateTimer.setInterval(QueryIntervalMs);
    d->m_finalAnswerWait.setSingleShot(true);
    d->m_finalAnswerWait.setInterval(FinalAnswerTimeoutMs);
    connect(&d->m_finalAnswerWait, &QTimer::timeout, this, &VR7MagnetPositionWidget::endAdjustment);
    ui->magnetUpdateProgressBar->hide();
}

VR7MagnetPositionWidget::~VR7MagnetPositionWidget() = default;

// A null source is stored but connected to nothing, and the methods that need a source then return
// early.
void VR7MagnetPositionWidget::setDataSource(VR7DataSource* dataSource)
{
    d->m_dataSource = dataSource;
    if (!dataSource)
        return;
    connect(dataSource, &VR7DataSource::dataSourceEvent, this, &VR7MagnetPositionWidget::updatePanelState);
    connect(dataSource->getVR7InternalState(), &VR7InternalState::magnetStateChanged, this,
            &VR7MagnetPositionWidget::onMagnetStateChanged);
    connect(dataSource, &VR7DataSource::availableStateChanged, this, &VR7MagnetPositionWidget::updatePanelState);
    // Queued, so the query runs from the source's event loop and not inside the timer's signal.
    // The timer is idle until an adjustment starts.
    connect(&d->m_updateTimer, &QTimer::timeout, dataSource, &VR7DataSource::updateBQTLCardState,
            Qt::QueuedConnection);
}

VR7DataSource* VR7MagnetPositionWidget::getDataSource() const
{
    return d->m_dataSource;
}

void VR7MagnetPositionWidget::updatePanelState()
{
    if (!d->m_dataSource)
        return;
    if (d->m_dataSource->getConnectionState() == CONNECTED) {
        ui->startAdjustPushButton->setEnabled(
            d->m_dataSource->isAvailable()
            && d->m_dataSource->getVR7InternalState()->mode() != VR7InternalState::MANUFACTORY_MODE);
        // Called directly and not through onMagnetStateChanged, so that a mere refresh of the
        // panel is not counted as an answer from the device.
        showMagnetState();
    } else {
        ui->magnetPositionImgLabel->setPixmap(d->m_grayPixmap);
        ui->magnetPositionLineEdit->clear();
        ui->startAdjustPushButton->setEnabled(false);
    }
}

void VR7MagnetPositionWidget::onMagnetStateChanged()
{
    if (!d->m_dataSource)
        return;
    d->m_bMagnetStateUpdated = true;
    showMagnetState();
    // The answer the adjustment's end waits for.
    if (d->m_finalAnswerWait.isActive())
        endAdjustment();
}

// The caller must have checked that m_dataSource is not null.
void VR7MagnetPositionWidget::showMagnetState()
{
    const QString state = d->m_dataSource->getVR7InternalState()->magnetState();
    if (state == MagnetAgainstStop) {
        ui->magnetPositionLineEdit->setText(tr("Aimant en butée"));
        ui->magnetPositionImgLabel->setPixmap(d->m_redPixmap);
    } else if (state == MagnetNormal) {
        ui->magnetPositionLineEdit->setText(tr("Aimant en position normal"));
        ui->magnetPositionImgLabel->setPixmap(d->m_greenPixmap);
    } else {
        ui->magnetPositionLineEdit->clear();
        ui->magnetPositionImgLabel->setPixmap(d->m_grayPixmap);
    }
    ui->magnetUpdateProgressBar->resetCountdown();
}

// setupUi connects this slot by its name, so renaming it or the button breaks the link without a
// compile error.
void VR7MagnetPositionWidget::on_startAdjustPushButton_clicked()
{
    if (!d->m_dataSource)
        return;
    d->m_updateTimer.start();
    ui->magnetUpdateProgressBar->show();
    ui->magnetUpdateProgressBar->startCountdown();

    // Each box answered leads to the next step; the boxes go with the page, unanswered.
    const QString state = d->m_dataSource->getVR7InternalState()->magnetState();
    // The prompt's text follows the state at the time of the click, while polling keeps the
    // indicator current. Starting from "H", for example, the operator unscrews until a poll turns
    // the indicator red, then confirms and goes on to the half-turn.
    const auto turned = [this] { askHalfTurn(); };
    if (state == MagnetAgainstStop) {
        VR7Prompter::instance().inform(
            this, QMessageBox::Information, adjustmentTitle(),
            tr("Dévisser l'aimant jusqu'a ce que l'indicateur soit vert, puis cliquez sur OK."), turned);
    } else if (state == MagnetNormal) {
        VR7Prompter::instance().inform(
            this, QMessageBox::Information, adjustmentTitle(),
            tr("Dévisser l'aimant jusqu'a ce que l'indicateur soit rouge, puis cliquez sur OK."), turned);
    } else {
        // With no known state there is no colour change to wait for, so the first prompt is
        // skipped and the polling just started stops at once.
        askHalfTurn();
    }
}

QString VR7MagnetPositionWidget::adjustmentTitle()
{
    return tr("Ajustement de l'aimant");
}

void VR7MagnetPositionWidget::askHalfTurn()
{
    ui->magnetUpdateProgressBar->hide();
    ui->magnetUpdateProgressBar->stopCountdown();
    // Ends the polling before the last step, which sends a single query of its own.
    d->m_updateTimer.stop();
    VR7Prompter::instance().inform(this, QMessageBox::Information, adjustmentTitle(),
                                   tr("Dévisser l'aimant d'un demi-tour, puis cliquez sur OK."),
                                   [this] { queryFinalState(); });
}

void VR7MagnetPositionWidget::queryFinalState()
{
    if (!d->m_dataSource)
        return;
    auto* waitingBox = new QMessageBox(QMessageBox::Information, adjustmentTitle(),
                                       tr("En attente de l'état de l'aimant..."), QMessageBox::Ok, this,
                                       Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // QMessageBox adds an OK button by itself when shown without one, so the button is requested
    // and then hidden: the wait ends by an answer or the timeout, not by a click.
    waitingBox->button(QMessageBox::Ok)->hide();
    waitingBox->show();
    d->m_waitingBox = waitingBox;

    // Only an answer to the query below proves where the magnet now stands.
    d->m_bMagnetStateUpdated = false;
    // With the source as context, the delayed call is dropped if the source is destroyed first.
    QTimer::singleShot(FinalQueryDelayMs, d->m_dataSource.data(), &VR7DataSource::updateBQTLCardState);
    // Starts together with the 500 ms delay above, so of its 3000 ms about 2500 remain for the
    // device to answer.
    d->m_finalAnswerWait.start();
}

void VR7MagnetPositionWidget::endAdjustment()
{
    // Stopped first, since onMagnetStateChanged takes a running wait as the sign that an
    // adjustment is to be ended; later answers then just refresh the display.
    d->m_finalAnswerWait.stop();
    if (d->m_waitingBox) {
        d->m_waitingBox->hide();
        d->m_waitingBox->deleteLater();
    }
    const QString title = adjustmentTitle();
    // A link lost meanwhile empties the state without an answer.
    if (!d->m_bMagnetStateUpdated || !d->m_dataSource
        || d->m_dataSource->getVR7InternalState()->magnetState().isEmpty()) {
        showPageFailureBox(this, d->m_dataSource, true, title, tr("La position de l'aimant n'a pas été reçue..."));
        return;
    }
    const QString finalState = d->m_dataSource->getVR7InternalState()->magnetState();
    if (finalState == MagnetAgainstStop) {
        VR7Prompter::instance().inform(this, QMessageBox::Warning, title,
                                       tr("L'aimant est toujours en butée, la procédure doit être récommencée."),
                                       nullptr);
    } else if (finalState == MagnetNormal) {
        VR7Prompter::instance().inform(this, QMessageBox::Information, title, tr("La position de l'aimant est correcte."),
                                       nullptr);
    }
}
