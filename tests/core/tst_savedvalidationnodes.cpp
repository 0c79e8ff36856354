/*
 * Checks the node trees of saved validations by themselves, then the reader that fills them. The
 * first tests link nodes by hand and look at lookup and pruning. The others write a folder with
 * makeValidation and use ImportSaveMSeedData directly, without threads or a scan: initialize gives
 * it the file, readInfo builds the chain of nodes, computeUnitAndSentivity takes unit and
 * sensitivity from validation.ini, and read sends one dataProduced per record and then fileAtEnd.
 * Unit and sensitivity are worked out before read, so that the packets carry them.
 */
#include "LogCapture.h"
#include "TestSetup.h"

#include "io/mseed/ImportSaveMSeedData.h"
#include "io/mseed/SaveMSeedMainNode.h"
#include "io/mseed/SaveMSeedViewNode.h"
#include "io/mseed/WriterMSeed.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

// The node trees of saved validations, and the reader that builds them from a validation
// folder and loads a validation's samples.
class TestSavedValidationNodes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findAddAndHas();
    void pruning();
    void pruningKeepsSiblingsAndIsIdempotent();
    void readerBuildsTheChainFromTheFolders_data();
    void readerBuildsTheChainFromTheFolders();
    void readerOfAVanishedFile();
    void unitAndSensitivityFromTheKeyLines_data();
    void unitAndSensitivityFromTheKeyLines();
    void readGivesEveryRecordToTheNodeAskedFor();

private:
    // A validation folder with the given ini text and an miniSEED file of two channels.
    static QString makeValidation(const QString& root, const QString& station, const QString& folder,
                                  const QString& iniText);
};

