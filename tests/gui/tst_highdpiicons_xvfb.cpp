#include "EnglishProgram.h"
#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "Screenshots.h"

#include "mainwindow/MainWindow.h"
#include "qwt/HalvorenPlotCanvas.h"
#include "visualization/HalvorenCurve.h"

#include "data/DataContainer.h"

#include <QAction>
#include <QDirIterator>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPluginLoader>
#include <QScreen>
#include <QToolBar>
#include <QSignalSpy>
#include <QWindow>

#include <qwt_plot.h>

#include <cmath>

// The program on a screen at device pixel ratio 2 (QT_SCALE_FACTOR=2): the commands' icons,
// the program's and the VR7 plug-in's, are drawn from pictures made at twice their size, not
// doubled from the small ones. The tool bar's picture is left in
// <build>/screenshots/toolbar-scale2.png for review, and a time-series curve's in
// timeseriescurve-scale2.png.
class TestHighDpiIconsXvfb : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;

    // Pictures for which no source at twice the size exists: they are doubled on such screens.
    static bool withoutLargeSource(const QString& path)
    {
        static const QStringList names{QStringLiteral("setting.png"),    QStringLiteral("information.png"),
                                       QStringLiteral("warning.png"),    QStringLiteral("error.png"),
                                       QStringLiteral("close.png"),      QStringLiteral("closesquare.png"),
                                       QStringLiteral("collapse.png"),   QStringLiteral("expand.png"),
                                       QStringLiteral("dock.png"),       QStringLiteral("undock.png"),
                                       QStringLiteral("logo-ulvar.png"), QStringLiteral("logo-zub.png")};
        return path.startsWith(QStringLiteral(":/icones/")) && names.contains(path.section(QLatin1Char('/'), -1));
    }

    // Whether large is small doubled as Qt doubles a picture it has no larger one of, smoothly:
    // less than one level of opacity apart per pixel.
    static bool isSmoothlyDoubled(const QImage& small, const QImage& large)
    {
        const QImage a = large.convertToFormat(QImage::Format_ARGB32);
        const QImage smooth = small.convertToFormat(QImage::Format_ARGB32)
                                  .scaled(large.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        qint64 difference = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                difference += qAbs(qAlpha(a.pixel(x, y)) - qAlpha(smooth.pixel(x, y)));
        return difference < qint64(a.width()) * a.height();
    }

    static QStringList iconPictures()
    {
        QStringList paths;
        for (const QString& folder : {QStringLiteral(":/icones"), QStringLiteral(":/vr7/icones")}) {
            QDirIterator pictures(folder, {QStringLiteral("*.png")});
            while (pictures.hasNext()) {
                const QString path = pictures.next();
                if (!path.contains(QLatin1String("@2x")) && !withoutLargeSource(path))
                    paths << path;
            }
        }
        paths.sort();
        return paths;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_UseHighDpiPixmaps));
        m_program.reset(startEnglishProgram(TestSources::Vr7Driver));
        // The plug-in's pictures are compiled into it.
        QPluginLoader plugin(QStringLiteral(HALVOREN_VR7_PLUGIN));
        QVERIFY2(plugin.load(), qPrintable(plugin.errorString()));
        QCOMPARE(m_program->startWindow()->devicePixelRatioF(), 2.0);
    }
    void cleanupTestCase() { m_program.reset(); }

    void everyIconHasATwiceLargerPicture_data()
    {
        QTest::addColumn<QString>("path");
        const QStringList paths = iconPictures();
        // The program's commands and the plug-in's pages both bring theirs.
        QVERIFY(paths.contains(QStringLiteral(":/icones/report.png")));
        QVERIFY(paths.contains(QStringLiteral(":/vr7/icones/reboot.png")));
        for (const QString& path : paths)
            QTest::newRow(qPrintable(path)) << path;
    }
    void everyIconHasATwiceLargerPicture()
    {
        QFETCH(QString, path);
        const QImage small(path);
        QVERIFY(!small.isNull());
        const QIcon icon(path);
        QVERIFY2(icon.availableSizes().contains(small.size() * 2), qPrintable(path));
        const QPixmap drawn = icon.pixmap(m_program->startWindow()->windowHandle(), small.size());
        QCOMPARE(drawn.devicePixelRatio(), 2.0);
        QCOMPARE(drawn.size(), small.size() * 2);
        const QString largePath = path.left(path.size() - 4) + QStringLiteral("@2x.png");
        QCOMPARE(drawn.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 QImage(largePath).convertToFormat(QImage::Format_ARGB32_Premultiplied));
        QVERIFY2(!isSmoothlyDoubled(small, drawn.toImage()), qPrintable(path));
    }

    void toolBarDrawsLargePictures()
    {
        MainWindow* window = m_program->startWindow();
        auto* toolBar = window->findChild<QToolBar*>(QStringLiteral("mainToolBar"));
        QVERIFY(toolBar);
        QTRY_VERIFY(toolBar->isVisible());
        QVERIFY(!Screenshots::save(toolBar->grab().toImage(), QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                   QStringLiteral("toolbar-scale2"))
                     .isEmpty());
        int drawnLarge = 0;
        for (QAction* action : toolBar->actions()) {
            if (action->icon().isNull())
                continue;
            const QPixmap drawn = action->icon().pixmap(window->windowHandle(), toolBar->iconSize());
            if (drawn.size() == toolBar->iconSize() * 2)
                ++drawnLarge;
            else
                qInfo("%s: %dx%d", qPrintable(action->text()), drawn.width(), drawn.height());
        }
        // Every command but the data source's choice (its picture has no larger source).
        QCOMPARE(drawnLarge, 7);
    }

    // A day file's curve on the scaled screen: drawn in one device pixel, as sharp as the
    // screen allows, its picture twice the plot's size.
    void curveIsDrawnAtTheScreensResolution()
    {
        PDataContainer data(new DataContainer);
        DataPacket packet;
        packet.nodeId = 1;
        packet.frequency = 100.0;
        packet.timestamp = 1.7e12;
        packet.unit = QStringLiteral("Pa");
        packet.sensibility = 1.0;
        for (int i = 0; i < 60000; ++i)
            packet.values << 80.0 * std::sin(i / 400.0) + 15.0 * std::sin(i * 1.7);
        data->addPacket(packet);
        QwtPlot plot;
        plot.setCanvas(new HalvorenPlotCanvas(&plot));
        plot.setCanvasBackground(Qt::white);
        plot.setAxisScale(QwtPlot::xBottom, packet.timestamp, packet.timestamp + 600000.0);
        plot.setAxisScale(QwtPlot::yLeft, -100.0, 100.0);
        auto* curve = new HalvorenCurve;
        curve->setContainer(data);
        curve->attach(&plot);
        QSignalSpy updated(curve, &HalvorenCurve::displayUpdated);
        plot.resize(900, 300);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        QVERIFY(updated.wait(30000));
        plot.replot();
        const QImage picture = plot.grab().toImage();
        QCOMPARE(picture.size(), plot.size() * 2);
        QVERIFY(!Screenshots::save(picture, QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                   QStringLiteral("timeseriescurve-scale2"))
                     .isEmpty());
    }
};

HALVOREN_GUI_TEST_MAIN(TestHighDpiIconsXvfb)
#include "tst_highdpiicons_xvfb.moc"
