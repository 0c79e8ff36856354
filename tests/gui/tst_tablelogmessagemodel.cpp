/*
 * Feeds log records to TableLogMessageModel and checks the rows, counters, exports and filtered
 * view that come out. Records enter through doAppend, wait in a queue, and become rows only when
 * the GUI thread runs its event loop. The tests therefore poll with the QTRY macros after logging,
 * and use plain comparisons once the awaited row is there. Two properties come back throughout:
 * the counters of the four kinds add up to the number of rows, and old frames or information
 * messages make room for new ones without pushing errors out.
 */
#include "FunctionThread.h"
#include "TestSetup.h"
#include "log/LogFilterModel.h"
#include "log/TableLogMessageModel.h"

#include "ILogger.h"
#include "log/LoggingFrameEvent.h"

#include <QColor>
#include <QFont>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>

#include <log4cplus/spi/loggingevent.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Halvoren::Core::Log;

namespace {

// The model is reference-counted by log4cplus: the test holds it as the dock does.
struct ModelHolder
{
    // The raw pointer gives access to the model's own methods, while the shared pointer keeps it
    // alive. The model must not be deleted by hand: it is released with the last reference.
    ModelHolder(int maxSize = 100)
        : model(new TableLogMessageModel), reference(model)
    {
        model->setMaxSize(maxSize);
    }

    // Calls the appender directly, so no logger's own level or configuration decides whether the
    // record arrives. The text is passed as UTF-8, which the accented messages below rely on.
    void log(int level, const QString& message, const QString& logger = QStringLiteral("Test"))
    {
        model->doAppend(log4cplus::spi::InternalLoggingEvent(logger.toStdString(), level, message.toStdString(),
                                                             __FILE__, __LINE__));
    }

    // Besides its text, the record carries the raw bytes of the frame, which exportEventFrame
    // gives back. The logger name is fixed, so these rows export as "DriverLogger".
    void logFrame(int level, const QString& message, const QByteArray& frame)
    {
        model->doAppend(LoggingFrameEvent("DriverLogger", level, message.toStdString(), frame, __FILE__, __LINE__));
    }

    // Column 1 holds the message. The polls for the last row ask for row -1 while the table is
    // still empty, which must not match the awaited text, so they go on waiting.
    QString message(int row) const { return model->data(model->index(row, 1)).toString(); }

    // Must stay declared before the reference: members are initialised in declaration order, and
    // the reference is built from this pointer.
    TableLogMessageModel* model;
    log4cplus::SharedAppenderPtr reference;
};

// The warning toast's amber, darker to be read on white.
const QColor WarningAmber = QColor(239, 178, 1).darker(150);

// Adds the four kinds a row can be counted under and leaves UNDEFINED out. A sum that differs from
// rowCount means that a counter has drifted from the rows.
int countSum(const TableLogMessageModel& model)
{
    return model.getCount(TableLogMessageModel::INCOMING_FRAMES) +
           model.getCount(TableLogMessageModel::OUTGOING_FRAMES) +
           model.getCount(TableLogMessageModel::INFORMATIONS) + model.getCount(TableLogMessageModel::ERRORS);
}

} // namespace

// Lets the enum be stored in a QVariant, which the data table's "kind" column needs. It has to
// stand at global scope, before the first use of the column.
Q_DECLARE_METATYPE(TableLogMessageModel::TableLogLevel)

// The log table fed the way log4cplus feeds it (its appender entry point), its worker
// carrying events to the GUI thread, and the filter the connection dock puts over it.
class TestTableLogMessageModel : public QObject
{
    Q_OBJECT

private slots:
    // Each model's worker is deleted in the GUI thread once its run has ended.
    void cleanup()
    {
        // Runs after the test function has returned, so its local ModelHolder is already gone and
        // the worker can come to its end.
        QTRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
        // The pool can be idle before events posted to the GUI thread have been handled, so they
        // are delivered here rather than during the next row.
        QCoreApplication::sendPostedEvents();
    }

    // Kind and appearance are separate columns because they do not go together: warnings share the
    // errors' kind but have their own colour and no bold type.
    void levelsGiveKindColourAndFont_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<TableLogMessageModel::TableLogLevel>("kind");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("bold");

