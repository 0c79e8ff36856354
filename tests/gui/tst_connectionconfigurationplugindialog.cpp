/*
 * Runs the two dialogs that lead to a data source, first alone and then chained by the program's
 * select action, against a program that has several drivers, FakeDriver among them. The program is
 * built once and reset before each test, because the active source and the list of recent
 * configurations are shared state that the tests count from zero. A configuration goes from the
 * dialog's editor to DataSourceController, and enters the recent list through
 * recordRecentConfiguration() once a source made from it is active. Scripted answers take the
 * place of the operator in the chained flow.
 */
#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "dialogs/ConnectionConfigurationPluginDialog.h"
#include "ScriptedPrompter.h"
#include "actions/ActionManager.h"
#include "dialogs/SelectionPluginDialog.h"

#include "ConnectionConfigurationManager.h"
#include "DataSourceController.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>

#include <algorithm>

// The connection dialog frames the driver's editor and records a configuration among the
// recent ones only once a data source was created from it; the driver choice lists the
// installed drivers.
class TestConnectionConfigurationPluginDialog : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;

    ConnectionConfigurationManager* recent() const
    {
        return m_program->application()->getConnectionConfigurationManager();
    }

    // A template serves both dialog classes as well as the plain QDialog handed to the prompter's
    // callbacks. As Dialog is a dependent type, the call to findChild needs the extra template
    // keyword.
    template <typename Dialog>
    static QPushButton* okButton(Dialog& dialog)
    {
        return dialog.template findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
    }

