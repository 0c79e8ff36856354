#include "EventLoopStallMeter.h"
#include "LogCapture.h"
#include "NestedLoopProbe.h"
#include "OwnedWorkEnd.h"
#include "ScriptedVR7Prompter.h"
#include "SlowDisk.h"
#include "TestSetup.h"
#include "VR7ThreadedSource.h"

#include "InternalWidgets/VR7InternalConfigurationWidget.h"
#include "utils/qt/FilesBeingWritten.h"
#include "utils/qt/OffWindowWork.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>

using namespace Halvoren::Core::Log;

// The configuration page's INI file on a folder of a slow network disk: the save and the load
// run off the window's thread, the page says they are under way and what they did, what the
// operator types meanwhile stays, and the program's quit knows of a save.

namespace {

struct FilePage
{
    explicit FilePage(VR7InternalConfigurationWidget& page)
        : station(page.findChild<QLineEdit*>(QStringLiteral("stationMidLineEdit")))
        , save(page.findChild<QPushButton*>(QStringLiteral("saveConfigPushButton")))
        , load(page.findChild<QPushButton*>(QStringLiteral("loadConfigPushButton")))
        , apply(page.findChild<QPushButton*>(QStringLiteral("applyPushButton")))
        , work(page.findChild<QLabel*>(QStringLiteral("fileWorkLabel")))
    {
    }

    QLineEdit* station;
    QPushButton *save, *load, *apply;
    QLabel* work;
};

// Whether the program's quit would wait for a write of `file`, and name it.
bool quitWaitsFor(const QString& file)
{
    const QList<OffWindowWork*> works = FilesBeingWritten::works();
    return std::any_of(works.cbegin(), works.cend(),
                       [&file](const OffWindowWork* work) { return work->fileBeingWritten() == file; });
}

} // namespace

