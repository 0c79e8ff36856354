/*
 * Opens the global settings dialog over a temporary installation, fills in its three folders and
 * presses Ok while file sizes are capped below what the user's settings already take. The test
 * passes when the dialog stays open, shows its error label and fits the screen, and its picture
 * can be saved. The order matters: the settings are written before the cap, the click and the wait
 * for the dialog's work happen under it, and the picture is taken once it is lifted.
 */
#include "FailingDisk.h"
#include "OwnedWorkEnd.h"
#include "Screenshots.h"
#include "TestSetup.h"

#include "dialogs/GlobalSettingDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

// The preferences dialogs on a real X server when the disk refuses the choice; their pictures
// are left in <build>/screenshots for review.
class TestPreferencesDialogsXvfb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void globalPreferencesTheDiskRefuses()
    {
        // Under another platform plugin, such as offscreen, the exposure and width checks below
        // would say nothing about a real X server, so the test fails at once.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QTemporaryDir root;
        const QString install = root.filePath(QStringLiteral("install"));
        QVERIFY(QDir().mkpath(install + QStringLiteral("/bin")));
        QVERIFY(QDir().mkpath(install + QStringLiteral("/config")));
        QVERIFY(QDir().mkpath(install + QStringLiteral("/models/pattern")));
        QVERIFY(FailingDisk::write(install + QStringLiteral("/config/halvoren.properties"), "i18n=fr\n"));
        QVERIFY(FailingDisk::write(install + QStringLiteral("/config/healthStateValidator.properties"), "rules\n"));
        // The per-user file, larger than what the filling disk takes.
        const QString file = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HALVOREN"),
                                       QStringLiteral("HALVOREN"))
                                 .fileName();
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        // 21 bytes of section and key, 4000 of value and a newline make 4022 bytes, well over the
        // 2048 allowed at the click.
        QVERIFY(FailingDisk::write(file, "[VR7]\nFirstStageFile=" + QByteArray(4000, 'f') + "\n"));

        GlobalSettingDialog dialog;
        dialog.setProgramFolder(install + QStringLiteral("/bin"));
        QVERIFY(OwnedWorkEnd::wait(&dialog));
        dialog.findChild<QLineEdit*>(QStringLiteral("importUserPathLineEdit"))->setText(root.filePath("config"));
        dialog.findChild<QLineEdit*>(QStringLiteral("importSavePathLineEdit"))->setText(root.filePath("save"));
        dialog.findChild<QLineEdit*>(QStringLiteral("importModelsPathLineEdit"))->setText(root.filePath("models"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        {
            // The limit lasts for this block only; the wait stays inside it so that work started
            // by the click still meets the limit.
            FailingDisk::SizeLimit limit(2048);
            dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
            QVERIFY(OwnedWorkEnd::wait(&dialog));
        }
        // Accepting would have hidden the dialog, so a visible one means the choice was not taken.
        QVERIFY(dialog.isVisible());
        auto* labelError = dialog.findChild<QLabel*>(QStringLiteral("labelError"));
        QTRY_VERIFY(labelError->isVisible());
        // The whole cause stays readable inside the dialog's width.
        QVERIFY(dialog.width() <= QGuiApplication::primaryScreen()->availableGeometry().width());
        QCoreApplication::processEvents();
        const QImage picture = dialog.grab().toImage();
        QVERIFY(!Screenshots::save(picture, QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                   QStringLiteral("global-settings-refused"))
                     .isEmpty());
    }
};

HALVOREN_TEST_MAIN(TestPreferencesDialogsXvfb)
#include "tst_preferencesdialogs_xvfb.moc"
