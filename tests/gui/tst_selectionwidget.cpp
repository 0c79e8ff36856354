#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "ProgramFixture.h"
#include "ScriptedPrompter.h"
#include "TypedNumberCases.h"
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

using namespace Halvoren::Core::Log;

namespace {

// The program's installation with the real VR7 plug-in as its only driver.
void installVr7Plugin(const TestInstallation& installation)
{
    const QString plugins = installation.path(QStringLiteral("plugins"));
    QFile::remove(plugins);
    QDir().mkpath(plugins);
    QFile::copy(QStringLiteral(HALVOREN_VR7_PLUGIN), plugins + QStringLiteral("/libHalvoren-VR7.so"));
}

int nodeType(const QTreeWidgetItem* item)
{
    const auto* node = dynamic_cast<const SelectionTreeWidgetItem*>(item);
    return node && node->getDataSourceNode()
               ? node->getDataSourceNode()->getProperty(IDataSourceNode::NodeTypeProperty).toInt()
               : -1;
}

// The first node item below (or at) item whose text and node type match; an empty text
// matches any.
SelectionTreeWidgetItem* findNode(QTreeWidgetItem* item, int type, const QString& text = QString())
{
    auto* node = dynamic_cast<SelectionTreeWidgetItem*>(item);
    if (node && nodeType(node) == type && (text.isEmpty() || node->text(0) == text))
        return node;
    for (int i = 0; i < item->childCount(); ++i) {
        if (SelectionTreeWidgetItem* found = findNode(item->child(i), type, text))
            return found;
    }
    return nullptr;
}

SelectionTreeWidgetItem* findNode(QTreeWidget* tree, int type, const QString& text = QString())
{
    return findNode(tree->invisibleRootItem(), type, text);
}

} // namespace

// The selection dock over the real core: its tabs follow the simulated VR7's node tree, the
// imported files and the saved validations; its acquisition group feeds the start command;
// its node menu runs the filter and override dialogs on the data manager's items.
class TestSelectionWidget : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;
    QScopedPointer<Vr7Simulator> m_simulator;
    QScopedPointer<SelectionWidget> m_widget;
    QScopedPointer<QTemporaryDir> m_folder;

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
        QList<SelectionTabPage*> found;
        for (int i = 0; i < tabs()->count(); ++i) {
            if (auto* page = qobject_cast<SelectionTabPage*>(tabs()->widget(i)))
                found << page;
        }
        return found;
    }

    static QTreeWidget* tree(QWidget* page) { return page->findChild<QTreeWidget*>(); }

    void connectSource()
    {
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
        QTRY_COMPARE_WITH_TIMEOUT(controller->getDataSourceConnectedState(), CONNECTED, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(pages().size(), 1, 10000);
    }

    // The pressure channel of the device page.
    SelectionTreeWidgetItem* channel() const
    {
        const QList<SelectionTabPage*> shown = pages();
        return shown.isEmpty() ? nullptr : findNode(tree(shown.first()), IDataSourceNode::CHANNEL, QStringLiteral("BDF"));
    }

    // A right click on the item, as the operator makes it.
    static void rightClick(QTreeWidgetItem* item)
    {
        QTreeWidget* view = item->treeWidget();
        view->scrollToItem(item);
        const QPoint pos = view->visualItemRect(item).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
        QCoreApplication::sendEvent(view->viewport(), &event);
    }

    static void rightClickAt(QTreeWidget* view, const QPoint& pos)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
        QCoreApplication::sendEvent(view->viewport(), &event);
    }

    // A one-channel miniSEED file of the station, as a recording writes it.
    QString writeMiniSeed(const QString& station, const QString& fileName, double timestamp = 1394620200000.0) const
    {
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
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if ((*it)->childCount() == 0 && accepts((*it)->toolTip(0)))
                return *it;
        }
        return nullptr;
    }

    // The saved validation described as "essai de <station>"; null when none is listed.
    static QTreeWidgetItem* savedValidationOf(QTreeWidget* tree, const QString& station)
    {
        return savedValidation(tree, [&station](const QString& description) {
            return description.contains(QStringLiteral("essai de ") + station);
        });
    }

    // Saves a validation of each station, described as "essai de <station>", and reads the save
    // folder again; returns the saved validations' tree.
    QTreeWidget* saveAndListValidations(const QStringList& stations)
    {
        const QString saves = m_folder->filePath("saves");
        for (const QString& station : stations)
            writeValidation(saves, station, QStringLiteral("essai de ") + station);
        child<QToolButton>("loadValidationRepositoryToolButton")->click();
        return child<QTreeWidget>("saveTreeWidget");
    }

    // A saved validation folder as the validation manager writes it.
    void writeValidation(const QString& saves, const QString& station, const QString& description) const
    {
        const QString path = saves + QLatin1Char('/') + station + QStringLiteral("/20140312.1030.") + station +
                             QStringLiteral(".BDF");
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
        packet.timestamp = 1394620200000.0;
        packet.values = {1.0, 2.0, 3.0};
        writer.setDataPacket(packet);
        writer.write();
    }

    // Starts a real-time acquisition of the pressure channel and waits for its samples.
    void acquirePressure()
    {
        SelectionTreeWidgetItem* pressure = channel();
        QVERIFY(pressure);
        pressure->setCheckState(0, Qt::Checked);
        QTRY_VERIFY(child<QToolButton>("startAcquisitionToolButton")->isEnabled());
        child<QToolButton>("startAcquisitionToolButton")->click();
        const NodeIdentifier id =
            dataManager()->getNodesToVisualizes(IDataSourceNode::DATA).key(pressure->getDataSourceNode(), UnknownNodeIdentifier);
        QVERIFY(id != UnknownNodeIdentifier);
        QTRY_VERIFY_WITH_TIMEOUT(dataManager()->getData(id) && dataManager()->getData(id)->pointsCount() > 0, 10000);
        DataSourceController::instance()->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
        QTRY_COMPARE_WITH_TIMEOUT(DataSourceController::instance()->getDataSourceAcquisitionState(), ACQUISITION_OFF,
                                  10000);
    }

