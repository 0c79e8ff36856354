#ifndef TABLELOGMESSAGEMODEL_H
#define TABLELOGMESSAGEMODEL_H

#include <QAbstractTableModel>
#include <QByteArray>
#include <QScopedPointer>
#include <QString>

#include <log4cplus/appender.h>

class TableLogMessageModelPrivate;

// The newest log messages of the whole system, device frames included, as a two-column
// table (provenance, message); at once the appender that receives them. log4cplus calls
// append() in whichever thread logs: the event is copied and queued for the log worker,
// which has the GUI thread take the queue into the table in one batch. Frames and
// information messages are each kept up to the table's size, the oldest going first; errors
// and warnings stay until the table is cleared. Rows are counted per kind.
class TableLogMessageModel : public QAbstractTableModel, public log4cplus::Appender
{
    Q_OBJECT
public:
    enum TableLogLevel
    {
        UNDEFINED = 0,
        INCOMING_FRAMES = 1,
        OUTGOING_FRAMES = 2,
        INFORMATIONS = 3,
        ERRORS = 4
    };

    explicit TableLogMessageModel(QObject* parent = nullptr);
    ~TableLogMessageModel() override;

    // Row limit of the frames and of the information messages, each; set before the appender
    // is attached.
    void setMaxSize(int maxSize);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The texts of the provenance column: a message of the data source's driver, or of the
    // program itself.
    static QString dataSourceProvenance();
    static QString programProvenance();

    TableLogLevel getRowLogLevel(int rowIdx) const;
    int getCount(TableLogLevel logLevel) const;

    // Empties the table and the events still waiting for it.
    void clear();
    // One "logger : message" line per row, oldest first, joined by CR LF.
    QString exportContent() const;
    // The raw device frame of a frame row; empty for any other row.
    QByteArray exportEventFrame(int rowIdx) const;

    void close() override;

public Q_SLOTS:
    // GUI thread: takes the worker's queued events into the table.
    void update();

Q_SIGNALS:
    void eventsChanged();

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& event) override;

private:
    QScopedPointer<TableLogMessageModelPrivate> d;
};

#endif // TABLELOGMESSAGEMODEL_H
