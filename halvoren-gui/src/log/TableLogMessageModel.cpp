#include "log/TableLogMessageModel.h"

#include "log/LogWorker.h"

#include "ILogger.h"
#include "log/LoggingFrameEvent.h"
#include "utils/qt/RunnableObjectManager.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QVector>
#include <QWriteLocker>

using namespace Halvoren::Core::Log;

namespace {

const char DriverLoggerName[] = "DriverLogger";

// Errors and warnings stay until the operator clears them; this bound only keeps a flood of
// them from exhausting memory.
constexpr int MaxErrorRows = 10000;

// The narrow-character log4cplus carries the texts as they were logged: UTF-8.
QString fromLog4cplus(const log4cplus::tstring& text)
{
    return QString::fromStdString(text);
}

// A frame, or an exported row, stays on one line: its line ends show as text.
QString oneLine(QString message)
{
    return message.replace(QLatin1Char('\r'), QStringLiteral("<CR>")).replace(QLatin1Char('\n'), QStringLiteral("<LF>"));
}

// A message of several lines (two warnings joined) is read as those lines.
QString asLines(QString message)
{
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (message.endsWith(QLatin1Char('\n')))
        message.chop(1);
    return message;
}

// The warning toast's amber, darker to be read as text on white: a warning is no error.
const QColor WarningColour = QColor(239, 178, 1).darker(150);

// What the logging threads reach the worker through. The worker is deleted in the GUI
// thread once its run has ended, while any thread may be logging: the run's end clears
// the pointer under the mutex, so no push lands on a worker being deleted.
struct WorkerLink
{
    QMutex mutex;
    LogWorker* worker = nullptr;
};

} // namespace

class TableLogMessageModelPrivate
{
public:
    struct sLevelFormatting
    {
        QColor color;
        QFont font;
    };

    TableLogMessageModel::TableLogLevel getCorrespondingTableLogLevel(int logLevel) const
    {
        if (logLevel >= LogLevels::Warn)
            return TableLogMessageModel::ERRORS;
        if (logLevel == LogLevels::Incoming)
            return TableLogMessageModel::INCOMING_FRAMES;
        if (logLevel == LogLevels::Outgoing)
            return TableLogMessageModel::OUTGOING_FRAMES;
        return TableLogMessageModel::INFORMATIONS;
    }

    // Rows are bounded per group: the frames of a stream, however many, never push the
    // information messages out, and neither pushes out an error.
    enum RowGroup
    {
        FrameRows,
        InformationRows,
        ErrorRows,
        RowGroupCount
    };

    static RowGroup groupOf(TableLogMessageModel::TableLogLevel kind)
    {
        switch (kind) {
        case TableLogMessageModel::INCOMING_FRAMES:
        case TableLogMessageModel::OUTGOING_FRAMES:
            return FrameRows;
        case TableLogMessageModel::ERRORS:
            return ErrorRows;
        default:
            return InformationRows;
        }
    }

    RowGroup groupOfEvent(const SharedLoggingEvent& event) const
    {
        return groupOf(getCorrespondingTableLogLevel(event->getLogLevel()));
    }

    int maxRows(RowGroup group) const { return group == ErrorRows ? MaxErrorRows : m_maxSize; }

    // Under the read lock.
    int heldRows(RowGroup group) const
    {
        int rows = 0;
        for (auto it = m_levelCount.cbegin(); it != m_levelCount.cend(); ++it)
            rows += groupOf(it.key()) == group ? it.value() : 0;
        return rows;
    }

    // Under the write lock.
    void appendRow(const SharedLoggingEvent& event)
    {
        m_events.append(event);
        ++m_levelCount[getCorrespondingTableLogLevel(event->getLogLevel())];
    }

    void removeRows(int first, int count)
    {
        for (int row = first; row < first + count; ++row) {
            int& held = m_levelCount[getCorrespondingTableLogLevel(m_events.at(row)->getLogLevel())];
            held = qMax(0, held - 1);
        }
        m_events.erase(m_events.begin() + first, m_events.begin() + first + count);
    }

    // Under the read lock.
    SharedLoggingEvent eventAt(int row) const
    {
        return row >= 0 && row < m_events.size() ? m_events.at(row) : SharedLoggingEvent();
    }

