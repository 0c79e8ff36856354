#include "../core/VisualizationTestDataManager.h"
#include "LogCapture.h"
#include "TestSetup.h"

#include "dsp/DSPCurve.h"
#include "dsp/SpectrumCurves.h"
#include "dsp/SpectrumUnitChoice.h"
#include "io/zelvo/ImportZelvoChannelNode.h"
#include "visualization/TellingFolders.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QThreadPool>

#include <QLayout>

#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>

using namespace Halvoren::Core::Log;

// A channel as the spectral view receives it: no container, a container that has had no
// record yet, or records in a unit.
struct Channel
{
    enum Kind
    {
        NoContainer,
        NoRecordYet,
        Records
    };
    Kind kind;
    QString unit;
};
Q_DECLARE_METATYPE(Channel)
Q_DECLARE_METATYPE(QList<Channel>)

namespace {

const double T0 = 1.6e12;

PDataContainer containerWith(const QString& unit)
{
    PDataContainer container(new DataContainer);
    DataPacket packet;
    packet.nodeId = 1;
    packet.timestamp = T0;
    packet.frequency = 20.0;
    packet.unit = unit;
    packet.sensibility = 1.0;
    packet.values = QVector<double>(112, 1.0);
    QList<DataPacket> batch{packet};
    container->addPackets(batch);
    return container;
}

QSharedPointer<DSPCurve> curveOf(const Channel& channel)
{
    QSharedPointer<DSPCurve> curve(new DSPCurve);
    if (channel.kind == Channel::NoRecordYet)
        curve->setAssociatedDataContainer(PDataContainer(new DataContainer));
    else if (channel.kind == Channel::Records)
        curve->setAssociatedDataContainer(containerWith(channel.unit));
    return curve;
}

QList<QSharedPointer<DSPCurve>> curvesOf(const QList<Channel>& channels)
{
    QList<QSharedPointer<DSPCurve>> curves;
    for (const Channel& channel : channels)
        curves << curveOf(channel);
    return curves;
}

QStringList itemsOf(const QComboBox& list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.itemText(i);
    return items;
}

const Channel Pa{Channel::Records, QStringLiteral("Pa")};
const Channel PaPerSecond{Channel::Records, QStringLiteral("Pa/s")};
const Channel Volt{Channel::Records, QStringLiteral("V")};
const Channel Slow{Channel::NoRecordYet, QString()};
const Channel Unplugged{Channel::NoContainer, QString()};

} // namespace

// The spectral view's curves, apart from the view: which nodes get one, the units they
// offer, and which unit stays chosen as channels come, go and send their first records.
class TestSpectrumCurves : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void unitsTheCurvesOffer_data();
    void unitsTheCurvesOffer();
    void chosenUnitAsTheOfferChanges_data();
    void chosenUnitAsTheOfferChanges();
    void curvesFollowTheVisualizedNodes();
    void filesOfOneNameAreToldApartByTheirFolder();
    void legendFollowsTheOrderOfThePlots();
    void foldersTellFilesApart_data();
    void foldersTellFilesApart();
};

void TestSpectrumCurves::initTestCase()
{
    qRegisterMetaType<QSharedPointer<DSPCurve>>();
}

void TestSpectrumCurves::cleanup()
{
    // The curves' pool workers go once their loops have returned.
    QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0, 5000);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestSpectrumCurves::unitsTheCurvesOffer_data()
{
    QTest::addColumn<QList<Channel>>("channels");
    QTest::addColumn<QStringList>("offered");

    QTest::newRow("none") << QList<Channel>() << QStringList();
    QTest::newRow("sorted, each once") << QList<Channel>{Volt, Pa, PaPerSecond, Pa}
                                       << QStringList{QStringLiteral("Pa"), QStringLiteral("Pa/s"), QStringLiteral("V")};
    QTest::newRow("slow channel without a record yet") << QList<Channel>{Slow, Pa} << QStringList{QStringLiteral("Pa")};
    QTest::newRow("channel without container") << QList<Channel>{Unplugged, Volt} << QStringList{QStringLiteral("V")};
    QTest::newRow("only channels without records") << QList<Channel>{Slow, Unplugged} << QStringList();
    // Records of no unit are shown under the empty unit, as sent.
    QTest::newRow("records without unit")
        << QList<Channel>{{Channel::Records, QString()}, Pa} << QStringList{QString(), QStringLiteral("Pa")};
}

void TestSpectrumCurves::unitsTheCurvesOffer()
{
    QFETCH(QList<Channel>, channels);
    QFETCH(QStringList, offered);
    QCOMPARE(SpectrumUnitChoice::offeredUnits(curvesOf(channels)), offered);
}

