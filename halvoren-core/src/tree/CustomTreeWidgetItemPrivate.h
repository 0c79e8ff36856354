#ifndef HALVOREN_CUSTOMTREEWIDGETITEMPRIVATE_H
#define HALVOREN_CUSTOMTREEWIDGETITEMPRIVATE_H

#include "ILogger.h"

// State of a CustomTreeWidgetItem; item classes with more state derive from it.
class CustomTreeWidgetItemPrivate
{
public:
    CustomTreeWidgetItemPrivate();
    virtual ~CustomTreeWidgetItemPrivate();

    HalvorenLogger m_logger;
    int internalCheckState; // Qt::CheckState shown while no child has a check box
    bool isCheckable = false;
};

#endif // HALVOREN_CUSTOMTREEWIDGETITEMPRIVATE_H
