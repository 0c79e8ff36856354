#include "HealthStateWidget.h"
#include "ui_HealthStateWidget.h"

#include "DataSourceController.h"
#include "HealthStateContainer.h"
#include "IDataManager.h"
#include "healthState/HealthStateValidator.h"
#include "healthState/HealthStateValidatorManager.h"
#include "log/LoggerFactory.h"
#include "utils/qt/OperatorLocale.h"

#include <QAction>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QRegion>
#include <QSet>
#include <QSignalBlocker>
#include <QVector>

using namespace Halvoren::Core::Log;

namespace {

// The header cell of a node column carries the node's identifier, so that two nodes with
// one name still get a column each.
constexpr int NodeIdentifierRole = Qt::UserRole + 1;
// A row keeps the driver's own name of its category or value, which does not change with
// the interface's language: the validation rules address values by it.
constexpr int SourceNameRole = Qt::UserRole + 2;
// A cell worded by the driver keeps the driver's own words too: the rules judge them, as
// they address rows by the source names.
constexpr int SourceValueRole = Qt::UserRole + 3;

const QColor NewCategoryColor(230, 230, 230, 255);

// A decimal number the driver gives as such is shown with the mark of the interface's
// language; the rules judge its C-locale text, the one they are written in.
bool isDecimalNumber(const QVariant& value)
{
    return value.userType() == QMetaType::Double || value.userType() == QMetaType::Float;
}

const IDataManager* dataManager()
{
    return DataSourceController::instance()->getDataManager();
}

} // namespace

class HealthStateWidgetPrivate
{
public:
    explicit HealthStateWidgetPrivate(HealthStateWidget* owner) : q(owner) {}

    bool isRequestedNode(NodeIdentifier id) const;
    void setTreeWidgetToGrey();
    void setColumnToWhite(int column);
    QTreeWidgetItem* categoryItem(const QString& name, const QString& sourceName);
    QTreeWidgetItem* propertyItem(QTreeWidgetItem* category, const QString& name, const QString& sourceName);
    // Judges the given cells of one node's column, whitened first; the other cells keep
    // their colours (a pending gray cell is never judged on a stale value). Returns the
    // categories whose colour was computed again.
    QSet<QTreeWidgetItem*> processValidation(int column, const QList<QTreeWidgetItem*>& properties);
    void validate(QTreeWidgetItem* item, int column, const QString& key);
    void computeParentColor(QTreeWidgetItem* categoryItem);
    // The rules whose property pattern matches the key, in the manager's order.
    const QList<HealthStateValidator*>& validatorsFor(const QString& key);
    // The value rows holding a cell in that column.
    QList<QTreeWidgetItem*> propertiesOfColumn(int column) const;
    // Repaints the shown cells of those values in that column, and those categories' names.
    void repaintCells(int column, const QList<QTreeWidgetItem*>& properties,
                      const QSet<QTreeWidgetItem*>& categories);
    void forgetRows();

    HealthStateWidget* q;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("HealthStateWidget"));
    HealthStateValidatorManager* m_manager = nullptr;
    // Rows found by name, so that a packet of many values costs no linear search per value.
    QHash<QString, QTreeWidgetItem*> m_categories;
    QHash<QTreeWidgetItem*, QHash<QString, QTreeWidgetItem*>> m_properties;
    // A cell's key never changes while its column stands, and matching it against every
    // rule's pattern is the dearest part of a judgement: the matching rules are kept.
    QHash<QString, QList<HealthStateValidator*>> m_validatorsByKey;
    // Columns greyed by a refresh request and not answered since.
    QSet<int> m_pendingColumns;
    // The width the first column needs for the names shown so far.
    int m_nameWidth = 0;
};

