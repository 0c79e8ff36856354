#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "ProgramFixture.h"
#include "QuitQuestion.h"
#include "ScriptedPrompter.h"
#include "SlowDisk.h"
#include "TestSources.h"

#include "mainwindow/MainWindow.h"
#include "validation/ValidationWidget.h"

#include "DataSourceController.h"
#include "IFakeDataSourceControl.h"
#include "log/LoggerFactory.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "validation/ValidationManager.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>

#include <algorithm>

using namespace Halvoren::Core::Log;

// The main window closed while a validation of three channels is saved on a slow save
// folder: the window stays while the save goes on, a box names what is saved, and the window
// goes once every channel is written; or the operator quits without waiting from that box,
// and the channels not saved are told before the window goes.

namespace {

const double t0 = 1709622240000.0; // 2024-03-05 07:04:00 UTC
const QStringList channels{QStringLiteral("BDF"), QStringLiteral("LDO"), QStringLiteral("HDF")};

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestQuitDuringValidationSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_program.reset(new ProgramFixture); }

    void cleanupTestCase() { m_program.reset(); }

    void cleanup()
    {
        m_program->closeWindow();
        ProgramFixture::unloadDataSource();
        QDir(m_saves).removeRecursively();
        QDir().mkpath(m_saves);
    }

    void closeDuringTheSaveWaitsOrTells_data()
    {
        QTest::addColumn<bool>("givenUp");
        QTest::addColumn<bool>("savedBefore");
        // The slow disk's open and flush of a file, in ms.
        QTest::addColumn<int>("openMSecs");
        QTest::addColumn<int>("flushMSecs");
        QTest::newRow("waited for") << false << false << 300 << 600;
        // A record of four files takes 12 s or more on this disk.
        QTest::newRow("given up") << true << false << 1000 << 2000;
        // The close comes while the overwrite question of the first channel is open.
        QTest::newRow("closed during the overwrite question") << false << true << 300 << 600;
    }

    void closeDuringTheSaveWaitsOrTells()
    {
        QFETCH(bool, givenUp);
        QFETCH(bool, savedBefore);
        QFETCH(int, openMSecs);
        QFETCH(int, flushMSecs);

        MainWindow* window = m_program->startWindow();
        m_saves = m_program->application()->getValidationManager()->getSaveDirectoryPath();
        auto* panel = window->findChild<ValidationWidget*>();
        QVERIFY(panel);
        QVERIFY(liveChannels());
        QAbstractButton* save = panel->findChild<QPushButton*>(QStringLiteral("savePushButton"));
        QTRY_VERIFY(save->isEnabled());
        QVERIFY(TestSources::completeCalibrationRun(m_fake, m_program->application()->getCalibrationManager(),
                                                    t0 + 500, t0 + 3500, {{QStringLiteral("Frequency"), 500}}));
        QVERIFY(TestSources::feedAcquiredChannels(m_fake, t0,
                                                  m_program->application()->getVisualizationController()));
        ScriptedPrompter prompter;
        auto* comment = panel->findChild<QTextEdit*>(QStringLiteral("commentaryTextEdit"));
        if (savedBefore) {
            comment->setPlainText(QStringLiteral("Capteur neuf"));
            save->click();
            QTRY_VERIFY_WITH_TIMEOUT(stateText(panel) == QStringLiteral("La validation a été enregistrée"), 30000);
        }
        comment->setPlainText(QStringLiteral("Capteur revu"));

        LogCapture log;
        QScopedPointer<SlowDisk> disk(new SlowDisk(m_saves, openMSecs, flushMSecs, 100));
        bool asked = false;
        bool closedDuringTheQuestion = false;
        if (savedBefore) {
            prompter.answerMessageAfter(
                [&] {
                    asked = true;
                    closedDuringTheQuestion = window->close();
                },
                QMessageBox::Yes);
            for (int i = 1; i < channels.size(); ++i)
                prompter.answerMessage(QMessageBox::Yes);
        }
        QSignalSpy written(m_program->application()->getValidationManager(), &ValidationManager::saveWritten);
        save->click();
        if (!savedBefore) {
            // The close asked while the first record is being looked for or written is put off.
            QVERIFY(!window->close());
        }
        QVERIFY(window->isVisible());

        QMessageBox* box = QuitQuestion::shown(window);
        QVERIFY(box);
        QVERIFY2(box->text().startsWith(QStringLiteral("Les validations suivantes sont en cours d'enregistrement")),
                 qPrintable(box->text()));
        QVERIFY2(box->text().contains(QStringLiteral("20240305.0704.STA.HDF")), qPrintable(box->text()));
        // Return or Escape pressed out of habit keeps the window and the saves.
        QVERIFY(box->defaultButton() && box->escapeButton() == box->defaultButton());
        QCOMPARE(box->defaultButton()->text(), QStringLiteral("Ne pas quitter"));

        QStringList toldNotSaved;
        if (givenUp) {
            QAbstractButton* giveUp = QuitQuestion::button(box, QStringLiteral("Quitter sans attendre"));
            QVERIFY(giveUp);
            // Given up while a record is being written, beside its place.
            QTRY_VERIFY_WITH_TIMEOUT(std::any_of(channels.cbegin(), channels.cend(),
                                                 [this](const QString& channel) {
                                                     return QFileInfo::exists(m_saves + "/STA/.20240305.0704.STA."
                                                                              + channel + ".halvoren-writing");
                                                 }),
                                     30000);
            QElapsedTimer sinceTheGiveUp;
            sinceTheGiveUp.start();
            giveUp->click();
            const int writtenAtTheGiveUp = written.count();
            const int slowedAtTheGiveUp = disk->slowedCalls();
            // Told before the window goes (once its source let the device go), in the log and
            // its banner.
            QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 5000);
            QVERIFY2(log.count(LogLevels::ErrorToast, QStringLiteral("abandonnées à la fermeture")) == 1,
                     qPrintable(QString::number(log.count(LogLevels::ErrorToast))));
            for (const LogCapture::Entry& entry : log.entries()) {
                if (entry.level == LogLevels::ErrorToast || entry.level == LogLevels::WarnToast)
                    toldNotSaved << entry.message;
            }
            // The record being written stops before its next file: the program, which waits
            // for it as it ends, is not held for the rest of the record (the next row uses the
            // folder once it stopped).
            QTRY_VERIFY_WITH_TIMEOUT(written.count() > writtenAtTheGiveUp, 30000);
            QVERIFY2(sinceTheGiveUp.elapsed() < 9000,
                     qPrintable(QStringLiteral("the record being written stopped %1 ms after the give-up")
                                    .arg(sinceTheGiveUp.elapsed())));
            // At most the calls of the file under way and the removal of the folder written aside.
            QVERIFY2(disk->slowedCalls() - slowedAtTheGiveUp <= 6,
                     qPrintable(QString::number(disk->slowedCalls() - slowedAtTheGiveUp)));
            QCOMPARE(written.last().first().toBool(), false);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 60000);
        }
        QCOMPARE(disk->slowedCallsOnThisThread(), 0);
        QCOMPARE(asked, savedBefore);
        QVERIFY2(!closedDuringTheQuestion, "the window closed during the overwrite question");
        m_program->closeWindow();
        disk.reset();

        // Nothing half-written: no record folder without its settings, no folder written aside.
        const QStringList stationFolders =
            QDir(m_saves + "/STA").entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& folder : stationFolders) {
            QVERIFY2(!folder.startsWith(QLatin1Char('.')), qPrintable(folder));
            QVERIFY2(QFile::exists(m_saves + "/STA/" + folder + "/validation.ini"), qPrintable(folder));
        }
        int saved = 0;
        for (const QString& channel : channels) {
            const QString record = m_saves + "/STA/20240305.0704.STA." + channel + "/validation.ini";
            if (readText(record).contains(QStringLiteral("Capteur revu"))) {
                ++saved;
                continue;
            }
            QVERIFY2(givenUp, qPrintable(channel + " not saved after the wait"));
            QVERIFY2(toldNotSaved.join('\n').contains("20240305.0704.STA." + channel),
                     qPrintable(channel + " neither saved nor told: " + toldNotSaved.join('\n')));
        }
        if (givenUp)
            QVERIFY2(saved < channels.size(), "the give-up came too late to cut anything short");
        // The validations given up are told once more by the next start, and by none after.
        for (const int start : {1, 2}) {
            LogCapture next;
            m_program->startWindow();
            QCOMPARE(next.count(LogLevels::WarnToast, QStringLiteral("À la dernière fermeture de HALVOREN : Validations "
                                                                     "non enregistrées, abandonnées à la fermeture de "
                                                                     "HALVOREN : ")),
                     givenUp && start == 1 ? 1 : 0);
            QCOMPARE(next.count(-1, QStringLiteral("À la dernière fermeture de HALVOREN")), givenUp && start == 1 ? 1 : 0);
        }
    }

private:
    static QString stateText(ValidationWidget* panel)
    {
        return panel->findChild<QLabel*>(QStringLiteral("validationStateLabel"))->text();
    }

    // The fake source offers VR7 / XX / STA / 00 / BDF, LDO and HDF, all selected and fed.
    bool liveChannels()
    {
        m_fake = TestSources::connectFakeSource();
        if (!m_fake
            || !TestSources::offer(m_fake, {TestSources::device(QStringLiteral("VR7"), QStringLiteral("XX"),
                                                                QStringLiteral("STA"), 0, channels)}))
            return false;
        for (const QString& channel : channels)
            TestSources::sourceItem({"VR7", "XX", "STA", "00", channel})->setCheckState(0, Qt::Checked);
        return TestSources::feedAcquiredChannels(m_fake, t0, m_program->application()->getVisualizationController());
    }

    QScopedPointer<ProgramFixture> m_program;
    IFakeDataSourceControl* m_fake = nullptr;
    QString m_saves;
};

HALVOREN_GUI_TEST_MAIN(TestQuitDuringValidationSave)

#include "tst_quitduringvalidationsave.moc"