void TestSpectrumCurves::chosenUnitAsTheOfferChanges_data()
{
    QTest::addColumn<QList<Channel>>("before");
    QTest::addColumn<QString>("operatorsChoice"); // empty: none made
    QTest::addColumn<QList<Channel>>("after");
    QTest::addColumn<QString>("chosen");
    // What `chosen` says after the first offer: each rebuild of the list that leaves a unit
    // chosen says it, the same or not.
    QTest::addColumn<QStringList>("said");

    const QString pa = QStringLiteral("Pa");
    const QString paPerSecond = QStringLiteral("Pa/s");
    const QString volt = QStringLiteral("V");
    QTest::newRow("first offer: the first unit")
        << QList<Channel>() << QString() << QList<Channel>{Volt, Pa} << pa << QStringList{pa};
    QTest::newRow("another unit comes: the choice stays")
        << QList<Channel>{Volt, Pa} << volt << QList<Channel>{Volt, Pa, PaPerSecond} << volt << QStringList{volt};
    QTest::newRow("the chosen unit goes: the first left")
        << QList<Channel>{Volt, Pa} << volt << QList<Channel>{Pa, PaPerSecond} << pa << QStringList{pa};
    QTest::newRow("same units: nothing said")
        << QList<Channel>{Volt, Pa} << volt << QList<Channel>{Pa, Volt, Volt} << volt << QStringList();
    QTest::newRow("slow channel's first record: the choice stays")
        << QList<Channel>{PaPerSecond, Slow} << QString() << QList<Channel>{PaPerSecond, Pa} << paPerSecond
        << QStringList{paPerSecond};
    QTest::newRow("slow channel alone: no unit, nothing said")
        << QList<Channel>{Pa} << QString() << QList<Channel>{Slow} << QString() << QStringList();
}

void TestSpectrumCurves::chosenUnitAsTheOfferChanges()
{
    QFETCH(QList<Channel>, before);
    QFETCH(QString, operatorsChoice);
    QFETCH(QList<Channel>, after);
    QFETCH(QString, chosen);
    QFETCH(QStringList, said);

    QComboBox list;
    SpectrumUnitChoice units(&list);
    units.offer(curvesOf(before));
    if (!operatorsChoice.isEmpty())
        units.choose(operatorsChoice);
    QCOMPARE(units.chosenUnit(), operatorsChoice.isEmpty() && !before.isEmpty()
                                     ? SpectrumUnitChoice::offeredUnits(curvesOf(before)).value(0)
                                     : operatorsChoice);

    QSignalSpy spy(&units, &SpectrumUnitChoice::chosen);
    const QList<QSharedPointer<DSPCurve>> curves = curvesOf(after);
    units.offer(curves);
    QCOMPARE(units.chosenUnit(), chosen);
    QCOMPARE(list.currentText(), chosen);
    QCOMPARE(itemsOf(list), SpectrumUnitChoice::offeredUnits(curves));
    QStringList saidNow;
    for (const QList<QVariant>& signal : qAsConst(spy))
        saidNow << signal.first().toString();
    QCOMPARE(saidNow, said);
}