bool HealthStateWidgetPrivate::isRequestedNode(NodeIdentifier id) const
{
    const IDataManager* manager = dataManager();
    if (!manager)
        return false;
    const AcquisitionNodes nodes = manager->getNodesToVisualizes(IDataSourceNode::HEALTHSTATE);
    const DataSourceNode node = nodes.value(id);
    if (!node)
        return false;
    if (!(node->getFeatures() & IDataSourceNode::HEALTHSTATE)) {
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("HEALTHSTATEWDGET: le noeud %1 n'est pas de type HEALTHSTATE").arg(id));
        return false;
    }
    return true;
}

void HealthStateWidgetPrivate::setTreeWidgetToGrey()
{
    QTreeWidget* tree = q->ui->treeWidget;
    for (int column = 1; column < tree->columnCount(); ++column)
        m_pendingColumns.insert(column);
    const QBrush gray(Qt::gray);
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        QTreeWidgetItem* category = tree->topLevelItem(row);
        for (int child = 0; child < category->childCount(); ++child) {
            QTreeWidgetItem* property = category->child(child);
            for (int column = 1; column < property->columnCount(); ++column)
                property->setBackground(column, gray);
        }
    }
}

void HealthStateWidgetPrivate::setColumnToWhite(int column)
{
    QTreeWidget* tree = q->ui->treeWidget;
    const QBrush white(Qt::white);
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        QTreeWidgetItem* category = tree->topLevelItem(row);
        for (int child = 0; child < category->childCount(); ++child) {
            QTreeWidgetItem* property = category->child(child);
            if (property->columnCount() > column)
                property->setBackground(column, white);
        }
    }
}

QTreeWidgetItem* HealthStateWidgetPrivate::categoryItem(const QString& name, const QString& sourceName)
{
    QTreeWidgetItem* category = m_categories.value(name);
    if (category)
        return category;
    category = new QTreeWidgetItem(q->ui->treeWidget, QStringList(name));
    category->setData(0, SourceNameRole, sourceName.isEmpty() ? name : sourceName);
    category->setFirstColumnSpanned(true);
    category->setData(0, Qt::BackgroundRole, NewCategoryColor);
    m_categories.insert(name, category);
    q->customResizeTreeWidget(category);
    return category;
}

QTreeWidgetItem* HealthStateWidgetPrivate::propertyItem(QTreeWidgetItem* category, const QString& name,
                                                        const QString& sourceName)
{
    QHash<QString, QTreeWidgetItem*>& properties = m_properties[category];
    QTreeWidgetItem* property = properties.value(name);
    if (!property) {
        property = new QTreeWidgetItem(category, QStringList(name));
        property->setData(0, SourceNameRole, sourceName.isEmpty() ? name : sourceName);
        properties.insert(name, property);
        q->customResizeTreeWidget(property);
    }
    return property;
}

QSet<QTreeWidgetItem*> HealthStateWidgetPrivate::processValidation(int column,
                                                                  const QList<QTreeWidgetItem*>& properties)
{
    const QString header = q->ui->treeWidget->headerItem()->text(column);
    const QBrush white(Qt::white);
    QSet<QTreeWidgetItem*> categories;
    for (QTreeWidgetItem* property : properties) {
        property->setBackground(column, white);
        // An empty cell holds no value of this node: there is nothing to judge.
        if (property->data(column, Qt::DisplayRole).isNull())
            continue;
        QTreeWidgetItem* category = property->parent();
        validate(property, column,
                 header + QLatin1Char('.') + category->data(0, SourceNameRole).toString() + QLatin1Char('.')
                     + property->data(0, SourceNameRole).toString());
        categories.insert(category);
    }
    for (QTreeWidgetItem* category : qAsConst(categories))
        computeParentColor(category);
    return categories;
}

const QList<HealthStateValidator*>& HealthStateWidgetPrivate::validatorsFor(const QString& key)
{
    auto found = m_validatorsByKey.find(key);
    if (found != m_validatorsByKey.end())
        return *found;
    QList<HealthStateValidator*> matching;
    QString property = key;
    for (HealthStateValidator* validator : m_manager->getValidators()) {
        HALVOREN_LOG(m_logger, LogLevels::Trace,
                     QStringLiteral("Validatation de la property %1 avec le validateur").arg(key));
        if (validator->canValidate(property)) {
            HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral("1) Validation effectuable"));
            matching << validator;
        } else {
            HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral("1) Validation non effectuable"));
        }
    }
    return *m_validatorsByKey.insert(key, matching);
}

