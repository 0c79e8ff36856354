/*
 * Drives the pages through their child widgets, found by object name, and judges them by three
 * records: what the widgets hold, the sentences the simulator received, and the questions and
 * messages caught by the scripted prompter and the log capture. A typical test marks the sentence
 * count, clicks, then reads the sentences received since the mark. The shared source works in
 * another thread, so what depends on it is awaited with QTRY macros, while what a page does within
 * the click is compared at once. The boot monitor tests build their own fixture and call its
 * source directly. The source, the prompter and the folder are made anew before a test and dropped
 * after it.
 */
#include "FirmwareImageFiles.h"
#include "LogCapture.h"
#include "ScriptedVR7Prompter.h"
#include "SimulatedVr7Memory.h"
#include "TestSetup.h"
#include "VR7SourceFixture.h"
#include "VR7ThreadedSource.h"

#include "CalibrationConfigurationWidgets/VR7CalibrationConfigurationWidget.h"
#include "InternalWidgets/VR7CalibrationWidget.h"
#include "InternalWidgets/VR7FirmwareWidget.h"
#include "InternalWidgets/VR7InternalConfigurationWidget.h"
#include "InternalWidgets/VR7MagnetPositionWidget.h"
#include "InternalWidgets/VR7MemoryWidget.h"
#include "InternalWidgets/VR7RebootWidget.h"
#include "records/VR7InternalState.h"
#include "records/VR7PeriodicCalibrationParameters.h"
#include "VR7InternalWidget.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

using namespace Halvoren::Core::Log;
using SimulatedVr7Memory::utcMs;

// The maintenance pages bound to a VR7 data source in its own thread, against the
// simulated VR7: what they show of the device, what they send, and what they report.

namespace {

// Searches all descendants, not just direct children, and stops the whole program when the name is
// absent, so callers use the result without a null check. A name that several pages share, such as
// applyPushButton, must be looked for from its own page: from the container it would give
// whichever came first.
template <typename Widget>
Widget* child(QWidget& page, const char* name)
{
    Widget* widget = page.findChild<Widget*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no %s on the page", name);
    return widget;
}

// "name" or "name (checkable)" for each item, indented by depth.
QStringList treeLines(const QTreeWidget* tree)
{
    QStringList lines;
    // The lambda calls itself through its own name, which an auto variable does not allow in its
    // initialiser; hence the std::function captured by reference.
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item, int depth) {
        // An item has no check state data until one is set, so valid data means that it can be
        // ticked, not that it is. A channel at depth 3 gives six spaces, its name and the mark: "
        // BDF [ ]".
        const bool checkable = item->data(0, Qt::CheckStateRole).isValid();
        lines << QString(depth * 2, QLatin1Char(' ')) + item->text(0) + (checkable ? QStringLiteral(" [ ]") : QString());
        for (int index = 0; index < item->childCount(); ++index)
            walk(item->child(index), depth + 1);
    };
    for (int index = 0; index < tree->topLevelItemCount(); ++index)
        walk(tree->topLevelItem(index), 0);
    return lines;
}

// Finds a channel by its station, since the station is not at the top: the simulated device gives
// VR7, then NX, then SX_LX, then the channels. Null means that no such channel is listed, which
// the tests also use to wait until the tree is filled.
QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& station, const QString& channel)
{
    // Without MatchRecursive only the top level would be searched, where the station never is in
    // these trees.
    const QList<QTreeWidgetItem*> stations = tree->findItems(station, Qt::MatchExactly | Qt::MatchRecursive);
    for (QTreeWidgetItem* item : stations) {
        for (int index = 0; index < item->childCount(); ++index) {
            if (item->child(index)->text(0) == channel)
                return item->child(index);
        }
    }
    return nullptr;
}

// For sentences whose parameters the test does not fix. The order received and the duplicates are
// kept, so an empty result proves that nothing with the prefix was sent.
QList<QByteArray> startingWith(const QList<QByteArray>& sentences, const QByteArray& prefix)
{
    QList<QByteArray> result;
    for (const QByteArray& sentence : sentences) {
        if (sentence.startsWith(prefix))
            result << sentence;
    }
    return result;
}

// The page's parameter editor, once the one it replaced is gone.
VR7CalibrationConfigurationWidget* parameterEditor(QWidget& page)
{
    // A widget given up with deleteLater stays a child of its page until its deferred delete is
    // handled. Handling these events now keeps findChildren from returning the old editor beside
    // the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto editors = page.findChildren<VR7CalibrationConfigurationWidget*>();
    // Zero editors and several editors both give null, so a test never reads the values of an
    // arbitrary one.
    return editors.size() == 1 ? editors.first() : nullptr;
}

// The buttons of the five device pages that talk to the device at length, by page, and the
// memory page's erase button, which stays usable on any connected device.
struct DeviceActions
{
    // Pairs of "Page::button" and the button. The pointers belong to the pages, so the container
    // must outlive this struct; they are gathered once and their state is read again at each call
    // of enabled().
    QList<QPair<QString, QPushButton*>> lengthy;
    QPushButton* erase = nullptr;

    // Gives names rather than a count, so that a failed comparison with an empty list tells which
    // button was wrongly usable.
    QStringList enabled() const
    {
        QStringList names;
        for (const auto& action : lengthy) {
            if (action.second->isEnabled())
                names << action.first;
        }
        return names;
    }
};

// Finds the page by its type first, then the button inside it, because the configuration and
// schedule pages both have an applyPushButton. The class name put before the button's keeps the
// two apart in the results, and staticMetaObject supplies it without a hand-written string.
template <typename Page>
QPair<QString, QPushButton*> pageButton(QWidget& container, const char* name)
{
    Page* page = container.findChild<Page*>();
    if (!page)
        qFatal("no page for %s", name);
    return {QString::fromLatin1(Page::staticMetaObject.className()) + QStringLiteral("::") + QLatin1String(name),
            child<QPushButton>(*page, name)};
}

// Eight buttons go in the lengthy list, and its size is the number that
// deviceActionsWaitForTheDeviceFirmware expects to see enabled. A button added here must therefore
// become usable on a connected device whose schedule was read, with an output path filled in.
DeviceActions deviceActions(QWidget& container)
{
    DeviceActions actions;
    actions.lengthy << pageButton<VR7InternalConfigurationWidget>(container, "restorePushButton")
                    << pageButton<VR7InternalConfigurationWidget>(container, "applyPushButton")
                    << pageButton<VR7CalibrationWidget>(container, "applyPushButton")
                    << pageButton<VR7RebootWidget>(container, "rebootVR7PushButton")
                    << pageButton<VR7RebootWidget>(container, "rebootPPSCardPushButton")
                    << pageButton<VR7RebootWidget>(container, "rebootK4RCardPushButton")
                    << pageButton<VR7MagnetPositionWidget>(container, "startAdjustPushButton")
                    << pageButton<VR7MemoryWidget>(container, "downloadPushButton");
    actions.erase = pageButton<VR7MemoryWidget>(container, "eraseAllPushButton").second;
    return actions;
}

// What the configuration, schedule and reboot pages show of a device, as "name=text".
QStringList deviceReadings(QWidget& container)
{
    // An empty result means that the three pages show nothing of a device, which is how the tests
    // check that a page was cleared. Integer spin boxes are not read, so the custom periodicity,
    // which holds some number at all times, does not count as a reading.
    QStringList shown;
    // The text is trimmed for the test alone: an editor showing just spaces counts as empty, while
    // a kept reading is reported as displayed.
    const auto add = [&shown](const QObject* widget, const QString& text) {
        if (!text.trimmed().isEmpty())
            shown << widget->objectName() + QLatin1Char('=') + text;
    };
    // A parameter editor already given up would otherwise still be found below and reported as
    // something shown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QWidget*> pages = {container.findChild<VR7InternalConfigurationWidget*>(),
                                   container.findChild<VR7CalibrationWidget*>(), container.findChild<VR7RebootWidget*>()};
    for (QWidget* page : pages) {
        for (const QLineEdit* edit : page->findChildren<QLineEdit*>()) {
            // Spin boxes and date editors hold a line edit of their own as a child. Skipping those
            // avoids reading the same text twice, the second time under an internal name, and
            // avoids reporting integer spin boxes, which are left out on purpose.
            if (!qobject_cast<QAbstractSpinBox*>(edit->parent()))
                add(edit, edit->text());
        }
        for (const QComboBox* box : page->findChildren<QComboBox*>())
            add(box, box->currentText());
        for (const QDoubleSpinBox* box : page->findChildren<QDoubleSpinBox*>())
            add(box, box->cleanText());
        for (const QDateTimeEdit* edit : page->findChildren<QDateTimeEdit*>())
            add(edit, edit->text());
        for (const QObject* editor : page->findChildren<VR7CalibrationConfigurationWidget*>())
            add(editor, QStringLiteral("parameter editor"));
    }
    // The LED button carries its state as its text, with "-" when there is none to show, so the
    // dash must not count as a reading. It belongs to the configuration page, which has to stay
    // first in the list above.
    const auto* led = child<QPushButton>(*pages.first(), "ledPushButton");
    if (led->text() != QLatin1String("-"))
        add(led, led->text());
    return shown;
}

// The enabled actions of the configuration, schedule and reboot pages.
QStringList enabledDeviceActions(QWidget& container)
{
    // Nine buttons, a number that the connection tests compare with as a literal: a button added
    // or removed here changes them too. Unlike deviceActions, this takes in the LED and the
    // loading and saving of a configuration, and leaves out the magnet and memory pages.
    const QList<QPair<QString, QPushButton*>> actions = {
        pageButton<VR7InternalConfigurationWidget>(container, "restorePushButton"),
        pageButton<VR7InternalConfigurationWidget>(container, "applyPushButton"),
        pageButton<VR7InternalConfigurationWidget>(container, "loadConfigPushButton"),
        pageButton<VR7InternalConfigurationWidget>(container, "saveConfigPushButton"),
        pageButton<VR7InternalConfigurationWidget>(container, "ledPushButton"),
        pageButton<VR7CalibrationWidget>(container, "applyPushButton"),
        pageButton<VR7RebootWidget>(container, "rebootVR7PushButton"),
        pageButton<VR7RebootWidget>(container, "rebootPPSCardPushButton"),
        pageButton<VR7RebootWidget>(container, "rebootK4RCardPushButton")};
    QStringList names;
    for (const auto& action : actions) {
        if (action.second->isEnabled())
            names << action.first;
    }
    return names;
}