        QTest::newRow("info") << LogLevels::Info << TableLogMessageModel::INFORMATIONS << QColor(Qt::black) << false;
        QTest::newRow("info toast") << LogLevels::InfoToast << TableLogMessageModel::INFORMATIONS
                                    << QColor(Qt::black) << false;
        QTest::newRow("incoming frame") << LogLevels::Incoming << TableLogMessageModel::INCOMING_FRAMES
                                        << QColor(Qt::blue) << false;
        QTest::newRow("outgoing frame") << LogLevels::Outgoing << TableLogMessageModel::OUTGOING_FRAMES
                                        << QColor(Qt::darkGreen) << false;
        // A warning is counted among the errors, and shown as no error.
        QTest::newRow("warning counts as error") << LogLevels::Warn << TableLogMessageModel::ERRORS << WarningAmber
                                                 << false;
        QTest::newRow("warn toast") << LogLevels::WarnToast << TableLogMessageModel::ERRORS << WarningAmber << false;
        QTest::newRow("error") << LogLevels::Error << TableLogMessageModel::ERRORS << QColor(Qt::red) << true;
        QTest::newRow("fatal") << LogLevels::Fatal << TableLogMessageModel::ERRORS << QColor(Qt::red) << true;
    }

    void levelsGiveKindColourAndFont()
    {
        QFETCH(int, level);
        QFETCH(TableLogMessageModel::TableLogLevel, kind);
        QFETCH(QColor, colour);
        QFETCH(bool, bold);

        ModelHolder holder;
        // Below info nothing is shown: the debug record must not arrive ahead of the other.
        holder.log(LogLevels::Debug, QStringLiteral("debug"));
        holder.log(level, QStringLiteral("shown"));
        // The record is still on its way when log returns. QTRY_COMPARE runs the event loop until
        // the row arrives, where a plain comparison would find an empty table.
        QTRY_COMPARE(holder.model->rowCount(), 1);
        QCOMPARE(holder.message(0), QStringLiteral("shown"));
        QCOMPARE(holder.model->getRowLogLevel(0), kind);
        QCOMPARE(holder.model->getCount(kind), 1);
        // With the expected kind already at 1, a sum of 1 proves that the other three counters are
        // at 0.
        QCOMPARE(countSum(*holder.model), 1);
        const QModelIndex index = holder.model->index(0, 1);
        QCOMPARE(holder.model->data(index, Qt::ForegroundRole).value<QColor>(), colour);
        QCOMPARE(holder.model->data(index, Qt::FontRole).value<QFont>().bold(), bold);
        QVERIFY(!holder.model->data(index, Qt::ToolTipRole).isValid());
    }

    // A message of several lines (two warnings joined) shows as its lines; a frame, and the
    // export, one row to a line, show their line ends.
    void rowsShowProvenanceLinesAndFrameLineEnds()
    {
        ModelHolder holder;
        QCOMPARE(holder.model->exportContent(), QString());
        // The same text has two forms: the table shows "a\nb", with the carriage return dropped,
        // while the export spells both characters out as "a<CR><LF>b".
        holder.log(LogLevels::Info, QStringLiteral("a\r\nb"), QStringLiteral("DriverLogger"));
        // A carriage return at the very end disappears from the table but stays visible in the
        // export as "<CR>".
        holder.log(LogLevels::Error, QStringLiteral("échec\r"), QStringLiteral("DataManager"));
        holder.log(LogLevels::Warn, QStringLiteral("premier\nsecond"), QStringLiteral("FileSettings"));
        holder.logFrame(LogLevels::Incoming, QStringLiteral("VR7 << $PVR7STAT*00\r\n"), "x");
        QTRY_COMPARE(holder.model->rowCount(), 4);

        // The first column shows a readable origin in place of the logger's name: DriverLogger
        // becomes the data source and DataManager the program itself. The export keeps the logger
        // names.
        QCOMPARE(holder.model->data(holder.model->index(0, 0)).toString(), QStringLiteral("Source de données"));
        QCOMPARE(holder.message(0), QStringLiteral("a\nb"));
        QCOMPARE(holder.model->data(holder.model->index(1, 0)).toString(), QStringLiteral("Halvoren"));
        QCOMPARE(holder.message(1), QStringLiteral("échec"));
        QCOMPARE(holder.message(2), QStringLiteral("premier\nsecond"));
        QCOMPARE(holder.message(3), QStringLiteral("VR7 << $PVR7STAT*00<CR><LF>"));
        // Rows are joined by a real CR LF, with none after the last one. The "<CR><LF>" that ends
        // the text belongs to the frame itself.
        QCOMPARE(holder.model->exportContent(),
                 QStringLiteral("DriverLogger : a<CR><LF>b\r\nDataManager : échec<CR>\r\nFileSettings : "
                                "premier<LF>second\r\nDriverLogger : VR7 << $PVR7STAT*00<CR><LF>"));
        QCOMPARE(holder.model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Provenance"));
        QCOMPARE(holder.model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Message"));
        // Rows run from 0 to 3, so row 4 is the first one past the end and must give an invalid
        // value.
        QVERIFY(!holder.model->data(holder.model->index(4, 1)).isValid());
    }

    void frameRowsExportTheirBytes()
    {
        ModelHolder holder;
        // The length is given because the frame contains a zero byte, at which the constructor
        // would otherwise stop. The 13 visible characters, CR, LF and the last two bytes make 17.
        const QByteArray frame("$PVR7QSTAT*4B\r\n\x00\xff", 17);
        holder.log(LogLevels::Info, QStringLiteral("plain"));
        holder.logFrame(LogLevels::Outgoing, QStringLiteral("VR7 >> $PVR7QSTAT"), frame);
        QTRY_COMPARE(holder.model->rowCount(), 2);
        // An ordinary message has no bytes to export and gives an empty array, as do the rows past
        // the end and before the start checked below.
        QCOMPARE(holder.model->exportEventFrame(0), QByteArray());
        QCOMPARE(holder.model->exportEventFrame(1), frame);
        QCOMPARE(holder.model->exportEventFrame(2), QByteArray());
        QCOMPARE(holder.model->exportEventFrame(-1), QByteArray());
        QCOMPARE(holder.model->getRowLogLevel(2), TableLogMessageModel::UNDEFINED);
    }

    // Each kind is bounded on its own, in the worker's queue as in the table: a burst of
    // frames and messages leaves the newest of each, and the error before them.
    void aBurstBeforeTheGuiRunsLeavesTheNewestRowsOfEachKind()
    {
        // Nothing runs the event loop while the records are logged, so all 301 of them are logged
        // before the GUI thread takes any.
        ModelHolder holder(100);
        holder.log(LogLevels::Error, QStringLiteral("e"));
        for (int i = 0; i < 150; ++i) {
            holder.log(LogLevels::Info, QStringLiteral("i%1").arg(i));
            // Odd numbers are incoming and even ones outgoing. Both directions share one bound of
            // 100, so the newest 100 frames, f50 to f149, are 50 of each.
            holder.logFrame(i % 2 ? LogLevels::Incoming : LogLevels::Outgoing, QStringLiteral("f%1").arg(i), "x");
        }
        // Waits for the last record logged rather than for a row count, since its arrival at the
        // end shows that the records before it have been dealt with.
        QTRY_COMPARE(holder.message(holder.model->rowCount() - 1), QStringLiteral("f149"));
        // One error, 100 information messages and 100 frames. The rows keep the order of logging,
        // so the error comes first, followed by i50, f50, i51 and so on.
        QCOMPARE(holder.model->rowCount(), 201);
        QCOMPARE(holder.message(0), QStringLiteral("e"));
        QCOMPARE(holder.message(1), QStringLiteral("i50"));
        QCOMPARE(holder.message(2), QStringLiteral("f50"));
        QCOMPARE(countSum(*holder.model), 201);
        QCOMPARE(holder.model->getCount(TableLogMessageModel::ERRORS), 1);
        QCOMPARE(holder.model->getCount(TableLogMessageModel::INFORMATIONS), 100);
        QCOMPARE(holder.model->getCount(TableLogMessageModel::INCOMING_FRAMES), 50);
        QCOMPARE(holder.model->getCount(TableLogMessageModel::OUTGOING_FRAMES), 50);
    }

    void rowsPushedOutLowerTheirKindsCounter()
    {
        ModelHolder holder(10);
        for (int i = 0; i < 7; ++i)
            holder.log(LogLevels::Error, QStringLiteral("e%1").arg(i));
        // These go through log, without frame bytes: the level alone makes a record count as a
        // frame.
        for (int i = 0; i < 7; ++i)
            holder.log(LogLevels::Incoming, QStringLiteral("f%1").arg(i));
        // Seven errors and seven frames each fit the bound of 10, so all 14 stay. Waiting here
        // puts them in the table first, so the next records push out rows and not queued events.
        QTRY_COMPARE(holder.model->rowCount(), 14);
        for (int i = 7; i < 14; ++i)
            holder.log(LogLevels::Outgoing, QStringLiteral("f%1").arg(i));
        // The 14 frames exceed the bound by 4, so f0 to f3 go. Seven errors and ten frames remain,
        // which makes row 16 the last and puts f4 at row 7.
        QTRY_COMPARE(holder.message(16), QStringLiteral("f13"));
        QCOMPARE(holder.model->rowCount(), 17);
        QCOMPARE(holder.message(6), QStringLiteral("e6"));
        QCOMPARE(holder.message(7), QStringLiteral("f4"));
        QCOMPARE(holder.model->getCount(TableLogMessageModel::ERRORS), 7);
        // The four dropped frames were all incoming, so that counter falls from 7 to 3, although
        // it was outgoing frames that pushed them out.
        QCOMPARE(holder.model->getCount(TableLogMessageModel::INCOMING_FRAMES), 3);
        QCOMPARE(holder.model->getCount(TableLogMessageModel::OUTGOING_FRAMES), 7);
    }

    // A device streams a frame per record: ten minutes of them after one error leave the
    // error counted and listed, until the operator clears the table.
    void errorsOutlastALiveStream()
    {
        ModelHolder holder(100);
        LogFilterModel filter;
        filter.setTableLogMessageModel(holder.model);
        holder.log(LogLevels::Error, QStringLiteral("the error"));
        holder.log(LogLevels::Warn, QStringLiteral("the warning"));
        // Ten minutes of sixty seconds at ten records a second make 6000 frames, sixty times the
        // bound.
        const int frames = 10 * 60 * 10;
        for (int i = 0; i < frames; ++i) {
            holder.logFrame(LogLevels::Incoming, QStringLiteral("record %1").arg(i), "SL");
            // The GUI thread takes batches as the stream goes on, as it does live.
            if (i % 500 == 0)
                QTRY_COMPARE(holder.message(holder.model->rowCount() - 1), QStringLiteral("record %1").arg(i));
            // Comes after the poll, which expects the record just logged to be the last row. It
            // adds one message per 60 frames, 100 in all, which just fills the bound for
            // information messages.
            if (i % 60 == 59)
                holder.log(LogLevels::Info, QStringLiteral("info %1").arg(i));
        }
        // 5999 leaves a remainder of 59 when divided by 60, so the last pass logs an information
        // message after its frame, and that message ends the table.
        QTRY_COMPARE(holder.message(holder.model->rowCount() - 1), QStringLiteral("info %1").arg(frames - 1));
        QCOMPARE(holder.model->getCount(TableLogMessageModel::ERRORS), 2);
        QCOMPARE(holder.model->getCount(TableLogMessageModel::INCOMING_FRAMES), 100);
        QCOMPARE(holder.model->getCount(TableLogMessageModel::INFORMATIONS), 100);
        // The error, the warning, 100 frames and 100 information messages.
        QCOMPARE(holder.model->rowCount(), 202);
        // A filter that has been told nothing shows every kind, so the two oldest rows are also
        // its first two.
        QCOMPARE(filter.data(filter.index(0, 1)).toString(), QStringLiteral("the error"));
        QCOMPARE(filter.data(filter.index(1, 1)).toString(), QStringLiteral("the warning"));

        holder.model->clear();
        QCOMPARE(holder.model->getCount(TableLogMessageModel::ERRORS), 0);
        QCOMPARE(filter.rowCount(), 0);
    }

    void clearDropsRowsAndPendingEvents()
    {
        ModelHolder holder;
        holder.log(LogLevels::Info, QStringLiteral("held"));
        QTRY_COMPARE(holder.model->rowCount(), 1);
        // Still queued: the GUI thread has not run since.
        holder.log(LogLevels::Error, QStringLiteral("pending"));
        // The spy is attached after the first row has arrived, so it counts only what clear emits.
        // The count is read without running the event loop, so the signal must come from within
        // the call.
        QSignalSpy changed(holder.model, &TableLogMessageModel::eventsChanged);
        holder.model->clear();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(holder.model->rowCount(), 0);
        QCOMPARE(countSum(*holder.model), 0);

        // Had the pending error survived the clearing, it would have been queued ahead of this
        // record and would show up as row 0 and in the errors' counter.
        holder.log(LogLevels::Info, QStringLiteral("after"));
        QTRY_COMPARE(holder.model->rowCount(), 1);
        QCOMPARE(holder.message(0), QStringLiteral("after"));
        QCOMPARE(holder.model->getCount(TableLogMessageModel::ERRORS), 0);
    }

    // Four threads log at once, as the data-source thread, pool workers and the GUI do;
    // the table ends at its bound with counters that agree with its rows.
    void concurrentLoggersKeepTheTableBounded()
    {
        // Declared before the threads, which use it by reference, so it is destroyed after them.
        ModelHolder holder(100);
        const int perThread = 2000;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < 4; ++t) {
            // The thread number is captured by value because the loop goes on changing it. Thread
            // 0 logs the warnings and the other three log information messages.
            threads.emplace_back(new FunctionThread([&holder, t] {
                for (int i = 0; i < perThread; ++i)
                    holder.log(t == 0 ? LogLevels::Warn : LogLevels::Info, QStringLiteral("%1-%2").arg(t).arg(i));
            }));
            threads.back()->start();
        }
        // Polling runs the event loop, so the table takes in rows while the threads are still
        // logging.
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(threads.begin(), threads.end(),
                                             [](const std::unique_ptr<QThread>& t) { return t->isFinished(); }),
                                 20000);
        // Nothing is left behind in the queue: the record logged last ends the table, and every
        // warning stays beside the newest information messages.
        holder.log(LogLevels::Info, QStringLiteral("last"));
        QTRY_COMPARE(holder.message(holder.model->rowCount() - 1), QStringLiteral("last"));
        // The 6001 information messages are cut down to 100, while all 2000 warnings stay although
        // the maximum size is 100. That makes 2100 rows.
        QCOMPARE(holder.model->rowCount(), 100 + perThread);
        QCOMPARE(countSum(*holder.model), 100 + perThread);
        int errors = 0;
        // Counts the warnings from the rows' own text, independently of the counters. Only thread
        // 0 writes messages that begin with "0-".
        for (int row = 0; row < holder.model->rowCount(); ++row)
            errors += holder.message(row).startsWith(QLatin1String("0-")) ? 1 : 0;
        QCOMPARE(errors, perThread);
        QCOMPARE(holder.model->getCount(TableLogMessageModel::ERRORS), perThread);
        QCOMPARE(holder.model->getCount(TableLogMessageModel::INFORMATIONS), 100);
    }

    void filterHidesAndShowsKinds()
    {
        ModelHolder holder;
        LogFilterModel filter;
        filter.setTableLogMessageModel(holder.model);
        holder.log(LogLevels::Info, QStringLiteral("i1"));
        holder.logFrame(LogLevels::Incoming, QStringLiteral("in"), "x");
        holder.log(LogLevels::Warn, QStringLiteral("w"));
        holder.logFrame(LogLevels::Outgoing, QStringLiteral("out"), "y");
        QTRY_COMPARE(filter.rowCount(), 4);
        // Reads the messages through the filter, top to bottom, so each comparison checks both
        // which rows are shown and their order.
        auto shown = [&filter] {
            QStringList texts;
            for (int row = 0; row < filter.rowCount(); ++row)
                texts << filter.data(filter.index(row, 1)).toString();
            return texts;
        };
        QCOMPARE(shown(), QStringList({"i1", "in", "w", "out"}));

        filter.filterLogLevel(TableLogMessageModel::INFORMATIONS, false);
        QCOMPARE(shown(), QStringList({"in", "w", "out"}));
        holder.log(LogLevels::Info, QStringLiteral("i2"));
        holder.log(LogLevels::Error, QStringLiteral("e"));
        // Waits on the model and not on the filter, because the hidden "i2" never raises the
        // filter's row count.
        QTRY_COMPARE(holder.model->rowCount(), 6);
        QCOMPARE(shown(), QStringList({"in", "w", "out", "e"}));

        // Switching on UNDEFINED must change nothing. In particular, it must not bring the hidden
        // information messages back.
        filter.filterLogLevel(TableLogMessageModel::UNDEFINED, true);
        QCOMPARE(shown(), QStringList({"in", "w", "out", "e"}));
        filter.filterLogLevel(TableLogMessageModel::INCOMING_FRAMES, false);
        // The warning and the error disappear together, since both count as ERRORS. With incoming
        // frames hidden too, only "out" is left.
        filter.filterLogLevel(TableLogMessageModel::ERRORS, false);
        QCOMPARE(shown(), QStringList({"out"}));
        // The rows return to their places in the model's order, around "out". "i2" appears for the
        // first time, as it was logged while its kind was hidden.
        filter.filterLogLevel(TableLogMessageModel::INFORMATIONS, true);
        QCOMPARE(shown(), QStringList({"i1", "out", "i2"}));
    }
};

HALVOREN_TEST_MAIN(TestTableLogMessageModel)

#include "tst_tablelogmessagemodel.moc"
