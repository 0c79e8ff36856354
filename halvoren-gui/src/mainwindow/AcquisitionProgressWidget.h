#ifndef ACQUISITIONPROGRESSWIDGET_H
#define ACQUISITIONPROGRESSWIDGET_H

#include "HalvorenPluginTypes.h"

#include <QMap>
#include <QStringList>
#include <QWidget>

class QLabel;
class QProgressBar;

// The acquisition's progress at the end of the main tool bar, shown while an acquisition
// runs: a label saying what the acquisition waits for and a bar, busy in real time and
// during a transfer of the source's own until the source tells the time it reached (the
// share of its window come, the time in the tool tip), or the mean advance of the acquired
// nodes through a deferred window. Its slots follow the data
// source controller and the data manager.
class AcquisitionProgressWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AcquisitionProgressWidget(QWidget* parent = nullptr);
    ~AcquisitionProgressWidget() override;

public Q_SLOTS:
    void onDataSourceAcquisitionStateChanged();
    void onDataSourceAwaitedChannelsChanged(const QStringList& channels);
    void onDataSourceTransferReached(qint64 reachedMs, qint64 windowStartMs, qint64 windowEndMs);
    void onDataChanged(NodeIdentifier nodeId);

private:
    void showProgressText();

    QLabel* m_progressLabel = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QMap<NodeIdentifier, double> m_progressionValues;
    bool m_bComputeProgression = false;
    double m_expectedTStart = 0.0;
    double m_expectedTEnd = 0.0;
    // As the source told them, for the acquisition running.
    QStringList m_awaitedChannels;
    // Every acquired node, or every channel the source streams, reached the window's end.
    bool m_windowReceived = false;
    // The stream running is a transfer of the source's own (a download of the device's
    // memory), not an acquisition asked for.
    bool m_sourceTransfer = false;
};

#endif // ACQUISITIONPROGRESSWIDGET_H
