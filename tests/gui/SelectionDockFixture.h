/*
 * Drives the selection dock against a simulated VR7 reached over TCP on the local host. The steps
 * have an order: startProgram, then openDock, which gives the test a fresh folder, simulator and
 * widget, then connectSource, whose device page channel and acquirePressure search; closeDock and
 * endProgram undo the first two. The miniSEED and saved-validation helpers need no connection,
 * only the folder that openDock makes. A failed QVERIFY or QTRY check returns from the helper
 * alone, so the calling test goes on unless it looks for the failure itself.
 */
#ifndef HALVOREN_SELECTIONDOCKFIXTURE_H
#define HALVOREN_SELECTIONDOCKFIXTURE_H

#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "ProgramFixture.h"
#include "ScriptedPrompter.h"
#include "TypedNumberCases.h"
#include "Vr7PluginInstallation.h"
#include "Vr7Simulator.h"
#include "actions/ActionManager.h"
#include "actions/Nodes/NodeAction.h"
#include "dialogs/CreateFilterDialog.h"
#include "dialogs/OverrideUnitAndSensitivityDialog.h"
#include "mainwindow/MainWindow.h"
#include "selection/SelectionNodeMimeData.h"
#include "selection/SelectionTabPage.h"
#include "selection/SelectionWidget.h"
#include "visualization/VisualizationWidget.h"

#include "DataSourceController.h"
#include "IDataSourceInternalWidget.h"
#include "IDataManager.h"
#include "data/DataContainer.h"
#include "io/ImportDataController.h"
#include "io/SaveDataController.h"
#include "validation/ValidationManager.h"
#include "io/mseed/WriterMSeed.h"
#include "log/LoggerFactory.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QGroupBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

// The selection dock over the real core and the real VR7 plug-in, with a simulated VR7 to
// connect to and a folder of its own for each test; a test class derives from it and calls
// its steps from its own initTestCase, init, cleanup and cleanupTestCase.


inline int nodeType(const QTreeWidgetItem* item)
{
    // The cast gives null for a null item and for a plain tree item, so both give -1, as does a
    // node item with no data source node behind it.
    const auto* node = dynamic_cast<const SelectionTreeWidgetItem*>(item);
    return node && node->getDataSourceNode()
               ? node->getDataSourceNode()->getProperty(IDataSourceNode::NodeTypeProperty).toInt()
               : -1;
}

// The first node item below (or at) item whose text and node type match; an empty text
// matches any.
inline SelectionTreeWidgetItem* findNode(QTreeWidgetItem* item, int type, const QString& text = QString())
{
    // Depth first, a parent before its children, so the topmost match wins. The item itself must
    // not be null, as the loop below reads its children.
    auto* node = dynamic_cast<SelectionTreeWidgetItem*>(item);
    if (node && nodeType(node) == type && (text.isEmpty() || node->text(0) == text))
        return node;
    // The type and the text go down unchanged, and the first branch with a match ends the search.
    for (int i = 0; i < item->childCount(); ++i) {
        if (SelectionTreeWidgetItem* found = findNode(item->child(i), type, text))
            return found;
    }
    return nullptr;
}

// Searches the whole tree. The invisible root is a plain item, so it can't match and the search in
// effect starts at the top-level items.
inline SelectionTreeWidgetItem* findNode(QTreeWidget* tree, int type, const QString& text = QString())
{
    return findNode(tree->invisibleRootItem(), type, text);
}

// The members are destroyed in the reverse of their declaration, the program last, so it outlives
// the widget and the simulator even when a test class skips closeDock.
class SelectionDockFixture
{
protected:
    // The new program is built before reset drops a former one, so endProgram has to come between
    // two starts or both exist for a moment.
    void startProgram() { m_program.reset(new ProgramFixture(installVr7Plugin)); }
    void endProgram() { m_program.reset(); }

    void openDock()
    {
        m_folder.reset(new QTemporaryDir);
        m_simulator.reset(new Vr7Simulator);
        // The save and validation managers share this folder. Both are pointed at it before the
        // widget is built, so a widget that reads them as it starts finds this test's saves and
        // not those of the test before.
        QDir().mkpath(m_folder->filePath("saves"));
        m_program->application()->getSaveDataController()->setSaveDirectoryPath(m_folder->filePath("saves"));
        m_program->application()->getValidationManager()->setSaveDirectoryPath(m_folder->filePath("saves"));
        m_widget.reset(new SelectionWidget);
        m_widget->show();
    }

    // The data source is unloaded while the widget and the simulator still exist, so its
    // disconnection has both ends present. The folder is left in place until the next openDock or
    // the end of the fixture, and can still be read after this.
    void closeDock()
    {
        ProgramFixture::unloadDataSource();
        m_widget.reset();
        m_simulator.reset();
        m_program->closeWindow();
    }

