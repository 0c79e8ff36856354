#ifndef OPERATIONENDTABLE_H
#define OPERATIONENDTABLE_H

#include "ScenarioFixture.h"

#include <QStringList>

class CalibrationManager;
class LogCapture;
class QAbstractButton;
class QProgressBar;

// Every operation on the device, at every end: its own completion, the operator's ■, his
// disconnection, a change of source and the program's end. Each leaves the device idle (no
// stream, out of SeedLink, no excitation, no firmware committed half-sent), the window's
// commands as they were before it, no progress running and no failure told for an end that
// is the operator's own; what is told is told once. A program of the table derives from it
// and gives its rows in everyEndLeavesDeviceAndWindowAsBefore_data() with addRows().
class OperationEndTable : public ScenarioFixture
{
    Q_OBJECT

// Private, so that Qt Test runs it in each program of the table.
private Q_SLOTS:
    void everyEndLeavesDeviceAndWindowAsBefore();

protected:
    // The columns, and a row for each operation and end over the link; ■ only where the
    // operation is an acquisition of the device's.
    static void addColumns();
    static void addRows(const char* link, const QStringList& operations, const QStringList& ends);

private:
    // The operations that open the link: the handshake of a connection, and the stream's
    // opening (HELLO) that ▶ sends; each waits for a device slow to answer when ended.
    static bool opensTheLink(const QString& operation);
    // From the sentence starting with `word` on, the device answers nothing until the link
    // that waits for it closes, then takes, in order, what it was sent.
    void freezeUntilTheLinkCloses(const QByteArray& word);
    // Starts the operation from its page as the operator does; with `slow` it lasts until
    // ended.
    void start(const QString& operation, bool slow);
    // Waits until the operation runs on the device.
    void waitUntilUnderWay(const QString& operation);
    void waitForCompletion(const QString& operation);
    // The command that starts the operation, on its page.
    QAbstractButton* startButton(const QString& operation) const;
    CalibrationManager* calibrations() const;
    QProgressBar* acquisitionProgress() const;
    // Lines at warning level or above, and toasts told more than once.
    static QString failuresAndRepeats(const LogCapture& log);
};

#endif // OPERATIONENDTABLE_H
