#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "Screenshots.h"
#include "TestInstallation.h"
#include "Vr7PluginInstallation.h"
#include "calibration/ExecuteCalibrationDialog.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/ConfigureRecordingDialog.h"
#include "dialogs/ConnectionConfigurationPluginDialog.h"
#include "dialogs/CreateFilterDialog.h"
#include "dialogs/GlobalSettingDialog.h"
#include "dialogs/OverrideUnitAndSensitivityDialog.h"
#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"
#include "dialogs/SelectionPluginDialog.h"
#include "validation/ValidationSelectionDialog.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>

#include <functional>

// Every dialog of the program, shown as the operator opens it, is wide enough for the desktop
// to show its whole title beside the frame's buttons. With a window manager on the X server,
// the dialogs are pictured in their frames, in <build>/screenshots, for review.
class TestDialogTitlesXvfb : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;
    QProcess m_windowManager;

    static QDialog* make(const QString& name)
    {
        if (name == QLatin1String("connection")) {
            auto* dialog = new ConnectionConfigurationPluginDialog;
            dialog->setDriverName(QStringLiteral("VR7 Driver"));
            return dialog;
        }
        const QMap<QString, std::function<QDialog*()>> dialogs{
            {QStringLiteral("source"), [] { return new SelectionPluginDialog; }},
            {QStringLiteral("recording"), [] { return new ConfigureRecordingDialog; }},
            {QStringLiteral("preferences"), [] { return new GlobalSettingDialog; }},
            {QStringLiteral("about"), [] { return new AboutDialog; }},
            {QStringLiteral("filter"), [] { return new CreateFilterDialog; }},
            {QStringLiteral("override"), [] { return new OverrideUnitAndSensitivityDialog; }},
            {QStringLiteral("calibration"), [] { return new ExecuteCalibrationDialog; }},
            {QStringLiteral("validations"), [] { return new ValidationSelectionDialog; }},
            // A box of a short question under a long title.
            {QStringLiteral("message"), [] {
                 return new QMessageBox(QMessageBox::Question, QStringLiteral("Sauvegarder la configuration du VR7"),
                                        QStringLiteral("Remplacer ?"), QMessageBox::Yes | QMessageBox::No);
             }}};
        return dialogs.value(name)();
    }

    // The window manager's frame around a window: the X server's own account of it, not a
    // widget's copy, which is refreshed only when the window moves or is resized.
    static bool isFramed(QWidget* window)
    {
        return window->windowHandle() && !window->windowHandle()->frameMargins().isNull();
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        m_program.reset(new ProgramFixture(installVr7Plugin));
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (!openbox.isEmpty()) {
            m_windowManager.start(openbox, {QStringLiteral("--sm-disable")});
            QVERIFY(m_windowManager.waitForStarted(30000));
            // A window manager just started manages windows only once it has read its settings and
            // taken the screen, long after its start on a loaded machine: a first window, framed,
            // tells it is ready, so that no dialog's frame waits for its start.
            QWidget probe;
            probe.setWindowTitle(QStringLiteral("probe"));
            probe.resize(320, 200);
            probe.show();
            QVERIFY(QTest::qWaitForWindowExposed(&probe));
            QTRY_VERIFY_WITH_TIMEOUT(isFramed(&probe), 120000);
        }
    }

    void cleanupTestCase()
    {
        if (m_windowManager.state() != QProcess::NotRunning) {
            m_windowManager.terminate();
            m_windowManager.waitForFinished(5000);
        }
        m_program.reset();
    }

    void everyDialogShowsItsWholeTitle_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"connection", "source", "recording", "preferences", "about", "filter", "override",
                                 "calibration", "validations", "message"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyDialogShowsItsWholeTitle()
    {
        QFETCH(QString, name);
        QPointer<QDialog> dialog = make(name);
        QVERIFY(dialog);
        Prompter::instance().open(dialog, [](int) {});
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // The title in a title bar's bold font, and room for an icon and three buttons.
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        const QRect screen = dialog->screen()->availableGeometry();
        const int needed = qMin(QFontMetrics(font).horizontalAdvance(dialog->windowTitle()) + 100, screen.width());
        QVERIFY2(dialog->width() >= needed, qPrintable(QStringLiteral("« %1 »: %2 px wide, %3 px needed")
                                                             .arg(dialog->windowTitle())
                                                             .arg(dialog->width())
                                                             .arg(needed)));

        if (m_windowManager.state() == QProcess::Running) {
            // The frame comes from the window manager, ready by now, around the dialog.
            QTRY_VERIFY_WITH_TIMEOUT(isFramed(dialog), 30000);
            QCoreApplication::processEvents();
            const QRect frame = dialog->windowHandle()->frameGeometry();
            const QImage picture =
                dialog->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
            QVERIFY(!Screenshots::save(picture, QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                       QStringLiteral("dialog-title-%1").arg(name))
                         .isEmpty());
        }
        dialog->reject();
        QTRY_VERIFY(!dialog);
    }
};

HALVOREN_GUI_TEST_MAIN(TestDialogTitlesXvfb)
#include "tst_dialogtitles_xvfb.moc"
