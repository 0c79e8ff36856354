#include "selection/SelectionWidget.h"
#include "ui_SelectionWidget.h"

#include "actions/ActionManager.h"
#include "actions/Files/RemoveSaveAction.h"
#include "actions/Nodes/NodeAction.h"
#include "actions/StartAcquisitionAction.h"
#include "application/HalvorenApplication.h"
#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"
#include "selection/SelectionTabPage.h"
#include "selection/TellingFolderDelegate.h"

#include "DataSourceController.h"
#include "IDataManager.h"
#include "log/LoggerFactory.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "utils/qt/FocusChain.h"
#include "utils/qt/ProposedStart.h"

#include <QMenu>

using namespace Halvoren::Core::Log;

class SelectionWidgetPrivate
{
public:
    explicit SelectionWidgetPrivate(SelectionWidget* owner) : q(owner) {}

    ActionManager* actionManager() const
    {
        HalvorenApplication* app = HalvorenApplication::instance();
        return app ? app->getActionManager() : nullptr;
    }

    static const IDataManager* dataManager() { return DataSourceController::instance()->getDataManager(); }

    // The device pages standing on the tabs. A page taken off its tab waits for its deferred
    // deletion among the tab widget's children, and must not count any more.
    QList<SelectionTabPage*> currentPages() const
    {
        QList<SelectionTabPage*> pages;
        for (int i = 0; i < ui->SelectionTabWidget->count(); ++i) {
            if (auto* page = qobject_cast<SelectionTabPage*>(ui->SelectionTabWidget->widget(i)))
                pages << page;
        }
        return pages;
    }

    // The page gives its items back at once, so a page made for the same root before this one
    // is deleted can show it.
    void removePage(SelectionTabPage* page)
    {
        ui->SelectionTabWidget->removeTab(ui->SelectionTabWidget->indexOf(page));
        page->releaseItems();
        page->deleteLater();
    }

    static void filterTreeWidgetItem(QTreeWidget* tree, const QString& text)
    {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            if (auto* item = dynamic_cast<SelectionTreeWidgetItem*>(tree->topLevelItem(i)))
                SelectionTabPage::updateSectionItemVisibility(item, text);
        }
    }

    // Keeps the tree's top-level items those of roots, in the data manager's order for the
    // new ones. Items that are no longer listed are taken out, never deleted: they are the
    // data manager's.
    static void updateTopLevelItems(QTreeWidget* tree, QList<SelectionTreeWidgetItem*> roots)
    {
        for (int i = tree->topLevelItemCount() - 1; i >= 0; --i) {
            auto* item = dynamic_cast<SelectionTreeWidgetItem*>(tree->topLevelItem(i));
            if (!item)
                continue;
            if (roots.contains(item))
                roots.removeAll(item);
            else
                tree->takeTopLevelItem(i);
        }
        for (SelectionTreeWidgetItem* item : qAsConst(roots))
            tree->addTopLevelItem(item);
        tree->expandAll();
    }

    // The node a right click on the imported or saved tree names; null (logged) beside them.
    SelectionTreeWidgetItem* nodeAt(QTreeWidget* tree, const QPoint& pos) const
    {
        auto* item = dynamic_cast<SelectionTreeWidgetItem*>(tree->itemAt(pos));
        if (!item)
            HALVOREN_LOG(m_logger, LogLevels::Debug,
                         QStringLiteral("Impossible de demander le menu contextuel sur un noeud qui n'est pas de type "
                                        "SelectionTreeWidgetItem"));
        return item;
    }

    // The saved validation whose description is shown: with no current item, it stays shown
    // while it is listed. An item removed becomes an invalid index here.
    void describe(const QModelIndex& index)
    {
        m_described = index;
        ui->validationDescriptionTextEdit->setPlainText(m_described.data(Qt::ToolTipRole).toString());
    }

    SelectionWidget* q;
    Ui::SelectionWidget* ui = nullptr;
    TellingFolderDelegate* m_fileRows = nullptr;
    QPersistentModelIndex m_described;
    // The start offered until the operator sets one, on the device's clock while it is known.
    ProposedStart* m_proposedStart = nullptr;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("SelectionWidget"));
};