QList<QTreeWidgetItem*> HealthStateWidgetPrivate::propertiesOfColumn(int column) const
{
    QList<QTreeWidgetItem*> properties;
    QTreeWidget* tree = q->ui->treeWidget;
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        QTreeWidgetItem* category = tree->topLevelItem(row);
        for (int child = 0; child < category->childCount(); ++child) {
            if (category->child(child)->columnCount() > column)
                properties << category->child(child);
        }
    }
    return properties;
}

void HealthStateWidgetPrivate::repaintCells(int column, const QList<QTreeWidgetItem*>& properties,
                                            const QSet<QTreeWidgetItem*>& categories)
{
    // Painting is the dearest part of a packet: only what changed and can be seen is redrawn.
    QTreeWidget* tree = q->ui->treeWidget;
    const QRect shown = tree->viewport()->rect();
    const int left = tree->header()->sectionViewportPosition(column);
    const int width = tree->header()->sectionSize(column);
    QRegion region;
    for (QTreeWidgetItem* property : properties) {
        const QRect row = tree->visualItemRect(property);
        if (row.intersects(shown))
            region += QRect(left, row.top(), width, row.height());
    }
    for (QTreeWidgetItem* category : categories) {
        const QRect row = tree->visualItemRect(category);
        if (row.intersects(shown))
            region += row;
    }
    if (!region.isEmpty())
        tree->viewport()->update(region);
}

void HealthStateWidgetPrivate::forgetRows()
{
    m_categories.clear();
    m_properties.clear();
    m_validatorsByKey.clear();
    m_pendingColumns.clear();
    m_nameWidth = 0;
}

void HealthStateWidgetPrivate::validate(QTreeWidgetItem* item, int column, const QString& key)
{
    if (!m_manager) {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     HealthStateWidget::tr("Impossible de tester la validité des états de santé: le manager d'état de "
                                           "santé vaut null"));
        return;
    }
    if (!item) {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     HealthStateWidget::tr("Impossible de tester la validité d'un objet d'état de santé qui vaut null"));
        return;
    }
    if (column < 1 || column >= item->columnCount()) {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     HealthStateWidget::tr("Impossible de tester la validité d'un objet d'état de santé pour la "
                                           "colonne %1")
                         .arg(column));
        return;
    }
    const QVariant sourceValue = item->data(column, SourceValueRole);
    QString value = sourceValue.isValid() ? sourceValue.toString() : item->text(column);
    // The last matching rule decides, as the rules file is read top to bottom.
    for (HealthStateValidator* validator : validatorsFor(key)) {
        if (validator->validate(value)) {
            HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral("2) property %1 valide").arg(key));
            item->setBackground(column, QBrush(Qt::white));
        } else {
            HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral("2) property %1 non valide").arg(key));
            item->setBackground(column, QBrush(Qt::red));
        }
    }
}

void HealthStateWidgetPrivate::computeParentColor(QTreeWidgetItem* categoryItem)
{
    QColor color(Qt::white);
    if (!categoryItem->isExpanded()) {
        const QBrush red(Qt::red);
        for (int child = 0; child < categoryItem->childCount() && color != Qt::red; ++child) {
            const QTreeWidgetItem* property = categoryItem->child(child);
            for (int column = 0; column < property->columnCount(); ++column) {
                if (property->background(column) == red) {
                    color = Qt::red;
                    break;
                }
            }
        }
    }
    categoryItem->setData(0, Qt::BackgroundRole, color);
}

