/*
 * Remembers the data source it is given, accepts any pointer, null included, and hands the same
 * one back.
 */
#include "FakeInternalWidget.h"

FakeInternalWidget::FakeInternalWidget(const QString& title, QWidget* parent)
    : IDataSourceInternalWidget(parent)
{
    setWindowTitle(title);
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