    QScopedPointer<ProgramFixture> m_program;
    QScopedPointer<Vr7Simulator> m_simulator;
    QScopedPointer<SelectionWidget> m_widget;
    QScopedPointer<QTemporaryDir> m_folder;

    // The name must be that of a T somewhere under the widget. A miss stops a debug build at the
    // assertion; where QT_NO_DEBUG compiles the assertion out, the caller receives null.
    template <typename T>
    T* child(const char* name) const
    {
        T* found = m_widget->findChild<T*>(QLatin1String(name));
        Q_ASSERT(found);
        return found;
    }

    QTabWidget* tabs() const { return child<QTabWidget>("SelectionTabWidget"); }
    ActionManager* actions() const { return m_program->application()->getActionManager(); }
    const IDataManager* dataManager() const { return DataSourceController::instance()->getDataManager(); }

    QStringList tabTexts() const
    {
        QStringList texts;
        for (int i = 0; i < tabs()->count(); ++i)
            texts << tabs()->tabText(i);
        return texts;
    }

    // The device pages of the tabs, left to right.
    QList<SelectionTabPage*> pages() const
    {
        // A tab holding another kind of widget is passed over, so an index in this list can differ
        // from the index of the tab.
        QList<SelectionTabPage*> found;
        for (int i = 0; i < tabs()->count(); ++i) {
            if (auto* page = qobject_cast<SelectionTabPage*>(tabs()->widget(i)))
                found << page;
        }
        return found;
    }

    static QTreeWidget* tree(QWidget* page) { return page->findChild<QTreeWidget*>(); }

    // Ends with the source connected and exactly one device page shown.
    void connectSource()
    {
        // The simulator must listen first: its port is read from it for the settings below.
        QVERIFY(m_simulator->listenTcp());
        Configuration settings;
        settings.insert(QStringLiteral("Protocol"), QStringLiteral("TCP/IP"));
        settings.insert(QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1"));
        settings.insert(QStringLiteral("TCPPort"), int(m_simulator->tcpPort()));
        settings.insert(QStringLiteral("Timeout"), 3000);
        DataSourceController* controller = DataSourceController::instance();
        controller->createDataSource(QStringLiteral("VR7 Driver"), false, settings);
        QVERIFY(controller->isDataSourceActive());
        controller->connectDataSource();
        // The QTRY checks run the event loop while they wait, which lets the connection and the
        // page it adds come about. The state is awaited before the page, so a failure tells which
        // of the two was missing.
        QTRY_COMPARE_WITH_TIMEOUT(controller->getDataSourceConnectedState(), CONNECTED, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(pages().size(), 1, 10000);
    }

    // The pressure channel of the device page.
    SelectionTreeWidgetItem* channel() const
    {
        const QList<SelectionTabPage*> shown = pages();
        // Null when there is no device page yet or when the first page lists no BDF channel;
        // further pages are not searched.
        return shown.isEmpty() ? nullptr : findNode(tree(shown.first()), IDataSourceNode::CHANNEL, QStringLiteral("BDF"));
    }

    // A right click on the item, as the operator makes it.
    static void rightClick(QTreeWidgetItem* item)
    {
        // The item must already be in a tree. It is scrolled into view first, since visualItemRect
        // answers in viewport coordinates and the centre must be a point the viewport shows. For
        // the same reason the event goes to the viewport and not to the tree.
        QTreeWidget* view = item->treeWidget();
        view->scrollToItem(item);
        const QPoint pos = view->visualItemRect(item).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
        QCoreApplication::sendEvent(view->viewport(), &event);
    }

    // The position is in viewport coordinates. Use it for a spot where no item lies. sendEvent
    // returns only when the handler does, so a menu run modally there has to be answered by
    // something scheduled beforehand.
    static void rightClickAt(QTreeWidget* view, const QPoint& pos)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
        QCoreApplication::sendEvent(view->viewport(), &event);
    }

    // A one-channel miniSEED file of the station, as a recording writes it.
    QString writeMiniSeed(const QString& station, const QString& fileName, double timestamp = 1394620200000.0) const
    {
        // The file lands directly in the test's folder, beside "saves" and not in it. Its four
        // samples at 20 Hz are 50 ms apart, so the last one lies 150 ms after the timestamp.
        const QString path = m_folder->filePath(fileName);
        WriterMSeed writer;
        writer.enableOverWrite(true);
        writer.setFileName(path);
        writer.setNetwork(QStringLiteral("XX"));
        writer.setStation(station);
        writer.setLocation(QStringLiteral("00"));
        writer.setChannel(QStringLiteral("BDF"));
        DataPacket packet;
        packet.frequency = 20.0;
        packet.timestamp = timestamp;
        packet.values = {1.0, 2.0, 3.0, 4.0};
        writer.setDataPacket(packet);
        writer.write();
        return path;
    }

    // The first saved validation of the tree whose description the test accepts; null when none is.
    static QTreeWidgetItem* savedValidation(QTreeWidget* tree, const std::function<bool(const QString&)>& accepts)
    {
        // Only leaves are considered, so a station or date level that groups validations can't be
        // returned; the description is read from the tool tip of the first column.
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if ((*it)->childCount() == 0 && accepts((*it)->toolTip(0)))
                return *it;
        }
        return nullptr;
    }

