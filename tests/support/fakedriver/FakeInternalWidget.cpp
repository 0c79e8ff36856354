#include "FakeInternalWidget.h"

FakeInternalWidget::FakeInternalWidget(QWidget* parent)
    : IDataSourceInternalWidget(parent)
{
}

bool FakeInternalWidget::setDataSource(IDataSource* dataSource)
{
    m_dataSource = dataSource;
    return true;
}

IDataSource* FakeInternalWidget::getDataSource() const
{
    return m_dataSource;
}
