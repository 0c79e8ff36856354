#ifndef HALVOREN_FAKEINTERNALWIDGET_H
#define HALVOREN_FAKEINTERNALWIDGET_H

#include "IDataSourceInternalWidget.h"

class FakeInternalWidget : public IDataSourceInternalWidget
{
    Q_OBJECT
public:
    explicit FakeInternalWidget(QWidget* parent = nullptr);

    bool setDataSource(IDataSource* dataSource) override;
    IDataSource* getDataSource() const override;

private:
    IDataSource* m_dataSource = nullptr;
};

#endif // HALVOREN_FAKEINTERNALWIDGET_H