private slots:
    void initTestCase() { m_program.reset(new ProgramFixture); }
    void cleanupTestCase() { m_program.reset(); }
    // The tests expect no active source and an empty recent list at their start; counts such as 0,
    // 1 and 2 below rest on this reset.
    void init() { m_program->resetState(); }

    void aConfigurationIsRecordedOnceAfterTheSourceIsCreated()
    {
        ConnectionConfigurationPluginDialog dialog;
        dialog.setDriverName(QStringLiteral("FakeDriver"));
        QVERIFY(okButton(dialog)->isEnabled());
        const DataSourceConnectionConfiguration configuration = dialog.getConfiguration();
        QVERIFY(configuration);
        // Reading the result records nothing, and neither does a creation that failed.
        dialog.recordRecentConfiguration();
        QCOMPARE(recent()->getNumberOfConnectionConfiguration(), 0);

        // The source is made from the very configuration the dialog holds, which is what allows
        // the next calls to record it.
        DataSourceController::instance()->createDataSource(QStringLiteral("FakeDriver"), false,
                                                           configuration->getConfiguration());
        QVERIFY(DataSourceController::instance()->isDataSourceActive());
        dialog.recordRecentConfiguration();
        dialog.recordRecentConfiguration();
        QCOMPARE(recent()->getNumberOfConnectionConfiguration(), 1);
        const ConfigurationObject entry = recent()->getConnectionConfigurationInfos().first();
        QCOMPARE(entry.name, QStringLiteral("FakeDriver"));
        // The test gives no version to the dialog, so 2.1.0 has to come from the driver itself.
        QCOMPARE(entry.version, QStringLiteral("2.1.0"));

        // The same configuration again moves up instead of standing twice.
        recent()->addConfiguration(QStringLiteral("FakeDriver"), QStringLiteral("2.1.0"), QStringLiteral("other"),
                                   Configuration{{"port", "B"}});
        // The list now holds port B on top of the first configuration. Recording the first one
        // again must leave two entries, not three, and bring it back to the front, since first()
        // is the most recent.
        ConnectionConfigurationPluginDialog again;
        again.setDriverName(QStringLiteral("FakeDriver"));
        again.recordRecentConfiguration();
        QCOMPARE(recent()->getNumberOfConnectionConfiguration(), 2);
        QCOMPARE(recent()->getConnectionConfigurationInfos().first().config, configuration->getConfiguration());
    }

    void anUnknownDriverNeedsNoConfigurationAndIsNeverRecorded()
    {
        // A source is active on purpose: with none, the record would be refused for that reason
        // alone and the unknown driver would not be put to the test.
        DataSourceController::instance()->createDataSource(QStringLiteral("FakeDriver"), false,
                                                           Configuration{{"port", "A"}});
        ConnectionConfigurationPluginDialog dialog;
        dialog.setDriverName(QStringLiteral("NoSuchDriver"));
        QVERIFY(okButton(dialog)->isEnabled());
        const auto* notice = dialog.findChild<QLabel*>(QStringLiteral("labelNoConfiguration"));
        QVERIFY(notice);
        QCOMPARE(notice->text(), QStringLiteral("Aucune configuration n'est nécessaire pour ce pilote."));
        QVERIFY(!dialog.getConfiguration());
        dialog.recordRecentConfiguration();
        QCOMPARE(recent()->getNumberOfConnectionConfiguration(), 0);
    }

    void selectingASourceAsksForTheDriverThenItsConnection()
    {
        QAction* select = m_program->application()->getActionManager()->selectDataSourceAction();
        DataSourceController* controller = DataSourceController::instance();
        // The spy is set before the first trigger so that both cancelled rounds are covered:
        // neither may announce a change of source.
        QSignalSpy changed(controller, &IDataSourceController::dataSourceChanged);
        ScriptedPrompter prompter;

        // Several drivers: the choice comes first, every time; cancelling it asks nothing more.
        select->trigger();
        // No answer is scripted yet, so the first dialog is cancelled. trigger() returns after the
        // dialogs are done, which is why the counts can be read at once.
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Dialog).size(), 1);
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Dialog).first().text, QStringLiteral("SelectionPluginDialog"));
        QCOMPARE(changed.count(), 0);

        // The connection cancelled: nothing is made.
        const auto chooseFakeDriver = [](QDialog* dialog) {
            // The row is found by its text, since the other drivers in the list decide its
            // position.
            QListView* list = dialog->findChild<QListView*>(QStringLiteral("dataSourceListView"));
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                const QModelIndex index = list->model()->index(row, 0);
                if (index.data().toString() == QLatin1String("FakeDriver 2.1.0")) {
                    list->setCurrentIndex(index);
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
                }
            }
            okButton(*dialog)->click();
            // Handing back the dialog's own result means that an OK which did not close the dialog
            // would count as a refusal, not as an acceptance.
            return dialog->result();
        };
        prompter.answerDialog(chooseFakeDriver);
        select->trigger();
        // The prompts add up over the test: one from the first trigger, then the driver choice and
        // the connection dialog. The single answer went to the driver choice, so the connection
        // was cancelled.
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Dialog).size(), 3);
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Dialog).last().text,
                 QStringLiteral("ConnectionConfigurationPluginDialog"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(recent()->getNumberOfConnectionConfiguration(), 0);

        // Both accepted: the source is made of the driver's configuration and recorded once.
        prompter.answerDialog(chooseFakeDriver);
        // Answers are taken in the order they were given: the driver choice gets the first, the
        // connection dialog this one. OK is clicked with the editor's fields left as they opened.
        prompter.answerDialog([](QDialog* dialog) {
            okButton(*dialog)->click();
            return dialog->result();
        });
        select->trigger();
        QVERIFY(controller->isDataSourceActive());
        QCOMPARE(controller->getActiveDataSourceName(), QStringLiteral("FakeDriver"));
        QCOMPARE(recent()->getNumberOfConnectionConfiguration(), 1);
        QCOMPARE(recent()->getConnectionConfigurationInfos().first().name, QStringLiteral("FakeDriver"));
    }

    void driversAreListedSortedAndChosenByClick()
    {
        SelectionPluginDialog dialog;
        QListView* list = dialog.findChild<QListView*>(QStringLiteral("dataSourceListView"));
        QStringList shown;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            shown << list->model()->index(row, 0).data().toString();
        // With a single driver the order would prove nothing, and the check below that nothing is
        // chosen needs several. The message lists the drivers that were found.
        QVERIFY2(shown.size() > 1, qPrintable(shown.join(QLatin1Char(','))));
        QStringList sorted = shown;
        // QString's operator< compares code units, so the expected order puts capitals before
        // small letters: "Zeta" comes before "alpha".
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(shown, sorted);
        // Several drivers: nothing is chosen until the operator clicks one.
        QVERIFY(!okButton(dialog)->isEnabled());
        QCOMPARE(dialog.getSelectedDataSourceName(), QString());

        // indexOf gives -1 when the driver is not listed; the index is then invalid and the test
        // stops at the next line instead of clicking nowhere.
        const QModelIndex fake = list->model()->index(shown.indexOf(QStringLiteral("FakeDriver 2.1.0")), 0);
        QVERIFY(fake.isValid());
        list->setCurrentIndex(fake);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(fake).center());
        QVERIFY(okButton(dialog)->isEnabled());
        // The row reads "FakeDriver 2.1.0", but the dialog must return the name without the
        // version, as createDataSource takes it.
        QCOMPARE(dialog.getSelectedDataSourceName(), QStringLiteral("FakeDriver"));
        QCOMPARE(dialog.findChild<QTextEdit*>(QStringLiteral("dataSourceSelectedDescription"))->toPlainText(),
                 QStringLiteral("Pilote de test"));
    }

    // A keyboard operator moves along the list with the arrows: the driver under the focus is
    // the one chosen, and every driver's name and version shows whole.
    void driversAreChosenByKeyboardAndShownWhole()
    {
        SelectionPluginDialog dialog;
        dialog.show();
        // The viewport's width is measured below, and it is final only after the window has been
        // laid out and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QListView* list = dialog.findChild<QListView*>(QStringLiteral("dataSourceListView"));
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            QVERIFY2(list->viewport()->width() >= list->sizeHintForIndex(index).width(),
                     qPrintable(index.data().toString()));
        }
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QVERIFY(list->currentIndex().isValid());
        // The row reached is read back instead of assumed, so the test does not depend on where
        // the first press of Down lands.
        const QString chosen = list->currentIndex().data().toString();
        QVERIFY(okButton(dialog)->isEnabled());
        QVERIFY(!dialog.getSelectedDataSourceName().isEmpty());
        // A row's text is the name followed by the version, so the chosen name must be its
        // beginning.
        QVERIFY(chosen.startsWith(dialog.getSelectedDataSourceName()));
        // Moves away from the current row whichever it is: Down from the first row, Up from any
        // other. With at least two drivers there is thus a row to go to, and the chosen name must
        // follow.
        QTest::keyClick(list, chosen == list->model()->index(0, 0).data().toString() ? Qt::Key_Down : Qt::Key_Up);
        QVERIFY2(list->currentIndex().data().toString() != chosen, qPrintable(chosen));
        QVERIFY(list->currentIndex().data().toString().startsWith(dialog.getSelectedDataSourceName()));
    }
};

HALVOREN_GUI_TEST_MAIN(TestConnectionConfigurationPluginDialog)

#include "tst_connectionconfigurationplugindialog.moc"
