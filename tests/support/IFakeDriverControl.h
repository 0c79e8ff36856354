#ifndef HALVOREN_IFAKEDRIVERCONTROL_H
#define HALVOREN_IFAKEDRIVERCONTROL_H

#include <QObject>
#include <QtPlugin>

// What a test reads of the fake driver's root object, reached with qobject_cast.
class IFakeDriverControl
{
public:
    virtual ~IFakeDriverControl() = default;

    // The source object last created by the driver and still alive (null otherwise).
    // Its IFakeDataSourceControl scripts it.
    virtual QObject* lastDataSource() const = 0;
    // Sources created by the driver and not yet destroyed.
    virtual int liveDataSources() const = 0;
};

#define IFakeDriverControl_iid "org.halvoren.test.IFakeDriverControl/1.0"
Q_DECLARE_INTERFACE(IFakeDriverControl, IFakeDriverControl_iid)

#endif // HALVOREN_IFAKEDRIVERCONTROL_H