SelectionWidget::SelectionWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::SelectionWidget), d(new SelectionWidgetPrivate(this))
{
    ui->setupUi(this);
    d->ui = ui;
    // Shown only while at least one saved validation is listed.
    ui->SelectionTabWidget->removeTab(ui->SelectionTabWidget->indexOf(ui->SavedSelection));
    ui->startDateTimeEdit->setTimeSpec(Qt::UTC);
    connect(ui->differedTimeRadioButton, &QRadioButton::toggled, ui->widgetDifferedParams, &QWidget::setVisible);
    // The panel is at least as wide as its acquisition choices, deferred fields included, in
    // the desktop's font; the form's width is the least it takes.
    const QMargins margins = layout()->contentsMargins();
    setMinimumWidth(qMax(minimumWidth(), ui->groupBox->minimumSizeHint().width() + margins.left() + margins.right()));
    ui->widgetDifferedParams->hide();

    ActionManager* actions = d->actionManager();
    if (!actions) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Aucun action manager n'est attaché à l'application"));
    } else {
        ui->startAcquisitionToolButton->setDefaultAction(actions->startAcquisitionAction());
        if (auto* start = qobject_cast<StartAcquisitionAction*>(actions->startAcquisitionAction()))
            start->setWindowFields(ui->widgetDifferedParams);
        ui->stopAcquisitionToolButton->setDefaultAction(actions->stopAcquisitionAction());
        ui->configureRecordingToolButton->setDefaultAction(actions->configureRecordingAction());
        ui->openRecordingFolderToolButton->setDefaultAction(actions->openRecordingFolderAction());
        ui->activateRecordingToolButton->setDefaultAction(actions->activateRecordingAction());
    }

    connect(ui->differedTimeRadioButton, &QRadioButton::toggled, this,
            &SelectionWidget::onDifferedTimeRadioStateChanged);
    connect(ui->startDateTimeEdit, &QDateTimeEdit::dateTimeChanged, this,
            &SelectionWidget::onStartTimeEditChangedChanged);
    connect(ui->durationTimeEdit, &QDateTimeEdit::timeChanged, this, &SelectionWidget::onDurationTimeEditChanged);
    if (const IDataManager* manager = d->dataManager()) {
        connect(manager, &IDataManager::availableNodesChanged, this,
                &SelectionWidget::updateDataSourceAcquiredNodesTreeWidget);
    }
    connect(DataSourceController::instance(), &IDataSourceController::dataSourceConnectionStateChanged, this,
            &SelectionWidget::onInitializeTabWidget);
    // The window is sent to the device, which serves it by its own clock: another device,
    // or one that told its time or stopped answering, may run apart from the computer.
    d->m_proposedStart = new ProposedStart(
        ui->startDateTimeEdit, ui->startClockLabel,
        [] { return DataSourceController::instance()->getDataSourceDeviceTime(); }, &SelectionWidget::followedClock);
    connect(DataSourceController::instance(), &IDataSourceController::dataSourceConnectionStateChanged,
            d->m_proposedStart, &ProposedStart::offer);
    connect(DataSourceController::instance(), &IDataSourceController::dataSourceChanged, d->m_proposedStart,
            &ProposedStart::offer);
    connect(DataSourceController::instance(), &IDataSourceController::dataSourceDeviceClockTold,
            d->m_proposedStart, &ProposedStart::offer);
    d->m_proposedStart->offer();
    ui->durationTimeEdit->setTime(QTime(1, 0));
    onDifferedTimeRadioStateChanged(false);

    d->m_fileRows = new TellingFolderDelegate(ui->importedTreeWidget);
    ui->importedTreeWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->saveTreeWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->importedTreeWidget, &QWidget::customContextMenuRequested, this,
            &SelectionWidget::onImportCustomContextMenuRequested);
    connect(ui->saveTreeWidget, &QWidget::customContextMenuRequested, this,
            &SelectionWidget::onSaveCustomContextMenuRequested);
    connect(ui->importSearchBoxlineEdit, &QLineEdit::textChanged, this,
            &SelectionWidget::onImportedSearchBoxTextChanged);
    connect(ui->saveSearchBoxLineEdit, &QLineEdit::textChanged, this,
            &SelectionWidget::onValidationSearchBoxTextChanged);
    connect(ui->saveTreeWidget, &QTreeWidget::currentItemChanged, this,
            &SelectionWidget::onValidationSelectedChanged);
    // A removal takes the described item's row after telling the new current item (none when
    // it was its parent's last): the description goes with its validation.
    connect(ui->saveTreeWidget->model(), &QAbstractItemModel::rowsRemoved, this,
            [this] { d->describe(d->m_described); });
    // A reading describes a row anew (the first validation under it may have gone): the pane
    // follows its row.
    connect(ui->saveTreeWidget->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles) {
                const QModelIndex described = d->m_described;
                if (!described.isValid() || described.parent() != topLeft.parent()
                    || described.row() < topLeft.row() || described.row() > bottomRight.row())
                    return;
                if (roles.isEmpty() || roles.contains(Qt::ToolTipRole))
                    d->describe(described);
            });

    if (actions) {
        ui->loadValidationRepositoryToolButton->setDefaultAction(actions->loadSaveRepositoryAction());
        if (auto* removeSave = qobject_cast<RemoveSaveAction*>(actions->removeSaveAction()))
            removeSave->setTreeWidget(ui->saveTreeWidget);
        ui->removeSelectedValidationToolButton->setDefaultAction(actions->removeSaveAction());
    }

    // A window built while a source or imported files are already there shows them at once.
    updateDataSourceAcquiredNodesTreeWidget();
    updateSaveSelectionPage();
    // The save folder is read off the window's thread, with the event loop running: not while
    // the window is still being built.
    QMetaObject::invokeMethod(this, &SelectionWidget::reloadSaveRepository, Qt::QueuedConnection);
}