QString TestSavedValidationNodes::makeValidation(const QString& root, const QString& station, const QString& folder,
                                                 const QString& iniText)
{
    const QString path = root + QLatin1Char('/') + station + QLatin1Char('/') + folder;
    if (!QDir().mkpath(path))
        return QString();
    // Null and empty differ here: QString() leaves validation.ini out altogether, while an empty
    // text that is not null would create an empty file.
    if (!iniText.isNull()) {
        QFile ini(path + QStringLiteral("/validation.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return QString();
        ini.write(iniText.toUtf8());
    }
    const QString mseed = path + QStringLiteral("/BHZ-10-30.mseed");
    WriterMSeed writer;
    // Does not make the second write below replace the first: the finished file holds both
    // records, as readGivesEveryRecordToTheNodeAskedFor counts.
    writer.enableOverWrite(true);
    if (!writer.setFileName(mseed))
        return QString();
    DataPacket packet;
    packet.frequency = 20.0;
    packet.timestamp = 1394620200000.0;
    packet.values = {1.5, -2.25, 3.0};
    writer.setNetwork(QStringLiteral("XX"));
    writer.setStation(station);
    writer.setLocation(QStringLiteral("00"));
    writer.setChannel(QStringLiteral("BHZ"));
    writer.setDataPacket(packet);
    writer.write();
    // The second record starts one second later, has two samples instead of three and another
    // channel code, so the two cannot be mistaken for each other.
    packet.timestamp += 1000.0;
    packet.values = {7.0, 8.0};
    writer.setChannel(QStringLiteral("BHN"));
    writer.setDataPacket(packet);
    return writer.write() ? mseed : QString();
}

void TestSavedValidationNodes::findAddAndHas()
{
    auto day = QSharedPointer<SaveMSeedDayNode>::create(QStringLiteral("12"));
    auto first = QSharedPointer<SaveMSeedStationNode>::create(QStringLiteral("ST01"));
    auto twin = QSharedPointer<SaveMSeedStationNode>::create(QStringLiteral("ST01"));
    day->addStation(first);
    day->addStation(twin);
    // A null station is passed over without a crash: the count below stays at 2.
    day->addStation(QSharedPointer<SaveMSeedStationNode>());

    QCOMPARE(day->getStationNodes().size(), 2);
    // The first of two same-named children; exact names only.
    QCOMPARE(day->getStation(QStringLiteral("ST01")), first);
    QVERIFY(!day->getStation(QStringLiteral("st01")));
    QVERIFY(day->hasStation(twin));
    // hasStation goes by object and getStation by name. The twin is found although getStation
    // would return the first one, while a new node with the same name is not.
    QVERIFY(!day->hasStation(QSharedPointer<SaveMSeedStationNode>::create(QStringLiteral("ST01"))));
    QCOMPARE(day->getNodes().size(), 2);

    QCOMPARE(first->getProperty(IDataSourceNode::NodeTypeProperty).toInt(), int(IDataSourceNode::STATION));
    // A station offers no features and a channel offers DATA, which is what sets the leaf apart
    // when nodes are selected by feature.
    QCOMPARE(first->getFeatures(), 0);
    auto channel = QSharedPointer<SaveMSeedChannelNode>::create(QStringLiteral("BHZ-10-30"));
    QCOMPARE(channel->getFeatures(), int(IDataSourceNode::DATA));
    QCOMPARE(channel->getProperty(IDataSourceNode::NodeTypeProperty).toInt(), int(IDataSourceNode::CHANNEL));
    QVERIFY(channel->getNodes().isEmpty());
}

namespace
{
QSharedPointer<SaveMSeedViewNode> child(const QSharedPointer<SaveMSeedViewNode>& parent, const QString& name)
{
    auto node = QSharedPointer<SaveMSeedViewNode>::create(name);
    // A link has two halves, the child's parent and the parent's list. Pruning has to undo both,
    // so the tests look at getViewNodes as well as getViewNodeParent.
    node->setParent(parent);
    parent->addViewNode(node);
    return node;
}
}

void TestSavedValidationNodes::pruning()
{
    auto year = QSharedPointer<SaveMSeedViewNode>::create(QStringLiteral("2014"));
    auto month = child(year, QStringLiteral("03"));
    auto day = child(month, QStringLiteral("12"));
    auto station = child(day, QStringLiteral("ST01"));
    auto channel = child(station, QStringLiteral("BHZ-10-30"));

    // The call goes to the top node and names the leaf. Without its channel the station is empty
    // and goes, then the day, then the month; the climb ends at the year, which has no parent to
    // be taken from.
    year->deepRemoveAllInverseRecursive({channel});
    // The whole branch goes; the parentless year stays, empty.
    QVERIFY(year->getViewNodes().isEmpty());
    // The local shared pointers keep the detached nodes alive, so their parent links can still be
    // looked at.
    QVERIFY(!month->getViewNodeParent());
    QVERIFY(!channel->getViewNodeParent());
    QVERIFY(!day->getViewNodeParent());
    QVERIFY(station->getViewNodes().isEmpty());
}

void TestSavedValidationNodes::pruningKeepsSiblingsAndIsIdempotent()
{
    auto year = QSharedPointer<SaveMSeedViewNode>::create(QStringLiteral("2014"));
    // Just the station is kept in a variable. The month and the day between live on because their
    // parents' lists hold them.
    auto station = child(child(child(year, QStringLiteral("03")), QStringLiteral("12")), QStringLiteral("ST01"));
    auto bhz = child(station, QStringLiteral("BHZ-10-30"));
    auto bhn = child(station, QStringLiteral("BHN-10-30"));

    // BHN still hangs under the station, so the station is not empty and pruning stops there.
    year->deepRemoveAllInverseRecursive({bhz});
    QCOMPARE(station->getViewNodes(), (QList<QSharedPointer<SaveMSeedViewNode> >{bhn}));
    // Three calls that must change nothing: a node already gone, an empty list, and the top node
    // itself, which has no parent to leave.
    year->deepRemoveAllInverseRecursive({bhz});
    year->deepRemoveAllInverseRecursive({});
    year->deepRemoveAllInverseRecursive({year});
    QCOMPARE(station->getViewNodes(), (QList<QSharedPointer<SaveMSeedViewNode> >{bhn}));
    // False tells that the node was no longer a child, so callers can see that nothing was
    // removed.
    QVERIFY(!station->removeNode(bhz));
    QCOMPARE(year->getViewNodes().size(), 1);
}

void TestSavedValidationNodes::readerBuildsTheChainFromTheFolders_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("chain");
    QTest::newRow("usual layout") << "20140312.1030.ST01.BHZ" << QStringList{"2014", "03", "12", "ST01", "BHZ-10-30"};
    // A dot in the station shifts the sections counted from the end.
    QTest::newRow("dotted station") << "20140312.1030.ST.01.BHZ" << QStringList{"2014", "03", "12", "ST01", "BHZ-ST-ST"};
}

void TestSavedValidationNodes::readerBuildsTheChainFromTheFolders()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, chain);
    QTemporaryDir root;
    const QString mseed = makeValidation(root.path(), QStringLiteral("ST01"), folder, QString());
    QVERIFY(!mseed.isEmpty());

    ImportSaveMSeedData reader;
    reader.initialize(QFileInfo(mseed));
    QSignalSpy detected(&reader, &ImportData::newNodeDetected);
    QSignalSpy atEnd(&reader, &ImportData::fileAtEnd);
    reader.readInfo();
    // A repeated call is announced like the first, so each signal is counted twice, although the
    // tree is not built a second time.
    reader.readInfo();
    QCOMPARE(detected.count(), 2);
    QCOMPARE(atEnd.count(), 2);

    DataSourceNode node = reader.getNode();
    QCOMPARE(node->getName(), QStringLiteral("BHZ-10-30.mseed"));
    const QString canonical = QFileInfo(mseed).canonicalFilePath();
    QStringList names;
    // Goes down from the file's node to the leaf. Each node passed on the way must carry the
    // canonical path of the file, so whichever level is picked leads to the same validation.
    while (!node->getNodes().isEmpty()) {
        // A second readInfo adds nothing: still a single chain.
        QCOMPARE(node->getNodes().size(), 1);
        QCOMPARE(node.dynamicCast<ImportFileNode>()->getCompleteFileName(), canonical);
        node = node->getNodes().first();
        names << node->getName();
        QCOMPARE(node->getParent().isNull(), false);
    }
    QCOMPARE(names, chain);
    QCOMPARE(node->getFeatures(), int(IDataSourceNode::DATA));
    QVERIFY(reader.getAcquirableNodes().isEmpty());
}

