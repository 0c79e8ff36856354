#include "TestSetup.h"

#include "visualization/PointLimitNote.h"

#include <QFontMetrics>

#include <qwt_plot.h>
#include <qwt_plot_textlabel.h>
#include <qwt_scale_widget.h>

// The note a time-series plot writes when its point limit left data out: what it says, its
// lines at the plot's width, and the revision the canvas is drawn again at, which moves
// only when the text does.
class TestPointLimitNote : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noteFollowsWhatIsLeftOutAndThePlotsWidth();
};

namespace {

// Six days of one sample a second, a day a block, from 1970-01-01: over the point limit,
// the first day goes.
PDataContainer overThePointLimit()
{
    PDataContainer data(new DataContainer);
    for (int day = 0; day < 6; ++day) {
        DataPacket packet;
        packet.nodeId = 1;
        packet.timestamp = day * 1e9;
        packet.frequency = 1.0;
        packet.unit = QStringLiteral("Pa");
        packet.sensibility = 1.0;
        packet.values = QVector<double>(1000000, 1.0);
        QList<DataPacket> batch{packet};
        data->addPackets(batch);
    }
    return data;
}

QString textOn(const QwtPlot& plot)
{
    const QwtPlotItemList labels = plot.itemList(QwtPlotItem::Rtti_PlotTextLabel);
    return labels.size() == 1 ? static_cast<const QwtPlotTextLabel*>(labels.first())->text().text() : QStringLiteral("?");
}

// The widest line of the text, in the plot's axis font.
int widestLine(const QwtPlot& plot, const QString& text)
{
    const QFontMetrics metrics(plot.axisFont(QwtPlot::xBottom));
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

} // namespace

void TestPointLimitNote::noteFollowsWhatIsLeftOutAndThePlotsWidth()
{
    QwtPlot plot;
    plot.resize(900, 300);
    PointLimitNote note(&plot, 30.0);
    QCOMPARE(plot.itemList(QwtPlotItem::Rtti_PlotTextLabel).first()->z(), 30.0);

    // Nothing left out, or no data: no note, no new revision.
    QVERIFY(!note.update(PDataContainer()));
    PDataContainer small(new DataContainer);
    QVERIFY(!note.update(small));
    QCOMPARE(note.revision(), 0);
    QCOMPARE(textOn(plot), QString());

    const PDataContainer data = overThePointLimit();
    QVERIFY(note.update(data));
    QCOMPARE(note.revision(), 1);
    const QString wide = textOn(plot);
    QCOMPARE(wide.simplified(),
             QStringLiteral("Limite de points atteinte : seules les données du 12/01/1970 13:46:40.000 au "
                            "11/03/1970 10:39:59.000 (UTC) sont affichées, celles du 01/01/1970 00:00:00.000 "
                            "au 12/01/1970 13:46:40.000 sont laissées de côté"));
    const int room = plot.width() - plot.axisWidget(QwtPlot::yLeft)->width();
    QVERIFY2(widestLine(plot, wide) <= room, qPrintable(QStringLiteral("%1 px in %2").arg(widestLine(plot, wide)).arg(room)));

    // The same text again: the canvas keeps its picture.
    QVERIFY(!note.update(data));
    QCOMPARE(note.revision(), 1);

    // A narrower plot breaks the lines again, within its width.
    plot.resize(400, 300);
    QVERIFY(note.update(data));
    QCOMPARE(note.revision(), 2);
    const QString narrow = textOn(plot);
    const int narrowRoom = plot.width() - plot.axisWidget(QwtPlot::yLeft)->width();
    QVERIFY(narrow.count(QLatin1Char('\n')) > wide.count(QLatin1Char('\n')));
    QVERIFY2(widestLine(plot, narrow) <= narrowRoom,
             qPrintable(QStringLiteral("%1 px in %2").arg(widestLine(plot, narrow)).arg(narrowRoom)));

    // The data go: the note is wiped.
    QVERIFY(note.update(PDataContainer()));
    QCOMPARE(note.revision(), 3);
    QCOMPARE(textOn(plot), QString());
}

HALVOREN_TEST_MAIN(TestPointLimitNote)
#include "tst_pointlimitnote.moc"
