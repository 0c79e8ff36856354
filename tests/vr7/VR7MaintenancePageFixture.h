/*
 * Turns the maintenance pages into lists of text that a test can compare, and runs the device
 * those pages talk to. The free functions find widgets by type and object name under a page or its
 * container, and return names, readings or borrowed pointers. The fixture supplies the source:
 * setUp() first, then connectedSource() or connectThrough(), then the test's own steps, and
 * tearDown() last. Pages passed to connectThrough() are bound before the connection starts.
 */
#ifndef HALVOREN_VR7MAINTENANCEPAGEFIXTURE_H
#define HALVOREN_VR7MAINTENANCEPAGEFIXTURE_H

#include "FirmwareImageFiles.h"
#include "LogCapture.h"
#include "QueuedSignalSpy.h"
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
#include <functional>

using namespace Halvoren::Core::Log;
using SimulatedVr7Memory::utcMs;

// Readings of the maintenance pages and the fixture their tests share.

template <typename Widget>
inline Widget* child(QWidget& page, const char* name)
{
    // The search goes through all descendants. A missing widget ends the whole test program
    // through qFatal(), so callers use the result without a null check.
    Widget* widget = page.findChild<Widget*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no %s on the page", name);
    return widget;
}

// "name" or "name (checkable)" for each item, indented by depth.
inline QStringList treeLines(const QTreeWidget* tree)
{
    QStringList lines;
    // A std::function because the lambda calls itself, which it could not do through an auto
    // variable. Parents come before their children, at two spaces a level: a checkable item at
    // depth 2 gives four spaces, its text and " [ ]".
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item, int depth) {
        // An item has check-state data only once a state was set on it, so the mark tells that it
        // can be ticked, not whether it is.
        const bool checkable = item->data(0, Qt::CheckStateRole).isValid();
        lines << QString(depth * 2, QLatin1Char(' ')) + item->text(0) + (checkable ? QStringLiteral(" [ ]") : QString());
        for (int index = 0; index < item->childCount(); ++index)
            walk(item->child(index), depth + 1);
    };
    for (int index = 0; index < tree->topLevelItemCount(); ++index)
        walk(tree->topLevelItem(index), 0);
    return lines;
}

// Matches the station's text exactly at any depth, then looks only at its direct children. The
// first match wins; null when there is none.
inline QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& station, const QString& channel)
{
    const QList<QTreeWidgetItem*> stations = tree->findItems(station, Qt::MatchExactly | Qt::MatchRecursive);
    for (QTreeWidgetItem* item : stations) {
        for (int index = 0; index < item->childCount(); ++index) {
            if (item->child(index)->text(0) == channel)
                return item->child(index);
        }
    }
    return nullptr;
}

// Keeps the order and the duplicates, so a test can count repeated sentences; an empty prefix
// keeps them all.
inline QList<QByteArray> startingWith(const QList<QByteArray>& sentences, const QByteArray& prefix)
{
    QList<QByteArray> result;
    for (const QByteArray& sentence : sentences) {
        if (sentence.startsWith(prefix))
            result << sentence;
    }
    return result;
}

// The page's parameter editor, once the one it replaced is gone.
inline VR7CalibrationConfigurationWidget* parameterEditor(QWidget& page)
{
    // A widget given to deleteLater() remains a child of the page until its deferred deletion is
    // handled. Without this, a replaced editor could still be found beside the new one, and the
    // count of two would give null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto editors = page.findChildren<VR7CalibrationConfigurationWidget*>();
    return editors.size() == 1 ? editors.first() : nullptr;
}

// The buttons of the five device pages that talk to the device at length, by page, and the
// memory page's erase button, which stays usable on any connected device.
struct DeviceActions
{
    QList<QPair<QString, QPushButton*>> lengthy;
    QPushButton* erase = nullptr;

    // Names come in the order deviceActions() added them, whatever the order in which the buttons
    // became usable.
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

// Page appears in no argument, so each call must name it. The class name goes into the result
// because several pages have a button of the same name, such as "applyPushButton", and only the
// prefix tells them apart.
template <typename Page>
inline QPair<QString, QPushButton*> pageButton(QWidget& container, const char* name)
{
    Page* page = container.findChild<Page*>();
    if (!page)
        qFatal("no page for %s", name);
    return {QString::fromLatin1(Page::staticMetaObject.className()) + QStringLiteral("::") + QLatin1String(name),
            child<QPushButton>(*page, name)};
}

inline DeviceActions deviceActions(QWidget& container)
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
    // The erase button is kept out of the lengthy list, so enabled() does not report it and a test
    // checks it by itself.
    actions.erase = pageButton<VR7MemoryWidget>(container, "eraseAllPushButton").second;
    return actions;
}

