/*
 * Delivers the close synchronously, so that the window's answer is the returned value.
 */
#include "WindowSystemClose.h"

#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

bool WindowSystemClose::of(QWidget* window)
{
    return QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window->windowHandle());
}
