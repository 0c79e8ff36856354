#include "EnglishProgram.h"
#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "Screenshots.h"
#include "Vr7Simulator.h"

#include "dialogs/AboutDialog.h"
#include "dialogs/ConnectionConfigurationPluginDialog.h"
#include "mainwindow/MainWindow.h"
#include "selection/SelectionWidget.h"

#include "DataSourceController.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>

// The program on a 1366×768 screen whose desktop asks for large fonts (144 dpi, half as
// large again), in English: the texts of the acquisition panel, the connection dialog, the
// About box and the VR7's page list show whole, the widths that hold them following the
// font. The pictures are left in <build>/screenshots/largefonts-*.png for review.
class TestLargeFontsXvfb : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;

    // Buttons of the widget that show less than their text asks for.
    static QStringList cutTexts(QWidget* widget)
    {
        QStringList cut;
        for (QAbstractButton* button : widget->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(widget) || button->text().isEmpty())
                continue;
            if (button->width() < button->sizeHint().width())
                cut << QStringLiteral("%1 \"%2\" %3 < %4")
                           .arg(button->objectName(), button->text())
                           .arg(button->width())
                           .arg(button->sizeHint().width());
        }
        return cut;
    }

    static bool saved(QWidget* widget, const QString& name)
    {
        return !Screenshots::save(widget->grab().toImage(), QStringLiteral(HALVOREN_SCREENSHOT_DIR), name).isEmpty();
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 144.0);
        m_program.reset(startEnglishProgram(TestSources::Vr7Driver));
    }
    void cleanupTestCase() { m_program.reset(); }

    void acquisitionPanelShowsItsChoicesWhole()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(screen.size(), QSize(1366, 768));
        MainWindow* window = m_program->startWindow();
        window->setGeometry(screen);
        auto* panel = window->findChild<SelectionWidget*>();
        QVERIFY(panel);
        auto* deferred = panel->findChild<QRadioButton*>(QStringLiteral("differedTimeRadioButton"));
        QVERIFY(deferred);
        deferred->click();
        QTRY_VERIFY(panel->findChild<QWidget*>(QStringLiteral("widgetDifferedParams"))->isVisible());
        QCOMPARE(panel->findChild<QRadioButton*>(QStringLiteral("realTimeRadioButton"))->text(),
                 QStringLiteral("Real time"));
        const QStringList cut = cutTexts(panel);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        QVERIFY(saved(window, QStringLiteral("largefonts-mainwindow")));
        QVERIFY(saved(panel, QStringLiteral("largefonts-acquisition")));
    }

    void connectionDialogShowsItsFieldsWhole()
    {
        MainWindow* window = m_program->startWindow();
        ConnectionConfigurationPluginDialog dialog(window);
        dialog.setDriverName(QStringLiteral("VR7 Driver"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* protocol = dialog.findChild<QComboBox*>(QStringLiteral("protocolComboBox"));
        QVERIFY(protocol);
        protocol->setCurrentIndex(protocol->findText(QStringLiteral("TCP/IP")));
        auto* address = dialog.findChild<QLineEdit*>(QStringLiteral("ipAddressLineEdit"));
        QVERIFY(address);
        QTRY_VERIFY(address->isVisible());
        address->setText(QStringLiteral("127.0.0.1"));
        QTRY_VERIFY(dialog.width() >= dialog.minimumSizeHint().width());
        const QStringList cut = cutTexts(&dialog);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        // The field holds its masked text whole: "127.0  .0  .1  ".
        const int text = address->fontMetrics().horizontalAdvance(address->displayText());
        QVERIFY2(address->width() > text, qPrintable(QStringLiteral("%1 <= %2").arg(address->width()).arg(text)));
        QVERIFY(saved(&dialog, QStringLiteral("largefonts-connection")));
    }

    void aboutBoxShowsItsTextWithoutScrolling()
    {
        AboutDialog about(m_program->startWindow());
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        auto* text = about.findChild<QTextBrowser*>(QStringLiteral("textBrowser"));
        QVERIFY(text);
        QVERIFY(!text->verticalScrollBar()->isVisible());
        QVERIFY(!text->horizontalScrollBar()->isVisible());
        QVERIFY(saved(&about, QStringLiteral("largefonts-about")));
    }

    void vr7PageListShowsItsNamesWhole()
    {
        MainWindow* window = m_program->startWindow();
        window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        Vr7Simulator simulator;
        QVERIFY(simulator.listenTcp());
        QVERIFY(TestSources::connectVr7(simulator.tcpPort()));
        QListWidget* pages = nullptr;
        QTRY_VERIFY((pages = window->findChild<QListWidget*>(QStringLiteral("listWidget"))));
        auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        tabs->setCurrentIndex(tabs->indexOf(tabs->findChild<QWidget*>(QStringLiteral("VR7InternalWidgetScrollArea"))));
        QTRY_VERIFY(pages->isVisible());
        // Every name fits its cell, wrapped between its words, under its icon.
        const int icon = pages->style()->pixelMetric(QStyle::PM_IconViewIconSize, nullptr, pages);
        QStringList cut;
        for (int row = 0; row < pages->count(); ++row) {
            const QString name = pages->item(row)->text();
            const QRect cell = pages->visualItemRect(pages->item(row));
            const QRect text = pages->fontMetrics().boundingRect(QRect(0, 0, cell.width(), 0xffff),
                                                                 Qt::AlignHCenter | Qt::TextWordWrap, name);
            bool wordCut = false;
            for (const QString& word : name.split(QRegularExpression(QStringLiteral("\\s")), Qt::SkipEmptyParts))
                wordCut = wordCut || pages->fontMetrics().horizontalAdvance(word) > cell.width();
            if (wordCut || text.height() + icon > cell.height())
                cut << name;
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        QVERIFY(saved(tabs, QStringLiteral("largefonts-vr7pages")));
        DataSourceController::instance()->destroyActiveDataSource();
    }
};

HALVOREN_GUI_TEST_MAIN(TestLargeFontsXvfb)
#include "tst_largefonts_xvfb.moc"
