#ifndef IDATASOURCEINTERNALWIDGET_H
#define IDATASOURCEINTERNALWIDGET_H

#include <QWidget>

class IDataSource;

// One internal (configuration or maintenance) page of a driver.
class IDataSourceInternalWidget : public QWidget
{
public:
    explicit IDataSourceInternalWidget(QWidget* parent = nullptr) : QWidget(parent) {}

    // Binds the page to the plug-in's own data source, not the core's thread facade.
    virtual bool setDataSource(IDataSource* dataSource) = 0;
    virtual IDataSource* getDataSource() const = 0;
};

#endif // IDATASOURCEINTERNALWIDGET_H
