#include "VR7InternalWidget.h"
#include "ui_VR7InternalWidget.h"

#include "InternalWidgets/VR7BootMonitorNotice.h"
#include "VR7DataSource.h"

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
    ui->stackedWidget->setCurrentWidget(ui->ConfigPage);
    d->m_bootMonitorNotice = new VR7BootMonitorNotice(this);
    ui->verticalLayout->insertWidget(0, d->m_bootMonitorNotice);
}

VR7InternalWidget::~VR7InternalWidget() = default;

bool VR7InternalWidget::setDataSource(IDataSource* dataSource)
{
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

void VR7InternalWidget::on_listWidget_currentRowChanged(int currentRow)
{
    ui->stackedWidget->setCurrentIndex(currentRow);
}