HealthStateWidget::HealthStateWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::HealthStateWidget), d(new HealthStateWidgetPrivate(this))
{
    ui->setupUi(this);
    ui->treeWidget->header()->setSectionResizeMode(QHeaderView::Interactive);
    ui->treeWidget->setTextElideMode(Qt::ElideRight);
    // Every row holds one line of text: the view need not measure each row to lay them out.
    ui->treeWidget->setUniformRowHeights(true);

    connect(ui->treeWidget, &QTreeWidget::itemExpanded, this, &HealthStateWidget::onTreeWidgetItemExpanded);
    connect(ui->treeWidget, &QTreeWidget::itemCollapsed, this, &HealthStateWidget::onTreeWidgetItemCollapsed);
    if (const IDataManager* manager = dataManager()) {
        connect(manager, &IDataManager::healthStateRequested, this, &HealthStateWidget::onHealthStateRequested);
        connect(manager, &IDataManager::selectedNodesChanged, this, &HealthStateWidget::onHealthStateNodesChanged);
        connect(manager, &IDataManager::healthStateChanged, this, &HealthStateWidget::updateHealthStateTreeWidget);
    }
}

HealthStateWidget::~HealthStateWidget() = default;

void HealthStateWidget::setHealthStateValidatorManager(HealthStateValidatorManager* manager)
{
    d->m_manager = manager;
    d->m_validatorsByKey.clear();
}

void HealthStateWidget::setUpdateHealthStatesAction(QAction* action)
{
    ui->updateHealthStateToolButton->setDefaultAction(action);
}

int HealthStateWidget::getColumnId(NodeIdentifier id) const
{
    if (!dataManager()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("HEALTHSTATEWDGET: Impossible de retrouver l'id de colonne correpondant au noeud "
                                    "%1 : le data manager vaut null")
                         .arg(id));
        return 0;
    }
    const QTreeWidgetItem* header = ui->treeWidget->headerItem();
    for (int column = 1; column < header->columnCount(); ++column) {
        if (header->data(column, NodeIdentifierRole).toUInt() == id)
            return column;
    }
    return 0;
}

void HealthStateWidget::onHealthStateRequested()
{
    {
        // Every cell turns gray: the view is told once, by the repaint below.
        const QSignalBlocker quiet(ui->treeWidget->model());
        d->setTreeWidgetToGrey();
    }
    ui->treeWidget->viewport()->update();
}

void HealthStateWidget::updateHealthStateTreeWidget(NodeIdentifier id)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("HealthStateWidget : mise à jour pour le noeud %1").arg(id));
    if (!d->isRequestedNode(id)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("HealthStateWidget: Impossible de retrouver l'id de colonne correpondant au noeud "
                                    "%1 : la map d'acquisition ne le connait pas")
                         .arg(id));
        return;
    }
    const int column = getColumnId(id);
    if (column < 1) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("HealthStateWidget : Impossible de traiter le noeud avec un nodeId %1 : aucune "
                                    "colonne correspondante trouvé")
                         .arg(id));
        return;
    }
    const PHealthStatContainer container = dataManager()->getHealthState(id);
    const HealthStatePacket packet = container ? container->getPacket() : HealthStatePacket();
    // New rows first, while the view hears of each one.
    struct ShownValue
    {
        QTreeWidgetItem* row;
        QVariant value;
        QVariant sourceValue; // invalid when the driver gave none
    };
    QVector<ShownValue> values;
    for (const Category& category : packet.categories) {
        QTreeWidgetItem* categoryItem = d->categoryItem(category.name, category.sourceName);
        for (auto it = category.healthStates.cbegin(); it != category.healthStates.cend(); ++it) {
            const auto source = category.sourceValues.constFind(it.key());
            QVariant shown = it.value();
            QVariant sourceValue = source != category.sourceValues.cend() ? QVariant(*source) : QVariant();
            if (isDecimalNumber(shown)) {
                if (!sourceValue.isValid())
                    sourceValue = shown.toString();
                shown = OperatorLocale::number(shown.toDouble());
            }
            values.append(
                {d->propertyItem(categoryItem, it.key(), category.sourceKeys.value(it.key())), shown, sourceValue});
        }
    }

    // A column answering a refresh is judged afresh as a whole; otherwise its cells already
    // show the verdicts on their values, and only the values that changed are judged again.
    const bool answersRefresh = d->m_pendingColumns.remove(column);
    QList<QTreeWidgetItem*> judged;
    QSet<QTreeWidgetItem*> categories;
    {
        // A log changes values and colours by the hundred: rather than once per cell, the
        // view is told once, by the repaint below.
        const QSignalBlocker quiet(ui->treeWidget->model());
        if (answersRefresh)
            d->setColumnToWhite(column);
        if (container) {
            for (const ShownValue& value : qAsConst(values)) {
                if (value.row->data(column, Qt::DisplayRole) == value.value
                    && value.row->data(column, SourceValueRole) == value.sourceValue)
                    continue;
                value.row->setData(column, SourceValueRole, value.sourceValue);
                value.row->setData(column, Qt::DisplayRole, value.value);
                judged << value.row;
            }
            if (answersRefresh)
                judged = d->propertiesOfColumn(column);
            categories = d->processValidation(column, judged);
        }
    }
    if (answersRefresh)
        ui->treeWidget->viewport()->update();
    else
        d->repaintCells(column, judged, categories);
}