    // The saved validation described as "essai de <station>"; null when none is listed.
    static QTreeWidgetItem* savedValidationOf(QTreeWidget* tree, const QString& station)
    {
        // The match is on part of the description: "essai de ST1" is also found in that of ST10.
        // Stations listed together must therefore not begin with one another's name.
        return savedValidation(tree, [&station](const QString& description) {
            return description.contains(QStringLiteral("essai de ") + station);
        });
    }

    // Saves a validation of each station, described as "essai de <station>", and reads the save
    // folder again; returns the saved validations' tree.
    QTreeWidget* saveAndListValidations(const QStringList& stations)
    {
        // The files must be on disk before the click, which is what has the folder read. Nothing
        // here waits for the tree to fill.
        const QString saves = m_folder->filePath("saves");
        for (const QString& station : stations)
            writeValidation(saves, station, QStringLiteral("essai de ") + station);
        child<QToolButton>("loadValidationRepositoryToolButton")->click();
        return child<QTreeWidget>("saveTreeWidget");
    }

    // A saved validation folder as the validation manager writes it.
    void writeValidation(const QString& saves, const QString& station, const QString& description) const
    {
        // Station ST1 gives <saves>/ST1/20140312.1030.ST1.BDF.
        const QString path = saves + QLatin1Char('/') + station + QStringLiteral("/20140312.1030.") + station +
                             QStringLiteral(".BDF");
        // Makes the station's level too; opening a file does not create the folders above it.
        QDir().mkpath(path);
        QFile ini(path + QStringLiteral("/validation.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(QStringLiteral("CalibrationType = MLS\nValidationState = Succès\nSensitivity = 0.5\nUnit = Pa\n"
                                     "Description = %1\n\n[Commentaries]\n\n\n[CalibrationParameters]\n\n")
                          .arg(description)
                          .toUtf8());
        ini.close();
        WriterMSeed writer;
        writer.enableOverWrite(true);
        writer.setFileName(path + QStringLiteral("/BDF-10-30.mseed"));
        writer.setNetwork(QStringLiteral("XX"));
        writer.setStation(station);
        writer.setLocation(QStringLiteral("00"));
        writer.setChannel(QStringLiteral("BDF"));
        DataPacket packet;
        packet.frequency = 20.0;
        // 1394620200000 ms since the epoch is 10:30 UTC on the day in the folder's name, so the
        // folder, the file name "BDF-10-30" and the record agree. Change them together.
        packet.timestamp = 1394620200000.0;
        packet.values = {1.0, 2.0, 3.0};
        writer.setDataPacket(packet);
        writer.write();
    }

    // Starts a real-time acquisition of the pressure channel and waits for its samples.
    void acquirePressure()
    {
        // Needs connectSource first. The acquisition is stopped again before the end, so the
        // caller gets a node with samples and a source at rest.
        SelectionTreeWidgetItem* pressure = channel();
        QVERIFY(pressure);
        pressure->setCheckState(0, Qt::Checked);
        QTRY_VERIFY(child<QToolButton>("startAcquisitionToolButton")->isEnabled());
        child<QToolButton>("startAcquisitionToolButton")->click();
        // A reverse lookup: key() searches the map for the node and gives UnknownNodeIdentifier
        // when it is not among those to visualize.
        const NodeIdentifier id =
            dataManager()->getNodesToVisualizes(IDataSourceNode::DATA).key(pressure->getDataSourceNode(), UnknownNodeIdentifier);
        QVERIFY(id != UnknownNodeIdentifier);
        // getData can be null until something has arrived, hence the test of the pointer before
        // that of the count.
        QTRY_VERIFY_WITH_TIMEOUT(dataManager()->getData(id) && dataManager()->getData(id)->pointsCount() > 0, 10000);
        DataSourceController::instance()->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
        QTRY_COMPARE_WITH_TIMEOUT(DataSourceController::instance()->getDataSourceAcquisitionState(), ACQUISITION_OFF,
                                  10000);
    }
};

#endif // HALVOREN_SELECTIONDOCKFIXTURE_H
