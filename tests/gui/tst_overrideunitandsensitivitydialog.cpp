/*
 * Drives the override dialog through its setters and through the keyboard, and reads its verdict
 * from two places: the red error line and the OK button. Two static helpers fetch these from the
 * form by object name, and the tests expect them to agree, OK being enabled exactly when no error
 * is due. The table-driven test sets values from code, the next one types them key by key. The
 * last one shows the dialog for real, since it measures widths and heights.
 */
#include "TestSetup.h"
#include "TypedNumberCases.h"
#include "dialogs/OverrideUnitAndSensitivityDialog.h"
#include "widgets/QScientificSpinBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The override dialog: a value is overridden only while its box is checked, and an
// overriding unit or sensitivity that would corrupt recordings is refused.
class TestOverrideUnitAndSensitivityDialog : public QObject
{
    Q_OBJECT

    static QPushButton* okButton(OverrideUnitAndSensitivityDialog& dialog)
    {
        // The OK button has no object name to search for here; the button box hands it out by its
        // role.
        return dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
    }

    // Gives the text of the red line, or an empty text when the line is hidden.
    static QString error(OverrideUnitAndSensitivityDialog& dialog)
    {
        QLabel* label = dialog.findChild<QLabel*>(QStringLiteral("labelError"));
        // isVisible() would be false for any child of a dialog that was never shown, as in most
        // tests here. isVisibleTo() tells whether the label would show once the dialog does.
        return label->isVisibleTo(&dialog) ? label->text() : QString();
    }

private slots:
    void freshDialogOverridesNothing()
    {
        OverrideUnitAndSensitivityDialog dialog;
        QVERIFY(!dialog.isUnitOverridden());
        QVERIFY(!dialog.isSensitivityOverridden());
        // The fields hold usable defaults even while disabled.
        QCOMPARE(dialog.getUnit(), QStringLiteral("USI"));
        QCOMPARE(dialog.getSentitivity(), 1.0);
        QVERIFY(!dialog.findChild<QLineEdit*>(QStringLiteral("unitLineEdit"))->isEnabled());
        QVERIFY(!dialog.findChild<QScientificSpinBox*>(QStringLiteral("sensitivityDoubleSpinBox"))->isEnabled());
        QVERIFY(okButton(dialog)->isEnabled());
    }

    void enablingFollowsTheBoxes()
    {
        OverrideUnitAndSensitivityDialog dialog;
        QLineEdit* unit = dialog.findChild<QLineEdit*>(QStringLiteral("unitLineEdit"));
        dialog.setEnableUnitOverride(true);
        QVERIFY(dialog.isUnitOverridden());
        QVERIFY(unit->isEnabled());
        // The same call again must leave the override on: the setter sets a state, it does not
        // toggle one.
        dialog.setEnableUnitOverride(true);
        QVERIFY(dialog.isUnitOverridden());
        QVERIFY(unit->isEnabled());
        dialog.setUnit(QStringLiteral("Pa"));
        dialog.setEnableUnitOverride(false);
        QVERIFY(!unit->isEnabled());
        // Switching the override off disables the field but keeps its text. getUnit() therefore
        // tells nothing about whether the unit applies; isUnitOverridden() does.
        QCOMPARE(dialog.getUnit(), QStringLiteral("Pa"));
        QVERIFY(!dialog.isUnitOverridden());
    }

    void valuesThatWouldReachRecordingsAreChecked_data()
    {
        QTest::addColumn<bool>("overrideUnit");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("overrideSensitivity");
        QTest::addColumn<double>("sensitivity");
        QTest::addColumn<QString>("error");

        const QString emptyUnit = QStringLiteral("L'unité ne peut être vide.");
        const QString zeroSensitivity = QStringLiteral("La sensibilité ne peut être nulle.");
        QTest::newRow("both valid") << true << "Pa" << true << 2.5e-4 << QString();
        QTest::newRow("empty unit") << true << "" << false << 1.0 << emptyUnit;
        // Spaces alone count as empty.
        QTest::newRow("blank unit") << true << "  " << false << 1.0 << emptyUnit;
        QTest::newRow("zero sensitivity") << false << "USI" << true << 0.0 << zeroSensitivity;
        // Negative zero compares equal to zero, so it is refused like it.
        QTest::newRow("negative zero sensitivity") << false << "USI" << true << -0.0 << zeroSensitivity;
        // A negative sensitivity inverts the polarity of the signal: a real sensor wiring.
        QTest::newRow("negative sensitivity") << false << "USI" << true << -3.0 << QString();
        // Very small but not zero: the check must not round before it compares.
        QTest::newRow("tiny negative sensitivity") << true << "Pa" << true << -2.5e-12 << QString();
        // An empty unit would be refused if its box were checked; unchecked, it leaves OK enabled.
        QTest::newRow("unchecked values are not looked at") << false << "" << false << -3.0 << QString();
    }

