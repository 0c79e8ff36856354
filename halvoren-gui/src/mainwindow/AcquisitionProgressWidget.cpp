#include "AcquisitionProgressWidget.h"

#include "MainWindow.h"

#include "DataSourceController.h"
#include "IDataManager.h"
#include "data/DataContainer.h"
#include "utils/timeConversion/UtcText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSpacerItem>

// The texts keep the main window's translation context, where they were first written.

AcquisitionProgressWidget::AcquisitionProgressWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_progressLabel = new QLabel(MainWindow::tr("Acquisition en cours"), this);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setTextVisible(false);
    m_progressBar->setRange(0, 0);
    m_progressBar->setValue(-1);
    layout->addWidget(m_progressLabel);
    layout->addWidget(m_progressBar);
    // The tool bar keeps its height while they come and go: nothing below moves under the
    // pointer when an acquisition starts or ends.
    for (QWidget* shownWhileAcquiring : {static_cast<QWidget*>(m_progressLabel), static_cast<QWidget*>(m_progressBar)}) {
        QSizePolicy policy = shownWhileAcquiring->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        shownWhileAcquiring->setSizePolicy(policy);
    }
    m_progressLabel->hide();
    m_progressBar->hide();
}

AcquisitionProgressWidget::~AcquisitionProgressWidget() = default;

void AcquisitionProgressWidget::onDataSourceAcquisitionStateChanged()
{
    DataSourceController* controller = DataSourceController::instance();
    if (controller->getDataSourceAcquisitionState() != ACQUISITION_ON) {
        m_bComputeProgression = false;
        m_progressBar->hide();
        m_progressLabel->hide();
        return;
    }
    m_awaitedChannels.clear();
    m_windowReceived = false;
    m_progressBar->setToolTip(QString());
    // The parameters are those of the last acquisition asked for, not of the source's own
    // transfer: its advance is not known here.
    m_sourceTransfer = controller->isSourceTransferRunning();
    showProgressText();
    const ParamAcquisitionData parameters = controller->getCurrentAcquisitionData();
    if (m_sourceTransfer || parameters.mode == REAL_TIME_ACQ_MODE) {
        m_bComputeProgression = false;
        m_progressBar->setMaximum(0);
        m_progressBar->setMinimum(0);
        m_progressBar->setValue(-1);
        m_progressBar->setTextVisible(false);
    } else {
        m_progressionValues.clear();
        if (const IDataManager* dataManager = controller->getDataManager()) {
            const AcquisitionNodes nodes = dataManager->getDataSourceAcquiredNodes(IDataSourceNode::DATA);
            for (auto it = nodes.cbegin(); it != nodes.cend(); ++it)
                m_progressionValues.insert(it.key(), 0.0);
        }
        m_progressBar->setMinimum(0);
        m_bComputeProgression = true;
        m_expectedTStart = double(parameters.startDateTime.toMSecsSinceEpoch());
        m_expectedTEnd = m_expectedTStart + parameters.durationTime;
        m_progressBar->setMaximum(100);
        m_progressBar->setValue(0);
        m_progressBar->setTextVisible(true);
    }
    m_progressBar->show();
    m_progressLabel->show();
}

void AcquisitionProgressWidget::onDataChanged(NodeIdentifier nodeId)
{
    if (!m_bComputeProgression || !m_progressionValues.contains(nodeId))
        return;
    const IDataManager* dataManager = DataSourceController::instance()->getDataManager();
    const PDataContainer container = dataManager ? dataManager->getData(nodeId) : PDataContainer();
    if (!container)
        return;
    container->lockForRead();
    const double tEnd = container->tEnd();
    container->unlock();

    double fraction = 0.0;
    if (tEnd >= m_expectedTEnd)
        fraction = 1.0;
    else if (tEnd > m_expectedTStart)
        fraction = (tEnd - m_expectedTStart) / (m_expectedTEnd - m_expectedTStart);
    m_progressionValues[nodeId] = fraction;

    double sum = 0.0;
    for (double value : qAsConst(m_progressionValues))
        sum += value;
    m_progressBar->setValue(int(sum / m_progressionValues.size() * 100.0));
    // The device closes a window only once the records of its slower channels that hold
    // the window's end are full, which may take a while after the last data shown.
    if (sum >= m_progressionValues.size()) {
        m_windowReceived = true;
        showProgressText();
    }
}

void AcquisitionProgressWidget::onDataSourceTransferReached(qint64 reachedMs, qint64 windowStartMs, qint64 windowEndMs)
{
    if (!m_sourceTransfer || windowEndMs <= windowStartMs)
        return;
    // The bar holds the share of the window come, as for a deferred window; the time reached
    // would not fit the tool bar beside the label, it is the bar's tool tip.
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(int(qBound<qint64>(0, (reachedMs - windowStartMs) * 100 / (windowEndMs - windowStartMs), 100)));
    m_progressBar->setTextVisible(true);
    m_progressBar->setToolTip(
        MainWindow::tr("Reçu jusqu'au %1 UTC (heure du VR7)").arg(UtcText::toSecond(reachedMs)));
}

void AcquisitionProgressWidget::onDataSourceAwaitedChannelsChanged(const QStringList& channels)
{
    // The source tells none awaited only once every channel it streams reached the end.
    m_awaitedChannels = channels;
    if (channels.isEmpty())
        m_windowReceived = true;
    showProgressText();
}

// The channels a window still waits for say more than the data received.
void AcquisitionProgressWidget::showProgressText()
{
    if (!m_awaitedChannels.isEmpty())
        m_progressLabel->setText(
            MainWindow::tr("Fin de la fenêtre atteinte : attente des enregistrements des voies %1")
                .arg(m_awaitedChannels.join(QStringLiteral(", "))));
    else if (m_windowReceived)
        m_progressLabel->setText(MainWindow::tr("Fenêtre reçue : attente de la fin de l'envoi de l'appareil"));
    else if (m_sourceTransfer)
        m_progressLabel->setText(MainWindow::tr("Téléchargement de la mémoire de l'appareil en cours"));
    else
        m_progressLabel->setText(MainWindow::tr("Acquisition en cours"));
}
