#ifndef VR7INTERNALWIDGET_H
#define VR7INTERNALWIDGET_H

#include "IDataSourceInternalWidget.h"

#include <QScopedPointer>

class VR7InternalWidgetPrivate;

namespace Ui {
class VR7InternalWidget;
}

// The VR7's maintenance panel: an icon list beside a stack of six pages (configuration,
// scheduled calibration, firmware, reboot, magnet, memory). It only builds the pages,
// switches between them and hands them the data source; each page talks to it by itself.
class VR7InternalWidget : public IDataSourceInternalWidget
{
    Q_OBJECT
public:
    VR7InternalWidget();
    ~VR7InternalWidget() override;

    // False, binding nothing, unless the source is the VR7's own.
    bool setDataSource(IDataSource* dataSource) override;
    IDataSource* getDataSource() const override;

private Q_SLOTS:
    void on_listWidget_currentRowChanged(int currentRow);

private:
    void fitPageListToItsNames();

    QScopedPointer<Ui::VR7InternalWidget> ui;
    QScopedPointer<VR7InternalWidgetPrivate> d;
};

#endif // VR7INTERNALWIDGET_H
