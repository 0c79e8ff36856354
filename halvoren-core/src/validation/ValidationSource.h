#ifndef HALVOREN_VALIDATIONSOURCE_H
#define HALVOREN_VALIDATIONSOURCE_H

#include "HalvorenPluginTypes.h"
#include "IDataSourceNode.h"
#include "data/DataContainer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>

class IDataManager;

// The calibration run a validation records: the channels it ran on, the data source it ran
// through and the span of data the device announced. A run becomes the source once it
// completed; until then, and after a refused, failed or cancelled run, there is none.
class ValidationSource
{
    Q_DECLARE_TR_FUNCTIONS(ValidationSource)

public:
    // Where a channel's record goes and the codes it carries, read as the run began: the
    // source's tree may be rebuilt meanwhile (a reconnection), leaving the run's node
    // without the parents that name it.
    struct Place
    {
        QString stationName;
        QString channelName;
        QString network;
        QString station;
        QString location;
        QString channel;
    };
    struct Channel
    {
        NodeIdentifier id = UnknownNodeIdentifier;
        // The node as it was during the run.
        DataSourceNode node;
        // Its path for the operator.
        QString name;
        Place place;
    };

    // A run started on these channels of the data source known by that generation, over its
    // link known by its own (each news of the link's state counts one).
    void begin(const QList<Channel>& channels, quint64 sourceGeneration, quint64 linkGeneration);
    // The run that began went through to its end, announcing that span; it excited that
    // frequency (Hz; 0 for a broad band or none). The acquisitions are counted by a generation
    // of their own: a later one releases the run's samples.
    void complete(const QDateTime& start, const QDateTime& end, double excitedFrequency,
                  quint64 acquisitionGeneration);
    void clear();

    bool isBegun() const { return m_begun; }
    bool isComplete() const { return m_complete; }
    bool hasSpan() const { return m_tEnd > m_tStart; }
    quint64 sourceGeneration() const { return m_sourceGeneration; }
    const QList<Channel>& channels() const { return m_channels; }
    // The span in ms since the epoch.
    double tStart() const { return m_tStart; }
    double tEnd() const { return m_tEnd; }
    double excitedFrequency() const { return m_excitedFrequency; }

    // The samples of the span a container lacks, first and last (ms since the epoch).
    struct Hole
    {
        double first = 0.0;
        double last = 0.0;
        // The span's last samples, after every one the container holds: the stream that
        // brings them may still be on its way, as long as its link stays open.
        bool awaited = false;
    };
    // Whether the container holds every sample of the span: a later acquisition, a change of
    // source or the scrolling of live data may have released some, records may have been
    // lost on the way, and those of a slow channel may still be coming. Every hole, in time
    // order, is given when not. An empty container awaits the span's samples unless an
    // acquisition since the run released them.
    bool isHeldBy(const PDataContainer& container, QList<Hole>* holes = nullptr, bool released = false) const;
    quint64 linkGeneration() const { return m_linkGeneration; }
    // Why the run cannot be recorded now, with the data manager's data, the current
    // generations of the data source and of the acquisitions and whether its link is closed
    // now; empty when it can. A channel no longer among the source's acquired nodes gets
    // nothing more over the link it streamed on either (a reconnection acquires it as
    // another node).
    QString refusal(const IDataManager* dataManager, quint64 sourceGeneration, bool linkClosed,
                    quint64 acquisitionGeneration) const;

private:
    QList<Channel> m_channels;
    quint64 m_sourceGeneration = 0;
    quint64 m_linkGeneration = 0;
    quint64 m_acquisitionGeneration = 0;
    double m_tStart = 0.0;
    double m_tEnd = 0.0;
    double m_excitedFrequency = 0.0;
    bool m_begun = false;
    bool m_complete = false;
};

#endif // HALVOREN_VALIDATIONSOURCE_H