// One curve per node with data, in the view's colours handed out in turn; the curve of a
// node that goes is announced while it is still drawn (its cursors go with it), then taken
// off the plot.
void TestSpectrumCurves::curvesFollowTheVisualizedNodes()
{
    QwtPlot plot;
    VisualizationTestDataManager manager;
    manager.addNode(1, VisualizationTestDataManager::File);
    manager.addSamples(1, T0, 20.0, QVector<double>(112, 1.0), QStringLiteral("Pa"));
    manager.addNode(2, VisualizationTestDataManager::File, false);
    manager.addNode(3, VisualizationTestDataManager::File, true, IDataSourceNode::HEALTHSTATE);
    manager.addNullNode(4);
    manager.addNode(5, VisualizationTestDataManager::File);
    manager.addSamples(5, T0, 20.0, QVector<double>(112, 1.0), QStringLiteral("V"));

    SpectrumCurves curves(&plot);
    curves.setDataManager(&manager);
    QSignalSpy added(&curves, &SpectrumCurves::curveAdded);
    LogCapture log;
    QList<QSharedPointer<DSPCurve>> fresh = curves.followVisualizedNodes(QStringLiteral("Pa"));
    QCOMPARE(fresh.size(), 3);
    QCOMPARE(added.count(), 3);
    QCOMPARE(curves.byNode().keys(), (QList<NodeIdentifier>{1, 2, 5}));
    // The node without container has a curve that says why it stays empty.
    QVERIFY(log.contains(LogLevels::Error, QStringLiteral("associé au noeud 2 n'existe pas")));
    QCOMPARE(curves.curve(1)->getPlotCurve()->title().text(), QStringLiteral("VR7/XX/STA_00/voie1"));
    QCOMPARE(curves.curve(1)->getPlotCurve()->pen().color(), QColor(255, 0, 0));
    QCOMPARE(curves.curve(2)->getPlotCurve()->pen().color(), QColor(0, 0, 255));
    QCOMPARE(curves.curve(5)->getPlotCurve()->pen().color(), QColor(178, 0, 255));
    // Only the curve of the shown unit is drawn; every new curve waits for its spectrum.
    QCOMPARE(curves.curve(1)->getPlotCurve()->plot(), &plot);
    QVERIFY(!curves.curve(5)->getPlotCurve()->plot());
    for (const QSharedPointer<DSPCurve>& curve : qAsConst(fresh))
        QVERIFY(curve->needRecompute());

    // Nothing new: no curve made again.
    QVERIFY(curves.followVisualizedNodes(QStringLiteral("Pa")).isEmpty());

    // Node 1 goes, node 6 comes: its colour is the next one, never one handed back.
    const QSharedPointer<DSPCurve> leaving = curves.curve(1);
    bool drawnWhenAnnounced = false;
    connect(&curves, &SpectrumCurves::curveRemoved, this, [&](const QSharedPointer<DSPCurve>& curve) {
        drawnWhenAnnounced = curve == leaving && curve->getPlotCurve()->plot() == &plot;
    });
    manager.dropNode(1);
    manager.addNode(6, VisualizationTestDataManager::File);
    fresh = curves.followVisualizedNodes(QStringLiteral("Pa"));
    QVERIFY(drawnWhenAnnounced);
    QVERIFY(!leaving->getPlotCurve()->plot());
    QVERIFY(!curves.curve(1));
    QCOMPARE(fresh.size(), 1);
    QCOMPARE(fresh.first(), curves.curve(6));
    QCOMPARE(curves.curve(6)->getPlotCurve()->pen().color(), QColor(0, 127, 14));

    // The other unit shown: its curves drawn, the others taken off.
    curves.showUnit(QStringLiteral("V"));
    QCOMPARE(curves.curve(5)->getPlotCurve()->plot(), &plot);
    QVERIFY(!curves.curve(2)->getPlotCurve()->plot());
}

// Two files of one name in two folders give their channels one name: the legend tells
// them apart by the folder; a name of its own stays as it is.
void TestSpectrumCurves::filesOfOneNameAreToldApartByTheirFolder()
{
    QwtPlot plot;
    VisualizationTestDataManager manager;
    const QString name = QStringLiteral("record.mseed/XX/ZTST/00/BDF");
    for (const auto& file : {qMakePair(1u, QStringLiteral("/data/a/record.mseed")),
                             qMakePair(2u, QStringLiteral("/data/b/record.mseed")),
                             qMakePair(3u, QStringLiteral("/data/b/other.mseed"))}) {
        QSharedPointer<ImportZelvoChannelNode> node(new ImportZelvoChannelNode(QStringLiteral("BDF")));
        node->setCompletFileName(file.second);
        manager.addFileNode(file.first, node,
                            file.first == 3 ? QStringLiteral("other.mseed/XX/ZTST/00/BDF") : name);
    }
    SpectrumCurves curves(&plot);
    curves.setDataManager(&manager);
    curves.followVisualizedNodes(QStringLiteral("Pa"));
    QCOMPARE(curves.curve(1)->title(), QStringLiteral("a/") + name);
    QCOMPARE(curves.curve(2)->title(), QStringLiteral("b/") + name);
    QCOMPARE(curves.curve(3)->title(), QStringLiteral("other.mseed/XX/ZTST/00/BDF"));

    // The other file goes: the one left needs no folder.
    manager.dropNode(2);
    curves.followVisualizedNodes(QStringLiteral("Pa"));
    QCOMPARE(curves.curve(1)->title(), name);
}

