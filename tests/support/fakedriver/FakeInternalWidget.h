#ifndef HALVOREN_FAKEINTERNALWIDGET_H
#define HALVOREN_FAKEINTERNALWIDGET_H

#include "IDataSourceInternalWidget.h"

class FakeInternalWidget : public IDataSourceInternalWidget
{
    Q_OBJECT
public:
    // The title names the page's tab, as a real driver's pages do.
    FakeInternalWidget(const QString& title, QWidget* parent = nullptr);

    bool setDataSource(IDataSource* dataSource) override;
    IDataSource* getDataSource() const override;

private:
    IDataSource* m_dataSource = nullptr;
};

#endif // HALVOREN_FAKEINTERNALWIDGET_H
