#include "InternalWidgets/VR7MemoryWidget.h"
#include "ui_VR7MemoryWidget.h"

#include "IDataSourceNode.h"
#include "records/VR7InternalState.h"
#include "Utils/IVR7Prompter.h"
#include "Utils/VR7Prompter.h"
#include "VR7DataSource.h"
#include "io/ReplaceQuestion.h"
#include "utils/qt/FocusReturn.h"
#include "utils/qt/ProposedStart.h"
#include "utils/qt/RefusedFields.h"
#include "utils/qt/WorkNamedAtQuit.h"

#include "DataSourceController.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

const QString LogChannelName = QStringLiteral("LOG");
const double MillisecondsPerHour = 3600.0 * 1000.0;

// A new, unowned item for the node and its whole subtree; leaves can be ticked.
QTreeWidgetItem* createNode(const DataSourceNode& node)
{
    auto* item = new QTreeWidgetItem(QStringList(node->getName()));
    const QList<DataSourceNode> children = node->getNodes();
    if (children.isEmpty())
        item->setCheckState(0, Qt::Unchecked);
    for (const DataSourceNode& child : children)
        item->addChild(createNode(child));
    return item;
}

// Every node as the names from the top down to it, "/"-joined.
QStringList nodePaths(const QList<DataSourceNode>& nodes, const QString& above = QString())
{
    QStringList paths;
    for (const DataSourceNode& node : nodes) {
        const QString path = above + QLatin1Char('/') + node->getName();
        paths << path << nodePaths(node->getNodes(), path);
    }
    return paths;
}

void deleteChildren(QTreeWidgetItem* item)
{
    const QList<QTreeWidgetItem*> children = item->takeChildren();
    for (QTreeWidgetItem* child : children) {
        deleteChildren(child);
        delete child;
    }
}

// Each download asked by a page, whichever page: the source's word on it names it.
quint64 lastDownloadRequest = 0;

// The date-time edit shows whole seconds: the window starts at the second shown, not at
// milliseconds the page kept out of sight.
QDateTime shownSecond(const QDateTime& dateTime)
{
    const QDateTime utc = dateTime.toUTC();
    return utc.addMSecs(-utc.time().msec());
}

} // namespace

class VR7MemoryWidgetPrivate
{
public:
    // Every childless item, depth first, top to bottom.
    static QList<QTreeWidgetItem*> leaves(QTreeWidget* tree);
    static QList<QTreeWidgetItem*> leaves(QTreeWidgetItem* item);
    // The paths of the tree's items as nodePaths gives them, the added "LOG" entries left out.
    static QStringList shownPaths(QTreeWidget* tree);
    static QStringList shownPaths(QTreeWidgetItem* item, const QString& above);

    QPointer<VR7DataSource> m_dataSource;
    // The start offered until the operator sets one, on the device's clock while it is known.
    ProposedStart* m_proposedStart = nullptr;
    // The file of the last download asked for.
    QString m_downloadOutput;
    // The download under way, for the program's quit to name; null when none runs.
    QPointer<WorkNamedAtQuit> m_downloadAtQuit;
    // Télécharger was pressed and the source has not told of the request yet: the button
    // rests until it does.
    bool m_downloadPressed = false;
    // The last download this page asked for, until the operator answered about its file; 0
    // once he did.
    quint64 m_downloadRequest = 0;
};

QList<QTreeWidgetItem*> VR7MemoryWidgetPrivate::leaves(QTreeWidget* tree)
{
    QList<QTreeWidgetItem*> result;
    for (int index = 0; index < tree->topLevelItemCount(); ++index) {
        QTreeWidgetItem* item = tree->topLevelItem(index);
        if (item->childCount() == 0)
            result << item;
        else
            result << leaves(item);
    }
    return result;
}

QList<QTreeWidgetItem*> VR7MemoryWidgetPrivate::leaves(QTreeWidgetItem* item)
{
    QList<QTreeWidgetItem*> result;
    for (int index = 0; index < item->childCount(); ++index) {
        QTreeWidgetItem* child = item->child(index);
        if (child->childCount() == 0)
            result << child;
        else
            result << leaves(child);
    }
    return result;
}

QStringList VR7MemoryWidgetPrivate::shownPaths(QTreeWidget* tree)
{
    QStringList paths;
    for (int index = 0; index < tree->topLevelItemCount(); ++index)
        paths << shownPaths(tree->topLevelItem(index), QString());
    return paths;
}