// The pages show the configuration, the schedule and the boot date the device sent.
bool showsTheDevice(QWidget& container)
{
    // Empty readings are dropped by deviceReadings, so a bare "periodicityComboBox=" matches only
    // if some text follows it. The serial number is given in full because it is fixed by the
    // simulator, while the date depends on the moment of the test.
    const QStringList shown = deviceReadings(container);
    for (const char* reading : {"serialNumberLineEdit=VR7SIM000042", "periodicityComboBox=", "bootDateTimeLineEdit="}) {
        if (!std::any_of(shown.cbegin(), shown.cend(),
                         [reading](const QString& text) { return text.startsWith(QLatin1String(reading)); }))
            return false;
    }
    return true;
}

} // namespace

// Qt Test runs the private slots as tests, with init and cleanup around each of them and around
// each row of data. A slot ending in _data fills the table that the slot of the same name reads
// with QFETCH; the column names and types must agree between the two.
class TestVR7MaintenancePages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void containerBindsItsPages();
    void firmwarePageShowsTheVersionAndChecksThePath();
    void firmwareUpdateShowsItsProgressAndItsFailure();
    void firmwarePageRefusesWhatCannotBeFirmware_data();
    void firmwarePageRefusesWhatCannotBeFirmware();
    void firmwareUpdateRefusedDuringAnAcquisition();
    void firmwarePageDeletedRightAfterItsRequest();
    void rebootPageShowsTheBootDate();
    void rebootPageIsEmptyBeforeAnyStatus();
    void deviceActionsWaitForTheDeviceFirmware();
    void pagesShowNothingOfAFailedConnection();
    void pagesForgetTheDeviceBeforeItsBootMonitor();
    void bootMonitorAfterADeviceGetsNothingOfIt();
    void failureOfAPageLeftIsOnlyLogged_data();
    void failureOfAPageLeftIsOnlyLogged();
    void rebootsAreConfirmed_data();
    void rebootsAreConfirmed();
    void memoryTreeListsTheChannelsAndTheirLog();
    void memoryDownloadOfTheTickedChannels();
    void memoryWindowStartsAtTheSecondShown_data();
    void memoryWindowStartsAtTheSecondShown();
    void memoryDownloadAsksBeforeReplacingAFile();
    void erasingIsConfirmed_data();
    void erasingIsConfirmed();
    void nothingRestartsOrErasesDuringADownload();
    void schedulePageShowsTheDeviceSchedule_data();
    void schedulePageShowsTheDeviceSchedule();
    void scheduleIsSentToTheDevice();
    void lateScheduleAnswerIsTold();
    void scheduleDisplayRules_data();
    void scheduleDisplayRules();
    void changingTheTypeGivesAFreshEditor();

private:
    // For the tests whose page is bound to a source already connected, so that the page has to
    // read the present state instead of waiting for news of it.
    bool connectedSource();
    // Each page bound to the source before it connects, as the container binds them.
    template <typename... Pages>
    bool connectThrough(Pages&... pages);
    QString writeFile(const QString& name, const QByteArray& content);

    // The source, living in its own thread. Tests reach the simulated device through it: its state
    // may be changed before or during a connection to choose how it answers.
    QScopedPointer<VR7ThreadedSource> m_device;
    // Answers the questions and file choosers in place of an operator, from the lists a test fills
    // beforehand, and remembers what was asked.
    QScopedPointer<ScriptedVR7Prompter> m_prompter;
    // Holds the firmware images and the downloads of one test, and removes them when it is
    // dropped.
    QScopedPointer<QTemporaryDir> m_folder;
};

void TestVR7MaintenancePages::init()
{
    m_folder.reset(new QTemporaryDir);
    m_prompter.reset(new ScriptedVR7Prompter);
    m_device.reset(new VR7ThreadedSource);
}

void TestVR7MaintenancePages::cleanup()
{
    // Reverse order of init. The source goes first, because a test may end with a download still
    // writing into the folder, as nothingRestartsOrErasesDuringADownload does. The pages are local
    // to the tests, so they are already gone at this point.
    m_device.reset();
    m_prompter.reset();
    m_folder.reset();
}

// The source is created first, then connected; when creating it fails, the connection is not
// attempted and the caller's QVERIFY reports the failure.
bool TestVR7MaintenancePages::connectedSource()
{
    return m_device->createTcpSource() && m_device->connectSource();
}

// The source exists only after createTcpSource, and a page must know it before connectSource to
// follow the connection from its first news; the order of the three steps is thus fixed. The fold
// over the comma operator binds the pages from left to right.
template <typename... Pages>
bool TestVR7MaintenancePages::connectThrough(Pages&... pages)
{
    if (!m_device->createTcpSource())
        return false;
    (pages.setDataSource(m_device->source), ...);
    return m_device->connectSource();
}

// Replaces a file of the same name. The QFile is local, so the content is flushed and the file
// closed on return, before a page reads it. The path comes back in all cases, so a file that could
// not be written shows in the checks that follow.
QString TestVR7MaintenancePages::writeFile(const QString& name, const QByteArray& content)
{
    const QString path = m_folder->filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

void TestVR7MaintenancePages::containerBindsItsPages()
{
    VR7InternalWidget container;
    QCOMPARE(container.windowTitle(), QStringLiteral("Gestion VR7D"));
    // A null source is refused with false, and neither the container nor its pages hold one
    // afterwards.
    QVERIFY(!container.setDataSource(nullptr));
    QVERIFY(!container.getDataSource());
    QVERIFY(!container.findChild<VR7MemoryWidget*>()->getDataSource());

    auto* list = child<QListWidget>(container, "listWidget");
    auto* stack = child<QStackedWidget>(container, "stackedWidget");
    QCOMPARE(list->count(), 6);
    // No row is selected at first although the stack already shows its first page; selecting row 0
    // is therefore still a change.
    QCOMPARE(list->currentRow(), -1);
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("ConfigPage"));
    const QStringList pages = {"ConfigPage", "EtalonPage", "FirmwarePage", "RebootPage", "AimantPage", "MemoryPage"};
    // Goes from the last row to the first because the stack starts on ConfigPage: each step then
    // has to change the page, whereas row 0 taken first would match without any reaction to the
    // list.
    for (int row = pages.size() - 1; row >= 0; --row) {
        list->setCurrentRow(row);
        QCOMPARE(stack->currentWidget()->objectName(), pages.at(row));
        QVERIFY2(!list->item(row)->icon().isNull(), qPrintable(pages.at(row)));
    }

    QVERIFY(m_device->createTcpSource());
    // Binding comes before any connection, and the container has to hand the same pointer on to
    // its pages.
    QVERIFY(container.setDataSource(m_device->source));
    QCOMPARE(container.getDataSource(), m_device->source);
    QCOMPARE(container.findChild<VR7MemoryWidget*>()->getDataSource(), m_device->source);
    QCOMPARE(container.findChild<VR7FirmwareWidget*>()->getDataSource(), m_device->source);
    QCOMPARE(container.findChild<VR7RebootWidget*>()->getDataSource(), m_device->source);
    QCOMPARE(container.findChild<VR7CalibrationWidget*>()->getDataSource(), m_device->source);
}

void TestVR7MaintenancePages::firmwarePageShowsTheVersionAndChecksThePath()
{
    VR7FirmwareWidget page;
    auto* install = child<QPushButton>(page, "uploadFirmwarePushButton");
    auto* path = child<QLineEdit>(page, "firmwarePathLineEdit");
    auto* version = child<QLineEdit>(page, "firmwareVersionLineEdit");
    QVERIFY(connectThrough(page));
    QTRY_COMPARE_WITH_TIMEOUT(version->text(), QStringLiteral("2.14"), 5000);
    // A connected device is not enough to install: the path is still empty.
    QVERIFY(!install->isEnabled());

    const QString image = writeFile(QStringLiteral("firmware.bin"), FirmwareImageFiles::image(300));
    // The chooser takes its answers from this list. The single name is used by the first click, so
    // the second one, further down, finds nothing and counts as cancelled.
    m_prompter->fileNames << image;
    QTest::mouseClick(child<QToolButton>(page, "firmwarePathToolButton"), Qt::LeftButton);
    QCOMPARE(path->text(), image);
    QVERIFY(install->isEnabled());
    // The button follows the text of the path as it changes: a folder is refused, and so is a name
    // with no file behind it, although both are well-formed paths.
    path->setText(m_folder->path());
    QVERIFY(!install->isEnabled());
    path->setText(m_folder->filePath(QStringLiteral("missing.bin")));
    QVERIFY(!install->isEnabled());
    // A cancelled chooser keeps the path.
    QTest::mouseClick(child<QToolButton>(page, "firmwarePathToolButton"), Qt::LeftButton);
    QCOMPARE(path->text(), m_folder->filePath(QStringLiteral("missing.bin")));

    QVERIFY(m_device->disconnectSource());
    QTRY_VERIFY_WITH_TIMEOUT(version->text().isEmpty(), 5000);
    QVERIFY(!install->isEnabled());
}

