#ifndef SCENARIOFIXTURE_H
#define SCENARIOFIXTURE_H

#include "ScriptedPrompter.h"

#include "Vr7Simulator.h"

#include "DataSourceController.h"
#include "ICalibrationConfiguration.h"
#include "IDataManager.h"
#include "data/DataContainer.h"
#include "io/FormatType.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QScopedPointer>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class ActionManager;
class ProgramFixture;
class QAction;
class QMenu;
class SelectionTreeWidgetItem;
class TestInstallation;
class ValidationWidget;

// What the operator's scenarios share: the program started over a private installation
// whose plugins folder holds the staged VR7 plug-in, a simulated VR7 per test, the scripted
// prompter, a private folder, and the operator's gestures on the window (connection dialog,
// recent sources menu, selection dock, recording dialog, import command, driver pages). The
// installation also holds the shipped noise models for the spectral view. A scenario test
// class derives from it and takes its initTestCase, init, cleanup and cleanupTestCase, as
// Qt Test finds them in the base class; one that prepares the installation further
// declares its own initTestCase and calls initTestCase(prepare).
class ScenarioFixture : public QObject
{
    Q_OBJECT
public:
    struct Channel
    {
        QString code;
        Vr7Simulator::ChannelRole role;
    };
    // The samples of one node in time order: index of the sample counted from the epoch at
    // the node's rate, and its raw value.
    struct Samples
    {
        double rate = 0.0;
        QMap<qint64, double> values;
        int chains = 0;
        // Sample times more than a millisecond off the rate's grid.
        int offGrid = 0;
    };

    static inline const QString Driver = QStringLiteral("VR7 Driver");
    // How long the sources of the recent menu wait for each answer of the device.
    static constexpr int AnswerTimeoutMs = 5000;
    // The device's three data channels.
    static inline const QList<Channel> Channels = {{QStringLiteral("BDF"), Vr7Simulator::Pressure},
                                                   {QStringLiteral("LDO"), Vr7Simulator::AtmosphericPressure},
                                                   {QStringLiteral("LKO"), Vr7Simulator::Temperature}};

    ScenarioFixture();
    ~ScenarioFixture() override;

    // The channel's place in the selection tree, under the simulator's network, station
    // and location.
    QStringList channelPath(const QString& code) const;
    static SelectionTreeWidgetItem* findItem(const QList<SelectionTreeWidgetItem*>& roots, const QStringList& path);
    // Every file under a folder, in name order.
    static QStringList filesUnder(const QString& folder);
    static Samples samplesOf(const PDataContainer& container);
    template <typename Widget>
    static Widget* child(QObject* parent, const char* name)
    {
        return parent ? parent->findChild<Widget*>(QString::fromLatin1(name)) : nullptr;
    }

protected Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

protected:
    // prepare changes the installation further before the program is initialised over it.
    void initTestCase(const std::function<void(const TestInstallation&)>& prepare);
    // A fresh simulated VR7, streaming twenty seconds of data a second.
    void resetSimulator();

    ActionManager* commands() const;
    DataSourceController* controller() const { return DataSourceController::instance(); }
    const IDataManager* dataManager() const { return controller()->getDataManager(); }
    SelectionTreeWidgetItem* deviceItem(const QStringList& path) const
    {
        return findItem(dataManager()->getDataSourceAvailableNodesItemsRoot(), path);
    }
    NodeIdentifier deviceNode(const QString& code) const;
    QString folder(const QString& name) const;
    Samples sentSamples(const QString& code) const;
    // Empty when every sample of `got` is one the simulator sent on that channel.
    QString compareWithSent(const QString& code, const Samples& got) const;

    QMenu* recentMenu() const;
    void addRecentSource(const Configuration& settings);
    Configuration tcpSettings() const;
    // The program's window at a laptop screen's size.
    void startWindow();
    // Starts the window and connects to the most recent source from its menu.
    void connectFromRecentMenu();
    // Triggers an entry of the recent sources: a source active before lets its device go first,
    // and the chosen one is made once it is gone; returns once it is.
    void chooseRecentSource(QAction* entry);
    // The simulator listening over TCP, kept as the most recent source and connected from
    // the menu.
    void connectOverTcp();
    // The simulator on a pseudo-terminal, kept as the most recent source and connected from
    // the menu.
    void connectOverTheSerialLink();
    // Over "tcp", else over the serial link.
    void connectOver(const QString& link);
    // Ends what runs as the operator does, by `end`: "stop" (■), "disconnection" (the tool-bar
    // command), "switch" (a change of source, to the same device again), else the program's end.
    void endByTheOperator(const QString& end);
    // Starts the window and connects to the simulator over TCP through the data source
    // command's connection dialog, filled in as the operator types it.
    void connectThroughTheDialogs();
    // Ticks (or unticks) the device's channels with a click on their check boxes in the
    // selection dock.
    void selectChannels(const QStringList& codes, Qt::CheckState state);
    // Ticks the device's channels and waits until an acquisition can start.
    void selectForAcquisition(const QStringList& codes);
    void configureRecording(FormatType format, const QString& folder);
    void waitForRecords(const QString& code, int count);
    // Imports the file through the window's command and selects its channels; their nodes
    // by channel code.
    QMap<QString, NodeIdentifier> importFile(const QString& path);
    void disconnectWithTheCommand();
    QWidget* page(const char* className) const;
    // Fills the device's memory page as the operator does (start, one hour, output file),
    // ticks exactly the `channels` of its tree and clicks "Télécharger"; the simulator's
    // history starts with the click.
    void downloadFromTheMemoryPage(const QStringList& channels, const QDateTime& start, const QString& output);
    // Whether the simulator accepted a sentence starting so.
    bool received(const QByteArray& prefix) const;
    // The validation dock's calibration chosen and its driver editor loaded with `changes`.
    void chooseCalibration(ValidationWidget* validation, const QString& name, const CalibrationConfiguration& changes);

    QScopedPointer<ProgramFixture> m_program;
    QScopedPointer<Vr7Simulator> m_simulator;
    QScopedPointer<ScriptedPrompter> m_prompter;
    QScopedPointer<QTemporaryDir> m_folder;
};

#endif // SCENARIOFIXTURE_H