QStringList VR7MemoryWidgetPrivate::shownPaths(QTreeWidgetItem* item, const QString& above)
{
    const QString path = above + QLatin1Char('/') + item->text(0);
    QStringList paths{path};
    for (int index = 0; index < item->childCount(); ++index) {
        QTreeWidgetItem* child = item->child(index);
        if (child->data(0, Qt::UserRole).toBool())
            continue;
        paths << shownPaths(child, path);
    }
    return paths;
}

VR7MemoryWidget::VR7MemoryWidget(QWidget* parent)
    : QWidget(parent),
      ui(new Ui::VR7MemoryWidget),
      d(new VR7MemoryWidgetPrivate)
{
    ui->setupUi(this);
    ui->startDateTimeEdit->setTimeSpec(Qt::UTC);
    d->m_proposedStart = new ProposedStart(
        ui->startDateTimeEdit, ui->startClockLabel,
        [this] {
            qint64 aheadMs = 0;
            if (!d->m_dataSource || !d->m_dataSource->deviceClockAhead(&aheadMs))
                return QDateTime();
            return QDateTime::currentDateTimeUtc().addMSecs(aheadMs);
        },
        [](bool deviceClock) {
            return deviceClock ? tr("Début proposé à l'heure du VR7")
                               : tr("Début proposé à l'heure de l'ordinateur (heure du VR7 inconnue)");
        });
    d->m_proposedStart->offer();
    // Choosing records is choosing hours of the device's clock: the start proposed follows
    // its time as it is now.
    connect(ui->treeWidget, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0 && item->childCount() == 0 && item->checkState(0) == Qt::Checked && d->m_dataSource)
            QMetaObject::invokeMethod(d->m_dataSource, "askDeviceTime", Qt::QueuedConnection);
    });
    ui->eraseDataPushButton->setEnabled(false);
    ui->eraseAllPushButton->setEnabled(false);
    ui->downloadPushButton->setEnabled(false);
}

VR7MemoryWidget::~VR7MemoryWidget()
{
    // A download held for a question that goes with the page would hold the source for good.
    if (d->m_downloadRequest == 0 || !d->m_dataSource)
        return;
    VR7DataSource* source = d->m_dataSource;
    const quint64 request = d->m_downloadRequest;
    QMetaObject::invokeMethod(source, [source, request] { source->dropHeldDownload(request); }, Qt::QueuedConnection);
}

void VR7MemoryWidget::setDataSource(VR7DataSource* dataSource)
{
    d->m_dataSource = dataSource;
    if (!dataSource)
        return;
    connect(dataSource, &VR7DataSource::dataSourceEvent, this, &VR7MemoryWidget::onDataSourceEvent);
    connect(dataSource, &VR7DataSource::availableStateChanged, this, [this] {
        d->m_downloadPressed = false;
        updatePanelState();
    });
    connect(dataSource, &VR7DataSource::downloadHeld, this, &VR7MemoryWidget::onDownloadHeld);
    // A source unloaded in the middle of a download tells no end of it.
    connect(dataSource, &QObject::destroyed, this, &VR7MemoryWidget::followDownload);
    // The memory holds the device's hours, which may run days apart from the computer's; a
    // device that stops answering leaves the computer's clock to follow.
    connect(dataSource, &VR7DataSource::deviceClockTold, d->m_proposedStart, &ProposedStart::offer);
    d->m_proposedStart->offer();
}

void VR7MemoryWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    d->m_proposedStart->offer();
}

VR7DataSource* VR7MemoryWidget::getDataSource() const
{
    return d->m_dataSource;
}

void VR7MemoryWidget::onDataSourceEvent(DataSourceEventType dataSourceEventType, QVariantMap dataSourceEventArgs)
{
    Q_UNUSED(dataSourceEventArgs)
    switch (dataSourceEventType) {
    case ConnectionStateChanged:
        // Each connection may lead to another device, or to a boot monitor that reports
        // nothing: the tree shows the channels the source holds now, none of the last one's.
        // The same channels keep the marks the operator already ticked.
        if (d->m_dataSource
            && VR7MemoryWidgetPrivate::shownPaths(ui->treeWidget) != nodePaths(d->m_dataSource->getAvailableNodes()))
            updateAvailableNodes();
        // Another device may run another clock; a device left told nothing any more.
        d->m_proposedStart->offer();
        updatePanelState();
        break;
    case AcquisitionStateChanged:
        updatePanelState();
        break;
    case AvailableNodesChanged:
        updateAvailableNodes();
        break;
    default:
        break;
    }
}