void TestVR7MaintenancePages::firmwareUpdateShowsItsProgressAndItsFailure()
{
    VR7FirmwareWidget page;
    // isVisible is false for the children of a window that is not shown, so the checks on the bar
    // and the step label need the page on screen.
    page.show();
    QVERIFY(connectedSource());
    page.setDataSource(m_device->source);
    auto* install = child<QPushButton>(page, "uploadFirmwarePushButton");
    auto* bar = child<QProgressBar>(page, "uploadFirmwareProgressBar");
    auto* step = child<QLabel>(page, "uploadFirmwareStepLabel");
    // An image of 300 bytes, the size that the confirmation below must quote. The page was bound
    // after the connection, so the button is expected to be enabled as soon as the path is set.
    child<QLineEdit>(page, "firmwarePathLineEdit")->setText(writeFile(QStringLiteral("fw.bin"), FirmwareImageFiles::image(300)));
    QVERIFY(install->isEnabled());
    QVERIFY(!bar->isVisible());

    const int first = m_device->sentenceCount();
    m_prompter->confirmations << false;
    QTest::mouseClick(install, Qt::LeftButton);
    QCOMPARE(m_prompter->texts("confirm").size(), 1);
    QVERIFY(m_prompter->texts("confirm").first().contains(QStringLiteral("(300 octets) ?\n")));
    QVERIFY(m_prompter->texts("confirm").first().endsWith(QStringLiteral("fw.bin")));
    // Nothing can be awaited when nothing should happen: the pause gives a request sent by mistake
    // the time to cross to the source's thread and reach the simulator.
    QTest::qWait(50);
    QVERIFY(m_device->sentencesSince(first).isEmpty());

    // The bar moves as the pages go; then the device refuses one.
    m_prompter->confirmations << true;
    QTest::mouseClick(install, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && step->isVisible(), 5000);
    // Waits for the transfer to be under way before the refusal is set up, so that the failure
    // strikes in the middle of the update and not at its start.
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() >= 1, 20000);
    QVERIFY(!step->text().isEmpty());
    QVERIFY(!install->isEnabled());
    // From now on the simulator answers the page sentence with an error, whichever page it
    // carries.
    m_device->simulator->state().answerBodyOverrides.insert("PVR7PDFC", "PVR7ERROR,PDFC");
    QTRY_COMPARE_WITH_TIMEOUT(step->text(), QStringLiteral("Erreur lors du téléchargement du logiciel interne"), 10000);
    // A failed update leaves the bar full and red instead of stopped where it was, so the value
    // alone does not tell success from failure.
    QCOMPARE(bar->value(), 100);
    QVERIFY(bar->styleSheet().contains(QStringLiteral("#f00000")));
    QVERIFY(step->styleSheet().contains(QStringLiteral("color:red")));
    QVERIFY(!startingWith(m_device->sentencesSince(first), "PVR7WDFC,0,").isEmpty());
    // The page is usable again once the device is available.
    QTRY_VERIFY_WITH_TIMEOUT(install->isEnabled(), 5000);

    // A new attempt starts from a clean bar.
    m_device->simulator->state().silent = true;
    // The device has been made silent, so no answer can move the bar from 0 before the checks,
    // which follow the click without waiting: the page resets the bar and both style sheets
    // itself.
    m_prompter->confirmations << true;
    QTest::mouseClick(install, Qt::LeftButton);
    QCOMPARE(bar->value(), 0);
    QVERIFY(step->styleSheet().isEmpty());
    QVERIFY(bar->styleSheet().contains(QStringLiteral("#00f000")));
    // The page must outlive the request it handed over: wait until the source took it.
    QTRY_VERIFY_WITH_TIMEOUT(m_device->source->isUploadingFirmware(), 5000);
}

void TestVR7MaintenancePages::firmwarePageRefusesWhatCannotBeFirmware_data()
{
    // One row is one file: its bytes and the exact text the page must show. The text rows are
    // refused for their content, not their size: the shortest holds 44 bytes, above the 40
    // required.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    // Release notes as an operator may pick them by mistake, in each encoding of the desk.
    const QString note = QStringLiteral("Notes de version\r\n\tcorrigé : l'étalonnage à 0,1 Hz, réglé à l'usine\r\n");
    const QString notFirmware = QStringLiteral(
        "Fichier refusé : ce n'est pas un firmware du VR7 : il ne commence pas par les vecteurs d'exception du "
        "microcontrôleur");
    QTest::newRow("a text file") << QByteArray("This is not the firmware, only a text file.\n") << notFirmware;
    QTest::newRow("a text file in UTF-8") << note.toUtf8().repeated(40) << notFirmware;
    QTest::newRow("a text file in Latin-1") << note.toLatin1() << notFirmware;
    QTest::newRow("a text file in UTF-16 with its mark") << QTextCodec::codecForName("UTF-16")->fromUnicode(note)
                                                         << notFirmware;
    QTest::newRow("a text file in UTF-16 big-endian") << QTextCodec::codecForName("UTF-16BE")->fromUnicode(note)
                                                      << notFirmware;
    // Dropping the first 32 of 300 bytes leaves 268, a size that is accepted; the row fails on
    // what the file begins with.
    QTest::newRow("code without its vectors") << FirmwareImageFiles::image(300).mid(32) << notFirmware;
    // This row and the next lie one byte outside the accepted range of 40 to 63360 bytes, so a
    // limit moved by one, or a strict comparison made loose, would be noticed.
    QTest::newRow("too small") << FirmwareImageFiles::image(39)
                               << QStringLiteral("Fichier refusé : 39 octets, trop petit pour un firmware du VR7 (40 octets au moins)");
    QTest::newRow("too large") << FirmwareImageFiles::image(63361)
                               << QStringLiteral("Fichier refusé : 63361 octets, trop volumineux pour un firmware du VR7 (63360 octets au plus)");
}

void TestVR7MaintenancePages::firmwarePageRefusesWhatCannotBeFirmware()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    VR7FirmwareWidget page;
    page.show();
    QVERIFY(connectedSource());
    page.setDataSource(m_device->source);
    auto* install = child<QPushButton>(page, "uploadFirmwarePushButton");
    auto* step = child<QLabel>(page, "uploadFirmwareStepLabel");
    auto* bar = child<QProgressBar>(page, "uploadFirmwareProgressBar");
    child<QLineEdit>(page, "firmwarePathLineEdit")->setText(writeFile(QStringLiteral("fw.bin"), content));
    // The button is enabled for any of these files, even the refused ones: the content is judged
    // on the click, not when the path is entered.
    QVERIFY(install->isEnabled());

    // Refused before the operator is even asked, with the reason on the page.
    QSignalSpy requests(&page, &VR7FirmwareWidget::doUpload);
    // The spy on doUpload and this mark watch both ends of the request: the first shows that the
    // page gave nothing to the source, the second that the device received nothing.
    const int first = m_device->sentenceCount();
    QTest::mouseClick(install, Qt::LeftButton);
    QVERIFY(m_prompter->texts("confirm").isEmpty());
    // Compared without waiting, since the page reads and judges the file within the click.
    QCOMPARE(step->text(), reason);
    QVERIFY(step->isVisible());
    QVERIFY(step->styleSheet().contains(QStringLiteral("color:red")));
    QCOMPARE(requests.count(), 0);
    QVERIFY(m_device->sentencesSince(first).isEmpty());
    QVERIFY(!m_device->source->isUploadingFirmware());
    QVERIFY(install->isEnabled());

    // The next file chosen clears the reason; its confirmation names it and its size.
    const QString image = writeFile(QStringLiteral("firmware.bin"), FirmwareImageFiles::image(300));
    m_prompter->fileNames << image;
    QTest::mouseClick(child<QToolButton>(page, "firmwarePathToolButton"), Qt::LeftButton);
    QVERIFY(!step->isVisible());
    QVERIFY(step->text().isEmpty() && step->styleSheet().isEmpty());
    QVERIFY(!bar->isVisible());
    QVERIFY(!bar->styleSheet().contains(QStringLiteral("#f00000")));
    // The operator refuses this time, which stops the test at the question: the valid file must
    // raise one, and still no request may leave the page.
    m_prompter->confirmations << false;
    QTest::mouseClick(install, Qt::LeftButton);
    // The whole list is compared, so it also proves that the refused file raised no question. The
    // path is expected with the platform's separators, as the prompt shows it.
    QCOMPARE(m_prompter->texts("confirm"),
             QStringList({QStringLiteral("Etes-vous sûr de vouloir mettre à jour le logiciel interne du VR7 avec ce fichier "
                                         "(300 octets) ?\n%1")
                              .arg(QDir::toNativeSeparators(image))}));
    QCOMPARE(requests.count(), 0);
    QVERIFY(m_device->sentencesSince(first).isEmpty());
}

void TestVR7MaintenancePages::firmwareUpdateRefusedDuringAnAcquisition()
{
    VR7FirmwareWidget page;
    QVERIFY(connectedSource());
    page.setDataSource(m_device->source);
    child<QLineEdit>(page, "firmwarePathLineEdit")->setText(writeFile(QStringLiteral("fw.bin"), FirmwareImageFiles::image(300)));
    QVERIFY(child<QPushButton>(page, "uploadFirmwarePushButton")->isEnabled());
    QVERIFY(m_device->startRealTimeAcquisition());
    // The news of the acquisition comes from the source's thread, hence the wait before the button
    // is found disabled.
    QTRY_VERIFY_WITH_TIMEOUT(!child<QPushButton>(page, "uploadFirmwarePushButton")->isEnabled(), 5000);

    // Asked all the same (the button was pressed before the news came): refused and shown.
    LogCapture capture;
    const int first = m_device->sentenceCount();
    m_prompter->confirmations << true;
    // A mouse click on a disabled button does nothing, so the signal is emitted by its name to
    // reach the page's reaction all the same. The confirmation queued above is then used as in a
    // normal click.
    QMetaObject::invokeMethod(child<QPushButton>(page, "uploadFirmwarePushButton"), "clicked");
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(page, "uploadFirmwareStepLabel")->text(),
                              QStringLiteral("Erreur lors du téléchargement du logiciel interne"), 5000);
    QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("Impossible de mettre à jour le firmware")));
    QVERIFY(!m_device->sentencesSince(first).contains("PVR7WDFC,0"));
}

