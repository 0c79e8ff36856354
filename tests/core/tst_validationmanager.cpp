#include "LogCapture.h"
#include "ValidationManagerFixture.h"

using namespace Halvoren::Core::Log;

// What a validation record of the last completed run holds, whatever the views show: its
// channels, span and data, its pictures and their notes, its folder's name; and what the
// manager offers meanwhile.
class TestValidationManager : public QObject, public ValidationManagerFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { loadDriver(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void capabilitiesFollowTheLivePlots();
    void recordOfALiveChannel();
    void spectraResolveTheExcitedFrequency();
    void picturesNameAnOverride_data();
    void picturesNameAnOverride();
    void plotPictureNamesADisplayFilter();
    void nodeNamesStayInsideTheSaveFolder();
    void reportPathIsKeptInTheSettings();
};

void TestValidationManager::capabilitiesFollowTheLivePlots()
{
    QVERIFY(!m_manager->canRegister());
    QVERIFY(m_manager->createValidations(panelConfiguration()).isEmpty());
    QSignalSpy register_(m_manager, &ValidationManager::canRegisterChanged);
    QSignalSpy saveable(m_manager, &ValidationManager::canValidationBeSaved);
    offerChannels("STA", {"BDF", "LDO"});
    selectChannel(0);
    QTRY_VERIFY_WITH_TIMEOUT(register_.count() > 0, 5000);
    QVERIFY(m_manager->canRegister());
    QVERIFY(m_manager->canExecuteCalibration());
    // The record is the last completed run's: the plots shown do not make it stale.
    QCOMPARE(saveable.count(), 0);
}

void TestValidationManager::recordOfALiveChannel()
{
    offerChannels("STA", {"BDF", "LDO"});
    const NodeIdentifier bdf = selectChannel(0);
    const NodeIdentifier ldo = selectChannel(1);
    completeRun(1000, 3000);
    feed(bdf, 3);
    // Until the other channel's records of the run came, there is nothing to record.
    QVERIFY(m_manager->createValidations(panelConfiguration()).isEmpty());
    QVERIFY(m_manager->saveRefusal().contains(QStringLiteral("/LDO")));
    for (int i = 0; i < 2; ++i)
        m_fake->sendPacket(block(ldo, i, 1.0));
    QTRY_COMPARE_WITH_TIMEOUT(m_dataManager->getData(ldo)->pointsCount(), 40, 5000);
    // The record is the run's, wherever the operator's view went meanwhile.
    m_visualization->setView(QDateTime::fromMSecsSinceEpoch(qint64(t0) + 4000),
                             QDateTime::fromMSecsSinceEpoch(qint64(t0) + 5900));

    const QList<QSharedPointer<Validation> > records = m_manager->createValidations(panelConfiguration());
    QCOMPARE(records.size(), 2);
    const QSharedPointer<Validation> record = records.first();
    QCOMPARE(record->getNodeIdentifier(), bdf);
    QCOMPARE(records.at(1)->getNodeIdentifier(), ldo);
    QCOMPARE(record->getTStart(), t0 + 1000);
    QCOMPARE(record->getTEnd(), t0 + 3000);
    QCOMPARE(record->getFileName(), m_saves + "/STA/20240305.0704.STA.BDF/validation.ini");
    QCOMPARE(record->getValidationParamters().value(ValidationParameter::Sensitivity).toDouble(), 2.5e-06);
    QCOMPARE(record->getValidationParamters().value(ValidationParameter::Unit).toString(), QStringLiteral("Pa"));
    // A channel whose blocks carry a sensitivity of 1.
    QCOMPARE(records.at(1)->getValidationParamters().value(ValidationParameter::Sensitivity).toDouble(), 1.0);
    QCOMPARE(record->getDspImage().size(), QSize(300, 180));
    QCOMPARE(record->getVisuImage().size(), QSize(320, 200));
    QVERIFY(record->getVisuImage() != records.at(1)->getVisuImage());
    // The pictures are drawn from the run's channels over its span, not taken from the views.
    const TestViews::Span span(t0 + 1000, t0 + 3000);
    QCOMPARE(m_views->plotSpans.value(bdf), span);
    QCOMPARE(m_views->plotSpans.value(ldo), span);
    // Of the run's own samples, under the name its channel had.
    QCOMPARE(m_views->plotChannels.value(bdf).data, m_dataManager->getData(bdf));
    QCOMPARE(m_views->plotChannels.value(bdf).name, m_dataManager->getCompleteName(bdf));
    // The last record's spectra: its own channel first, whose unit they are drawn in.
    QCOMPARE(m_views->spectraNodes, (QList<NodeIdentifier>{ldo, bdf}));
    QCOMPARE(m_views->spectraSpan, span);
    QVERIFY(!earlierSaveExists(record));
}

void TestValidationManager::spectraResolveTheExcitedFrequency()
{
    offerChannels("STA", {"BDF"});
    const NodeIdentifier id = selectChannel(0);
    // A sine of 1 Hz (given in mHz): the record's spectra resolve it.
    completeRun(0, 3900, {{SinusCalibrationParameter::FREQUENCY_KEY, 1000}});
    feed(id, 2);
    QCOMPARE(m_manager->createValidations(panelConfiguration()).size(), 1);
    QCOMPARE(m_views->spectraResolvedFrequency, 1.0);

    // An MLS excites a broad band.
    completeRun(0, 3900, {{MLSCalibrationParameter::ORDER_KEY, 5}}, QStringLiteral("MLS"));
    feed(id, 2);
    QCOMPARE(m_manager->createValidations(panelConfiguration()).size(), 1);
    QCOMPARE(m_views->spectraResolvedFrequency, 0.0);
}

void TestValidationManager::picturesNameAnOverride_data()
{
    QTest::addColumn<bool>("reconnected");

    QTest::newRow("channel shown") << false;
    // The run's node is gone from the source's tree: its samples still say what they are
    // drawn in.
    QTest::newRow("after a reconnection") << true;
}

// The record keeps the device's unit and sensitivity, as stored files expect; pictures drawn
// in the operator's say so below them.
void TestValidationManager::picturesNameAnOverride()
{
    QFETCH(bool, reconnected);
    offerChannels("STA", {"BDF"});
    const NodeIdentifier id = selectChannel(0);
    completeRun(0, 3900);
    feed(id, 2);
    const auto pictures = [this] {
        const QSharedPointer<Validation> record = m_manager->createValidations(panelConfiguration()).value(0);
        return record ? qMakePair(record->getVisuImage(), record->getDspImage()) : qMakePair(QImage(), QImage());
    };
    const auto asDrawn = pictures();
    QCOMPARE(asDrawn.first.size(), QSize(320, 200));
    QCOMPARE(asDrawn.second.size(), QSize(300, 180));

    SelectionTreeWidgetItem* channel = firstChannelItem();
    QVERIFY(channel);
    OverridingParameters overriding;
    overriding.isOverriddenUnit = true;
    overriding.unit = QStringLiteral("mPa");
    overriding.isOverriddenSensitivity = true;
    overriding.sensitivity = 2.5e-03;
    m_dataManager->setOverridingParameters(channel, overriding);
    if (reconnected)
        closeTheLink(true);

    LogCapture log;
    const QSharedPointer<Validation> record = m_manager->createValidations(panelConfiguration()).value(0);
    QVERIFY(record);
    for (const LogCapture::Entry& entry : log.entries())
        QVERIFY2(entry.level < LogLevels::Warn, qPrintable(entry.message));
    const ValidationConfiguration saved = record->getValidationParamters();
    QCOMPARE(saved.value(ValidationParameter::Unit).toString(), QStringLiteral("Pa"));
    QCOMPARE(saved.value(ValidationParameter::Sensitivity).toDouble(), 2.5e-06);
    // Both pictures, whole, with a note below them.
    for (const QImage& picture : {record->getVisuImage(), record->getDspImage()}) {
        const QSize original = picture.width() == 320 ? QSize(320, 200) : QSize(300, 180);
        QCOMPARE(picture.width(), original.width());
        QVERIFY(picture.height() > original.height());
        int dark = 0;
        for (int y = original.height(); y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                dark += qGray(picture.pixel(x, y)) < 128;
        QVERIFY(dark > 20);
        // Said in the file too, beside the picture's own title.
        QVERIFY2(picture.text(QStringLiteral("Description"))
                     .startsWith(QStringLiteral("Tracé en mPa avec la sensibilité 0.0025 choisies par l'opérateur ; "
                                                "données enregistrées en Pa avec la sensibilité 2.5e-06")),
                 qPrintable(picture.text(QStringLiteral("Description"))));
    }
    QVERIFY(save(record));
    QVERIFY(QString::fromLocal8Bit(contentsOf(m_saves + "/STA/20240305.0704.STA.BDF/validation.ini")).contains("Unit = Pa\n"));
}

void TestValidationManager::plotPictureNamesADisplayFilter()
{
    offerChannels("STA", {"BDF"});
    const NodeIdentifier id = selectChannel(0);
    completeRun(0, 3900);
    feed(id, 2);
    QSharedPointer<Validation> record = m_manager->createValidations(panelConfiguration()).value(0);
    QVERIFY(record);
    QCOMPARE(record->getVisuImage().size(), QSize(320, 200));
    QVERIFY(record->getVisuImage().text(QStringLiteral("Description")).isEmpty());

    SelectionTreeWidgetItem* channel = firstChannelItem();
    QVERIFY(channel);
    FilteringParameters lowPass;
    lowPass.isFilteringEnabled = true;
    lowPass.fmax = 1.0;
    m_dataManager->setFilteringParameters(channel, lowPass);
    record = m_manager->createValidations(panelConfiguration()).value(0);
    QVERIFY(record);
    const QImage plot = record->getVisuImage();
    QCOMPARE(plot.width(), 320);
    QVERIFY(plot.height() > 200);
    QCOMPARE(plot.text(QStringLiteral("Description")),
             QStringLiteral("Courbe tracée à travers le filtre d'affichage choisi par l'opérateur"));
}

void TestValidationManager::nodeNamesStayInsideTheSaveFolder()
{
    offerChannels("a/../../b", {".."});
    const NodeIdentifier id = selectChannel(0);
    completeRun(0, 1900);
    feed(id, 1);
    const QSharedPointer<Validation> record = m_manager->createValidations(panelConfiguration()).first();
    QCOMPARE(record->getFileName(), m_saves + "/a_.._.._b/20240305.0704.a_.._.._b.__/validation.ini");
    QVERIFY(save(record));
    QVERIFY(QFile::exists(m_saves + "/a_.._.._b/20240305.0704.a_.._.._b.__/__-07-04.mseed"));
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"saves"});
}

void TestValidationManager::reportPathIsKeptInTheSettings()
{
    QCOMPARE(m_manager->getGenerateReportDirectoryPath(), QStringLiteral("rapport.rtf"));
    m_manager->setGenerateReportDirectoryPath("rapport.rtf");
    QVERIFY(!m_userSettings->isValueDefined("generateRapportFileName"));
    m_manager->setGenerateReportDirectoryPath(m_folder->filePath("r.rtf"));
    QCOMPARE(m_settings->getGenerateRapportFileName(), m_folder->filePath("r.rtf"));
    LogCapture log;
    m_manager->setSettings(nullptr);
    QVERIFY(log.contains(LogLevels::Error, "son pointeur vaut null"));
}

HALVOREN_TEST_MAIN(TestValidationManager)
#include "tst_validationmanager.moc"