    QPointer<LogWorker> m_worker;
    QSharedPointer<WorkerLink> m_workerLink = QSharedPointer<WorkerLink>::create();
    int m_maxSize = 100;
    QList<SharedLoggingEvent> m_events;
    mutable QReadWriteLock m_eventListMutex;
    QMap<TableLogMessageModel::TableLogLevel, int> m_levelCount;
    QMap<TableLogMessageModel::TableLogLevel, sLevelFormatting> m_formattings;
    sLevelFormatting m_defaultFormatting;
};

TableLogMessageModel::TableLogMessageModel(QObject* parent)
    : QAbstractTableModel(parent), d(new TableLogMessageModelPrivate)
{
    auto* worker = new LogWorker;
    worker->setObjectName(QStringLiteral("Log worker"));
    // Connected before the start: the loop emits as soon as an event waits.
    connect(worker, &LogWorker::eventsAvailable, this, &TableLogMessageModel::update, Qt::BlockingQueuedConnection);
    d->m_workerLink->worker = worker;
    const QSharedPointer<WorkerLink> link = d->m_workerLink;
    connect(
        worker, &RunnableObject::workFinished, worker,
        [link] {
            QMutexLocker locker(&link->mutex);
            link->worker = nullptr;
        },
        Qt::DirectConnection);
    RunnableObjectManager::instance()->registerRunnable(worker);
    d->m_worker = worker;
    worker->start();

    d->m_formattings[INCOMING_FRAMES].color = QColor(Qt::blue);
    d->m_formattings[OUTGOING_FRAMES].color = QColor(Qt::darkGreen);
    QFont bold;
    bold.setBold(true);
    d->m_formattings[ERRORS] = {QColor(Qt::red), bold};
    d->m_defaultFormatting.color = QColor(Qt::black);
}

TableLogMessageModel::~TableLogMessageModel()
{
    if (d->m_worker)
        d->m_worker->stopWork();
    {
        QMutexLocker locker(&d->m_workerLink->mutex);
        d->m_workerLink->worker = nullptr;
    }
    d.reset();
    destructorImpl();
}

void TableLogMessageModel::setMaxSize(int maxSize)
{
    d->m_maxSize = maxSize;
    QWriteLocker locker(&d->m_eventListMutex);
    d->m_events.reserve(2 * maxSize);
}

int TableLogMessageModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    QReadLocker locker(&d->m_eventListMutex);
    return d->m_events.size();
}

int TableLogMessageModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TableLogMessageModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    QReadLocker locker(&d->m_eventListMutex);
    const SharedLoggingEvent event = d->eventAt(index.row());
    if (!event)
        return QVariant();
    const TableLogLevel level = d->getCorrespondingTableLogLevel(event->getLogLevel());
    TableLogMessageModelPrivate::sLevelFormatting formatting = d->m_formattings.value(level, d->m_defaultFormatting);
    // Counted among the errors, shown as what it is.
    if (event->getLogLevel() < LogLevels::Error && level == ERRORS)
        formatting = {WarningColour, QFont()};
    switch (role) {
    case Qt::ForegroundRole:
        return formatting.color;
    case Qt::FontRole:
        return formatting.font;
    case Qt::DisplayRole:
        if (index.column() == 0) {
            return event->getLoggerName() == DriverLoggerName ? dataSourceProvenance() : programProvenance();
        }
        if (level == INCOMING_FRAMES || level == OUTGOING_FRAMES)
            return oneLine(fromLog4cplus(event->getMessage()));
        return asLines(fromLog4cplus(event->getMessage()));
    default:
        return QVariant();
    }
}

QString TableLogMessageModel::dataSourceProvenance()
{
    return tr("Source de données");
}

QString TableLogMessageModel::programProvenance()
{
    return QStringLiteral("Halvoren");
}

QVariant TableLogMessageModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return section == 0 ? tr("Provenance") : tr("Message");
}

TableLogMessageModel::TableLogLevel TableLogMessageModel::getRowLogLevel(int rowIdx) const
{
    QReadLocker locker(&d->m_eventListMutex);
    const SharedLoggingEvent event = d->eventAt(rowIdx);
    return event ? d->getCorrespondingTableLogLevel(event->getLogLevel()) : UNDEFINED;
}

int TableLogMessageModel::getCount(TableLogLevel logLevel) const
{
    QReadLocker locker(&d->m_eventListMutex);
    return d->m_levelCount.value(logLevel, 0);
}