void VR7MemoryWidget::followDownload()
{
    const bool downloading = d->m_dataSource && d->m_dataSource->isDownloadingData();
    if (downloading && !d->m_downloadAtQuit) {
        // Stopped short as by ■: the records come are kept, under a name of their own.
        d->m_downloadAtQuit = new WorkNamedAtQuit(
            tr("Téléchargement de la mémoire du VR7 dans %1 (en cours)").arg(d->m_downloadOutput),
            [] {
                DataSourceController* controller = DataSourceController::instance();
                if (controller->getDataSourceAcquisitionState() == ACQUISITION_ON)
                    controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
            },
            this);
    } else if (!downloading && d->m_downloadAtQuit) {
        delete d->m_downloadAtQuit.data();
    }
}

void VR7MemoryWidget::updatePanelState()
{
    followDownload();
    if (!d->m_dataSource)
        return;
    if (d->m_dataSource->getConnectionState() == CONNECTED) {
        // A boot monitor has no memory of its own to erase and speaks none of the device's
        // sentences: erasing waits for a device that answered with its firmware. Erasing
        // stops an acquisition first, but must never cut a transfer short.
        const bool answered = d->m_dataSource->getVR7InternalState()->mode() != VR7InternalState::MANUFACTORY_MODE;
        const bool transferring = d->m_downloadPressed || d->m_dataSource->isDownloadAsked()
                                  || d->m_dataSource->isDownloadingData() || d->m_dataSource->isUploadingFirmware();
        ui->eraseDataPushButton->setEnabled(answered && !transferring);
        ui->eraseAllPushButton->setEnabled(answered && !transferring);
        // A path that cannot take the file says why where the operator points at the button.
        const QString refusal = outputRefusal();
        ui->downloadPushButton->setEnabled(
            !d->m_downloadPressed && d->m_dataSource->isAvailable()
            && d->m_dataSource->getVR7InternalState()->mode() != VR7InternalState::MANUFACTORY_MODE
            && refusal.isEmpty());
        ui->downloadPushButton->setToolTip(refusal);
    } else {
        ui->eraseDataPushButton->setEnabled(false);
        ui->eraseAllPushButton->setEnabled(false);
        ui->downloadPushButton->setEnabled(false);
    }
}

void VR7MemoryWidget::updateAvailableNodes()
{
    if (!d->m_dataSource)
        return;
    while (ui->treeWidget->topLevelItemCount() > 0) {
        QTreeWidgetItem* item = ui->treeWidget->takeTopLevelItem(0);
        deleteChildren(item);
        delete item;
    }
    const QList<DataSourceNode> nodes = d->m_dataSource->getAvailableNodes();
    for (const DataSourceNode& node : nodes)
        ui->treeWidget->addTopLevelItem(createNode(node));

    QList<QTreeWidgetItem*> stations;
    const QList<QTreeWidgetItem*> leaves = VR7MemoryWidgetPrivate::leaves(ui->treeWidget);
    for (QTreeWidgetItem* leaf : leaves) {
        QTreeWidgetItem* parent = leaf->parent();
        if (parent && !stations.contains(parent))
            stations << parent;
    }
    for (QTreeWidgetItem* station : stations) {
        auto* log = new QTreeWidgetItem(QStringList(LogChannelName));
        log->setCheckState(0, Qt::Unchecked);
        log->setData(0, Qt::UserRole, true);
        station->addChild(log);
    }
    ui->treeWidget->expandAll();
}

void VR7MemoryWidget::on_toolButtonOutput_clicked()
{
    VR7Prompter::instance().saveFileName(this, tr("Fichier miniSEED de sortie"), ui->lineEditOutput->text(),
                                         tr("Fichier miniSEED (*.mseed)"), [this](const QString& path) {
                                             if (!path.isEmpty())
                                                 ui->lineEditOutput->setText(path);
                                         });
}

void VR7MemoryWidget::on_lineEditOutput_textChanged(QString text)
{
    Q_UNUSED(text)
    updatePanelState();
}

