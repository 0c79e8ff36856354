/*
 * Starts an item's state as unchecked and not checkable, with a logger shared by name.
 */
#include "tree/CustomTreeWidgetItemPrivate.h"

#include "log/LoggerFactory.h"

CustomTreeWidgetItemPrivate::CustomTreeWidgetItemPrivate()
    : m_logger(Halvoren::Core::Log::LoggerFactory::instance().getLogger(QStringLiteral("CustomTreeWidgetItem")))
    , internalCheckState(Qt::Unchecked)
{
}

CustomTreeWidgetItemPrivate::~CustomTreeWidgetItemPrivate() = default;
