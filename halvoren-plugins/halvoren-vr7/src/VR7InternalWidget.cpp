/*
 * Builds the panel, binds its pages to one data source and links the list to the page stack. A
 * list row selects the stack page of the same index, so both must keep the same order in the form.
 * The list's cells are sized once, at construction, from the names and the font in use then.
 */
#include "VR7InternalWidget.h"
#include "ui_VR7InternalWidget.h"

#include "InternalWidgets/VR7BootMonitorNotice.h"
#include "VR7DataSource.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

class VR7InternalWidgetPrivate
{
public:
    IDataSource* m_dataSource = nullptr;
    VR7BootMonitorNotice* m_bootMonitorNotice = nullptr;
};

VR7InternalWidget::VR7InternalWidget()
    : ui(new Ui::VR7InternalWidget),
      d(new VR7InternalWidgetPrivate)
{
    // The form connects on_listWidget_currentRowChanged by name.
    ui->setupUi(this);
    fitPageListToItsNames();
    ui->stackedWidget->setCurrentWidget(ui->ConfigPage);
    d->m_bootMonitorNotice = new VR7BootMonitorNotice(this);
    ui->verticalLayout->insertWidget(0, d->m_bootMonitorNotice);
}

// Defined here, where both private types are complete, as QScopedPointer needs to delete them.
VR7InternalWidget::~VR7InternalWidget() = default;

bool VR7InternalWidget::setDataSource(IDataSource* dataSource)
{
    // The cast also gives null for a null source, so passing null returns false and keeps the
    // earlier binding.
    auto* source = qobject_cast<VR7DataSource*>(dataSource);
    if (!source)
        return false;
    d->m_dataSource = dataSource;
    ui->EtalonPage->setDataSource(source);
    ui->AimantPage->setDataSource(source);
    ui->ConfigPage->setDataSource(source);
    ui->MemoryPage->setDataSource(source);
    ui->RebootPage->setDataSource(source);
    ui->FirmwarePage->setDataSource(source);
    d->m_bootMonitorNotice->setDataSource(source);
    return true;
}

IDataSource* VR7InternalWidget::getDataSource() const
{
    return d->m_dataSource;
}

void VR7InternalWidget::fitPageListToItsNames()
{
    // The form's cells hold the names in its designer's font: in a larger one they grow, so
    // that every name shows whole, wrapped between its words.
    const QFontMetrics metrics(ui->listWidget->font());
    // One average character on each side: at 7 pixels the padding is 14, and a word 90 wide needs
    // a cell of 104.
    const int padding = 2 * metrics.averageCharWidth();
    QSize cell = ui->listWidget->gridSize();
    for (int row = 0; row < ui->listWidget->count(); ++row) {
        const QString name = ui->listWidget->item(row)->text();
        for (const QString& word : name.split(QRegularExpression(QStringLiteral("\\s")), Qt::SkipEmptyParts))
            cell.setWidth(qMax(cell.width(), metrics.horizontalAdvance(word) + padding));
    }
    const int icon = ui->listWidget->iconSize().isValid()
                         ? ui->listWidget->iconSize().height()
                         : style()->pixelMetric(QStyle::PM_IconViewIconSize, nullptr, ui->listWidget);
    // Needs the final width from the first loop, since the width decides how many lines a name
    // wraps to. The tall rectangle leaves the height unbounded.
    for (int row = 0; row < ui->listWidget->count(); ++row) {
        const QRect text = metrics.boundingRect(QRect(0, 0, cell.width() - padding, 0xffff),
                                                Qt::AlignHCenter | Qt::TextWordWrap, ui->listWidget->item(row)->text());
        // With a 32 pixel icon, 30 of text and a padding of 14, the cell needs 32 + 30 + 28 = 90.
        // The form's own height is the minimum.
        cell.setHeight(qMax(cell.height(), icon + text.height() + 2 * padding));
    }
    ui->listWidget->setGridSize(cell);
    const int frame = 2 * ui->listWidget->frameWidth();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The form's maximum width serves as the minimum here. Room for a scroll bar is counted so
    // that it does not cut into the cells.
    ui->listWidget->setFixedWidth(qMax(ui->listWidget->maximumWidth(), cell.width() + frame + scrollBar));
}

void VR7InternalWidget::on_listWidget_currentRowChanged(int currentRow)
{
    // With no current row the index is -1, and the stack keeps its page.
    ui->stackedWidget->setCurrentIndex(currentRow);
    // A page opens at its top, not where the previous one was scrolled to.
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget()) {
        // Only the nearest enclosing scroll area is reset; any further out keep their position.
        if (auto* area = qobject_cast<QScrollArea*>(parent)) {
            area->verticalScrollBar()->setValue(0);
            area->horizontalScrollBar()->setValue(0);
            break;
        }
    }
}