void TableLogMessageModel::clear()
{
    const int held = rowCount();
    if (held > 0)
        beginRemoveRows(QModelIndex(), 0, held - 1);
    {
        QWriteLocker locker(&d->m_eventListMutex);
        d->m_events.clear();
        d->m_levelCount.clear();
        if (d->m_worker)
            d->m_worker->clean();
    }
    if (held > 0)
        endRemoveRows();
    emit eventsChanged();
}

QString TableLogMessageModel::exportContent() const
{
    QReadLocker locker(&d->m_eventListMutex);
    QStringList lines;
    lines.reserve(d->m_events.size());
    for (const SharedLoggingEvent& event : qAsConst(d->m_events)) {
        lines << QStringLiteral("%1 : %2").arg(fromLog4cplus(event->getLoggerName()),
                                              oneLine(fromLog4cplus(event->getMessage())));
    }
    return lines.join(QStringLiteral("\r\n"));
}

QByteArray TableLogMessageModel::exportEventFrame(int rowIdx) const
{
    QReadLocker locker(&d->m_eventListMutex);
    const SharedLoggingEvent event = d->eventAt(rowIdx);
    const auto* frameEvent = dynamic_cast<const LoggingFrameEvent*>(event.data());
    return frameEvent ? frameEvent->frame() : QByteArray();
}

void TableLogMessageModel::close()
{
}

void TableLogMessageModel::update()
{
    if (!d->m_worker)
        return;
    using Group = TableLogMessageModelPrivate::RowGroup;
    const QList<SharedLoggingEvent> events = d->m_worker->takeEvents();

    // Rows of each group beyond its bound, oldest first: held rows, then the batch's own.
    int excess[Group::RowGroupCount] = {};
    {
        int arriving[Group::RowGroupCount] = {};
        for (const SharedLoggingEvent& event : events)
            ++arriving[d->groupOfEvent(event)];
        QReadLocker locker(&d->m_eventListMutex);
        for (int g = 0; g < Group::RowGroupCount; ++g)
            excess[g] = qMax(0, d->heldRows(Group(g)) + arriving[g] - d->maxRows(Group(g)));
    }

    // Held rows leave in runs of neighbours, the last run first, so that the rows before a
    // run keep their numbers.
    QVector<bool> leaving(rowCount(), false);
    {
        QReadLocker locker(&d->m_eventListMutex);
        for (int row = 0; row < d->m_events.size(); ++row) {
            int& left = excess[d->groupOfEvent(d->m_events.at(row))];
            if (left > 0) {
                leaving[row] = true;
                --left;
            }
        }
    }
    for (int last = leaving.size() - 1; last >= 0; --last) {
        if (!leaving[last])
            continue;
        int first = last;
        while (first > 0 && leaving[first - 1])
            --first;
        beginRemoveRows(QModelIndex(), first, last);
        {
            QWriteLocker locker(&d->m_eventListMutex);
            d->removeRows(first, last - first + 1);
        }
        endRemoveRows();
        last = first;
    }

    QList<SharedLoggingEvent> kept;
    for (const SharedLoggingEvent& event : events) {
        int& left = excess[d->groupOfEvent(event)];
        if (left > 0)
            --left;
        else
            kept.append(event);
    }
    if (!kept.isEmpty()) {
        const int held = rowCount();
        beginInsertRows(QModelIndex(), held, held + kept.size() - 1);
        {
            QWriteLocker locker(&d->m_eventListMutex);
            for (const SharedLoggingEvent& event : qAsConst(kept))
                d->appendRow(event);
        }
        endInsertRows();
    }
    emit eventsChanged();
}

void TableLogMessageModel::append(const log4cplus::spi::InternalLoggingEvent& event)
{
    if (event.getLogLevel() < LogLevels::Info)
        return;
    // clone() is virtual: a frame event keeps its frame.
    std::unique_ptr<log4cplus::spi::InternalLoggingEvent> copy = event.clone();
    const auto group = d->groupOf(d->getCorrespondingTableLogLevel(event.getLogLevel()));
    QMutexLocker locker(&d->m_workerLink->mutex);
    if (d->m_workerLink->worker)
        d->m_workerLink->worker->push(copy.release(), group, d->maxRows(group));
}