void TestVR7MaintenancePages::firmwarePageDeletedRightAfterItsRequest()
{
    // Created on the heap because the test deletes it in the middle of its own request, which an
    // object on the stack would not allow.
    auto* page = new VR7FirmwareWidget;
    QVERIFY(connectedSource());
    page->setDataSource(m_device->source);
    child<QLineEdit>(*page, "firmwarePathLineEdit")->setText(writeFile(QStringLiteral("fw.bin"), FirmwareImageFiles::image(300)));
    QVERIFY(child<QPushButton>(*page, "uploadFirmwarePushButton")->isEnabled());
    // An error answered to the page sentence brings the update to an early end, so the test need
    // not wait for a whole transfer.
    m_device->simulator->state().answerBodyOverrides.insert("PVR7PDFC", "PVR7ERROR,PDFC");

    // The source's thread takes the request only once the page is gone.
    const int first = m_device->sentenceCount();
    // Holds the source's thread still. The block is queued before the click, so the upload request
    // waits behind it; the page is deleted, and only then does the release let the request run.
    // Releasing before the delete would let the source take the request while its page still
    // exists.
    QSemaphore pageGone;
    QMetaObject::invokeMethod(m_device->source, [&pageGone] { pageGone.acquire(); }, Qt::QueuedConnection);
    m_prompter->confirmations << true;
    QTest::mouseClick(child<QPushButton>(*page, "uploadFirmwarePushButton"), Qt::LeftButton);
    delete page;
    pageGone.release();

    // The update runs without its page, to its end.
    QTRY_VERIFY_WITH_TIMEOUT(m_device->sentencesSince(first).contains("PVR7STOP"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!startingWith(m_device->sentencesSince(first), "PVR7PDFC,").isEmpty(), 10000);
    // The source must be available again after a failed update that no page was there to follow.
    QTRY_VERIFY_WITH_TIMEOUT(m_device->source->isAvailable(), 5000);
}

void TestVR7MaintenancePages::rebootPageShowsTheBootDate()
{
    // 90061 = 86400 + 3600 + 60 + 1. It is set before the connection so that the first status
    // answer already carries it.
    m_device->simulator->state().uptime = 90061; // 1 day, 1 hour, 1 min, 1 s
    VR7RebootWidget page;
    QVERIFY(connectThrough(page));
    auto* bootDate = child<QLineEdit>(page, "bootDateTimeLineEdit");
    auto* uptime = child<QLineEdit>(page, "uptimeLineEdit");
    QTRY_VERIFY_WITH_TIMEOUT(!bootDate->text().isEmpty(), 5000);
    const VR7InternalState* state = m_device->source->getVR7InternalState();
    // Counted back from the time of the status packet, not from the test's clock, so the expected
    // date does not depend on how long the answer took. 90061 s earlier is one day, one hour, one
    // minute and one second before the packet.
    const QDateTime expected =
        QDateTime::fromMSecsSinceEpoch(state->getLastStatPacketTimestamp(), Qt::UTC).addSecs(-90061);
    QCOMPARE(bootDate->text(), expected.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    // The seconds are left out because the display moves on between the answer and the check.
    QVERIFY2(uptime->text().startsWith(QStringLiteral("1 jour, 1 heure, 1 min, ")), qPrintable(uptime->text()));
    // It keeps counting between status answers.
    const QString shown = uptime->text();
    QTRY_VERIFY_WITH_TIMEOUT(uptime->text() != shown, 3000);
    QVERIFY(child<QPushButton>(page, "rebootVR7PushButton")->isEnabled());

    QVERIFY(m_device->disconnectSource());
    QTRY_VERIFY_WITH_TIMEOUT(bootDate->text().isEmpty(), 5000);
    QVERIFY(uptime->text().isEmpty());
    QVERIFY(!child<QPushButton>(page, "rebootVR7PushButton")->isEnabled());
}

void TestVR7MaintenancePages::rebootPageIsEmptyBeforeAnyStatus()
{
    // The boot monitor never answers a status query: the page has no boot date to show.
    VR7SourceFixture device;
    // The simulator's bootMonitor flag and the argument given to createUsbSource or usbPortLister
    // go together in these tests: both true for a board in its boot monitor, both false for a
    // device with its firmware.
    device.simulator->state().bootMonitor = true;
    VR7RebootWidget page;
    QVERIFY(device.createUsbSource(true));
    page.setDataSource(device.source.data());
    QVERIFY(device.connectSource());
    auto* bootDate = child<QLineEdit>(page, "bootDateTimeLineEdit");
    auto* uptime = child<QLineEdit>(page, "uptimeLineEdit");
    QCOMPARE(bootDate->text(), QString());
    QCOMPARE(uptime->text(), QString());
    QVERIFY(!child<QPushButton>(page, "rebootVR7PushButton")->isEnabled());
}

void TestVR7MaintenancePages::deviceActionsWaitForTheDeviceFirmware()
{
    VR7SourceFixture device;
    device.simulator->state().bootMonitor = true;
    VR7InternalWidget container;
    // The download button also needs an output path. With one filled in beforehand, the device
    // alone decides whether the button is enabled.
    child<QLineEdit>(container, "lineEditOutput")->setText(m_folder->filePath(QStringLiteral("memory.mseed")));
    // The buttons are collected before any source is bound; the same pointers are read again after
    // both connections.
    const DeviceActions actions = deviceActions(container);
    QVERIFY(device.createUsbSource(true));
    QVERIFY(container.setDataSource(device.source.data()));
    QVERIFY(device.connectSource());

    const VR7InternalState* state = device.source->getVR7InternalState();
    // The connection to the boot monitor succeeds, so the pages cannot rely on the connection
    // state alone: the mode tells the two kinds of board apart.
    QCOMPARE(state->mode(), VR7InternalState::MANUFACTORY_MODE);
    // Nothing to acquire from it, nor health states: the program's commands say so too.
    QCOMPARE(device.source->getProperty(IDataSource::AcquisitionAvailableProperty), QVariant(false));
    // The boot monitor has no memory of its own to erase.
    QVERIFY(!actions.erase->isEnabled());
    QCOMPARE(actions.enabled(), QStringList());

    // Programmed and replugged, it shows the device's identity and answers its status.
    QMetaObject::invokeMethod(device.source.data(), "disconnectDataSource");
    QTRY_COMPARE_WITH_TIMEOUT(device.source->getConnectionState(), DISCONNECTED, 5000);
    // The flag and the port lister are changed while disconnected, and both before the next
    // connection, which then finds a device in normal mode through the same source.
    device.simulator->state().bootMonitor = false;
    device.source->setSerialPortLister(device.usbPortLister(false));
    QVERIFY(device.connectSource());
    QCOMPARE(state->mode(), VR7InternalState::NORMAL_MODE);
    QCOMPARE(device.source->getProperty(IDataSource::AcquisitionAvailableProperty), QVariant(true));
    // Its schedule read, as the health-state refresh or the page shown reads it.
    device.source->refreshPeriodicCalibrationParameters();
    // All eight lengthy actions must come back, whereas the list was empty a moment before. The
    // wait covers the answer to the schedule just asked for.
    QTRY_COMPARE_WITH_TIMEOUT(actions.enabled().size(), actions.lengthy.size(), 5000);
    QVERIFY(actions.erase->isEnabled());
}

void TestVR7MaintenancePages::pagesShowNothingOfAFailedConnection()
{
    // A device that does not answer, as the first one of the session or after a restart.
    Vr7SimulatorState& state = m_device->simulator->state();
    // Set before the source is created, so that the first connection already meets silence.
    state.silent = true;
    VR7InternalWidget container;
    // Time enough to look at the pages while it waits, on a loaded machine too.
    QVERIFY(m_device->createTcpSource(3000));
    QVERIFY(container.setDataSource(m_device->source));
    // A source that was bound but never connected must leave the pages blank; without this check,
    // leftovers of the pages themselves could pass for effects of the failed connection.
    QCOMPARE(deviceReadings(container), QStringList());
    QCOMPARE(enabledDeviceActions(container), QStringList());

    // One failed connection from start to end, run twice: on pages that never saw a device, then
    // on pages that had shown one. The second run would catch readings coming back while the
    // connection is tried again.
    const auto connectionFails = [this, &container] {
        // What the pages show while it waits for the answers, once they took the news of the
        // connection begun: connected after them, this receiver gets each news after them.
        QObject receiver;
        bool waited = false;
        QStringList shownWhileWaiting;
        QStringList enabledWhileWaiting;
        // The receiver lives in the test's thread, so the lambda runs there and may read widgets.
        // As the context object it also ends the connection when it goes out of scope, before the
        // locals captured by reference could be used after their end.
        connect(m_device->source, &VR7DataSource::dataSourceEvent, &receiver, [&](DataSourceEventType type) {
            // Takes the first news that arrives while the connection is being opened and ignores
            // the rest. The state is read when the news is delivered, not when it was sent, so the
            // source must still be waiting then.
            if (waited || type != ConnectionStateChanged
                || m_device->source->getConnectionState() != INITIALISING_CONNECTION)
                return;
            // The results are noted here and compared after the wait, outside the reaction to the
            // signal.
            waited = true;
            shownWhileWaiting = deviceReadings(container);
            enabledWhileWaiting = enabledDeviceActions(container);
        });
        QMetaObject::invokeMethod(m_device->source, "connectDataSource", Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(waited, 5000);
        QCOMPARE(shownWhileWaiting, QStringList());
        QCOMPARE(enabledWhileWaiting, QStringList());
        // The device never answers, so the attempt ends by itself in the disconnected state; the
        // pages are checked again there, since a failure could also bring old values back.
        QTRY_COMPARE_WITH_TIMEOUT(m_device->source->getConnectionState(), DISCONNECTED, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(deviceReadings(container), QStringList(), 5000);
        QCOMPARE(enabledDeviceActions(container), QStringList());
    };
    connectionFails();

    // The device answers: its pages fill.
    state.silent = false;
    QVERIFY(m_device->connectSource());
    // The periodicity is one of the three readings showsTheDevice wants, and it comes with the
    // schedule, which is asked for here.
    QMetaObject::invokeMethod(m_device->source, "refreshPeriodicCalibrationParameters", Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(showsTheDevice(container), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(enabledDeviceActions(container).size(), 9, 5000);

    // Gone silent, reached again through the same source.
    QVERIFY(m_device->disconnectSource());
    QTRY_COMPARE_WITH_TIMEOUT(deviceReadings(container), QStringList(), 5000);
    QCOMPARE(enabledDeviceActions(container), QStringList());
    state.silent = true;
    connectionFails();
}

void TestVR7MaintenancePages::pagesForgetTheDeviceBeforeItsBootMonitor()
{
    VR7SourceFixture device;
    VR7InternalWidget container;
    QVERIFY(device.createUsbSource(false));
    QVERIFY(container.setDataSource(device.source.data()));
    QVERIFY(device.connectSource());
    // Shows the schedule as well as the configuration, so that the pages have something of each to
    // forget when the boot monitor takes the device's place.
    device.source->refreshPeriodicCalibrationParameters();
    QTRY_VERIFY_WITH_TIMEOUT(showsTheDevice(container), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(enabledDeviceActions(container).size(), 9, 5000);

    // Replugged in its boot monitor, which answers nothing, and reached through the same source.
    device.source->disconnectDataSource();
    QCOMPARE(device.source->getConnectionState(), DISCONNECTED);
    device.simulator->state().bootMonitor = true;
    device.source->setSerialPortLister(device.usbPortLister(true));
    QVERIFY(device.connectSource());
    QCOMPARE(device.source->getVR7InternalState()->mode(), VR7InternalState::MANUFACTORY_MODE);
    // The second connection succeeds but brings no values, so nothing overwrites the old ones:
    // they have to be cleared by the pages, or the former device would appear to be the board now
    // plugged in.
    QTRY_COMPARE_WITH_TIMEOUT(deviceReadings(container), QStringList(), 5000);
    QCOMPARE(enabledDeviceActions(container), QStringList());
}

void TestVR7MaintenancePages::bootMonitorAfterADeviceGetsNothingOfIt()
{
    VR7SourceFixture device;
    VR7InternalWidget container;
    container.resize(800, 600);
    container.show();
    auto* list = child<QListWidget>(container, "listWidget");
    auto* tree = child<QTreeWidget>(container, "treeWidget");
    auto* eraseData = child<QPushButton>(container, "eraseDataPushButton");
    auto* eraseAll = child<QPushButton>(container, "eraseAllPushButton");
    // Looked up directly rather than with child, which would stop the program: with a normal
    // device, having no such label at all is as good as having it hidden.
    const auto* notice = container.findChild<QLabel*>(QStringLiteral("bootMonitorNoticeLabel"));
    // Selects the pages in turn, since showing a page is what makes it ask the device. The last
    // row stays current, so the next round enters all the pages again, the first one included.
    const auto showEveryPage = [&] {
        for (int row = 0; row < list->count(); ++row)
            list->setCurrentRow(row);
        // What the pages asked of the source on their way is done before this call.
        bool asked = false;
        // Queued calls to one object run in the order they were posted, so once the flag is set,
        // the calls queued by the pages before it have been handled too.
        QMetaObject::invokeMethod(device.source.data(), [&asked] { asked = true; }, Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(asked, 5000);
    };
    QVERIFY(device.createUsbSource(false));
    QVERIFY(container.setDataSource(device.source.data()));
    QVERIFY(device.connectSource());
    showEveryPage();
    // A channel in the tree shows that the memory page really got the device's channels; the empty
    // tree expected later would otherwise prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(treeLines(tree).contains(QStringLiteral("      BDF [ ]")), 5000);
    QVERIFY(eraseData->isEnabled());
    QVERIFY(eraseAll->isEnabled());
    QVERIFY(!notice || notice->isHidden());

    // Disconnected: the page keeps nothing of the device.
    device.source->disconnectDataSource();
    QCOMPARE(treeLines(tree), QStringList());
    QVERIFY(!eraseData->isEnabled());
    QVERIFY(!eraseAll->isEnabled());

    // The same port now shows a board in its boot monitor.
    device.simulator->state().bootMonitor = true;
    device.source->setSerialPortLister(device.usbPortLister(true));
    LogCapture log;
    // Set up before the connection, so that bytes written while connecting are counted as well as
    // those written by the pages.
    QSignalSpy received(device.simulator.data(), &Vr7Simulator::bootMonitorBytesReceived);
    QVERIFY(device.connectSource());
    showEveryPage();
    showEveryPage();
    // A sentence written went whole through the link before the source took the next call;
    // the simulator reads the terminal as its bytes come.
    QVERIFY(!received.wait(300));
    // The spy above shows that nothing came during the wait; this compares the whole of what the
    // boot monitor received, earlier bytes included.
    QCOMPARE(device.simulator->bootMonitorBytes(), QByteArray());
    // Not even tried: the pages know the board answers none of the device's sentences.
    QCOMPARE(log.count(LogLevels::Warn, QStringLiteral("non envoyée")), 0);
    // The tree and the buttons are checked again because the connection just made could have
    // filled or enabled them, as it does with a normal device.
    QCOMPARE(treeLines(tree), QStringList());
    QVERIFY(!eraseData->isEnabled());
    QVERIFY(!eraseAll->isEnabled());
    QCOMPARE(deviceReadings(container), QStringList());
    // The pages say why they stay empty.
    QVERIFY(notice && !notice->isHidden());
    QVERIFY(notice->text().contains(QStringLiteral("Aucun logiciel interne")));

    // Whatever still asks the source is refused before a byte is written, and the refusal
    // says why.
    device.source->refreshPeriodicCalibrationParameters();
    // Called on the source itself, past the pages, so it is the source that must refuse them.
    device.source->updateBQTLCardState();
    device.source->changeLEDState(true);
    device.source->updateHealthStates();
    // Still no byte, although the source was asked four times: the refusals are seen in the log,
    // not on the link.
    QVERIFY(!received.wait(300));
    QCOMPARE(device.simulator->bootMonitorBytes(), QByteArray());
    QVERIFY(log.contains(LogLevels::Warn, QStringLiteral("le VR7 n'a pas de logiciel interne")));
}

void TestVR7MaintenancePages::failureOfAPageLeftIsOnlyLogged_data()
{
    // Selects the request: true switches the LED, false applies a configuration. Both reach the
    // device in a PVR7SCONF sentence, so the same delay and the same wait serve both rows.
    QTest::addColumn<bool>("led");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("told");
    QTest::newRow("LED") << true << "Echec de l'envoi de la commande pour changer l'état de la LED."
                         << "le changement d'état de la LED a finalement été pris en compte";
    QTest::newRow("configuration") << false << "Echec de l'envoi de la commande SCONF"
                                   << "la configuration demandée a finalement été prise";
}

// A request of the configuration page to a device that answers after the time-out, and
// another page chosen meanwhile: the failure is in the log, no box opens over the page
// shown, and the late answer is told.
void TestVR7MaintenancePages::failureOfAPageLeftIsOnlyLogged()
{
    QFETCH(bool, led);
    QFETCH(QString, logged);
    QFETCH(QString, told);
    VR7InternalWidget container;
    container.resize(800, 600);
    container.show();
    auto* list = child<QListWidget>(container, "listWidget");
    auto* stack = child<QStackedWidget>(container, "stackedWidget");
    auto* page = container.findChild<VR7InternalConfigurationWidget*>();
    QVERIFY(m_device->createTcpSource());
    QVERIFY(container.setDataSource(m_device->source));
    QVERIFY(m_device->connectSource());
    auto* apply = child<QPushButton>(*page, "applyPushButton");
    auto* ledButton = child<QPushButton>(*page, "ledPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(apply->isEnabled() && ledButton->isEnabled(), 5000);

    // Past the source's 2 s time-out.
    m_device->simulator->state().answerDelaysMs.insert("PVR7SCONF", 3000);
    LogCapture log;
    // The two signals have different parameters, so their member pointers have no common type to
    // choose between at run time. The SIGNAL strings do, which lets one spy serve both rows.
    QSignalSpy failed(m_device->source, led ? SIGNAL(changeLEDStateFinished(bool)) : SIGNAL(configureSequenceFailed()));
    const int first = m_device->sentenceCount();
    if (led) {
        QTest::mouseClick(ledButton, Qt::LeftButton);
    } else {
        child<QLineEdit>(*page, "stationMidLineEdit")->setText(QStringLiteral("LATE"));
        QTest::mouseClick(apply, Qt::LeftButton);
    }
    // The page may be left only once the request has reached the simulator; what is tested is an
    // answer outstanding when another page is shown.
    QTRY_VERIFY_WITH_TIMEOUT(!startingWith(m_device->sentencesSince(first), "PVR7SCONF").isEmpty(), 5000);
    // Row 3 is the reboot page, as the next line confirms.
    list->setCurrentRow(3);
    QCOMPARE(stack->currentWidget(), static_cast<QWidget*>(container.findChild<VR7RebootWidget*>()));

    QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), 10000);
    // The page took the news, posted before the spy heard it.
    QCoreApplication::processEvents();
    QVERIFY(log.contains(LogLevels::Error, logged));
    // The answer is held for 3 s against a time-out of 2 s, so this message comes about one second
    // after the failure and has to be awaited. A count of 1 also excludes a second telling.
    QTRY_COMPARE_WITH_TIMEOUT(log.count(LogLevels::WarnToast, told), 1, 5000);
    // Covers any kind of question or box, not just confirmations.
    QCOMPARE(m_prompter->asked.size(), 0);
}

void TestVR7MaintenancePages::rebootsAreConfirmed_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QByteArray>("sentence");
    // Whether the connection is lost with the reboot: it is for the device and its time board, not
    // for the calibration board.
    QTest::addColumn<bool>("disconnects");

    // The sentences are compared whole, so the "PVR7BOOT,PPS" of another button could not satisfy
    // this row, although it begins in the same way.
    QTest::newRow("device") << "rebootVR7PushButton" << "Etes-vous sûr de vouloir réinitialiser le VR7 ?"
                            << QByteArray("PVR7BOOT") << true;
    QTest::newRow("time board") << "rebootPPSCardPushButton" << "Etes-vous sûr de vouloir réinitialiser la carte PPS ?"
                                << QByteArray("PVR7BOOT,PPS") << true;
    QTest::newRow("calibration board") << "rebootK4RCardPushButton"
                                       << "Etes-vous sûr de vouloir réinitialiser la carte K4R ?"
                                       << QByteArray("PVR7BOOT,CAL") << false;
}

void TestVR7MaintenancePages::rebootsAreConfirmed()
{
    QFETCH(QString, button);
    QFETCH(QString, question);
    QFETCH(QByteArray, sentence);
    QFETCH(bool, disconnects);

    VR7RebootWidget page;
    QVERIFY(connectThrough(page));
    auto* reboot = child<QPushButton>(page, button.toLatin1().constData());
    QTRY_VERIFY_WITH_TIMEOUT(reboot->isEnabled(), 5000);

    const int first = m_device->sentenceCount();
    // Refused first, then accepted on the same page: the first half shows that the question stops
    // the sentence, the second that a refusal does not block a later attempt.
    m_prompter->confirmations << false;
    QTest::mouseClick(reboot, Qt::LeftButton);
    QCOMPARE(m_prompter->texts("confirm"), QStringList({question}));
    QTest::qWait(50);
    QVERIFY(!m_device->sentencesSince(first).contains(sentence));

    m_prompter->confirmations << true;
    QTest::mouseClick(reboot, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_device->sentencesSince(first).contains(sentence), 5000);
    if (disconnects) {
        QTRY_COMPARE_WITH_TIMEOUT(m_device->source->getConnectionState(), DISCONNECTED, 5000);
        // The button is disabled by news coming from the source's thread, which may arrive after
        // the connection state has changed, hence a wait of its own.
        QTRY_VERIFY_WITH_TIMEOUT(!reboot->isEnabled(), 5000);
    } else {
        QCOMPARE(m_device->source->getConnectionState(), CONNECTED);
        QVERIFY(reboot->isEnabled());
    }
}

void TestVR7MaintenancePages::memoryTreeListsTheChannelsAndTheirLog()
{
    VR7MemoryWidget page;
    QVERIFY(connectThrough(page));
    auto* tree = child<QTreeWidget>(page, "treeWidget");
    QTRY_VERIFY_WITH_TIMEOUT(tree->topLevelItemCount() > 0, 5000);
    // Network, station and channels are nested under the device, and only the channels can be
    // ticked. The log is listed among them as LOG.
    QCOMPARE(treeLines(tree), QStringList({"VR7", "  NX", "    SX_LX", "      BDF [ ]", "      LDO [ ]", "      LKO [ ]",
                                           "      LOG [ ]"}));
    QVERIFY(tree->topLevelItem(0)->isExpanded());
}

void TestVR7MaintenancePages::memoryDownloadOfTheTickedChannels()
{
    // utcMs(0, 0) is 2014-06-01 00:00:00 UTC, as the TIME sentence expected below shows. The
    // memory holds the log as well as the measurements, and more channels than the two that will
    // be ticked.
    SimulatedVr7Memory::fill(m_device->simulator->state(), utcMs(0, 0), utcMs(1, 0),
                             SimulatedVr7Memory::PressureEnvironmentAndLog);
    VR7MemoryWidget page;
    QVERIFY(connectThrough(page));
    auto* tree = child<QTreeWidget>(page, "treeWidget");
    auto* download = child<QPushButton>(page, "downloadPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(tree->topLevelItemCount() > 0, 5000);
    QVERIFY(!download->isEnabled());

    // The default start: the whole hour before the one of five minutes ago.
    const QDateTime start = child<QDateTimeEdit>(page, "startDateTimeEdit")->dateTime().toUTC();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QCOMPARE(start.time().minute(), 0);
    QCOMPARE(start.time().second(), 0);
    // Example: at 10:20, five minutes ago falls in the hour of 10:00, so the start is 09:00, 4800
    // s back. The extremes are 10:05:00, which gives 3900 s, and just before 11:05, which gives
    // almost 7500 s; hence the closed lower bound and the open upper one.
    QVERIFY(start.secsTo(now) >= 3600 + 300 && start.secsTo(now) < 2 * 3600 + 300);

    const QString output = m_folder->filePath(QStringLiteral("memory.mseed"));
    // A bare file name is not enough, as it names no folder; the chooser then supplies the full
    // path. No channel is ticked yet when the button becomes enabled.
    child<QLineEdit>(page, "lineEditOutput")->setText(QStringLiteral("memory.mseed"));
    QVERIFY(!download->isEnabled());
    m_prompter->fileNames << output;
    QTest::mouseClick(child<QToolButton>(page, "toolButtonOutput"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(page, "lineEditOutput")->text(), output);
    QVERIFY(download->isEnabled());

    child<QDateTimeEdit>(page, "startDateTimeEdit")->setDateTime(QDateTime::fromMSecsSinceEpoch(utcMs(0, 0), Qt::UTC));
    findItem(tree, "SX_LX", "BDF")->setCheckState(0, Qt::Checked);
    findItem(tree, "SX_LX", "LOG")->setCheckState(0, Qt::Checked);
    // Noted as the page takes each news, after its own reaction: a short download on a busy
    // machine may begin and end between two polls of the button.
    bool disabledWhileRunning = false;
    bool buttonDisabledWhileRunning = false;
    // Connected after the page, so the page has handled the same signal before this runs and the
    // button already shows its reaction. The flags are only ever raised, so a later signal cannot
    // erase what was seen.
    connect(m_device->source, &VR7DataSource::availableStateChanged, this, [&] {
        const bool running = m_device->source->isDownloadingData();
        disabledWhileRunning = disabledWhileRunning || running;
        buttonDisabledWhileRunning = buttonDisabledWhileRunning || (running && !download->isEnabled());
    });
    const int first = m_device->sentenceCount();
    QTest::mouseClick(download, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(buttonDisabledWhileRunning, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 10000);
    QVERIFY(disabledWhileRunning);
    QCOMPARE(m_device->sentencesSince(first),
             QList<QByteArray>({"HELLO", "SELECT ???", "TIME 2014,6,1,0,0,0 2014,6,1,1,0,0", "BYE"}));
    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray records = file.readAll();
    QVERIFY(records.size() > 0);
    // The file is made of whole 512-byte records, with no packet header or partial record left
    // between them.
    QCOMPARE(records.size() % 512, 0);
    // Only the ticked channels, the log records included.
    QSet<QByteArray> channels;
    // In a miniSEED record the three characters of the channel code stand at bytes 15 to 17. The
    // set drops repetitions, so it compares which channels are present, not how many records each
    // has.
    for (int offset = 0; offset < records.size(); offset += 512)
        channels.insert(records.mid(offset + 15, 3));
    QCOMPARE(channels, QSet<QByteArray>({"BDF", "LOG"}));
}

void TestVR7MaintenancePages::memoryWindowStartsAtTheSecondShown_data()
{
    QTest::addColumn<bool>("edited");
    QTest::newRow("default start") << false;
    // The day moved back with the keyboard, the time left as it was.
    QTest::newRow("edited start") << true;
}

void TestVR7MaintenancePages::memoryWindowStartsAtTheSecondShown()
{
    QFETCH(bool, edited);
    VR7MemoryWidget page;
    auto* startEdit = child<QDateTimeEdit>(page, "startDateTimeEdit");
    const QDateTime shown = startEdit->dateTime().toUTC();
    // Rebuilds the time from hours, minutes and seconds, which drops any milliseconds: the window
    // must start at the second displayed, not at a fraction of it hidden in the editor. The edited
    // row expects the same time one day earlier.
    const QDateTime start = QDateTime(shown.date(), QTime(shown.time().hour(), shown.time().minute(),
                                                          shown.time().second()), Qt::UTC).addDays(edited ? -1 : 0);
    // All the record times below count from this instant. Samples are 10 ms apart, so a 2 s record
    // starting 1990 ms earlier has its last sample exactly on it; the extra 200 s put 100 more
    // records before that one, which must not be downloaded.
    const qint64 startMs = start.toMSecsSinceEpoch();
    // Records of 2 s, the one holding the window's first instant ending on it: its last
    // sample is the window's first.
    SimulatedVr7Memory::fill(m_device->simulator->state(), startMs - 1990 - 200 * 1000, startMs + 2 * 3600 * 1000,
                             SimulatedVr7Memory::PressureOnly);
    QVERIFY(connectThrough(page));
    auto* tree = child<QTreeWidget>(page, "treeWidget");
    QTRY_VERIFY_WITH_TIMEOUT(findItem(tree, "SX_LX", "BDF"), 5000);
    findItem(tree, "SX_LX", "BDF")->setCheckState(0, Qt::Checked);
    const QString output = m_folder->filePath(QStringLiteral("memory.mseed"));
    child<QLineEdit>(page, "lineEditOutput")->setText(output);
    if (edited) {
        // The section is chosen before the key is sent, because the key acts on the current
        // section: Down on the day takes one day off and leaves the time alone.
        startEdit->setFocus();
        startEdit->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(startEdit, Qt::Key_Down);
        QCOMPARE(startEdit->dateTime().toUTC().date(), start.date());
    }
    auto* download = child<QPushButton>(page, "downloadPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 5000);
    QTest::mouseClick(download, Qt::LeftButton);
    // First disabled, then enabled: the pair of waits frames the download. Waiting only for the
    // enabled state would succeed at once, before the download began.
    QTRY_VERIFY_WITH_TIMEOUT(!download->isEnabled(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 10000);

    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray records = file.readAll();
    // The record ending on the first instant counts for 1. The next starts 10 ms after it, and one
    // starts every 2 s through the hour: 1800 more, so 1801 in all.
    QCOMPARE(records.size(), 1801 * 512);
    QByteArray first;
    // Finds the same record among those the simulator sent. Its packet begins with 8 bytes of
    // SeedLink header, which the file must not contain. If it was never sent, first stays empty
    // and the comparison fails.
    for (const Vr7SimulatorRecord& record : m_device->simulator->sentRecords()) {
        if (record.startTimeMs == startMs - 1990.0)
            first = record.packet.mid(8);
    }
    QCOMPARE(records.left(512), first);
}

void TestVR7MaintenancePages::memoryDownloadAsksBeforeReplacingAFile()
{
    // Filled beyond the hour that will be asked for, so the window and not the end of the memory
    // sets the size of the file.
    SimulatedVr7Memory::fill(m_device->simulator->state(), utcMs(0, 0), utcMs(70, 0), SimulatedVr7Memory::PressureOnly);
    VR7MemoryWidget page;
    QVERIFY(connectThrough(page));
    auto* tree = child<QTreeWidget>(page, "treeWidget");
    QTRY_VERIFY_WITH_TIMEOUT(findItem(tree, "SX_LX", "BDF"), 5000);
    findItem(tree, "SX_LX", "BDF")->setCheckState(0, Qt::Checked);
    child<QDateTimeEdit>(page, "startDateTimeEdit")->setDateTime(QDateTime::fromMSecsSinceEpoch(utcMs(0, 0), Qt::UTC));
    // A recognisable former content, which tells an untouched file from one that was emptied or
    // rewritten.
    const QString output = writeFile(QStringLiteral("memory.mseed"), "former download");
    child<QLineEdit>(page, "lineEditOutput")->setText(output);
    auto* download = child<QPushButton>(page, "downloadPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 5000);

    // Refused: nothing is asked of the device and the file stays.
    const int first = m_device->sentenceCount();
    m_prompter->confirmations = {false};
    QTest::mouseClick(download, Qt::LeftButton);
    QCOMPARE(m_prompter->texts("confirm").size(), 1);
    // The question must name the file about to be lost, in the platform's notation.
    QVERIFY(m_prompter->texts("confirm").first().contains(QDir::toNativeSeparators(output)));
    QTest::qWait(100);
    QVERIFY(m_device->sentencesSince(first).isEmpty());
    QVERIFY(download->isEnabled());
    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("former download"));
    // The same QFile is opened again after the second download, which requires closing it here.
    file.close();

    // Agreed: the download replaces it.
    m_prompter->confirmations = {true};
    QTest::mouseClick(download, Qt::LeftButton);
    // The prompter keeps the earlier questions, so 2 means that one more was asked: the first
    // refusal is not remembered as an answer.
    QCOMPARE(m_prompter->texts("confirm").size(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!download->isEnabled(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 10000);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // One hour of 2 s records, 3600 / 2 = 1800. Here the window starts on a record's first sample,
    // so there is no extra record as in memoryWindowStartsAtTheSecondShown.
    QCOMPARE(file.readAll().size(), 1800 * 512);
}

void TestVR7MaintenancePages::erasingIsConfirmed_data()
{
    QTest::addColumn<QString>("button");
    // The answers given in order, with the number of questions expected beside them. Erasing the
    // data asks once, erasing all asks twice, and a refusal ends the sequence: refused at the
    // first question, the second is not asked.
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("questions");
    // An empty sentence marks a row in which nothing may be sent.
    QTest::addColumn<QByteArray>("sentence");

    QTest::newRow("data, refused") << "eraseDataPushButton" << QList<bool>({false}) << 1 << QByteArray();
    QTest::newRow("data") << "eraseDataPushButton" << QList<bool>({true}) << 1 << QByteArray("PVR7WIPE,DATA");
    QTest::newRow("all, refused first") << "eraseAllPushButton" << QList<bool>({false}) << 1 << QByteArray();
    QTest::newRow("all, refused second") << "eraseAllPushButton" << QList<bool>({true, false}) << 2 << QByteArray();
    QTest::newRow("all") << "eraseAllPushButton" << QList<bool>({true, true}) << 2 << QByteArray("PVR7WIPE,ALL");
}

void TestVR7MaintenancePages::erasingIsConfirmed()
{
    QFETCH(QString, button);
    QFETCH(QList<bool>, answers);
    QFETCH(int, questions);
    QFETCH(QByteArray, sentence);

    VR7MemoryWidget page;
    QVERIFY(connectThrough(page));
    auto* erase = child<QPushButton>(page, button.toLatin1().constData());
    QTRY_VERIFY_WITH_TIMEOUT(erase->isEnabled(), 5000);
    const int first = m_device->sentenceCount();
    m_prompter->confirmations = answers;
    QTest::mouseClick(erase, Qt::LeftButton);
    QCOMPARE(m_prompter->texts("confirm").size(), questions);
    if (sentence.isEmpty()) {
        QTest::qWait(50);
        // Looks for any erasing sentence, not just the one of this button, and checks that the
        // connection survived the refusal.
        QVERIFY(startingWith(m_device->sentencesSince(first), "PVR7WIPE").isEmpty());
        QCOMPARE(m_device->source->getConnectionState(), CONNECTED);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(m_device->sentencesSince(first).contains(sentence), 5000);
        // A confirmed erase ends in a disconnection, for the data alone as for the whole memory.
        QTRY_COMPARE_WITH_TIMEOUT(m_device->source->getConnectionState(), DISCONNECTED, 5000);
    }
}

void TestVR7MaintenancePages::nothingRestartsOrErasesDuringADownload()
{
    Vr7SimulatorState& state = m_device->simulator->state();
    // A long window streamed slowly: the download outlasts the checks below.
    state.memoryBeginMs = utcMs(0, 0);
    state.memoryEndMs = utcMs(50, 0);
    state.samplesPerRecord = 100;
    // One record every 50 ms, each of 100 samples, is 20 small records a second: the stream has
    // many of them to send and stays busy while the buttons and slots are tried.
    state.windowRecordsPerTick = 1;
    state.streamTickMs = 50;
    VR7MemoryWidget memory;
    VR7RebootWidget reboot;
    // Both pages follow the same source, so the download started below must be noticed by pages
    // that did not ask for it.
    QVERIFY(connectThrough(memory, reboot));
    QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(memory, "eraseDataPushButton")->isEnabled(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(reboot, "rebootVR7PushButton")->isEnabled(), 5000);

    // Started on the source itself and queued into its thread, with no page involved. The duration
    // is in milliseconds: 3600000 is one hour.
    QMetaObject::invokeMethod(m_device->source, "downloadData", Qt::QueuedConnection, Q_ARG(QStringList, {"BDF"}),
                              Q_ARG(QDateTime, QDateTime::fromMSecsSinceEpoch(utcMs(0, 0), Qt::UTC)),
                              Q_ARG(double, 3600000.0), Q_ARG(QString, m_folder->filePath(QStringLiteral("long.mseed"))));
    QTRY_VERIFY_WITH_TIMEOUT(m_device->source->isDownloadingData(), 5000);
    for (const char* button : {"eraseDataPushButton", "eraseAllPushButton"})
        QTRY_VERIFY_WITH_TIMEOUT(!child<QPushButton>(memory, button)->isEnabled(), 5000);
    for (const char* button : {"rebootVR7PushButton", "rebootPPSCardPushButton", "rebootK4RCardPushButton"})
        QTRY_VERIFY_WITH_TIMEOUT(!child<QPushButton>(reboot, button)->isEnabled(), 5000);

    // Asked all the same, the data source refuses.
    LogCapture capture;
    const int first = m_device->sentenceCount();
    // The five slots behind the buttons just found disabled. They are queued so that they run in
    // the source's thread, where the download is going on.
    for (const char* slot : {"eraseVR7DataMemory", "eraseVR7AllMemory", "rebootDevice", "rebootPPSCard", "rebootK4RCard"})
        QMetaObject::invokeMethod(m_device->source, slot, Qt::QueuedConnection);
    // One warning per slot, five in all. Waiting for the count also ensures that the five calls
    // were handled before the absence of sentences is checked.
    QTRY_COMPARE_WITH_TIMEOUT(capture.count(LogLevels::WarnToast), 5, 5000);
    QVERIFY(startingWith(m_device->sentencesSince(first), "PVR7").isEmpty());
    // The refusals must leave the download running and the device connected. It is still running
    // when the test returns; cleanup ends it with the source.
    QVERIFY(m_device->source->isDownloadingData());
    QCOMPARE(m_device->source->getConnectionState(), CONNECTED);
}

void TestVR7MaintenancePages::schedulePageShowsTheDeviceSchedule_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<qint64>("firstRun");
    // The code used by the device: 1 for MLS and 0 for a sine here. It is not the identifier the
    // source uses, which scheduleDisplayRules passes as 3 and 2.
    QTest::addColumn<int>("typeCode");
    QTest::addColumn<QList<QByteArray>>("parameters");
    QTest::addColumn<QString>("periodicity");
    QTest::addColumn<int>("customMinutes");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariantMap>("editor");

    const qint64 june = 1401580800; // 2014-06-01 00:00:00 UTC
    // The device counts in seconds and the page in minutes: 604800 / 60 = 10080. The minutes are
    // set even for a listed periodicity, whose custom box stays hidden. The parameters come in the
    // order first value, amplitude, repeat, the first being the order for MLS and the frequency
    // for a sine.
    QTest::newRow("weekly MLS") << 604800 << june << 1 << QList<QByteArray>({"12", "5000", "2"}) << "Hebdomadaire"
                                << 10080 << "MLS" << QVariantMap({{"Order", 12}, {"Amplitude", 5000.0}, {"Repeat", 2}});
    // 3600 s is not among the listed periodicities, so it appears as a custom one of 60 minutes.
    QTest::newRow("hourly sine") << 3600 << june << 0 << QList<QByteArray>({"40", "5000", "3"})
                                 << "Valeur personnalisée" << 60 << "Sinus"
                                 << QVariantMap({{"Frequency", 40.0}, {"Amplitude", 5000.0}, {"Repeat", 3}});
    // A period of 0 has two meanings, settled by the first run: none at all here, and a single one
    // in the next row, which has a date. The minutes of both rows are 0, which skips the check of
    // the custom box.
    QTest::newRow("never") << 0 << qint64(0) << 1 << QList<QByteArray>({"13", "10000", "4"}) << "Jamais" << 0 << "MLS"
                           << QVariantMap({{"Order", 13}});
    QTest::newRow("once") << 0 << june << 1 << QList<QByteArray>({"13", "10000", "4"}) << "Unique" << 0 << "MLS"
                          << QVariantMap({{"Order", 13}});
}

void TestVR7MaintenancePages::schedulePageShowsTheDeviceSchedule()
{
    QFETCH(int, period);
    QFETCH(qint64, firstRun);
    QFETCH(int, typeCode);
    QFETCH(QList<QByteArray>, parameters);
    QFETCH(QString, periodicity);
    QFETCH(int, customMinutes);
    QFETCH(QString, type);
    QFETCH(QVariantMap, editor);

    // The schedule is put in the simulator before the connection, so the page can show no other
    // one, not even briefly.
    Vr7SimulatorState& state = m_device->simulator->state();
    state.calibrationPeriod = period;
    state.calibrationFirstRun = firstRun;
    state.calibrationTypeCode = typeCode;
    state.calibrationParameters = parameters;
    VR7CalibrationWidget page;
    QVERIFY(connectedSource());
    page.setDataSource(m_device->source);
    const int first = m_device->sentenceCount();
    // Showing the page asks the device.
    page.show();
    QTRY_VERIFY_WITH_TIMEOUT(m_device->sentencesSince(first).contains("PVR7QPERCAL"), 5000);
    auto* periodicities = child<QComboBox>(page, "periodicityComboBox");
    QTRY_COMPARE_WITH_TIMEOUT(periodicities->currentText(), periodicity, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(child<QComboBox>(page, "calibTypeComboBox")->currentText(), type, 5000);
    if (customMinutes > 0)
        QCOMPARE(child<QSpinBox>(page, "customPeriodicitySpinBox")->value(), customMinutes);
    // Visible only for the custom choice; it still holds a value when hidden.
    QCOMPARE(child<QSpinBox>(page, "customPeriodicitySpinBox")->isVisible(), periodicity == "Valeur personnalisée");
    if (firstRun > 0)
        QCOMPARE(child<QDateTimeEdit>(page, "firstExecutionDateTimeEdit")->dateTime().toUTC(),
                 QDateTime::fromSecsSinceEpoch(firstRun, Qt::UTC));
    VR7CalibrationConfigurationWidget* shownEditor = parameterEditor(page);
    QVERIFY(shownEditor);
    const CalibrationConfiguration shown = shownEditor->getConfiguration();
    // Only the keys named by the row are checked. Values are compared as doubles with a tolerance,
    // because the editor may hold integers where the row has doubles.
    for (auto entry = editor.constBegin(); entry != editor.constEnd(); ++entry)
        QVERIFY2(qAbs(shown.value(entry.key()).toDouble() - entry.value().toDouble()) < 1e-6, qPrintable(entry.key()));
}

void TestVR7MaintenancePages::scheduleIsSentToTheDevice()
{
    VR7CalibrationWidget page;
    QVERIFY(connectedSource());
    page.setDataSource(m_device->source);
    page.show();
    auto* apply = child<QPushButton>(page, "applyPushButton");
    // Nothing to apply before the device's schedule is shown; showing the page asks for it.
    QVERIFY(!apply->isEnabled());
    // Waits until the editor holds the device's own frequency of 1000, so that the answer has
    // arrived before the test enters its values; coming later, it would overwrite them.
    QTRY_VERIFY_WITH_TIMEOUT(apply->isEnabled() && parameterEditor(page)
                                 && parameterEditor(page)->getConfiguration().value(QStringLiteral("Frequency")) == 1000,
                             5000);

    // Index 4 is the custom periodicity, which makes the page use the box below: 90 minutes,
    // expected on the device as 90 × 60 = 5400 s.
    child<QComboBox>(page, "periodicityComboBox")->setCurrentIndex(4);
    child<QSpinBox>(page, "customPeriodicitySpinBox")->setValue(90);
    child<QDateTimeEdit>(page, "firstExecutionDateTimeEdit")
        ->setDateTime(QDateTime(QDate(2015, 3, 2), QTime(4, 5, 6), Qt::UTC));
    child<QComboBox>(page, "calibTypeComboBox")->setCurrentIndex(1);
    // Fetched after the type was changed, because that change replaces the editor; a pointer taken
    // earlier would be to the one given up.
    VR7CalibrationConfigurationWidget* sine = parameterEditor(page);
    QVERIFY(sine);
    QVERIFY(sine->getConfiguration().contains(QStringLiteral("Frequency")));
    sine->setConfiguration({{"Frequency", 250}, {"Amplitude", 2500}, {"Repeat", 6}});

    const int first = m_device->sentenceCount();
    QTest::mouseClick(apply, Qt::LeftButton);
    Vr7SimulatorState& state = m_device->simulator->state();
    QTRY_COMPARE_WITH_TIMEOUT(state.calibrationPeriod, 5400, 5000);
    QCOMPARE(state.calibrationFirstRun, QDateTime(QDate(2015, 3, 2), QTime(4, 5, 6), Qt::UTC).toSecsSinceEpoch());
    QCOMPARE(state.calibrationTypeCode, 0);
    // Sent as plain whole numbers, in the order frequency, amplitude, repeat, whatever the order
    // of the editor's map.
    QCOMPARE(state.calibrationParameters, QList<QByteArray>({"250", "2500", "6"}));
    QVERIFY(!startingWith(m_device->sentencesSince(first), "PVR7WPERCAL").isEmpty());
    // The device's answer comes back to the page.
    QTRY_COMPARE_WITH_TIMEOUT(m_device->source->getVR7PeriodicCalibrationParameters()->periodicity(), 5400, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(child<QSpinBox>(page, "customPeriodicitySpinBox")->value(), 90, 5000);

    // A listed periodicity is sent as it is, whatever the custom value.
    child<QComboBox>(page, "periodicityComboBox")->setCurrentIndex(2);
    // Index 2 is the weekly choice. The custom box still holds 90, so a page that read the box
    // instead of the list would send 5400 again rather than 604800.
    QTest::mouseClick(apply, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(state.calibrationPeriod, 604800, 5000);
}

// The device takes a schedule after its answer's time-out: the operator, told it failed, is
// told it was taken after all, once, and the page shows it.
void TestVR7MaintenancePages::lateScheduleAnswerIsTold()
{
    VR7CalibrationWidget page;
    QVERIFY(connectedSource());
    page.setDataSource(m_device->source);
    page.show();
    auto* apply = child<QPushButton>(page, "applyPushButton");
    auto* periodicity = child<QComboBox>(page, "periodicityComboBox");
    QTRY_VERIFY_WITH_TIMEOUT(apply->isEnabled() && parameterEditor(page), 5000);

    // Past the source's 2 s time-out.
    m_device->simulator->state().answerDelaysMs.insert("PVR7WPERCAL", 3000);
    // Weekly, which differs from what the page showed before; the period read from the simulator
    // at the end can then only come from this request.
    periodicity->setCurrentIndex(2);
    LogCapture log;
    QTest::mouseClick(apply, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(LogLevels::Error, QStringLiteral("Echec de la mise à jour de la calibration "
                                                                           "périodique.")),
                             5000);
    // At the failure, 2 s after the request, the answer held for 3 s has not come yet: nothing may
    // announce success so early.
    QCOMPARE(log.count(LogLevels::WarnToast), 0);
    const QString told = QStringLiteral("la calibration périodique demandée a finalement été prise en compte");
    QTRY_COMPARE_WITH_TIMEOUT(log.count(LogLevels::WarnToast, told), 1, 5000);
    QCOMPARE(m_device->simulator->state().calibrationPeriod, 604800);
    // The index was already 2 when the request left; the wait makes sure that the late answer,
    // once taken, leaves the page on the accepted schedule.
    QTRY_COMPARE_WITH_TIMEOUT(periodicity->currentIndex(), 2, 5000);

    // Told once: the device's next answers say nothing new.
    QSignalSpy answered(m_device->source->getVR7PeriodicCalibrationParameters(), &VR7PeriodicCalibrationParameters::changed);
    // Asks for the schedule once more and waits for the source's parameters to signal it, so that
    // the final count is taken after a further answer was really handled.
    QMetaObject::invokeMethod(m_device->source, "refreshPeriodicCalibrationParameters", Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(!answered.isEmpty(), 5000);
    QCOMPARE(log.count(LogLevels::WarnToast), 1);
}

void TestVR7MaintenancePages::scheduleDisplayRules_data()
{
    QTest::addColumn<int>("periodicity");
    // The identifier in the source's own terms: 3 is MLS and 2 is a sine, while 0 is a type the
    // page does not know.
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<QByteArray>>("values");
    QTest::addColumn<QString>("shownPeriodicity");
    QTest::addColumn<int>("customMinutes");
    QTest::addColumn<QString>("shownType");
    QTest::addColumn<QVariantMap>("editor");

    // 90 / 60 is 1.5, shown as 1: the custom box holds whole minutes and the rest is dropped.
    QTest::newRow("90 s") << 90 << 3 << QList<QByteArray>({"10", "2500", "2"}) << "Valeur personnalisée" << 1 << "MLS"
                          << QVariantMap({{"Order", 10}, {"Amplitude", 2500.0}, {"Repeat", 2}});
    // A negative period falls on the custom choice but does not touch its box, which keeps the 77
    // the test puts there. With no values given, the editor keeps its defaults.
    QTest::newRow("negative keeps the custom value") << -5 << 3 << QList<QByteArray>() << "Valeur personnalisée" << 77
                                                     << "MLS" << QVariantMap({{"Order", 13}, {"Repeat", 4}});
    // 2629800 s is a twelfth of a year of 365.25 days, and 43830 minutes.
    QTest::newRow("monthly") << 2629800 << 2 << QList<QByteArray>({"500", "5000", "8"}) << "Mensuel" << 43830 << "Sinus"
                             << QVariantMap({{"Frequency", 500.0}, {"Amplitude", 5000.0}, {"Repeat", 8}});
    // A single value sets the first parameter only: the frequency becomes 250, while amplitude and
    // repeat stay at the sine editor's defaults, 10000 and 10.
    QTest::newRow("fewer values keep the defaults") << 604800 << 2 << QList<QByteArray>({"250"}) << "Hebdomadaire"
                                                    << 10080 << "Sinus"
                                                    << QVariantMap({{"Frequency", 250.0}, {"Amplitude", 10000.0}, {"Repeat", 10}});
    // The type shown before, MLS, stays, and the three values are ignored: an order of 13 and a
    // repeat of 4 are the defaults, not 1 and 3.
    QTest::newRow("unknown type keeps the choice") << 604800 << 0 << QList<QByteArray>({"1", "2", "3"}) << "Hebdomadaire"
                                                   << 10080 << "MLS" << QVariantMap({{"Order", 13}, {"Repeat", 4}});
}

void TestVR7MaintenancePages::scheduleDisplayRules()
{
    QFETCH(int, periodicity);
    QFETCH(int, type);
    QFETCH(QList<QByteArray>, values);
    QFETCH(QString, shownPeriodicity);
    QFETCH(int, customMinutes);
    QFETCH(QString, shownType);
    QFETCH(QVariantMap, editor);

    VR7CalibrationWidget page;
    // Created but never connected: no answer of the device can interfere with the values written
    // by hand below.
    QVERIFY(m_device->createTcpSource());
    page.setDataSource(m_device->source);
    // As the device's answers fill the source's own schedule: a first MLS one shown.
    VR7PeriodicCalibrationParameters* schedule = m_device->source->getVR7PeriodicCalibrationParameters();
    // Gives the page a known starting point. The rows that change neither the type nor the editor
    // need a first MLS schedule to fall back on.
    schedule->setFirstExecutionDateTime(QDateTime(QDate(2014, 1, 1), QTime(0, 0), Qt::UTC));
    schedule->setCalibrationType(MLSCalibrationIdentifier);
    // Neither a default nor the result of any row that sets the box, so finding 77 afterwards
    // proves that it was left alone.
    child<QSpinBox>(page, "customPeriodicitySpinBox")->setValue(77);
    schedule->setPeriodicity(periodicity);
    schedule->setFirstExecutionDateTime(QDateTime(QDate(2014, 6, 1), QTime(0, 0), Qt::UTC));
    // The cast lets the table carry a number outside the known identifiers, such as 0. The type
    // comes before the values, so that these reach an editor of the right kind.
    schedule->setCalibrationType(static_cast<CalibrationOperationIdentifier>(type));
    schedule->setAdditionalsParameters(values);
    // Read without waiting: the setters run in the test's thread, which is also the page's.
    QCOMPARE(child<QComboBox>(page, "periodicityComboBox")->currentText(), shownPeriodicity);
    QCOMPARE(child<QSpinBox>(page, "customPeriodicitySpinBox")->value(), customMinutes);
    QCOMPARE(child<QComboBox>(page, "calibTypeComboBox")->currentText(), shownType);
    VR7CalibrationConfigurationWidget* shownEditor = parameterEditor(page);
    QVERIFY(shownEditor);
    const CalibrationConfiguration shown = shownEditor->getConfiguration();
    for (auto entry = editor.constBegin(); entry != editor.constEnd(); ++entry)
        QVERIFY2(qAbs(shown.value(entry.key()).toDouble() - entry.value().toDouble()) < 1e-6, qPrintable(entry.key()));
}

void TestVR7MaintenancePages::changingTheTypeGivesAFreshEditor()
{
    // No source is needed: the page has an editor from the start, and changing the type is handled
    // by the page alone.
    VR7CalibrationWidget page;
    auto* types = child<QComboBox>(page, "calibTypeComboBox");
    // 7 differs from the default of 13, so the last check can tell a new editor from the old one
    // brought back with its value.
    parameterEditor(page)->setConfiguration({{"Order", 7}});
    types->setCurrentIndex(1);
    QVERIFY(parameterEditor(page)->getConfiguration().contains(QStringLiteral("Frequency")));
    types->setCurrentIndex(0);
    QCOMPARE(parameterEditor(page)->getConfiguration().value(QStringLiteral("Order")).toInt(), 13);
}

// The test class is declared in a .cpp, so the code that moc generates for its Q_OBJECT has to be
// included here, after the declaration; without it the slots would have no meta-object and the
// link would fail.
HALVOREN_TEST_MAIN(TestVR7MaintenancePages)
#include "tst_vr7maintenancepages.moc"
