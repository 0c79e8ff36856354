/*
 * Builds a search box above a drag-only tree and shows one borrowed root item in it. The root item
 * becomes the view's root index, so its children fill the visible top level. Typing reruns the
 * filter from the top-level item down, and a right click on a node item is passed on as a signal.
 * A tree widget deletes the items it still holds, so they are taken out before it is destroyed.
 */
#include "selection/SelectionTabPage.h"

#include "selection/HalvorenTreeWidget.h"

#include "IDataSourceNode.h"
#include "log/LoggerFactory.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace Halvoren::Core::Log;

class SelectionTabPagePrivate
{
public:
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("SelectionTabPage"));
};

SelectionTabPage::SelectionTabPage(QWidget* parent)
    : QWidget(parent), d(new SelectionTabPagePrivate)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_searchBoxLineEdit = new QLineEdit(this);
    connect(m_searchBoxLineEdit, &QLineEdit::textChanged, this, &SelectionTabPage::onSearchBoxChanged);
    layout->addWidget(m_searchBoxLineEdit);
    m_selectionTreeWidget = new HalvorenTreeWidget(this);
    m_selectionTreeWidget->setHeaderHidden(true);
    // Without this policy the tree does not emit customContextMenuRequested.
    m_selectionTreeWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_selectionTreeWidget, &QWidget::customContextMenuRequested, this,
            &SelectionTabPage::onSelectionContextMenuRequested);
    m_selectionTreeWidget->setDragDropMode(QAbstractItemView::DragOnly);
    layout->addWidget(m_selectionTreeWidget);
}

SelectionTabPage::~SelectionTabPage()
{
    // The items are the data manager's: they outlive the page.
    releaseItems();
    delete d;
}

void SelectionTabPage::releaseItems()
{
    while (m_selectionTreeWidget->topLevelItemCount() > 0)
        m_selectionTreeWidget->takeTopLevelItem(0);
}

SelectionTreeWidgetItem* SelectionTabPage::rootItem() const
{
    const int count = m_selectionTreeWidget->topLevelItemCount();
    if (count != 1) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Il y a %1 noeuds racine au lieu d'un seul").arg(count));
        return nullptr;
    }
    return dynamic_cast<SelectionTreeWidgetItem*>(m_selectionTreeWidget->topLevelItem(0));
}

void SelectionTabPage::setRootItem(SelectionTreeWidgetItem* item)
{
    // Expects an empty tree: the index exists only after the item is added, and row 0 is taken to
    // be that item.
    m_selectionTreeWidget->addTopLevelItem(item);
    m_selectionTreeWidget->setRootIndex(m_selectionTreeWidget->model()->index(0, 0));
    m_selectionTreeWidget->expandAll();
}

bool SelectionTabPage::updateSectionItemVisibility(SelectionTreeWidgetItem* item, const QString& text)
{
    if (!item)
        return true;
    bool childVisible = false;
    // The recursive call stands left of the ||, so each child gets its own hidden state even after
    // a visible one was found.
    for (int i = 0; i < item->childCount(); ++i) {
        auto* child = dynamic_cast<SelectionTreeWidgetItem*>(item->child(i));
        // Information lines (unit, sensitivity, filter) count as shown.
        childVisible = (child ? updateSectionItemVisibility(child, text) : true) || childVisible;
    }
    const DataSourceNode node = item->getDataSourceNode();
    // An item without a node gets -1 and is judged by its children, like a level above the
    // stations.
    const int type = node ? node->getProperty(IDataSourceNode::NodeTypeProperty).toInt() : -1;
    // With "par" typed, a level over the stations "Paris" and "Lyon" stays shown through Paris
    // while Lyon is hidden; with "xyz" both stations go, and the level with them.
    const bool visible = type == IDataSourceNode::STATION
                             ? item->text(0).toLower().contains(text.toLower())
                             : item->childCount() == 0 || childVisible;
    item->setHidden(!visible);
    return visible;
}

void SelectionTabPage::onSearchBoxChanged(QString text)
{
    for (int i = 0; i < m_selectionTreeWidget->topLevelItemCount(); ++i) {
        if (auto* item = dynamic_cast<SelectionTreeWidgetItem*>(m_selectionTreeWidget->topLevelItem(i)))
            updateSectionItemVisibility(item, text);
    }
}

void SelectionTabPage::onSelectionContextMenuRequested(QPoint pos)
{
    // The position is in the viewport's coordinates, as itemAt expects, and is passed on
    // unchanged. Beside the items itemAt gives null, so the click is only logged.
    if (auto* item = dynamic_cast<SelectionTreeWidgetItem*>(m_selectionTreeWidget->itemAt(pos))) {
        emit displayCustomContextMenuRequested(item, pos);
        return;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Impossible de demander le menu contextuel sur un noeud qui n'est pas de type "
                                "SelectionTreeWidgetItem"));
}
