/*
 * Compares the text and the form of the About dialog with what is expected of them. The controller
 * is one shared instance, so the order of the slots matters: the test without drivers needs it
 * before the plug-in folders are scanned, and the next test then fills it. The expected lines are
 * built from the controller's own driver names and versions, and compared with the text browser's
 * content. The last tests look at the form alone and at the pictures named in its style sheets.
 */
#include "TestSetup.h"

#include "DataSourceController.h"
#include "dialogs/AboutDialog.h"
#include "ui_AboutDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextBrowser>

// The About box: its form as the program's other windows and styles find it, and the build
// information it shows without any driver plug-in and with several.
class TestAboutDialog : public QObject
{
    Q_OBJECT

    static QStringList shownLines(const AboutDialog& dialog)
    {
        // Empty parts are kept by split(), so blank lines count in the comparison.
        return dialog.findChild<QTextBrowser*>(QStringLiteral("textBrowser"))->toPlainText().split(QLatin1Char('\n'));
    }

    // The version, a blank line, the drivers' heading and one line per driver in the order
    // given, a blank line, then the Qt run time's version.
    static QStringList expectedLines(const QStringList& drivers)
    {
        QStringList lines{QStringLiteral("Halvoren version " HALVOREN_TEST_PROGRAM_VERSION), QString(),
                          QStringLiteral("Pilotes chargés :")};
        for (const QString& driver : drivers)
            lines << QStringLiteral(" - %1 %2").arg(driver, DataSourceController::instance()->getVersion(driver));
        // qVersion() gives the version of the Qt library loaded at run time, which may differ from
        // the one compiled against.
        lines << QString() << QStringLiteral("Version Qt : %1").arg(QLatin1String(qVersion()));
        return lines;
    }

private slots:
    // Runs first, while the controller has scanned only an empty folder.
    void withoutDriverTheHeadingIsFollowedByTheBlankLine()
    {
        QTemporaryDir emptyFolder;
        DataSourceController::instance()->initialize(emptyFolder.path());
        QVERIFY(DataSourceController::instance()->getPlugins().isEmpty());

        AboutDialog dialog;
        const QStringList lines = shownLines(dialog);
        QCOMPARE(lines, expectedLines({}));
        // Version, blank, heading, blank and Qt version make five lines. With three drivers the
        // next test expects 5 + 3 = 8.
        QCOMPARE(lines.size(), 5);
    }

    void driversAreListedInTheControllersOrder()
    {
        DataSourceController::instance()->initialize(QStringLiteral(HALVOREN_STAGE_DIR "/plugins"));
        DataSourceController::instance()->initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
        const QStringList drivers = DataSourceController::instance()->getPlugins();
        // Several drivers are needed for their order to mean anything; the message lists those
        // found.
        QVERIFY2(drivers.size() >= 3, qPrintable(drivers.join(QLatin1Char(','))));

        AboutDialog dialog;
        const QStringList lines = shownLines(dialog);
        QCOMPARE(lines, expectedLines(drivers));
        QCOMPARE(lines.size(), 5 + drivers.size());
    }

    void formKeepsTheDialogsOwnName_data()
    {
        QTest::addColumn<QString>("presetName");
        QTest::addColumn<QString>("expectedName");

        // The form gives its own name to a dialog that has none, and leaves a name already set.
        QTest::newRow("unnamed dialog") << "" << "AboutDialog";
        QTest::newRow("named dialog") << "aboutBox" << "aboutBox";
    }

    void formKeepsTheDialogsOwnName()
    {
        QFETCH(QString, presetName);
        QFETCH(QString, expectedName);

        // A plain QDialog takes the form here, so that its name can be chosen before setupUi()
        // runs.
        QDialog dialog;
        dialog.setObjectName(presetName);
        Ui_AboutDialog form;
        form.setupUi(&dialog);

        QCOMPARE(dialog.objectName(), expectedName);
        QCOMPARE(dialog.size(), QSize(596, 176));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("À propos de Halvoren..."));
        QCOMPARE(form.label->text(), QStringLiteral("Halvoren est un logiciel"));
        QCOMPARE(form.label_2->text(), QStringLiteral("développé par"));
        QCOMPARE(form.label->font().pointSize(), 12);
        QCOMPARE(form.label_2->alignment(), Qt::AlignCenter);
        QCOMPARE(form.gridLayout->itemAtPosition(0, 0)->widget(), form.label);
        QCOMPARE(form.gridLayout->itemAtPosition(1, 0)->widget(), form.label_2);
        QCOMPARE(form.gridLayout->itemAtPosition(0, 1)->widget(), form.widgetIconZUB);
        QCOMPARE(form.gridLayout->itemAtPosition(1, 1)->widget(), form.widgetIconULVAR);
        QCOMPARE(form.widgetIconZUB->minimumSize(), QSize(100, 100));
        QCOMPARE(form.widgetIconULVAR->minimumSize(), QSize(75, 50));
        QCOMPARE(form.textBrowser->frameShape(), QFrame::NoFrame);
        QCOMPARE(form.horizontalLayout_3->indexOf(form.textBrowser), 1);
    }

    void logosAreCompiledIn_data()
    {
        QTest::addColumn<QString>("widget");

        QTest::newRow("organisation") << "widgetIconZUB";
        QTest::newRow("maker") << "widgetIconULVAR";
    }

    void logosAreCompiledIn()
    {
        QFETCH(QString, widget);
        AboutDialog dialog;
        const QString style = dialog.findChild<QWidget*>(widget)->styleSheet();
        // Takes what lies between the first "url(" and the next ")": "image: url(:/a.png);" gives
        // ":/a.png". A style without a url gives an empty path, whose image is null, so the test
        // fails.
        const QString resource = style.section(QStringLiteral("url("), 1).section(QLatin1Char(')'), 0, 0);
        QVERIFY2(!QImage(resource).isNull(), qPrintable(resource));
    }
};

HALVOREN_TEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"
