/*
 * Lists the available drivers by name and version and lets the operator pick one. The constructor
 * fills the list from the data source controller; each change of current row then shows that
 * driver's description and enables OK. The chosen name is read back from the current row through a
 * map from shown text to driver name.
 */
#include "dialogs/SelectionPluginDialog.h"
#include "ui_SelectionPluginDialog.h"

#include "DataSourceController.h"
#include "log/LoggerFactory.h"

#include <QHash>
#include <QPushButton>
#include <QStyle>
#include <QStringListModel>

#include <algorithm>

using namespace Halvoren::Core::Log;

class SelectionPluginDialogPrivate
{
public:
    explicit SelectionPluginDialogPrivate(SelectionPluginDialog* owner) : q(owner) {}

    SelectionPluginDialog* q;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("SelectionPluginDialog"));
    QStringListModel* m_model = nullptr;
    // Key is the row's text, value the bare driver name: name "A" with version "2" is stored as "A
    // 2" -> "A".
    QHash<QString, QString> m_stringListModelItemToPluginName;
};

SelectionPluginDialog::SelectionPluginDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::SelectionPluginDialog), d(new SelectionPluginDialogPrivate(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowStaysOnTopHint);
    d->m_model = new QStringListModel(this);
    ui->dataSourceListView->setModel(d->m_model);
    ui->dataSourceListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The driver under the list's current row is the one chosen, whether it came by a click or the arrows.
    connect(ui->dataSourceListView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &SelectionPluginDialog::onDataSourceListViewItemChanged);
    // Filled only after the connection above, since filling may select a row and the slot must
    // hear of it.
    fillListView();
    // Each driver's name and version shows whole, whatever share of the width the description takes.
    QListView* list = ui->dataSourceListView;
    // Needs the filled list, as the column's hint comes from its rows; room is added for both
    // frame edges and a vertical scroll bar.
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                          list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

SelectionPluginDialog::~SelectionPluginDialog()
{
    delete ui;
}

bool SelectionPluginDialog::fillListView()
{
    DataSourceController* controller = DataSourceController::instance();
    if (!controller)
        return false;
    QStringList names = controller->getPlugins();
    std::sort(names.begin(), names.end());
    QStringList items;
    d->m_stringListModelItemToPluginName.clear();
    for (const QString& name : qAsConst(names)) {
        const QString text = name + QLatin1Char(' ') + controller->getVersion(name);
        items << text;
        d->m_stringListModelItemToPluginName.insert(text, name);
    }
    d->m_model->setStringList(items);
    // With none or several drivers OK waits for a choice. A single one is made current, which runs
    // the slot and so enables OK.
    if (items.size() != 1) {
        ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    } else {
        const QModelIndex first = d->m_model->index(0);
        ui->dataSourceListView->setCurrentIndex(first);
    }
    return true;
}

QString SelectionPluginDialog::getSelectedDataSourceName() const
{
    // Empty when no row is current, so a caller can tell that nothing was chosen.
    const QModelIndex current = ui->dataSourceListView->currentIndex();
    return current.isValid() ? d->m_stringListModelItemToPluginName.value(current.data().toString()) : QString();
}

void SelectionPluginDialog::onDataSourceListViewItemChanged(QModelIndex index)
{
    const QString name = d->m_stringListModelItemToPluginName.value(index.data().toString());
    ui->dataSourceSelectedDescription->setText(DataSourceController::instance()->getDescription(name));
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(true);
}