// What the configuration, schedule and reboot pages show of a device, as "name=text".
inline QStringList deviceReadings(QWidget& container)
{
    QStringList shown;
    const auto add = [&shown](const QObject* widget, const QString& text) {
        // Blank texts are dropped, so a reading is in the list only when its widget shows
        // something; showsTheDevice() relies on this.
        if (!text.trimmed().isEmpty())
            shown << widget->objectName() + QLatin1Char('=') + text;
    };
    // Lets go of editors already replaced, which would otherwise be listed as a second "parameter
    // editor".
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The container must hold all three pages, since the loop uses each pointer unchecked.
    const QList<QWidget*> pages = {container.findChild<VR7InternalConfigurationWidget*>(),
                                   container.findChild<VR7CalibrationWidget*>(), container.findChild<VR7RebootWidget*>()};
    for (QWidget* page : pages) {
        for (const QLineEdit* edit : page->findChildren<QLineEdit*>()) {
            // A spin box or date editor has a line edit of its own inside; it is skipped here
            // because the loops below read those boxes under their own names.
            if (!qobject_cast<QAbstractSpinBox*>(edit->parent()))
                add(edit, edit->text());
        }
        for (const QComboBox* box : page->findChildren<QComboBox*>())
            add(box, box->currentText());
        // cleanText() leaves out the prefix and suffix, so a unit shown in the box does not enter
        // the reading.
        for (const QDoubleSpinBox* box : page->findChildren<QDoubleSpinBox*>())
            add(box, box->cleanText());
        for (const QDateTimeEdit* edit : page->findChildren<QDateTimeEdit*>())
            add(edit, edit->text());
        for (const QObject* editor : page->findChildren<VR7CalibrationConfigurationWidget*>())
            add(editor, QStringLiteral("parameter editor"));
    }
    // A button's text is no editor value, so the LED is read apart; "-" counts as nothing shown.
    const auto* led = child<QPushButton>(*pages.first(), "ledPushButton");
    if (led->text() != QLatin1String("-"))
        add(led, led->text());
    return shown;
}

// The enabled actions of the configuration, schedule and reboot pages.
inline QStringList enabledDeviceActions(QWidget& container)
{
    // Unlike deviceActions(), this takes in the load, save and LED buttons and leaves out the
    // magnet and memory pages.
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
inline bool showsTheDevice(QWidget& container)
{
    const QStringList shown = deviceReadings(container);
    // The serial number must begin with the simulated one, while the other two match on the name
    // alone: any text will do, as blank ones never reach the list.
    for (const char* reading : {"serialNumberLineEdit=VR7SIM000042", "periodicityComboBox=", "bootDateTimeLineEdit="}) {
        if (!std::any_of(shown.cbegin(), shown.cend(),
                         [reading](const QString& text) { return text.startsWith(QLatin1String(reading)); }))
            return false;
    }
    return true;
}

// A VR7 data source in its own thread against the simulated VR7, the scripted prompter and
// a private folder: each test class takes fresh ones in its init() and drops them in its
// cleanup().
class VR7MaintenancePageFixture
{
protected:
    void setUp()
    {
        m_folder.reset(new QTemporaryDir);
        m_prompter.reset(new ScriptedVR7Prompter);
        m_device.reset(new VR7ThreadedSource);
    }
    void tearDown()
    {
        // The source's side is taken down while the prompter and the folder are still there, the
        // reverse of setUp().
        m_device.reset();
        m_prompter.reset();
        m_folder.reset();
    }
    // The connection is tried only when the source could be made; for tests that bind no page
    // beforehand, or none at all.
    bool connectedSource() { return m_device->createTcpSource() && m_device->connectSource(); }
    // Each page bound to the source before it connects, as the container binds them.
    template <typename... Pages>
    bool connectThrough(Pages&... pages)
    {
        // The source has to be made first, since the pages are bound to it in the next step, in
        // the order given. False means that either the source or the connection failed.
        if (!m_device->createTcpSource())
            return false;
        (pages.setDataSource(m_device->source), ...);
        return m_device->connectSource();
    }
    // Ticks a channel of the memory page's tree, which asks the device's time: the answer is
    // in when this returns true, so what the test asks next is no part of that question.
    bool tickChannel(QTreeWidget* tree, const char* station, const char* channel)
    {
        QTreeWidgetItem* item = findItem(tree, QString::fromLatin1(station), QString::fromLatin1(channel));
        // An unknown station or channel fails at once instead of waiting out the 5 s.
        if (!item)
            return false;
        // The spy has to listen before the tick, or a quick answer could be missed. Ticking an
        // item that is ticked already changes nothing in the tree, so it asks nothing by itself.
        QueuedSignalSpy told(m_device->source, &VR7DataSource::deviceClockTold);
        item->setCheckState(0, Qt::Checked);
        return QTest::qWaitFor([&] { return told.count() > 0; }, 5000);
    }
    // Replaces a file of the same name. The path comes back even when the file could not be
    // opened, and the content is on disk by then, as the local QFile closes on return.
    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = m_folder->filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return path;
    }

    // Empty until setUp(), so the helpers above that use the device or the folder may run only
    // between setUp() and tearDown().
    QScopedPointer<VR7ThreadedSource> m_device;
    QScopedPointer<ScriptedVR7Prompter> m_prompter;
    QScopedPointer<QTemporaryDir> m_folder;
};

#endif // HALVOREN_VR7MAINTENANCEPAGEFIXTURE_H
