#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "ProgramFixture.h"
#include "RtfReportReader.h"
#include "ScriptedPrompter.h"
#include "TestSources.h"
#include "Vr7Simulator.h"

#include "actions/ActionManager.h"
#include "actions/Calibration/ExecuteCalibrationAction.h"
#include "mainwindow/MainWindow.h"
#include "validation/ValidationWidget.h"

#include "DataSourceController.h"
#include "ICalibrationConfigurationWidget.h"
#include "calibration/CalibrationManager.h"
#include "io/SaveDataController.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "validation/ValidationManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>

// The operator's road through the calibration and validation commands of the main window,
// with the program's real core and the staged VR7 plug-in talking to the simulated VR7: a
// calibration chosen and edited in its dialog and run to its end, the validations of the
// live channels recorded from the validation dock, and their report exported.

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The parameter editors shown in a dialog or panel; editors waiting for their deferred
// deletion are out of the layout and hidden.
QList<ICalibrationConfigurationWidget*> shownEditors(const QWidget* owner)
{
    QList<ICalibrationConfigurationWidget*> editors;
    // The interface has no meta-object of its own, so the editors are told by their C++ type.
    for (QWidget* widget : owner->findChildren<QWidget*>()) {
        auto* editor = dynamic_cast<ICalibrationConfigurationWidget*>(widget);
        if (editor && !editor->isHidden())
            editors << editor;
    }
    return editors;
}

} // namespace

class TestAnalysisCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_program.reset(new ProgramFixture([](const TestInstallation& installation) {
            TestSources::installDrivers(installation, TestSources::Vr7Driver);
        }));
        m_saves = m_program->application()->getValidationManager()->getSaveDirectoryPath();
    }

    void init()
    {
        m_program->resetState();
        m_simulator.reset(new Vr7Simulator);
        m_simulator->state().speed = 20.0;
        m_simulator->state().streamTickMs = 20;
        // The atmospheric channel sends a record every ten seconds of data, as the pressure one.
        m_simulator->state().environmentSampleRate = 10.0;
        QVERIFY(m_simulator->listenTcp());
        m_window = m_program->startWindow();
        QVERIFY(TestSources::connectVr7(m_simulator->tcpPort()));
        m_validation = m_window->findChild<ValidationWidget*>();
        QVERIFY(m_validation);
    }

    void cleanup()
    {
        m_program->closeWindow();
        ProgramFixture::unloadDataSource();
        QCoreApplication::sendPostedEvents();
        m_simulator.reset();
        QDir(m_saves).removeRecursively();
        QDir().mkpath(m_saves);
    }

    void cleanupTestCase() { m_program.reset(); }

    void cancelledDialogsDoNothing()
    {
        QAction* calibrate = commands()->executeCalibrationAction();
        QTRY_VERIFY_WITH_TIMEOUT(calibrate->isEnabled(), 5000);
        QSignalSpy announced(calibrate, SIGNAL(calibrationParameterChanged(QString, CalibrationConfiguration)));
        ScriptedPrompter prompter;
        prompter.answerDialog([](QDialog*) { return int(QDialog::Rejected); });
        calibrate->trigger();
        const auto dialogs = prompter.prompts(ScriptedPrompter::Kind::Dialog);
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs.first().title, QStringLiteral("Exécuter une calibration"));
        QCOMPARE(announced.count(), 0);
        QVERIFY(!calibrations()->isCalibrationRunning());
        for (const QByteArray& sentence : m_simulator->receivedSentences())
            QVERIFY2(!sentence.startsWith("PVR7CAL"), sentence.constData());

        // No validation saved yet: the report says so, asks for no selection and no file, and
        // opens nothing.
        LogCapture log;
        commands()->generateReportAction()->trigger();
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Dialog).size(), 1);
        QVERIFY(log.contains(Halvoren::Core::Log::LogLevels::WarnToast, QStringLiteral("Aucune validation enregistrée")));
        QVERIFY(prompter.prompts(ScriptedPrompter::Kind::SaveFile).isEmpty());
        QVERIFY(prompter.openedUrls().isEmpty());
    }

    void calibrationRunFromItsCommandThenValidationsRecordedAndReported()
    {
        // The two live channels are plotted, so that the calibration's data can be validated.
        QTRY_VERIFY_WITH_TIMEOUT(TestSources::sourceItem({"VR7", "NX", "SX_LX", "LDO"}), 5000);
        for (const char* channel : {"BDF", "LDO"})
            TestSources::sourceItem({"VR7", "NX", "SX_LX", QLatin1String(channel)})->setCheckState(0, Qt::Checked);

        // The MLS calibration, its order and repetitions edited in the driver's table.
        auto* calibrate = qobject_cast<ExecuteCalibrationAction*>(commands()->executeCalibrationAction());
        QVERIFY(calibrate);
        QTRY_VERIFY_WITH_TIMEOUT(calibrate->isEnabled(), 5000);
        QSignalSpy ended(calibrate, &ExecuteCalibrationAction::saveCalibrationRequired);
        ScriptedPrompter prompter;
        prompter.answerDialog([](QDialog* dialog) {
            dialog->findChild<QComboBox*>(QStringLiteral("calibrationComboBox"))->setCurrentText(QStringLiteral("MLS"));
            const QList<ICalibrationConfigurationWidget*> editors = shownEditors(dialog);
            auto* table = editors.size() == 1 ? editors.first()->findChild<QTableWidget*>() : nullptr;
            if (!table || table->rowCount() < 3)
                return int(QDialog::Rejected);
            table->item(0, 1)->setData(Qt::EditRole, 2);
            table->item(2, 1)->setData(Qt::EditRole, 1);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return dialog->result();
        });
        calibrate->trigger();
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Dialog).size(), 1);

        // The device is asked for that sequence, and the run goes to its end.
        const auto mlsStart = [this] {
            for (const QByteArray& sentence : m_simulator->receivedSentences()) {
                if (sentence.startsWith("PVR7CALMLSSTART"))
                    return sentence;
            }
            return QByteArray();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!mlsStart().isEmpty(), 5000);
        // Order 2 and one repetition, as edited.
        QVERIFY2(mlsStart().startsWith("PVR7CALMLSSTART,2,") && mlsStart().endsWith(",1"), mlsStart().constData());
        QVERIFY(!calibrate->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20000);
        QVERIFY(!calibrations()->isCalibrationRunning());
        QTRY_VERIFY_WITH_TIMEOUT(calibrate->isEnabled(), 5000);

        // The validation dock shows the calibration that ran, with its parameters.
        QCOMPARE(m_validation->findChild<QComboBox*>(QStringLiteral("calibrationComboBox"))->currentText(),
                 QStringLiteral("MLS"));
        QTRY_COMPARE(shownEditors(m_validation).size(), 1);
        const CalibrationConfiguration shown = shownEditors(m_validation).first()->getConfiguration();
        QCOMPARE(shown.value(MLSCalibrationParameter::ORDER_KEY).toInt(), 2);
        QCOMPARE(shown.value(MLSCalibrationParameter::REPEAT_KEY).toInt(), 1);

        // Recorded once per live channel, no question asked.
        QTRY_VERIFY_WITH_TIMEOUT(button("savePushButton")->isEnabled(), 5000);
        comment()->setPlainText(QStringLiteral("Réponse MLS conforme"));
        m_validation->findChild<QCheckBox*>(QStringLiteral("validateCheckBox"))->click();
        button("savePushButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(stateText() != QStringLiteral("Enregistrement de la validation en cours"), 30000);
        QVERIFY(prompter.prompts(ScriptedPrompter::Kind::Question).isEmpty());
        QCOMPARE(stateText(), QStringLiteral("La validation a été enregistrée"));
        const QStringList saved = savedValidations();
        QCOMPARE(saved.size(), 2);
        QVERIFY2(saved.at(0).contains(QStringLiteral(".SX_LX.BDF/")), qPrintable(saved.at(0)));
        QVERIFY2(saved.at(1).contains(QStringLiteral(".SX_LX.LDO/")), qPrintable(saved.at(1)));
        for (const QString& ini : saved) {
            const QString content = readText(ini);
            QVERIFY(content.contains(QStringLiteral("Réponse MLS conforme")));
            QVERIFY(content.contains(QStringLiteral("MLS")));
            QVERIFY(content.contains(QStringLiteral("Succès")));
        }

        // Recorded again after a change: the first overwrite is accepted, the second refused.
        comment()->setPlainText(QStringLiteral("Réponse MLS revue"));
        prompter.answerMessage(QMessageBox::Yes);
        prompter.answerMessage(QMessageBox::No);
        button("savePushButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(stateText() != QStringLiteral("Enregistrement de la validation en cours"), 30000);
        const auto questions = prompter.prompts(ScriptedPrompter::Kind::Question);
        QCOMPARE(questions.size(), 2);
        // Each question names the record it would replace: its calibration and start.
        for (int i = 0; i < 2; ++i) {
            const QString text = questions.at(i).text;
            QVERIFY2(text.startsWith(QStringLiteral("Une sauvegarde existe déjà pour la validation %1 (étalonnage MLS "
                                                    "commencé le ")
                                         .arg(saved.at(i))),
                     qPrintable(text));
            QVERIFY2(text.endsWith(QStringLiteral(" UTC). Voulez-vous l'écraser ?")), qPrintable(text));
        }
        QVERIFY(readText(saved.at(0)).contains(QStringLiteral("Réponse MLS revue")));
        QVERIFY(readText(saved.at(1)).contains(QStringLiteral("Réponse MLS conforme")));
        QVERIFY(stateText() != QStringLiteral("La validation a été enregistrée"));

        // The report of both, exported from the selection dialog through the dock's button.
        QTRY_VERIFY_WITH_TIMEOUT(button("generateReportPushButton")->isEnabled(), 10000);
        SaveDataController* browser = m_program->application()->getSaveDataController();
        QSignalSpy rescanned(browser, &SaveDataController::saveNodesLoaded);
        browser->loadSaveNodes();
        QVERIFY(rescanned.wait(10000));
        QTemporaryDir reports;
        const QString report = reports.filePath(QStringLiteral("rapport.rtf"));
        int offered = -1;
        prompter.answerDialog([&offered](QDialog* dialog) {
            QPushButton* exportButton = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            if (exportButton->text() != QStringLiteral("Exporter") || exportButton->isEnabled())
                return int(QDialog::Rejected);
            QTreeWidget* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("validationTreeWidget"));
            offered = tree->topLevelItemCount();
            for (int row = 0; row < tree->topLevelItemCount(); ++row)
                tree->topLevelItem(row)->setCheckState(0, Qt::Checked);
            exportButton->click();
            return dialog->result();
        });
        prompter.answerFile(report);
        button("generateReportPushButton")->click();
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Dialog).last().title,
                 QStringLiteral("Sélectionner des validations"));
        QVERIFY(offered > 0);
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::SaveFile).last().filter, QStringLiteral("Fichier RTF (*.rtf)"));
        // Written off the window's thread, then opened.
        QTRY_COMPARE_WITH_TIMEOUT(prompter.openedUrls(), QList<QUrl>{QUrl::fromLocalFile(report)}, 30000);
        QVERIFY(readText(report).startsWith(QStringLiteral("{\\rtf1")));

        if (!RtfReportReader::isAvailable())
            QSKIP("soffice, pdftotext or pdfimages not found: install libreoffice-writer-nogui and poppler-utils");
        const QString pdf = RtfReportReader::convertToPdf(report, reports.path());
        QVERIFY2(!pdf.isEmpty(), "LibreOffice could not convert the report");
        const QString text = RtfReportReader::text(pdf);
        // The folder's name starts with the validation's date, yyyyMMdd.
        const QString day = QDir(saved.at(0)).absolutePath().section(QLatin1Char('/'), -2, -2).left(8);
        const QString date = QDate::fromString(day, QStringLiteral("yyyyMMdd")).toString(QStringLiteral("dd/MM/yyyy"));
        const QStringList entry{"Résumé", "Type de l'étallonage : MLS", "Paramètre de l'étallonage :", "Ordre : 2",
                                "Répétitions : 1", "Signal", "DSP", "Résultats", "Commentaires :"};
        QStringList expected{"Date d'execution : " + date, "Station : SX", "Canal : BDF"};
        expected << entry << "Réponse MLS revue" << "Status de validation : Validé" << "Canal : LDO" << entry
                 << "Réponse MLS conforme" << "Status de validation : Validé";
        const QString missing = RtfReportReader::missingInOrder(text, expected);
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        // Each validation's pictures: its plot, and its spectrum when a spectral view gave one.
        int pictures = 0;
        for (const QString& ini : saved) {
            for (const char* picture : {"plot.png", "dsp.png"})
                pictures += QImageReader(QFileInfo(ini).dir().filePath(QLatin1String(picture))).canRead() ? 1 : 0;
        }
        QVERIFY(pictures >= 2);
        QCOMPARE(RtfReportReader::imageCount(pdf), pictures);
    }

private:
    ActionManager* commands() const { return m_program->application()->getActionManager(); }
    CalibrationManager* calibrations() const { return m_program->application()->getCalibrationManager(); }
    QPushButton* button(const char* name) const
    {
        return m_validation->findChild<QPushButton*>(QLatin1String(name));
    }
    QTextEdit* comment() const { return m_validation->findChild<QTextEdit*>(QStringLiteral("commentaryTextEdit")); }
    QString stateText() const { return m_validation->findChild<QLabel*>(QStringLiteral("validationStateLabel"))->text(); }

    // The validation.ini files of the save folder, in name order.
    QStringList savedValidations() const
    {
        QStringList files;
        QDirIterator it(m_saves, {QStringLiteral("validation.ini")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
        return files;
    }

    QScopedPointer<ProgramFixture> m_program;
    QScopedPointer<Vr7Simulator> m_simulator;
    MainWindow* m_window = nullptr;
    ValidationWidget* m_validation = nullptr;
    QString m_saves;
};

HALVOREN_GUI_TEST_MAIN(TestAnalysisCommands)

#include "tst_analysiscommands.moc"
