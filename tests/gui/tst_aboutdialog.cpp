#include "TestSetup.h"

#include "DataSourceController.h"
#include "dialogs/AboutDialog.h"
#include "ui_AboutDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QTextBrowser>

// The About box: its form as the program's other windows and styles find it, and the build
// information it shows with the staged driver plug-in loaded.
class TestAboutDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        DataSourceController::instance()->initialize(QStringLiteral(HALVOREN_STAGE_DIR "/plugins"));
        QVERIFY(!DataSourceController::instance()->getPlugins().isEmpty());
    }

    void formKeepsTheDialogsOwnName_data()
    {
        QTest::addColumn<QString>("presetName");
        QTest::addColumn<QString>("expectedName");

        QTest::newRow("unnamed dialog") << "" << "AboutDialog";
        QTest::newRow("named dialog") << "aboutBox" << "aboutBox";
    }

    void formKeepsTheDialogsOwnName()
    {
        QFETCH(QString, presetName);
        QFETCH(QString, expectedName);

        QDialog dialog;
        dialog.setObjectName(presetName);
        Ui_AboutDialog form;
        form.setupUi(&dialog);

        QCOMPARE(dialog.objectName(), expectedName);
        QCOMPARE(dialog.size(), QSize(596, 176));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("A propos de Halvoren..."));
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
        const QString resource = style.section(QStringLiteral("url("), 1).section(QLatin1Char(')'), 0, 0);
        QVERIFY2(!QImage(resource).isNull(), qPrintable(resource));
    }

    void browserShowsVersionsAndDrivers()
    {
        AboutDialog dialog;
        const QString text = dialog.findChild<QTextBrowser*>(QStringLiteral("textBrowser"))->toPlainText();

        QVERIFY2(text.contains(QStringLiteral("Version de Halvoren : " HALVOREN_TEST_PROGRAM_VERSION)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Version de Qt : %1").arg(QLatin1String(qVersion()))), qPrintable(text));
        for (const QString& plugin : DataSourceController::instance()->getPlugins()) {
            const QString version = DataSourceController::instance()->getVersion(plugin);
            QVERIFY(!version.isEmpty());
            QVERIFY2(text.contains(QStringLiteral("%1, version %2").arg(plugin, version)), qPrintable(text));
        }
    }
};

HALVOREN_TEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"