void HealthStateWidget::onHealthStateNodesChanged()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("HealthStateWidget : onHealthStateNodesChanged"));
    const IDataManager* manager = dataManager();
    if (!manager)
        return;
    const AcquisitionNodes nodes = manager->getNodesToVisualizes(IDataSourceNode::HEALTHSTATE);

    ui->treeWidget->clear();
    d->forgetRows();
    auto* header = new QTreeWidgetItem;
    header->setText(0, tr("Catégories"));
    for (auto it = nodes.cbegin(); it != nodes.cend(); ++it) {
        if (!it.value() || !(it.value()->getFeatures() & IDataSourceNode::HEALTHSTATE))
            continue;
        const QString name = manager->getCompleteName(it.key());
        if (name.isEmpty()) {
            HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                         QStringLiteral("Impossible de traiter le noeud avec un nodeId %1 : son nom est vide").arg(it.key()));
            continue;
        }
        const int column = header->columnCount();
        header->setText(column, name);
        header->setData(column, NodeIdentifierRole, it.key());
    }
    ui->treeWidget->setHeaderItem(header);
    // A node's column opens wide enough for the node's name; the operator resizes it from there.
    QHeaderView* sections = ui->treeWidget->header();
    for (int column = 1; column < header->columnCount(); ++column)
        sections->resizeSection(column, qMax(sections->defaultSectionSize(), sections->sectionSizeHint(column)));

    for (auto it = nodes.cbegin(); it != nodes.cend(); ++it)
        updateHealthStateTreeWidget(it.key());
}

void HealthStateWidget::onTreeWidgetItemExpanded(QTreeWidgetItem* item)
{
    if (item && item->columnCount() > 0)
        item->setBackground(0, QBrush(Qt::white));
}

void HealthStateWidget::onTreeWidgetItemCollapsed(QTreeWidgetItem* item)
{
    if (item)
        d->computeParentColor(item);
}

void HealthStateWidget::customResizeTreeWidget(const QTreeWidgetItem* added)
{
    // Wide enough for the categories and for the value names beneath them, so no name is cut;
    // only the new row is measured, so a first packet of many values stays cheap.
    const QFontMetrics metrics(ui->treeWidget->font());
    int width = metrics.horizontalAdvance(added->text(0));
    // Value names sit one level below their category, itself indented when the root is decorated.
    if (added->parent())
        width += ui->treeWidget->indentation() * (ui->treeWidget->rootIsDecorated() ? 2 : 1);
    if (width <= d->m_nameWidth)
        return;
    d->m_nameWidth = width;
    ui->treeWidget->setColumnWidth(0, width + 20);
}