void TestSavedValidationNodes::readerOfAVanishedFile()
{
    QTemporaryDir root;
    const QString mseed = makeValidation(root.path(), QStringLiteral("ST01"), QStringLiteral("20140312.1030.ST01.BHZ"),
                                         QString());
    ImportSaveMSeedData reader;
    reader.initialize(QFileInfo(mseed));
    // Deleted after initialize, so the loss comes to light only in readInfo: no node may be
    // announced, and the file's node stays without children.
    QVERIFY(QFile::remove(mseed));
    QSignalSpy detected(&reader, &ImportData::newNodeDetected);
    reader.readInfo();
    QCOMPARE(detected.count(), 0);
    QVERIFY(reader.getNode()->getNodes().isEmpty());
}

void TestSavedValidationNodes::unitAndSensitivityFromTheKeyLines_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("sensitivity");
    QTest::addColumn<bool>("warned");

    // The part after the key lines, with %1 as the comment's text. + binds tighter than <<, so in
    // the rows below key lines and tail are joined before the result enters the first column.
    const QString tail = QStringLiteral("\n[Commentaries]\n%1\n\n[CalibrationParameters]\n\n");
    QTest::newRow("as written") << "CalibrationType = Sinus\nValidationState = Succès\nSensitivity = 2.5e-06\nUnit = Pa\n"
                                       + tail.arg(QString())
                                << "Pa" << 2.5e-06 << false;
    // Key names count in any mix of capitals, and the blanks around the equals sign are optional.
    QTest::newRow("capitals, no blanks") << "CalibrationType = MLS\nValidationState = Echec\nSENSITIVITY=2.5\nunit=V\n"
                                                + tail.arg(QString())
                                         << "V" << 2.5 << false;
    // An empty value is still a value: the unit becomes an empty text and not USI, which stands
    // for a missing file.
    QTest::newRow("empty unit") << "CalibrationType = MLS\nValidationState = Echec\nSensitivity = 4\nUnit = \n"
                                       + tail.arg(QString())
                                << "" << 4.0 << false;
    // A comment line that looks like a key line is part of the comment.
    QTest::newRow("comment lines are not keys")
        << "CalibrationType = MLS\nValidationState = Echec\nSensitivity = 4\nUnit = Pa\n"
               + tail.arg(QStringLiteral("Sensitivity = 0\nUnit = bar"))
        << "Pa" << 4.0 << false;
    // An unreadable sensitivity keeps 1.0 rather than zeroing every sample.
    QTest::newRow("unreadable sensitivity") << "CalibrationType = MLS\nValidationState = Echec\nSensitivity = abc\nUnit = Pa\n"
                                                   + tail.arg(QString())
                                            << "Pa" << 1.0 << true;
    // No newline ends the text here, so a reader that takes just lines closed by one would miss
    // the unit.
    QTest::newRow("unit on the last line") << "CalibrationType = MLS\nValidationState = Echec\nSensitivity = 3\nUnit = Pa"
                                           << "Pa" << 3.0 << false;
    // The null text makes makeValidation write no file. The defaults USI and 1.0 remain, without
    // the warning, since there was no sensitivity that could not be read.
    QTest::newRow("no ini") << QString() << "USI" << 1.0 << false;
}

