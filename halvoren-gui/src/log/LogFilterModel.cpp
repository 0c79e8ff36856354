/*
 * Filters log rows through a map from level to shown or hidden: filterLogLevel() changes an entry
 * and has the rows tested again, and filterAcceptsRow() looks up the level the source model gives
 * for a row.
 */
#include "log/LogFilterModel.h"

#include <QMap>

class LogFilterModelPrivate
{
public:
    TableLogMessageModel* m_tableLogMessageModel = nullptr;
    QMap<TableLogMessageModel::TableLogLevel, bool> m_levelFilter{
        {TableLogMessageModel::UNDEFINED, false},      {TableLogMessageModel::INCOMING_FRAMES, true},
        {TableLogMessageModel::OUTGOING_FRAMES, true}, {TableLogMessageModel::INFORMATIONS, true},
        {TableLogMessageModel::ERRORS, true}};
};

LogFilterModel::LogFilterModel(QObject* parent)
    : QSortFilterProxyModel(parent), d(new LogFilterModelPrivate)
{
}

LogFilterModel::~LogFilterModel() = default;

void LogFilterModel::setTableLogMessageModel(TableLogMessageModel* tableLogMessageModel)
{
    // Set before the source model, since filterAcceptsRow() refuses every row while this pointer
    // is null.
    d->m_tableLogMessageModel = tableLogMessageModel;
    setSourceModel(tableLogMessageModel);
}

void LogFilterModel::filterLogLevel(const TableLogMessageModel::TableLogLevel& logLevel, bool filter)
{
    if (logLevel == TableLogMessageModel::UNDEFINED)
        return;
    d->m_levelFilter[logLevel] = filter;
    invalidateFilter();
}

bool LogFilterModel::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    Q_UNUSED(source_parent)
    if (!d->m_tableLogMessageModel)
        return false;
    // A row number outside the source's list comes back as UNDEFINED, which stays mapped to false.
    return d->m_levelFilter.value(d->m_tableLogMessageModel->getRowLogLevel(source_row), false);
}