class TestVR7ConfigurationFileWork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_folder.reset(new QTemporaryDir);
        m_prompter.reset(new ScriptedVR7Prompter);
    }

    void cleanup()
    {
        m_prompter.reset();
        m_folder.reset();
    }

    void fileWorkOnASlowDiskKeepsTheWindowAnswering_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("underWay");
        QTest::addColumn<QString>("done");
        // The cause the operator is told once, empty when the work went through.
        QTest::addColumn<QString>("cause");

        QTest::newRow("save") << true << "vr7.ini" << "Sauvegarde de la configuration dans %1 en cours…"
                              << "Configuration sauvegardée dans %1." << "";
        QTest::newRow("save over the configuration saved before")
            << true << "saved.ini" << "Sauvegarde de la configuration dans %1 en cours…"
            << "Configuration sauvegardée dans %1." << "";
        QTest::newRow("save under a plain file")
            << true << "plain/vr7.ini" << "Sauvegarde de la configuration dans %1 en cours…" << ""
            << "un élément du chemin n'est pas un dossier";
        QTest::newRow("load") << false << "saved.ini" << "Chargement de la configuration depuis %1 en cours…"
                              << "Configuration chargée depuis %1." << "";
        QTest::newRow("load of a missing file")
            << false << "missing.ini" << "Chargement de la configuration depuis %1 en cours…" << ""
            << "Impossible de lire le fichier";
    }

    // On a folder with network delays the page's file work lasts about a second: the window
    // answers throughout, never from an event loop inside the click.
    void fileWorkOnASlowDiskKeepsTheWindowAnswering()
    {
        QFETCH(bool, saving);
        QFETCH(QString, name);
        QFETCH(QString, underWay);
        QFETCH(QString, done);
        QFETCH(QString, cause);

        writeFile(QStringLiteral("saved.ini"), "[General]\nStation=SAVED\nComment=kept\n");
        writeFile(QStringLiteral("plain"), "not a folder");
        const QString path = m_folder->filePath(name);
        const QString shown = QDir::toNativeSeparators(path);
        VR7InternalConfigurationWidget page;
        FilePage editors(page);
        page.show();
        editors.station->setText(QStringLiteral("AB"));
        m_prompter->fileNames << path;
        m_prompter->confirmations = {true};

        QScopedPointer<SlowDisk> disk(new SlowDisk(m_folder->path(), 50, 200, 200));
        EventLoopStallMeter window;
        {
            const NestedLoopProbe probe;
            QTest::mouseClick(saving ? editors.save : editors.load, Qt::LeftButton);
            QVERIFY2(!probe.fired(), "the file work ran an event loop inside the click");
        }
        const qint64 click = window.longestMSecs();
        QVERIFY2(click < EventLoopStallMeter::boundMSecs, qPrintable(QStringLiteral("the click took %1 ms").arg(click)));
        // Under way: the page says so, the file buttons wait for it, the quit waits for a save.
        QVERIFY(editors.work->isVisible());
        QCOMPARE(editors.work->text(), underWay.arg(shown));
        QVERIFY(!editors.save->isEnabled() && !editors.load->isEnabled());
        QCOMPARE(quitWaitsFor(shown), saving);
        if (saving) {
            // What the operator types meanwhile stays on the page: the file holds the click's.
            QVERIFY(editors.station->isEnabled());
            editors.station->setFocus();
            editors.station->end(false);
            QTest::keyClicks(editors.station, QStringLiteral("C"));
        } else {
            // A load fills the editors: nothing typed meanwhile would be overwritten by it.
            QVERIFY(!editors.station->isEnabled());
        }
        QVERIFY(OwnedWorkEnd::wait(&page));
        const qint64 stall = window.longestMSecs();
        QVERIFY2(stall < EventLoopStallMeter::boundMSecs, qPrintable(QStringLiteral("the window stood still %1 ms").arg(stall)));
        QCOMPARE(disk->slowedCallsOnThisThread(), 0);
        disk.reset();

        // Told once: done on the page, or the cause in a box.
        const QStringList warnings = m_prompter->texts(QStringLiteral("warning"));
        if (cause.isEmpty()) {
            QCOMPARE(warnings, QStringList());
            QCOMPARE(editors.work->text(), done.arg(shown));
            QVERIFY(editors.work->isVisible());
        } else {
            QCOMPARE(warnings.size(), 1);
            QVERIFY2(warnings.first().contains(cause), qPrintable(warnings.first()));
            QVERIFY(!editors.work->isVisible());
        }
        QVERIFY(editors.save->isEnabled() && editors.load->isEnabled() && editors.station->isEnabled());
        QVERIFY(!quitWaitsFor(shown));
        if (saving) {
            QCOMPARE(editors.station->text(), QStringLiteral("ABC"));
            if (cause.isEmpty()) {
                const QSettings file(path, QSettings::IniFormat);
                QCOMPARE(file.value(QStringLiteral("Station")).toString(), QStringLiteral("AB"));
                QCOMPARE(file.value(QStringLiteral("Comment")).toString(),
                         name == QLatin1String("saved.ini") ? QStringLiteral("kept") : QString());
            }
        } else {
            QCOMPARE(editors.station->text(), cause.isEmpty() ? QStringLiteral("SAVED") : QStringLiteral("AB"));
        }
    }

    // The device goes while its page loads a file: the page shows nothing of the file, and says
    // so, until the next connection shows the device's own values.
    void loadEndingAfterTheDeviceWentShowsNothing()
    {
        VR7ThreadedSource device;
        VR7InternalConfigurationWidget page;
        FilePage editors(page);
        QVERIFY(device.createTcpSource());
        page.setDataSource(device.source);
        page.show();
        QVERIFY(device.connectSource());
        QTRY_VERIFY_WITH_TIMEOUT(editors.apply->isEnabled() && editors.station->text() == QStringLiteral("SX"), 5000);
        const QString path = writeFile(QStringLiteral("saved.ini"), "[General]\nStation=SAVED\n");
        m_prompter->fileNames << path;
        {
            // Slow enough that the disconnection comes first.
            const SlowDisk disk(m_folder->path(), 1000, 0);
            QTest::mouseClick(editors.load, Qt::LeftButton);
            QVERIFY(!editors.apply->isEnabled());
            QVERIFY(device.disconnectSource());
            QVERIFY(OwnedWorkEnd::wait(&page));
        }
        QCOMPARE(editors.station->text(), QString());
        QCOMPARE(editors.work->text(),
                 QStringLiteral("La configuration de %1 n'est pas chargée : la page ne montre plus de VR7.")
                     .arg(QDir::toNativeSeparators(path)));
        QCOMPARE(m_prompter->texts(QStringLiteral("warning")), QStringList());
        QVERIFY(device.connectSource());
        QTRY_VERIFY_WITH_TIMEOUT(editors.apply->isEnabled() && editors.station->text() == QStringLiteral("SX"), 5000);
    }

    void pageGoneDuringASaveLetsItEndAndTellsIt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("told");
        QTest::newRow("saved") << "vr7.ini" << int(LogLevels::InfoToast) << "Configuration sauvegardée dans %1.";
        QTest::newRow("refused") << "plain/vr7.ini" << int(LogLevels::ErrorToast)
                                 << "La configuration n'a pas été sauvegardée : ";
    }

    // The page goes while it saves (the device switched, its pages made anew): it goes at once,
    // the save ends on its own, the quit still waits for it, and its end is told once.
    void pageGoneDuringASaveLetsItEndAndTellsIt()
    {
        QFETCH(QString, name);
        QFETCH(int, level);
        QFETCH(QString, told);

        writeFile(QStringLiteral("plain"), "not a folder");
        const QString path = m_folder->filePath(name);
        const QString shown = QDir::toNativeSeparators(path);
        QScopedPointer<VR7InternalConfigurationWidget> page(new VR7InternalConfigurationWidget);
        FilePage editors(*page);
        editors.station->setText(QStringLiteral("AB"));
        m_prompter->fileNames << path;
        LogCapture log;
        QScopedPointer<SlowDisk> disk(new SlowDisk(m_folder->path(), 200, 400, 200));
        QTest::mouseClick(editors.save, Qt::LeftButton);
        {
            // Its end neither runs an event loop nor waits for the disk: the save is still
            // under way once the page is gone.
            const NestedLoopProbe probe;
            page.reset();
            QVERIFY2(!probe.fired(), "the page's end ran an event loop");
        }
        QVERIFY2(quitWaitsFor(shown), "the page's end waited for the save");
        QTRY_VERIFY_WITH_TIMEOUT(!quitWaitsFor(shown) && log.count(level) > 0, 30000);
        disk.reset();
        QCOMPARE(log.count(level), 1);
        QVERIFY2(log.contains(level, told.arg(shown)), qPrintable(told.arg(shown)));
        if (level == int(LogLevels::ErrorToast))
            QVERIFY(log.contains(level, QStringLiteral("un élément du chemin n'est pas un dossier")));
        QCOMPARE(m_prompter->texts(QStringLiteral("warning")), QStringList());
        // What the save started is gone with it.
        QTRY_VERIFY(QCoreApplication::instance()->findChildren<OffWindowWork*>().isEmpty());
        if (level == int(LogLevels::InfoToast))
            QCOMPARE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("Station")).toString(), QStringLiteral("AB"));
    }

    // The operator's own chooser: a name typed without ".ini" under the "*.ini" filter is saved
    // with it, and once the chooser is answered and the file work done, the keyboard's focus is
    // back on the button that opened it, though the work held that button meanwhile.
    void theChooserSuffixesTheNameAndTheFocusComesBack()
    {
        m_prompter.reset();
        VR7InternalConfigurationWidget page;
        FilePage editors(page);
        page.show();
        QApplication::setActiveWindow(&page);
        QVERIFY(QTest::qWaitForWindowActive(&page));
        editors.station->setText(QStringLiteral("AB"));

        const auto answerChooser = [&](QPushButton* button, const QString& name) {
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Space);
            QFileDialog* chooser = nullptr;
            QTRY_VERIFY((chooser = page.findChild<QFileDialog*>()) && chooser->isVisible());
            chooser->setDirectory(m_folder->path());
            chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
            QMetaObject::invokeMethod(chooser, "accept");
            QVERIFY(OwnedWorkEnd::wait(&page));
            QTRY_VERIFY(editors.save->isEnabled() && editors.load->isEnabled());
            // As the desktop does once the chooser is gone.
            QTRY_VERIFY(!page.findChild<QFileDialog*>());
            QApplication::setActiveWindow(&page);
        };

        answerChooser(editors.save, QStringLiteral("mine"));
        if (QTest::currentTestFailed())
            return;
        const QString saved = m_folder->filePath(QStringLiteral("mine.ini"));
        QCOMPARE(QSettings(saved, QSettings::IniFormat).value(QStringLiteral("Station")).toString(),
                 QStringLiteral("AB"));
        QVERIFY(!QFileInfo::exists(m_folder->filePath(QStringLiteral("mine"))));
        QTRY_VERIFY(editors.save->hasFocus());

        editors.station->setText(QStringLiteral("CD"));
        answerChooser(editors.load, QStringLiteral("mine.ini"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(editors.station->text(), QStringLiteral("AB"));
        QTRY_VERIFY(editors.load->hasFocus());
    }

private:
    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = m_folder->filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return path;
    }

    QScopedPointer<QTemporaryDir> m_folder;
    QScopedPointer<ScriptedVR7Prompter> m_prompter;
};

HALVOREN_TEST_MAIN(TestVR7ConfigurationFileWork)
#include "tst_vr7configurationfilework.moc"