private slots:
    void initTestCase() { m_program.reset(new ProgramFixture(installVr7Plugin)); }
    void cleanupTestCase() { m_program.reset(); }

    void init()
    {
        m_folder.reset(new QTemporaryDir);
        m_simulator.reset(new Vr7Simulator);
        QDir().mkpath(m_folder->filePath("saves"));
        m_program->application()->getSaveDataController()->setSaveDirectoryPath(m_folder->filePath("saves"));
        m_widget.reset(new SelectionWidget);
        m_widget->show();
    }

    void cleanup()
    {
        DataSourceController* controller = DataSourceController::instance();
        if (controller->isDataSourceActive())
            controller->destroyActiveDataSource();
        m_widget.reset();
        m_simulator.reset();
        m_program->closeWindow();
    }

    void defaultDeferredWindow_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("start");

        const auto utc = [](int year, int month, int day, int hour, int minute) {
            return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
        };
        QTest::newRow("10:03") << utc(2024, 5, 10, 10, 3) << utc(2024, 5, 10, 8, 0);
        QTest::newRow("10:05, the margin reached") << utc(2024, 5, 10, 10, 5) << utc(2024, 5, 10, 9, 0);
        QTest::newRow("10:06") << utc(2024, 5, 10, 10, 6) << utc(2024, 5, 10, 9, 0);
        QTest::newRow("00:03 crosses midnight and the month") << utc(2024, 3, 1, 0, 3) << utc(2024, 2, 29, 22, 0);
        // Hours are counted in UTC whatever zone the clock is read in.
        QTest::newRow("local clock") << QDateTime(QDate(2024, 5, 10), QTime(12, 6), Qt::OffsetFromUTC, 7200)
                                     << utc(2024, 5, 10, 9, 0);
    }

    void defaultDeferredWindow()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, start);
        QCOMPARE(SelectionWidget::defaultDeferredStart(now), start);
        QCOMPARE(SelectionWidget::defaultDeferredStart(now).timeSpec(), Qt::UTC);
    }

    void aFreshDockIsInRealTimeWithTheDefaultWindow()
    {
        const QDateTime before = SelectionWidget::defaultDeferredStart(QDateTime::currentDateTimeUtc());
        SelectionWidget widget;
        const QDateTime after = SelectionWidget::defaultDeferredStart(QDateTime::currentDateTimeUtc());
        widget.show();
        QVERIFY(widget.findChild<QRadioButton*>("realTimeRadioButton")->isChecked());
        QVERIFY(!widget.findChild<QWidget*>("widgetDifferedParams")->isVisible());
        auto* start = widget.findChild<QDateTimeEdit*>("startDateTimeEdit");
        auto* duration = widget.findChild<QTimeEdit*>("durationTimeEdit");
        QVERIFY(!start->isEnabled());
        QVERIFY(!duration->isEnabled());
        QCOMPARE(start->timeSpec(), Qt::UTC);
        QVERIFY(start->dateTime() == before || start->dateTime() == after);
        QCOMPARE(duration->time(), QTime(1, 0));
        QCOMPARE(duration->displayFormat(), QStringLiteral("HH:mm:ss"));

        // Only "Fichiers" while nothing is connected and no validation is saved.
        auto* tabWidget = widget.findChild<QTabWidget*>("SelectionTabWidget");
        QCOMPARE(tabWidget->count(), 1);
        QCOMPARE(tabWidget->tabText(0), QStringLiteral("Fichiers"));

        // Every button shows and triggers its shared command.
        const QList<QPair<const char*, QAction*>> bindings{
            {"startAcquisitionToolButton", actions()->startAcquisitionAction()},
            {"stopAcquisitionToolButton", actions()->stopAcquisitionAction()},
            {"configureRecordingToolButton", actions()->configureRecordingAction()},
            {"openRecordingFolderToolButton", actions()->openRecordingFolderAction()},
            {"activateRecordingToolButton", actions()->activateRecordingAction()},
            {"loadValidationRepositoryToolButton", actions()->loadSaveRepositoryAction()},
            {"removeSelectedValidationToolButton", actions()->removeSaveAction()}};
        for (const auto& binding : bindings)
            QCOMPARE(widget.findChild<QToolButton*>(QLatin1String(binding.first))->defaultAction(), binding.second);
    }

    void modeAndWindowReachTheStartCommand()
    {
        connectSource();
        SelectionTreeWidgetItem* pressure = channel();
        QVERIFY(pressure);
        pressure->setCheckState(0, Qt::Checked);

        child<QRadioButton>("differedTimeRadioButton")->click();
        QVERIFY(child<QWidget>("widgetDifferedParams")->isVisible());
        QVERIFY(child<QDateTimeEdit>("startDateTimeEdit")->isEnabled());
        QVERIFY(child<QTimeEdit>("durationTimeEdit")->isEnabled());
        const QDateTime start(QDate(2014, 3, 12), QTime(10, 30), Qt::UTC);
        child<QDateTimeEdit>("startDateTimeEdit")->setDateTime(start);
        child<QTimeEdit>("durationTimeEdit")->setTime(QTime(0, 0, 10));

        DataSourceController* controller = DataSourceController::instance();
        QTRY_VERIFY(child<QToolButton>("startAcquisitionToolButton")->isEnabled());
        child<QToolButton>("startAcquisitionToolButton")->click();
        ParamAcquisitionData sent = controller->getCurrentAcquisitionData();
        QCOMPARE(sent.mode, DIFFERED_TIME_ACQ_MODE);
        QCOMPARE(sent.startDateTime, start);
        QCOMPARE(sent.durationTime, 10000.0);
        controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
        QTRY_COMPARE_WITH_TIMEOUT(controller->getDataSourceAcquisitionState(), ACQUISITION_OFF, 10000);

        // Back to real time: the window is hidden and locked, the command follows at once.
        child<QRadioButton>("realTimeRadioButton")->click();
        QVERIFY(!child<QWidget>("widgetDifferedParams")->isVisible());
        QVERIFY(!child<QDateTimeEdit>("startDateTimeEdit")->isEnabled());
        QTRY_VERIFY(child<QToolButton>("startAcquisitionToolButton")->isEnabled());
        child<QToolButton>("startAcquisitionToolButton")->click();
        QCOMPARE(controller->getCurrentAcquisitionData().mode, REAL_TIME_ACQ_MODE);
    }

    void deferredWindowIsTheOneTyped_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("mended");
        QTest::addColumn<QString>("ending");
        struct Tries
        {
            const char* locale;
            const char* field;
            const char* refused;
            const char* mended;
        };
        // The start is typed in the locale's notation, as every date of the program; the
        // duration as hours, minutes and seconds.
        const Tries tries[] = {
            {"de_DE", "startDateTimeEdit", "12//2014 10:30", "12.03.2014 10:30"},
            {"de_DE", "startDateTimeEdit", "12/03/2014 10:30", "12.3.2014 10:30"},
            {"fr_FR", "startDateTimeEdit", "12/03/2014 24:00", "12/3/2014 10:30"},
            {"C", "startDateTimeEdit", "2014-03-12 10:30", "12 Mar 2014 10:30:00"},
            {"C", "durationTimeEdit", "00:90:00", "00:00:10"},
            {"fr_FR", "durationTimeEdit", "", "0:0:10"},
        };
        for (const Tries& attempt : tries)
            for (const char* ending : {"Tab", "click elsewhere", "the start command"})
                QTest::addRow("%s, %s, \"%s\" then \"%s\", %s", attempt.field, attempt.locale, attempt.refused,
                              attempt.mended, ending)
                    << attempt.locale << attempt.field << attempt.refused << attempt.mended << ending;
    }

    // The deferred window typed with its separators: a text the field refuses starts nothing
    // and stays, marked; typed again, the window the device is asked for is the one typed.
    void deferredWindowIsTheOneTyped()
    {
        QFETCH(QString, locale);
        QFETCH(QString, field);
        QFETCH(QString, refused);
        QFETCH(QString, mended);
        QFETCH(QString, ending);
        TypedNumberCases::RowSettings settings(locale, QStringLiteral("fr"));
        m_widget.reset(new SelectionWidget);
        m_widget->show();
        QApplication::setActiveWindow(m_widget.data());
        QVERIFY(QTest::qWaitForWindowActive(m_widget.data()));
        connectSource();
        channel()->setCheckState(0, Qt::Checked);
        child<QRadioButton>("differedTimeRadioButton")->click();
        child<QDateTimeEdit>("startDateTimeEdit")->setDateTime(QDateTime(QDate(2014, 3, 12), QTime(9, 0), Qt::UTC));
        child<QTimeEdit>("durationTimeEdit")->setTime(QTime(0, 0, 10));
        auto* start = child<QToolButton>("startAcquisitionToolButton");
        QTRY_VERIFY(start->isEnabled());
        DataSourceController* controller = DataSourceController::instance();
        const ParamAcquisitionData before = controller->getCurrentAcquisitionData();
        auto* typedIn = child<QDateTimeEdit>(qPrintable(field));

        for (const QString& typed : {refused, mended}) {
            typedIn->setFocus();
            typedIn->selectAll();
            QTest::keyClick(typedIn, Qt::Key_Backspace);
            QTest::keyClicks(typedIn, typed);
            if (ending == QLatin1String("Tab"))
                QTest::keyClick(typedIn, Qt::Key_Tab);
            else if (ending == QLatin1String("click elsewhere"))
                child<QRadioButton>("realTimeRadioButton")->setFocus(Qt::MouseFocusReason);
            QTest::mouseClick(start, Qt::LeftButton);
            if (typed == refused) {
                QCOMPARE(typedIn->text(), typed);
                QVERIFY(!typedIn->toolTip().isEmpty());
                QCOMPARE(controller->getCurrentAcquisitionData().startDateTime, before.startDateTime);
                QCOMPARE(controller->getDataSourceAcquisitionState(), ACQUISITION_OFF);
            }
        }
        const ParamAcquisitionData sent = controller->getCurrentAcquisitionData();
        QCOMPARE(sent.mode, DIFFERED_TIME_ACQ_MODE);
        if (field == QLatin1String("startDateTimeEdit")) {
            QCOMPARE(sent.startDateTime, QDateTime(QDate(2014, 3, 12), QTime(10, 30), Qt::UTC));
            QCOMPARE(sent.durationTime, 10000.0);
        } else {
            QCOMPARE(sent.startDateTime, QDateTime(QDate(2014, 3, 12), QTime(9, 0), Qt::UTC));
            QCOMPARE(sent.durationTime, 10000.0);
        }
        controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
        QTRY_COMPARE_WITH_TIMEOUT(controller->getDataSourceAcquisitionState(), ACQUISITION_OFF, 10000);
    }

    void datesAreTypedInOneNotation_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::newRow("fr_FR, French") << "fr_FR" << "fr";
        QTest::newRow("de_DE, English") << "de_DE" << "en";
        QTest::newRow("de_DE, French") << "de_DE" << "fr";
        QTest::newRow("C, English") << "C" << "en";
    }

    // The dock's deferred start and the device's date fields (memory page, schedule) show
    // one notation, whatever the interface speaks: a date typed as one shows it is taken by
    // each, and a form that one refuses is refused by each, with a word.
    void datesAreTypedInOneNotation()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        TypedNumberCases::RowSettings settings(locale, language);
        m_widget.reset(new SelectionWidget);
        m_widget->show();
        QApplication::setActiveWindow(m_widget.data());
        QVERIFY(QTest::qWaitForWindowActive(m_widget.data()));
        connectSource();
        child<QRadioButton>("differedTimeRadioButton")->click();
        QWidget devicePages;
        const QList<IDataSourceInternalWidget*> created =
            DataSourceController::instance()->createDataSourceInternalWidgets(&devicePages);
        QVERIFY(!created.isEmpty());
        const auto pageField = [&devicePages](const char* pageClass, const char* field) -> QDateTimeEdit* {
            for (QWidget* widget : devicePages.findChildren<QWidget*>())
                if (qstrcmp(widget->metaObject()->className(), pageClass) == 0)
                    return widget->findChild<QDateTimeEdit*>(QLatin1String(field));
            return nullptr;
        };
        QDateTimeEdit* dock = child<QDateTimeEdit>("startDateTimeEdit");
        QDateTimeEdit* memory = pageField("VR7MemoryWidget", "startDateTimeEdit");
        QDateTimeEdit* schedule = pageField("VR7CalibrationWidget", "firstExecutionDateTimeEdit");
        QVERIFY(memory && schedule);
        QCOMPARE(memory->displayFormat(), dock->displayFormat());
        QCOMPARE(schedule->displayFormat(), dock->displayFormat());
        devicePages.show();

        // Focus moves, and its ends are told, in the active window only.
        const auto focusIn = [](QDateTimeEdit* field) {
            QApplication::setActiveWindow(field->window());
            QTRY_VERIFY(QApplication::activeWindow() == field->window());
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
        };
        const QDateTime date(QDate(2014, 3, 12), QTime(10, 30), Qt::UTC);
        const QString shown = dock->locale().toString(date, dock->displayFormat());
        // The other notations the operator may know.
        QStringList others;
        for (const char* format : {"dd/MM/yyyy HH:mm", "dd.MM.yyyy HH:mm", "d MMM yyyy HH:mm:ss"})
            others << QLocale::c().toString(date, QLatin1String(format));
        others.removeAll(shown);
        QCOMPARE(others.size(), 2);
        for (QDateTimeEdit* field : {dock, memory}) {
            const QString name = field == dock ? QStringLiteral("dock") : QStringLiteral("memory page");
            for (const QString& other : others) {
                field->setDateTime(date.addDays(1));
                focusIn(field);
                QVERIFY(!QTest::currentTestFailed());
                field->selectAll();
                QTest::keyClicks(field, other);
                QTest::keyClick(field, Qt::Key_Tab);
                QVERIFY2(field->text() == other && !field->toolTip().isEmpty(),
                         qPrintable(name + ": " + other + " shows " + field->text() + ", " + field->toolTip()));
                QCOMPARE(field->dateTime(), date.addDays(1));
                // Back in the field, Escape takes the former date back.
                focusIn(field);
                QTest::keyClick(field, Qt::Key_Escape);
                QCOMPARE(field->text(), field->locale().toString(date.addDays(1), field->displayFormat()));
            }
            focusIn(field);
            field->selectAll();
            QTest::keyClicks(field, shown);
            QTest::keyClick(field, Qt::Key_Tab);
            QVERIFY2(field->dateTime() == date, qPrintable(name + ": " + shown + " read " + field->text()));
        }
    }

    void deviceTabsFollowTheConnection()
    {
        connectSource();
        QList<SelectionTabPage*> shown = pages();
        const QPointer<SelectionTabPage> page = shown.first();
        SelectionTreeWidgetItem* root = page->rootItem();
        QVERIFY(root);
        QCOMPARE(tabTexts(), (QStringList{root->text(0), QStringLiteral("Fichiers")}));
        QCOMPARE(tabs()->currentIndex(), 0);
        // The root itself is not shown: its children are the page's top rows.
        QCOMPARE(tree(page)->rootIndex(), tree(page)->model()->index(0, 0));

        // A refresh that lists the same roots changes nothing, not even the current tab.
        tabs()->setCurrentIndex(1);
        m_widget->updateDataSourceAcquiredNodesTreeWidget();
        QCOMPARE(pages(), QList<SelectionTabPage*>{page});
        QCOMPARE(tabs()->currentIndex(), 1);

        DataSourceController::instance()->disconnectDataSource();
        QTRY_COMPARE_WITH_TIMEOUT(tabTexts(), QStringList{QStringLiteral("Fichiers")}, 10000);
        QTRY_VERIFY(page.isNull());

        // The device comes back on a page of its own.
        DataSourceController::instance()->connectDataSource();
        QTRY_COMPARE_WITH_TIMEOUT(pages().size(), 1, 10000);
        QVERIFY(pages().first()->rootItem());
        QCOMPARE(tabs()->currentIndex(), 0);
        QVERIFY(channel());
    }

    void stationSearchOnADevicePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stationShown");

        QTest::newRow("part of the name, other case") << "s" << true;
        QTest::newRow("station name") << "SX" << true;
        QTest::newRow("no match") << "q" << false;
        QTest::newRow("empty") << "" << true;
    }

    void stationSearchOnADevicePage()
    {
        QFETCH(QString, text);
        QFETCH(bool, stationShown);

        connectSource();
        QTreeWidget* view = tree(pages().first());
        // The simulated device's station is SX (at location LX).
        SelectionTreeWidgetItem* station = findNode(view, IDataSourceNode::STATION);
        SelectionTreeWidgetItem* network = findNode(view, IDataSourceNode::NETWORK);
        QVERIFY(station);
        QVERIFY(network);
        auto* search = pages().first()->findChild<QLineEdit*>();
        QTest::keyClicks(search, QStringLiteral("q"));
        search->clear();
        QTest::keyClicks(search, text);
        QCOMPARE(!station->isHidden(), stationShown);
        // The level above a station follows it; everything below a shown station stays.
        QCOMPARE(!network->isHidden(), stationShown);
        if (stationShown)
            QVERIFY(!channel()->isHidden());
    }

    void nodeMenuOnDataNodesOnly()
    {
        connectSource();
        ScriptedPrompter prompter;
        rightClick(channel());
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Menu).size(), 1);
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Menu).first().text,
                 QStringLiteral("Surcharger l'unité et la sensibilité...|Supprimer le filtre|Filtrer le signal..."));
        const QList<NodeAction*> nodeActions = actions()->nodeActions();
        for (NodeAction* action : nodeActions)
            QCOMPARE(action->getSelectionTreeWidgetItem(), channel());
        // No filter yet: nothing to remove.
        QVERIFY(!nodeActions.at(1)->isEnabled());

        // A station carries no samples; a blank area names no node.
        QTreeWidget* view = tree(pages().first());
        rightClick(findNode(view, IDataSourceNode::STATION));
        rightClickAt(view, QPoint(view->viewport()->width() - 2, view->viewport()->height() - 2));
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Menu).size(), 1);
    }

    void filterCommandChecksTheNodeAndSetsItsFilter()
    {
        connectSource();
        acquirePressure();
        SelectionTreeWidgetItem* pressure = channel();

        ScriptedPrompter prompter;
        prompter.answerMenu(QStringLiteral("Filtrer le signal..."));
        QString refusal;
        prompter.answerDialog([&refusal](QDialog* dialog) {
            auto* filter = qobject_cast<CreateFilterDialog*>(dialog);
            if (!filter)
                return int(QDialog::Rejected);
            QPushButton* ok = filter->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            // The simulated device samples pressure at 100 Hz.
            filter->setFMax(60.0);
            refusal = ok->isEnabled() ? QString() : filter->findChild<QLabel*>("labelError")->text();
            filter->setFMax(10.0);
            if (!ok->isEnabled())
                return int(QDialog::Rejected);
            ok->click();
            return filter->result();
        });
        rightClick(pressure);
        QVERIFY2(refusal.contains(QStringLiteral("Nyquist")) && refusal.contains(QStringLiteral("50")),
                 qPrintable(refusal));
        FilteringParameters parameters = pressure->getFilteringParameters();
        QVERIFY(parameters.isFilteringEnabled);
        QCOMPARE(parameters.filterType, LowPass);
        QCOMPARE(parameters.fmax, 10.0);

        // The next dialog opens on the node's filter; cancelling it changes nothing. The
        // removal is offered now.
        prompter.answerMenu(QStringLiteral("Filtrer le signal..."));
        double shownCutOff = 0.0;
        prompter.answerDialog([&shownCutOff](QDialog* dialog) {
            shownCutOff = qobject_cast<CreateFilterDialog*>(dialog)->getFMax();
            qobject_cast<CreateFilterDialog*>(dialog)->setFMax(20.0);
            return int(QDialog::Rejected);
        });
        rightClick(pressure);
        QCOMPARE(shownCutOff, 10.0);
        QCOMPARE(pressure->getFilteringParameters().fmax, 10.0);
        QVERIFY(actions()->nodeActions().at(1)->isEnabled());

        prompter.answerMenu(QStringLiteral("Supprimer le filtre"));
        rightClick(pressure);
        parameters = pressure->getFilteringParameters();
        QVERIFY(!parameters.isFilteringEnabled);
        QCOMPARE(parameters.fmax, 10.0);
    }

    void overrideCommandWritesBackWhatIsChecked_data()
    {
        QTest::addColumn<bool>("overrideUnit");
        QTest::addColumn<bool>("overrideSensitivity");

        QTest::newRow("unit only") << true << false;
        QTest::newRow("sensitivity only") << false << true;
        QTest::newRow("both") << true << true;
    }

    void overrideCommandWritesBackWhatIsChecked()
    {
        QFETCH(bool, overrideUnit);
        QFETCH(bool, overrideSensitivity);

        connectSource();
        SelectionTreeWidgetItem* pressure = channel();
        ScriptedPrompter prompter;
        const auto answer = [&prompter](bool unit, bool sensitivity) {
            prompter.answerMenu(QStringLiteral("Surcharger l'unité et la sensibilité..."));
            prompter.answerDialog([unit, sensitivity](QDialog* dialog) {
                auto* overrides = qobject_cast<OverrideUnitAndSensitivityDialog*>(dialog);
                if (!overrides)
                    return int(QDialog::Rejected);
                if (overrides->isUnitOverridden() != unit)
                    overrides->findChild<QCheckBox*>("unitCheckBox")->click();
                if (overrides->isSensitivityOverridden() != sensitivity)
                    overrides->findChild<QCheckBox*>("sensitivityCheckBox")->click();
                if (unit)
                    overrides->setUnit(QStringLiteral("hPa"));
                if (sensitivity)
                    overrides->setSensitivity(2.5e-3);
                overrides->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                return overrides->result();
            });
        };
        answer(overrideUnit, overrideSensitivity);
        rightClick(pressure);
        OverridingParameters parameters = pressure->getOverridingParameters();
        QCOMPARE(parameters.isOverriddenUnit, overrideUnit);
        QCOMPARE(parameters.isOverriddenSensitivity, overrideSensitivity);
        if (overrideUnit)
            QCOMPARE(parameters.unit, QStringLiteral("hPa"));
        if (overrideSensitivity)
            QCOMPARE(parameters.sensitivity, 2.5e-3);

        // Switching an override off keeps the value typed for it.
        answer(false, false);
        rightClick(pressure);
        const OverridingParameters cleared = pressure->getOverridingParameters();
        QVERIFY(!cleared.isOverriddenUnit);
        QVERIFY(!cleared.isOverriddenSensitivity);
        QCOMPARE(cleared.unit, parameters.unit);
        QCOMPARE(cleared.sensitivity, parameters.sensitivity);
    }

    void aNodeGoneWhileItsDialogIsOpenIsLeftAlone()
    {
        connectSource();
        ScriptedPrompter prompter;
        LogCapture log;
        prompter.answerMenu(QStringLiteral("Filtrer le signal..."));
        prompter.answerDialog([](QDialog* dialog) {
            // The device goes while the operator types: its items are deleted.
            DataSourceController::instance()->destroyActiveDataSource();
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return dialog->result();
        });
        rightClick(channel());
        QVERIFY(log.contains(LogLevels::WarnToast, QStringLiteral("n'est plus disponible")));
        QTRY_COMPARE(tabTexts(), QStringList{QStringLiteral("Fichiers")});
    }

    void aDraggedChannelNamesItsNode()
    {
        connectSource();
        QTreeWidget* view = tree(pages().first());
        SelectionTreeWidgetItem* pressure = channel();
        view->setCurrentItem(pressure);
        const QModelIndex index = view->currentIndex();
        QScopedPointer<QMimeData> dragged(view->model()->mimeData({index}));
        QVERIFY(dragged);
        QVERIFY(dragged->hasFormat(QStringLiteral("Halvoren/SelectionTreeWidgetItem")));
        QCOMPARE(SelectionNodeMimeData::findItem(dragged.data(), dataManager()), pressure);

        // The device gone, the drag names nothing any more.
        DataSourceController::instance()->destroyActiveDataSource();
        QCOMPARE(SelectionNodeMimeData::findItem(dragged.data(), dataManager()), nullptr);
    }

    void twoFilesOfOneNameKeepTheirOwnSettings_data()
    {
        QTest::addColumn<bool>("sameFile");

        QTest::newRow("the same file twice") << true;
        QTest::newRow("two folders") << false;
    }

    // Imported roots are named after the file name alone, so both files show identical
    // trees: the commands and the drop must act on the channel the operator chose.
    void twoFilesOfOneNameKeepTheirOwnSettings()
    {
        QFETCH(bool, sameFile);

        const QString first = writeMiniSeed(QStringLiteral("ABC"), QStringLiteral("twin.mseed"));
        QVERIFY(QDir().mkpath(m_folder->filePath("other")));
        const QString second = sameFile ? first : writeMiniSeed(QStringLiteral("ABC"), QStringLiteral("other/twin.mseed"));
        ImportDataController* import = m_program->application()->getImportDataController();
        const int before = dataManager()->getImportAvailableNodesItemsRoot().size();
        import->loadNodes(first);
        QTRY_COMPARE_WITH_TIMEOUT(dataManager()->getImportAvailableNodesItemsRoot().size(), before + 1, 10000);
        import->loadNodes(second);
        QTRY_COMPARE_WITH_TIMEOUT(dataManager()->getImportAvailableNodesItemsRoot().size(), before + 2, 10000);
        const QList<SelectionTreeWidgetItem*> roots = dataManager()->getImportAvailableNodesItemsRoot();
        QCOMPARE(roots.at(before + 1)->text(0), roots.at(before)->text(0));
        SelectionTreeWidgetItem* other = findNode(roots.at(before), IDataSourceNode::CHANNEL);
        SelectionTreeWidgetItem* chosen = findNode(roots.at(before + 1), IDataSourceNode::CHANNEL);
        QVERIFY(other);
        QVERIFY(chosen);
        QTRY_VERIFY(chosen->treeWidget());

        ScriptedPrompter prompter;
        prompter.answerMenu(QStringLiteral("Surcharger l'unité et la sensibilité..."));
        prompter.answerDialog([](QDialog* dialog) {
            auto* overrides = qobject_cast<OverrideUnitAndSensitivityDialog*>(dialog);
            if (!overrides)
                return int(QDialog::Rejected);
            overrides->findChild<QCheckBox*>("unitCheckBox")->click();
            overrides->findChild<QCheckBox*>("sensitivityCheckBox")->click();
            overrides->setUnit(QStringLiteral("hPa"));
            overrides->setSensitivity(2.5e-3);
            overrides->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return overrides->result();
        });
        rightClick(chosen);
        prompter.answerMenu(QStringLiteral("Filtrer le signal..."));
        prompter.answerDialog([](QDialog* dialog) {
            auto* filter = qobject_cast<CreateFilterDialog*>(dialog);
            if (!filter)
                return int(QDialog::Rejected);
            filter->setFMax(5.0);
            filter->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return filter->result();
        });
        rightClick(chosen);

        // Both channels unticked, the chosen one dropped onto the time-series view.
        chosen->setCheckState(0, Qt::Unchecked);
        other->setCheckState(0, Qt::Unchecked);
        QCOMPARE(chosen->checkState(0), Qt::Unchecked);
        QCOMPARE(other->checkState(0), Qt::Unchecked);
        QScopedPointer<QMimeData> dragged(SelectionNodeMimeData::create(chosen, dataManager()));
        QVERIFY(dragged);
        VisualizationWidget view;
        view.setDataManager(dataManager());
        QDragEnterEvent enter(view.rect().center(), Qt::CopyAction, dragged.data(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(view.rect().center(), Qt::CopyAction, dragged.data(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &drop);

        const OverridingParameters chosenOverride = chosen->getOverridingParameters();
        QVERIFY(chosenOverride.isOverriddenUnit);
        QCOMPARE(chosenOverride.unit, QStringLiteral("hPa"));
        QVERIFY(chosenOverride.isOverriddenSensitivity);
        QCOMPARE(chosenOverride.sensitivity, 2.5e-3);
        QVERIFY(chosen->getFilteringParameters().isFilteringEnabled);
        QCOMPARE(chosen->getFilteringParameters().fmax, 5.0);
        QCOMPARE(chosen->checkState(0), Qt::Checked);

        const OverridingParameters otherOverride = other->getOverridingParameters();
        QVERIFY(!otherOverride.isOverriddenUnit);
        QVERIFY(!otherOverride.isOverriddenSensitivity);
        QVERIFY(!other->getFilteringParameters().isFilteringEnabled);
        QCOMPARE(other->checkState(0), Qt::Unchecked);
        // Nor does it show an information line.
        QCOMPARE(other->childCount(), 0);
        chosen->setCheckState(0, Qt::Unchecked);
    }

    void importedFilesAreListedAndSearched()
    {
        ImportDataController* import = m_program->application()->getImportDataController();
        const int before = child<QTreeWidget>("importedTreeWidget")->topLevelItemCount();
        import->loadNodes(writeMiniSeed(QStringLiteral("ABC"), QStringLiteral("abc.mseed")));
        import->loadNodes(writeMiniSeed(QStringLiteral("XYZ"), QStringLiteral("xyz.mseed")));
        QTreeWidget* files = child<QTreeWidget>("importedTreeWidget");
        QTRY_COMPARE_WITH_TIMEOUT(files->topLevelItemCount(), before + 2, 10000);
        SelectionTreeWidgetItem* abc = findNode(files, IDataSourceNode::STATION, QStringLiteral("ABC"));
        SelectionTreeWidgetItem* xyz = findNode(files, IDataSourceNode::STATION, QStringLiteral("XYZ"));
        QVERIFY(abc);
        QVERIFY(xyz);

        QTest::keyClicks(child<QLineEdit>("importSearchBoxlineEdit"), QStringLiteral("ab"));
        QVERIFY(!abc->isHidden());
        QVERIFY(xyz->isHidden());
        QVERIFY(!findNode(abc, IDataSourceNode::CHANNEL)->isHidden());
        child<QLineEdit>("importSearchBoxlineEdit")->clear();
        QVERIFY(!xyz->isHidden());

        // Its channels have the node menu of the device's.
        ScriptedPrompter prompter;
        rightClick(findNode(abc, IDataSourceNode::CHANNEL));
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Menu).size(), 1);

        // A dock built later shows the files at once, and its end leaves the items to the
        // data manager.
        m_widget.reset();
        QCOMPARE(dataManager()->getImportAvailableNodesItemsRoot().size(), before + 2);
        for (SelectionTreeWidgetItem* root : dataManager()->getImportAvailableNodesItemsRoot())
            QVERIFY(!root->treeWidget());
        m_widget.reset(new SelectionWidget);
        QCOMPARE(child<QTreeWidget>("importedTreeWidget")->topLevelItemCount(), before + 2);
    }

    void savedValidationsHaveATabOfTheirOwn()
    {
        const QString saves = m_folder->filePath("saves");
        writeValidation(saves, QStringLiteral("STA"), QStringLiteral("premier essai"));
        QCOMPARE(tabTexts(), QStringList{QStringLiteral("Fichiers")});

        child<QToolButton>("loadValidationRepositoryToolButton")->click();
        QTRY_COMPARE_WITH_TIMEOUT(tabTexts(), (QStringList{QStringLiteral("Fichiers"), QStringLiteral("Sauvegardes")}),
                                  10000);
        QTreeWidget* savedTree = child<QTreeWidget>("saveTreeWidget");
        QTreeWidgetItem* validation = savedTree->topLevelItem(0);
        while (validation && validation->childCount() > 0 &&
               dynamic_cast<SelectionTreeWidgetItem*>(validation->child(0)))
            validation = validation->child(0);
        QVERIFY(validation);
        savedTree->setCurrentItem(validation);
        QVERIFY(child<QTextEdit>("validationDescriptionTextEdit")->toPlainText().contains(QStringLiteral("premier essai")));

        // A search that names no station hides the whole tree; an empty one shows it.
        QTest::keyClicks(child<QLineEdit>("saveSearchBoxLineEdit"), QStringLiteral("nothing"));
        QVERIFY(savedTree->topLevelItem(0)->isHidden());
        child<QLineEdit>("saveSearchBoxLineEdit")->clear();
        QVERIFY(!savedTree->topLevelItem(0)->isHidden());

        // Deleting the last validation removes the tab; a new one brings it back, last.
        ScriptedPrompter prompter;
        prompter.answerMessage(QMessageBox::Yes);
        validation->setSelected(true);
        child<QToolButton>("removeSelectedValidationToolButton")->click();
        QTRY_COMPARE_WITH_TIMEOUT(tabTexts(), QStringList{QStringLiteral("Fichiers")}, 10000);
        QVERIFY(!QFileInfo::exists(saves + QStringLiteral("/STA/20140312.1030.STA.BDF/validation.ini")));

        writeValidation(saves, QStringLiteral("STB"), QStringLiteral("second essai"));
        connectSource();
        child<QToolButton>("loadValidationRepositoryToolButton")->click();
        QTRY_COMPARE_WITH_TIMEOUT(tabTexts().last(), QStringLiteral("Sauvegardes"), 10000);
        QCOMPARE(tabTexts().size(), 3);
    }

    void removalLeavesOnlyListedValidationsDescribed_data()
    {
        // What is selected when ⊗ is clicked, the STC validation being the one described.
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("removes");
        QTest::addColumn<QString>("describedAfter");

        QTest::newRow("the described validation") << "STC validation" << true << QString();
        QTest::newRow("its station") << "STC station" << true << QString();
        QTest::newRow("another validation") << "STD validation" << true << "essai de STC";
        // Ticked validations are shown, not selected: nothing is removed, which is told.
        QTest::newRow("validations ticked only") << "nothing, both ticked" << false << "essai de STC";
    }

    // The description pane shows only a validation still listed: the one removed goes with it.
    // (Stations of their own: an earlier test's save folder held STA and STB.)
    void removalLeavesOnlyListedValidationsDescribed()
    {
        QFETCH(QString, selected);
        QFETCH(bool, removes);
        QFETCH(QString, describedAfter);

        QTreeWidget* savedTree = saveAndListValidations({QStringLiteral("STC"), QStringLiteral("STD")});
        const auto validationOf = [savedTree](const QString& station) { return savedValidationOf(savedTree, station); };
        QTRY_VERIFY_WITH_TIMEOUT(validationOf(QStringLiteral("STC")) && validationOf(QStringLiteral("STD")), 10000);
        QTextEdit* pane = child<QTextEdit>("validationDescriptionTextEdit");
        savedTree->setCurrentItem(validationOf(QStringLiteral("STC")));
        QVERIFY(pane->toPlainText().contains(QStringLiteral("essai de STC")));

        savedTree->clearSelection();
        if (selected == QStringLiteral("STC validation"))
            validationOf(QStringLiteral("STC"))->setSelected(true);
        else if (selected == QStringLiteral("STC station"))
            validationOf(QStringLiteral("STC"))->parent()->setSelected(true);
        else if (selected == QStringLiteral("STD validation"))
            validationOf(QStringLiteral("STD"))->setSelected(true);
        else
            for (const QString station : {QStringLiteral("STC"), QStringLiteral("STD")}) {
                validationOf(station)->setCheckState(0, Qt::Checked);
                QCOMPARE(validationOf(station)->checkState(0), Qt::Checked);
            }

        LogCapture log;
        ScriptedPrompter prompter;
        prompter.answerMessage(QMessageBox::Yes);
        QSignalSpy rescanned(m_program->application()->getSaveDataController(), &SaveDataController::saveNodesLoaded);
        // The save folder is being read again when ⊗ is clicked: what that reading finds of the
        // folder before the removal must not bring the removed validation back.
        child<QToolButton>("loadValidationRepositoryToolButton")->click();
        child<QToolButton>("removeSelectedValidationToolButton")->click();
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Question).size(), removes ? 1 : 0);
        QCOMPARE(log.count(LogLevels::WarnToast, QStringLiteral("Aucune validation sélectionnée")), removes ? 0 : 1);
        // Where the removal leaves the tree at once, and after the save folder is read again.
        const auto shownAgainstExpected = [&](const char* when) {
            const QString text = pane->toPlainText();
            const bool expected = describedAfter.isEmpty() ? text.isEmpty() : text.contains(describedAfter);
            return expected ? QString() : QStringLiteral("%1: the pane shows \"%2\"").arg(QLatin1String(when), text);
        };
        QString failure = shownAgainstExpected("at once");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        if (!removes)
            return;
        QTRY_VERIFY_WITH_TIMEOUT(!rescanned.isEmpty(), 20000);
        failure = shownAgainstExpected("after the save folder's reading");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(bool(validationOf(QStringLiteral("STC"))), describedAfter == QStringLiteral("essai de STC"));
        QCOMPARE(bool(validationOf(QStringLiteral("STD"))), selected != QStringLiteral("STD validation"));
    }

    // A row above validations shows the description of the first one under it. That one removed,
    // the row, current meanwhile, describes a validation still listed once the folder is read.
    void rowAboveARemovedValidationDescribesOneListed()
    {
        QTreeWidget* savedTree = saveAndListValidations({QStringLiteral("STE"), QStringLiteral("STF")});
        const auto leafDescribedAs = [savedTree](const QString& wanted) {
            return savedValidation(savedTree, [&wanted](const QString& description) { return description == wanted; });
        };
        const auto listedOf = [savedTree](const QString& station) { return savedValidationOf(savedTree, station); };
        QTRY_VERIFY_WITH_TIMEOUT(listedOf(QStringLiteral("STE")) && listedOf(QStringLiteral("STF")), 10000);
        QTreeWidgetItem* day = listedOf(QStringLiteral("STE"))->parent()->parent();
        QTextEdit* pane = child<QTextEdit>("validationDescriptionTextEdit");
        savedTree->setCurrentItem(day);
        const QString removedDescription = pane->toPlainText();
        QTreeWidgetItem* described = leafDescribedAs(removedDescription);
        QVERIFY2(described, qPrintable(removedDescription));
        savedTree->clearSelection();
        described->setSelected(true);

        ScriptedPrompter prompter;
        prompter.answerMessage(QMessageBox::Yes);
        QSignalSpy rescanned(m_program->application()->getSaveDataController(), &SaveDataController::saveNodesLoaded);
        child<QToolButton>("removeSelectedValidationToolButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rescanned.isEmpty(), 20000);
        QCOMPARE(savedTree->currentItem(), day);
        QVERIFY(!leafDescribedAs(removedDescription));
        QVERIFY2(pane->toPlainText() != removedDescription, qPrintable(pane->toPlainText()));
        QCOMPARE(pane->toPlainText(), day->toolTip(0));
        QVERIFY(leafDescribedAs(pane->toPlainText()));
    }

    void theMainWindowDocksTheDock()
    {
        MainWindow* window = m_program->startWindow();
        auto* dock = window->findChild<QDockWidget*>(QStringLiteral("selectionDockWidget"));
        QVERIFY(dock);
        auto* panel = dock->findChild<SelectionWidget*>();
        QVERIFY(panel);
        QCOMPARE(panel->windowTitle(), QStringLiteral("Sélection"));
        QCOMPARE(dock->minimumWidth(), panel->minimumWidth());
        // The form's width at least, and as much as the acquisition choices take in the
        // desktop's font, deferred fields included.
        QVERIFY(panel->minimumWidth() >= 230);
        auto* deferred = panel->findChild<QRadioButton*>(QStringLiteral("differedTimeRadioButton"));
        deferred->setChecked(true);
        const auto* acquisition = panel->findChild<QGroupBox*>(QStringLiteral("groupBox"));
        QVERIFY2(panel->minimumWidth() >= acquisition->minimumSizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(panel->minimumWidth()).arg(acquisition->minimumSizeHint().width())));
        panel->findChild<QRadioButton*>(QStringLiteral("realTimeRadioButton"))->setChecked(true);
    }
};

HALVOREN_GUI_TEST_MAIN(TestSelectionWidget)
#include "tst_selectionwidget.moc"