// Curves are made in the order of the time-series view's plots; one whose samples, and unit,
// come after the others' is shown last, yet takes its place in the legend, before a
// pattern's lines.
void TestSpectrumCurves::legendFollowsTheOrderOfThePlots()
{
    QwtPlot plot;
    QwtLegend legend;
    connect(&plot, &QwtPlot::legendDataChanged, &legend, &QwtLegend::updateLegend);
    const auto legendLines = [&legend] {
        QStringList lines;
        QLayout* layout = legend.contentsWidget()->layout();
        for (int i = 0; i < layout->count(); ++i) {
            if (auto* label = qobject_cast<QwtLegendLabel*>(layout->itemAt(i)->widget()))
                lines << label->data().title().text();
        }
        return lines;
    };
    VisualizationTestDataManager manager;
    for (NodeIdentifier node : {1u, 2u, 3u})
        manager.addNode(node, VisualizationTestDataManager::File);
    for (NodeIdentifier node : {2u, 3u})
        manager.addSamples(node, T0, 20.0, QVector<double>(112, 1.0), QStringLiteral("Pa"));
    SpectrumCurves curves(&plot);
    curves.setDataManager(&manager);
    curves.followVisualizedNodes(QStringLiteral("Pa"));
    QwtPlotCurve pattern(QStringLiteral("gabarit"));
    pattern.attach(&plot);
    QCOMPARE(legendLines(), (QStringList{"VR7/XX/STA_00/voie2", "VR7/XX/STA_00/voie3", "gabarit"}));

    // The first channel's samples come last.
    manager.addSamples(1, T0, 20.0, QVector<double>(112, 1.0), QStringLiteral("Pa"));
    curves.curve(1)->update();
    curves.showUnit(QStringLiteral("Pa"));
    QCOMPARE(legendLines(),
             (QStringList{"VR7/XX/STA_00/voie1", "VR7/XX/STA_00/voie2", "VR7/XX/STA_00/voie3", "gabarit"}));

    // Another unit and back: the same order.
    curves.showUnit(QStringLiteral("V"));
    QCOMPARE(legendLines(), QStringList{"gabarit"});
    curves.showUnit(QStringLiteral("Pa"));
    QCOMPARE(legendLines(),
             (QStringList{"VR7/XX/STA_00/voie1", "VR7/XX/STA_00/voie2", "VR7/XX/STA_00/voie3", "gabarit"}));
    pattern.detach();
}

void TestSpectrumCurves::foldersTellFilesApart_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("told");

    const QString day = QStringLiteral("XX.TST.00.2026.349.mseed/XX/TST/00/BDF");
    QTest::newRow("two disks") << QStringList{"/data/a/day.mseed", "/data/b/day.mseed"} << QStringList{day, day}
                               << QStringList{"a", "b"};
    QTest::newRow("folders alike at their end")
        << QStringList{"/mnt/x/2026/day.mseed", "/mnt/y/2026/day.mseed"} << QStringList{day, day}
        << QStringList{"x/2026", "y/2026"};
    QTest::newRow("three files, two alike at their end")
        << QStringList{"/p/a/day/r.mseed", "/q/b/day/r.mseed", "/q/b/other/r.mseed"} << QStringList{day, day, day}
        << QStringList{"a/day", "b/day", "other"};
    QTest::newRow("one file opened twice") << QStringList{"/d/e/r.mseed", "/d/e/r.mseed"} << QStringList{day, day}
                                           << QStringList{"d/e", "d/e"};
    QTest::newRow("names of their own") << QStringList{"/data/a/day.mseed", "/data/b/day.mseed"}
                                        << QStringList{day, QStringLiteral("other.mseed/XX/TST/00/BDF")}
                                        << QStringList{QString(), QString()};
    QTest::newRow("a device's channel of the same name") << QStringList{"/data/a/day.mseed", QString()}
                                                         << QStringList{day, day} << QStringList{QString(), QString()};
}

// The end of a file's folder that no other file of the same channels' name ends with: as
// short as tells it apart.
void TestSpectrumCurves::foldersTellFilesApart()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, names);
    QFETCH(QStringList, told);

    QMap<NodeIdentifier, QString> namesByNode;
    QMap<NodeIdentifier, QString> filesByNode;
    for (int i = 0; i < names.size(); ++i) {
        namesByNode.insert(NodeIdentifier(i + 1), names.at(i));
        if (!files.at(i).isEmpty())
            filesByNode.insert(NodeIdentifier(i + 1), files.at(i));
    }
    const QMap<NodeIdentifier, QString> folders = TellingFolders::of(namesByNode, filesByNode);
    QStringList got;
    for (int i = 0; i < names.size(); ++i)
        got << folders.value(NodeIdentifier(i + 1));
    QCOMPARE(got, told);
}

HALVOREN_TEST_MAIN(TestSpectrumCurves)
#include "tst_spectrumcurves.moc"