SelectionWidget::~SelectionWidget()
{
    // The trees' items are the data manager's and outlive the dock (the device pages give
    // theirs back themselves).
    while (ui->importedTreeWidget->topLevelItemCount() > 0)
        ui->importedTreeWidget->takeTopLevelItem(0);
    while (ui->saveTreeWidget->topLevelItemCount() > 0)
        ui->saveTreeWidget->takeTopLevelItem(0);
    delete ui;
}

void SelectionWidget::updateDataSourceAcquiredNodesTreeWidget()
{
    const IDataManager* manager = d->dataManager();
    if (!manager)
        return;

    QList<SelectionTreeWidgetItem*> roots = manager->getDataSourceAvailableNodesItemsRoot();
    for (SelectionTabPage* page : d->currentPages()) {
        SelectionTreeWidgetItem* root = page->rootItem();
        if (root && roots.contains(root))
            roots.removeAll(root);
        else
            d->removePage(page);
    }
    for (SelectionTreeWidgetItem* root : qAsConst(roots)) {
        auto* page = new SelectionTabPage(ui->SelectionTabWidget);
        connect(page, &SelectionTabPage::displayCustomContextMenuRequested, this,
                &SelectionWidget::onDisplayCustomContextMenuRequested);
        page->setRootItem(root);
        ui->SelectionTabWidget->insertTab(0, page, root->text(0));
        // Tab reaches its filter and tree from the tabs, before the acquisition's controls.
        FocusChain::placeAfter(ui->SelectionTabWidget->tabBar(), page);
        ui->SelectionTabWidget->setCurrentIndex(0);
    }

    SelectionWidgetPrivate::updateTopLevelItems(ui->importedTreeWidget, manager->getImportAvailableNodesItemsRoot());
    d->m_fileRows->update();

    const QList<SelectionTreeWidgetItem*> saves = manager->getSaveAvailableNodesItemsRoot();
    if (d->m_logger->isLevelEnabled(LogLevels::Debug))
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Il exist  %1 (quantité)  nodes de types sauvegarde en tol lvl").arg(saves.size()));
    SelectionWidgetPrivate::updateTopLevelItems(ui->saveTreeWidget, saves);
    updateSaveSelectionPage();

    if (d->m_logger->isLevelEnabled(LogLevels::Debug)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Fin de la mise à jour du SelectionTabWidget: l'index courrant est %1")
                         .arg(ui->SelectionTabWidget->currentIndex()));
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("l'index de l'onglet de sauvegarde est %1 l'index de l'onglet d'importation est %2")
                         .arg(ui->SelectionTabWidget->indexOf(ui->SavedSelection))
                         .arg(ui->SelectionTabWidget->indexOf(ui->ImportedSelection)));
    }
}

void SelectionWidget::reloadSaveRepository()
{
    if (ActionManager* actions = d->actionManager())
        actions->loadSaveRepositoryAction()->trigger();
}