void TestSavedValidationNodes::unitAndSensitivityFromTheKeyLines()
{
    QFETCH(QString, ini);
    QFETCH(QString, unit);
    QFETCH(double, sensitivity);
    QFETCH(bool, warned);

    QTemporaryDir root;
    const QString mseed = makeValidation(root.path(), QStringLiteral("ST01"), QStringLiteral("20140312.1030.ST01.BHZ"), ini);
    QVERIFY(!mseed.isEmpty());
    LogCapture log;
    ImportSaveMSeedData reader;
    reader.initialize(QFileInfo(mseed));
    // initialize is enough beforehand; readInfo need not have built the tree.
    reader.computeUnitAndSentivity();
    QCOMPARE(reader.unit(), unit);
    QCOMPARE(reader.sensitivity(), sensitivity);
    // Fails both ways: on a missing warning for the unreadable value, and on a needless one in the
    // other rows.
    QCOMPARE(log.contains(Halvoren::Core::Log::LogLevels::Warn, QStringLiteral("Sensibilité illisible")), warned);
}

void TestSavedValidationNodes::readGivesEveryRecordToTheNodeAskedFor()
{
    QTemporaryDir root;
    const QString mseed = makeValidation(root.path(), QStringLiteral("ST01"), QStringLiteral("20140312.1030.ST01.BHZ"),
                                         QStringLiteral("A = 1\nB = 2\nSensitivity = 0.5\nUnit = Pa\n"));
    QVERIFY(ImportSaveMSeedData::fileMatch(mseed));
    QVERIFY(!ImportSaveMSeedData::fileMatch(root.filePath(QStringLiteral("none.mseed"))));

    ImportSaveMSeedData reader;
    // The identifier is chosen by the caller before read, and each packet has to come back with
    // it.
    reader.setNodeIdentifier(42);
    reader.initialize(QFileInfo(mseed));
    reader.computeUnitAndSentivity();
    QSignalSpy packets(&reader, &ImportData::dataProduced);
    QSignalSpy atEnd(&reader, &ImportData::fileAtEnd);
    reader.read();
    QCOMPARE(atEnd.count(), 1);
    // Both channels' records, in file order, as samples of node 42.
    QCOMPARE(packets.count(), 2);
    // The packet is the signal's first argument, which the spy stores as a QVariant; at(0).at(0)
    // is thus the first emission's first argument.
    const auto first = packets.at(0).at(0).value<DataPacket>();
    const auto second = packets.at(1).at(0).value<DataPacket>();
    QCOMPARE(first.nodeId, 42u);
    QCOMPARE(first.values, (QVector<double>{1.5, -2.25, 3.0}));
    QCOMPARE(first.timestamp, 1394620200000.0);
    QCOMPARE(first.frequency, 20.0);
    QCOMPARE(first.unit, QStringLiteral("Pa"));
    // The sensitivity travels beside the samples and is not applied to them: 1.5 stays 1.5 and
    // does not become 0.75.
    QCOMPARE(first.sensibility, 0.5);
    // The BHN record gets 42 like the BHZ one: the node is set by the caller and not looked up
    // from the record's channel code.
    QCOMPARE(second.nodeId, 42u);
    QCOMPARE(second.values, (QVector<double>{7.0, 8.0}));
}

HALVOREN_TEST_MAIN(TestSavedValidationNodes)
#include "tst_savedvalidationnodes.moc"