    void valuesThatWouldReachRecordingsAreChecked()
    {
        QFETCH(bool, overrideUnit);
        QFETCH(QString, unit);
        QFETCH(bool, overrideSensitivity);
        QFETCH(double, sensitivity);
        QFETCH(QString, error);

        OverrideUnitAndSensitivityDialog dialog;
        // The overrides go on first, while the default values are still valid. The verdict must
        // then follow the values as they change: in the zero row the dialog accepts 1.0 until
        // setSensitivity(0.0) arrives.
        dialog.setEnableUnitOverride(overrideUnit);
        dialog.setEnableSensitivityOverride(overrideSensitivity);
        dialog.setUnit(unit);
        dialog.setSensitivity(sensitivity);
        // Qualified because the fetched variable error hides the helper of that name.
        QCOMPARE(TestOverrideUnitAndSensitivityDialog::error(dialog), error);
        QCOMPARE(okButton(dialog)->isEnabled(), error.isEmpty());
    }

    void typedSensitivityIsCheckedAsTyped()
    {
        OverrideUnitAndSensitivityDialog dialog;
        dialog.setEnableSensitivityOverride(true);
        QLineEdit* text = dialog.findChild<QScientificSpinBox*>(QStringLiteral("sensitivityDoubleSpinBox"))
                              ->findChild<QLineEdit*>();
        // With the text selected, the first key replaces it rather than adding to it.
        text->selectAll();
        QTest::keyClicks(text, QStringLiteral("0"));
        // The verdict changes with the keys themselves; neither Return nor a change of focus is
        // sent in this test.
        QVERIFY(!okButton(dialog)->isEnabled());
        // Added to the 0 already there, this makes "0.5", which is no longer zero.
        QTest::keyClicks(text, QStringLiteral(".5"));
        QVERIFY(okButton(dialog)->isEnabled());
        text->selectAll();
        QTest::keyClicks(text, QStringLiteral("-2.5e-4"));
        QVERIFY(okButton(dialog)->isEnabled());
        QCOMPARE(dialog.getSentitivity(), -2.5e-4);
    }

    void longTextsKeepTheDialogWidth_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("fr") << "fr";
        QTest::newRow("en") << "en";
    }

    // Each long text typed, refused or not, used to widen the dialog for good: the fields
    // scroll and the red line wraps within the width it opened with.
    void longTextsKeepTheDialogWidth()
    {
        QFETCH(QString, language);
        // The locale stays French in both rows; the language varies, and with it the wording and
        // length of the error line. It is set before the dialog is built.
        TypedNumberCases::RowSettings settings(QStringLiteral("fr_FR"), language);
        OverrideUnitAndSensitivityDialog dialog;
        dialog.setEnableUnitOverride(true);
        dialog.setEnableSensitivityOverride(true);
        dialog.show();
        // Keyboard focus is only given inside an active window; without this the setFocus() calls
        // below would have no immediate effect.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Taken once the dialog is on screen, when its layout has settled the opening width.
        const int width = dialog.width();
        auto* sensitivity = dialog.findChild<QScientificSpinBox*>(QStringLiteral("sensitivityDoubleSpinBox"));
        auto* unit = dialog.findChild<QLineEdit*>(QStringLiteral("unitLineEdit"));
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("labelError"));

        // The second comma keeps this from being read as one number, so the text is refused
        // however many zeros follow.
        const QString longNumber = QStringLiteral("1 000 000 000 000 000 000 000 000 000 000 000 000 000 000,5,5");
        // Each round types more than the last: 0, 10, then 20 extra zeros, and 4, 5, then 6 copies
        // of a 23-character phrase, that is 92, 115 and 138 characters. A width that followed the
        // text would show from one round to the next.
        for (int round = 0; round < 3; ++round) {
            sensitivity->setFocus();
            sensitivity->selectAll();
            QTest::keyClicks(sensitivity, longNumber + QString(round * 10, QLatin1Char('0')));
            // Leaving the field ends the edit, so the refused text is judged as a finished entry.
            QTest::keyClick(sensitivity, Qt::Key_Tab);
            QVERIFY(!error(dialog).isEmpty());
            unit->selectAll();
            QTest::keyClicks(unit, QStringLiteral("kilopascal par seconde ").repeated(4 + round));
            // Changes of size hints reach a layout through posted events. They are delivered and
            // the layout applied here, or the checks below would measure the dialog as it was
            // before the typing.
            QCoreApplication::sendPostedEvents();
            dialog.layout()->activate();
            QCOMPARE(dialog.width(), width);
            // The red line shows whole, on as many lines as it takes.
            QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                     qPrintable(QStringLiteral("%1 px high, %2 px needed").arg(label->height())
                                    .arg(label->heightForWidth(label->width()))));
            // The text must not gain its room by running past the dialog's right edge.
            QVERIFY(label->geometry().right() <= dialog.rect().right());
        }
        // Mended, the text is taken and the dialog still as wide.
        sensitivity->setFocus();
        // Replaces the long refused text as a whole.
        sensitivity->selectAll();
        QTest::keyClicks(sensitivity, QStringLiteral("2,5"));
        QTest::keyClick(sensitivity, Qt::Key_Tab);
        QCOMPARE(dialog.getSentitivity(), 2.5);
        QCoreApplication::sendPostedEvents();
        // Compared with the opening width again, so the dialog may not have shrunk either.
        QCOMPARE(dialog.width(), width);
    }
};

// Supplies main(); the .moc include below is needed for the Q_OBJECT class defined in this .cpp.
HALVOREN_TEST_MAIN(TestOverrideUnitAndSensitivityDialog)

#include "tst_overrideunitandsensitivitydialog.moc"