void VR7MemoryWidget::on_downloadPushButton_clicked()
{
    if (!d->m_dataSource)
        return;
    // A start or a duration whose text was refused holds no value anybody typed.
    if (RefusedFields::stopCommand(this, [this](const QString& refused) {
            VR7Prompter::instance().inform(this, QMessageBox::Warning, tr("Téléchargement non lancé"), refused, nullptr);
        }))
        return;
    const QString outputPath = ui->lineEditOutput->text();
    QStringList channels;
    const QList<QTreeWidgetItem*> leaves = VR7MemoryWidgetPrivate::leaves(ui->treeWidget);
    for (const QTreeWidgetItem* leaf : leaves) {
        if (leaf->checkState(0) == Qt::Checked)
            channels << leaf->text(0);
    }
    const QDateTime start = shownSecond(ui->startDateTimeEdit->dateTime());
    const double durationMs = double(ui->durationSpinBox->value()) * MillisecondsPerHour;
    // The button is disabled while the download runs: the keyboard's focus comes back to it
    // at the end, unless the operator put it elsewhere meanwhile.
    if (FocusReturn::opener(this) == ui->downloadPushButton)
        FocusReturn::giveBack(ui->downloadPushButton);
    // One request at a time: the window is judged on one answer of the device's time, and only
    // a window the device can serve asks about the file (onDownloadHeld).
    d->m_downloadPressed = true;
    updatePanelState();
    d->m_downloadOutput = outputPath;
    const quint64 request = ++lastDownloadRequest;
    d->m_downloadRequest = request;
    VR7DataSource* source = d->m_dataSource;
    QMetaObject::invokeMethod(
        source,
        [source, request, channels, start, durationMs, outputPath] {
            source->holdDownload(request, channels, start, durationMs, outputPath);
        },
        Qt::QueuedConnection);
}

void VR7MemoryWidget::onDownloadHeld(quint64 requestId)
{
    // Another page's request.
    if (requestId != d->m_downloadRequest)
        return;
    // The download replaces the file: the operator says whether it may, asked the program's
    // own question (a link there named with where it leads, a name that changed kind meanwhile
    // asked about again). Nothing there, nothing is asked.
    ReplaceQuestion::confirm(
        d->m_downloadOutput,
        [this](const QString& text, const std::function<void(bool)>& answered) {
            VR7Prompter::instance().confirm(this, tr("Fichier existant"), text, answered);
        },
        [this, requestId](bool go, const AnsweredTarget&) {
            d->m_downloadRequest = 0;
            // The source may have gone while the question was open.
            VR7DataSource* source = d->m_dataSource;
            if (!source)
                return;
            QMetaObject::invokeMethod(
                source,
                [source, requestId, go] {
                    if (go)
                        source->startHeldDownload(requestId);
                    else
                        source->dropHeldDownload(requestId);
                },
                Qt::QueuedConnection);
        });
}

void VR7MemoryWidget::on_eraseDataPushButton_clicked()
{
    if (!d->m_dataSource)
        return;
    VR7Prompter::instance().confirm(this, tr("Effacement des données"),
                                    tr("Voulez-vous effacer les données enregistrées dans la mémoire du VR7 ?"),
                                    [this](bool yes) {
                                        if (yes && d->m_dataSource)
                                            QMetaObject::invokeMethod(d->m_dataSource, "eraseVR7DataMemory",
                                                                      Qt::QueuedConnection);
                                    });
}

void VR7MemoryWidget::on_eraseAllPushButton_clicked()
{
    if (!d->m_dataSource)
        return;
    const QString title = tr("Effacement du logiciel interne");
    VR7Prompter::instance().confirm(
        this, title,
        tr("Voulez-vous écraser la mémoire interne du capteur ? Celui-ci ne pourra plus fonctionner après cette "
           "opération."),
        [this, title](bool yes) {
            if (!yes)
                return;
            VR7Prompter::instance().confirm(
                this, title,
                tr("Après cette opération, vous devrez refaire une programmation usine qui nécessite un utilitaire "
                   "spécial. Êtes-vous sûr ?"),
                [this](bool sure) {
                    if (sure && d->m_dataSource)
                        QMetaObject::invokeMethod(d->m_dataSource, "eraseVR7AllMemory", Qt::QueuedConnection);
                });
        });
}

QString VR7MemoryWidget::outputRefusal() const
{
    const QString path = ui->lineEditOutput->text();
    if (path.isEmpty())
        return tr("Choisissez le fichier miniSEED de sortie.");
    const QFileInfo file(path);
    if (!file.isAbsolute())
        return tr("Le chemin de sortie doit être complet (depuis la racine).");
    if (file.isDir())
        return tr("Le chemin de sortie est un dossier : ajoutez-y le nom du fichier.");
    if (!file.absoluteDir().exists())
        return tr("Le dossier du fichier de sortie n'existe pas.");
    return QString();
}
