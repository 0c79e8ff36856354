#ifndef LOGFILTERMODEL_H
#define LOGFILTERMODEL_H

#include "log/TableLogMessageModel.h"

#include <QScopedPointer>
#include <QSortFilterProxyModel>

class LogFilterModelPrivate;

// Shows or hides the log table's rows by kind (frames, informations, errors); rows keep
// the table's order.
class LogFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit LogFilterModel(QObject* parent = nullptr);
    ~LogFilterModel() override;

    void setTableLogMessageModel(TableLogMessageModel* tableLogMessageModel);
    // filter true shows the rows of that kind; rows without event stay hidden.
    void filterLogLevel(const TableLogMessageModel::TableLogLevel& logLevel, bool filter);

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

private:
    QScopedPointer<LogFilterModelPrivate> d;
};

#endif // LOGFILTERMODEL_H