void SelectionWidget::onInitializeTabWidget()
{
    if (DataSourceController::instance()->getDataSourceConnectedState() != DISCONNECTED)
        return;
    for (SelectionTabPage* page : d->currentPages())
        d->removePage(page);
}

void SelectionWidget::onDifferedTimeRadioStateChanged(bool toggled)
{
    ui->startDateTimeEdit->setEnabled(toggled);
    ui->durationTimeEdit->setEnabled(toggled);
    updateActionStartAcquisition();
}

void SelectionWidget::onStartTimeEditChangedChanged(QDateTime startDateTime)
{
    Q_UNUSED(startDateTime)
    updateActionStartAcquisition();
}

void SelectionWidget::onDurationTimeEditChanged(QTime durationTime)
{
    Q_UNUSED(durationTime)
    updateActionStartAcquisition();
}

void SelectionWidget::onImportCustomContextMenuRequested(QPoint pos)
{
    if (SelectionTreeWidgetItem* item = d->nodeAt(ui->importedTreeWidget, pos))
        onDisplayCustomContextMenuRequested(item, pos);
}

void SelectionWidget::onSaveCustomContextMenuRequested(QPoint pos)
{
    if (SelectionTreeWidgetItem* item = d->nodeAt(ui->saveTreeWidget, pos))
        onDisplayCustomContextMenuRequested(item, pos);
}

void SelectionWidget::onDisplayCustomContextMenuRequested(SelectionTreeWidgetItem* item, QPoint pos)
{
    ActionManager* actions = d->actionManager();
    const DataSourceNode node = item ? item->getDataSourceNode() : DataSourceNode();
    if (!actions || !node || !FlagsUtils::testFlag(node->getFeatures(), IDataSourceNode::DATA))
        return;
    auto* menu = new QMenu(this);
    for (NodeAction* action : actions->nodeActions()) {
        action->setSelectionTreeWidgetItem(item);
        menu->addAction(action);
    }
    Prompter::instance().popUp(menu, item->treeWidget()->viewport()->mapToGlobal(pos));
}

void SelectionWidget::onImportedSearchBoxTextChanged(QString text)
{
    SelectionWidgetPrivate::filterTreeWidgetItem(ui->importedTreeWidget, text);
}

void SelectionWidget::onValidationSelectedChanged(QTreeWidgetItem* currentItem, QTreeWidgetItem* previousItem)
{
    // The previous item is the one described until now, while it is listed.
    Q_UNUSED(previousItem)
    if (currentItem)
        d->describe(ui->saveTreeWidget->selectionModel()->currentIndex());
    else
        d->describe(d->m_described);
}

void SelectionWidget::onValidationSearchBoxTextChanged(QString text)
{
    SelectionWidgetPrivate::filterTreeWidgetItem(ui->saveTreeWidget, text);
}

QString SelectionWidget::followedClock(bool deviceClock)
{
    if (deviceClock)
        return tr("Début proposé à l'heure du VR7");
    // Without a device connected, no device's clock is unknown: there is none to follow.
    if (DataSourceController::instance()->getDataSourceConnectedState() != CONNECTED)
        return tr("Début proposé à l'heure de l'ordinateur (aucun appareil connecté)");
    return tr("Début proposé à l'heure de l'ordinateur (heure du VR7 inconnue)");
}

void SelectionWidget::updateActionStartAcquisition()
{
    ActionManager* actions = d->actionManager();
    auto* start = actions ? qobject_cast<StartAcquisitionAction*>(actions->startAcquisitionAction()) : nullptr;
    if (!start) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("l'action actionStartAcquisition est inexistante !"));
        return;
    }
    start->setAcquisitionMode(ui->realTimeRadioButton->isChecked() ? REAL_TIME_ACQ_MODE : DIFFERED_TIME_ACQ_MODE);
    start->setStartTime(ui->startDateTimeEdit->dateTime());
    start->setDurationTime(ui->durationTimeEdit->time());
}

void SelectionWidget::updateSaveSelectionPage()
{
    const int index = ui->SelectionTabWidget->indexOf(ui->SavedSelection);
    if (ui->saveTreeWidget->topLevelItemCount() == 0) {
        if (index >= 0)
            ui->SelectionTabWidget->removeTab(index);
    } else if (index < 0) {
        ui->SelectionTabWidget->addTab(ui->SavedSelection, tr("Sauvegardes"));
    }
}
