/*
 * Drives the filter dialog without ever showing it, through its setters and through simulated
 * typing, and looks at three results: the OK button, the error label and the values the getters
 * return. Each test builds its own dialog, so none depends on another. The widgets are found by
 * object name and the messages compared word for word in French, so renaming a widget or rewording
 * a message in the dialog must be followed here.
 */
#include "TestSetup.h"
#include "dialogs/CreateFilterDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

// Lets FilterType be a column of the data table, for addColumn and QFETCH; it has to stand at
// global scope before their first use.
Q_DECLARE_METATYPE(FilterType)

// The filter dialog's check: OK only for a filter the node's signal can have, and the red
// label saying why otherwise.
class TestCreateFilterDialog : public QObject
{
    Q_OBJECT

    static QPushButton* okButton(CreateFilterDialog& dialog)
    {
        return dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
    }

    // Gives the message the operator would see, or an empty string when the label is hidden.
    // isVisibleTo() is needed because the dialog is not shown: isVisible() would be false for each
    // of its children.
    static QString error(CreateFilterDialog& dialog)
    {
        QLabel* label = dialog.findChild<QLabel*>(QStringLiteral("labelError"));
        return label->isVisibleTo(&dialog) ? label->text() : QString();
    }

private slots:
    void freshDialogIsAOneHertzLowPass()
    {
        CreateFilterDialog dialog;
        QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("comboBoxType"))->currentText(), QStringLiteral("Passe-bas"));
        QCOMPARE(dialog.getFilterType(), LowPass);
        QCOMPARE(dialog.getFMin(), 0.0);
        QCOMPARE(dialog.getFMax(), 1.0);
        QVERIFY(!dialog.findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxFMin"))->isEnabled());
        QVERIFY(dialog.findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxFMax"))->isEnabled());
        QVERIFY(okButton(dialog)->isEnabled());
        QCOMPARE(error(dialog), QString());
    }

    // As the rows expect, a Nyquist frequency of 0 sets no upper limit: a band-pass up to 10 Hz is
    // accepted with it.
    void inputIsChecked_data()
    {
        QTest::addColumn<FilterType>("type");
        QTest::addColumn<double>("fmin");
        QTest::addColumn<double>("fmax");
        QTest::addColumn<double>("nyquist");
        QTest::addColumn<QString>("error");

        const QString lowInvalid = QStringLiteral("La fréquence de coupure basse n'est pas valide.");
        const QString highInvalid = QStringLiteral("La fréquence de coupure haute n'est pas valide.");
        const QString equal = QStringLiteral("Les fréquence de coupure ne peuvent être égales.");
        const QString order =
            QStringLiteral("La fréquence de coupure haute ne peut être inférieure à la fréquence de coupure basse.");
        // The message holds the frequency itself, so the rows using it must set Nyquist to 50.
        const QString nyquist50 = QStringLiteral(
            "Les fréquences de coupure doivent être inférieures à la fréquence de Nyquist du signal (50 Hz).");

        // The low cut-off of 5 is there to show that it plays no part: the message concerns the
        // high one.
        QTest::newRow("low-pass at 0") << LowPass << 5.0 << 0.0 << 0.0 << highInvalid;
        QTest::newRow("low-pass ignores its disabled low cut-off") << LowPass << 0.0 << 2.0 << 0.0 << QString();
        QTest::newRow("high-pass at 0") << HighPass << 0.0 << 0.0 << 0.0 << lowInvalid;
        QTest::newRow("high-pass at 0.5") << HighPass << 0.5 << 0.0 << 0.0 << QString();
        // Equal cut-offs have their own message, distinct from the one for reversed cut-offs in
        // the next row.
        QTest::newRow("band-pass equal") << BandPass << 10.0 << 10.0 << 0.0 << equal;
        QTest::newRow("band-pass reversed") << BandPass << 20.0 << 10.0 << 0.0 << order;
        QTest::newRow("band-pass from 0") << BandPass << 0.0 << 10.0 << 0.0 << lowInvalid;
        QTest::newRow("band-pass") << BandPass << 0.1 << 10.0 << 0.0 << QString();
        QTest::newRow("low-pass below Nyquist") << LowPass << 0.0 << 49.9 << 50.0 << QString();
        // The limit is exclusive: 49.9 passes in the row above, 50 is refused.
        QTest::newRow("low-pass at Nyquist") << LowPass << 0.0 << 50.0 << 50.0 << nyquist50;
        QTest::newRow("high-pass above Nyquist") << HighPass << 60.0 << 0.0 << 50.0 << nyquist50;
        QTest::newRow("band-pass reaching Nyquist") << BandPass << 1.0 << 50.0 << 50.0 << nyquist50;
        QTest::newRow("high-pass ignores its disabled high cut-off") << HighPass << 1.0 << 500.0 << 50.0 << QString();
    }

    void inputIsChecked()
    {
        QFETCH(FilterType, type);
        QFETCH(double, fmin);
        QFETCH(double, fmax);
        QFETCH(double, nyquist);
        QFETCH(QString, error);

        CreateFilterDialog dialog;
        dialog.setNyquistFrequency(nyquist);
        // The dialog may refuse intermediate states, as a high-pass does while its low cut-off is
        // still 0; only the state after the last setter is compared.
        dialog.setFilterType(type);
        dialog.setFMin(fmin);
        dialog.setFMax(fmax);
        // The class name is needed because the fetched variable error hides the function of the
        // same name.
        QCOMPARE(TestCreateFilterDialog::error(dialog), error);
        QCOMPARE(okButton(dialog)->isEnabled(), error.isEmpty());
        QCOMPARE(dialog.getFilterType(), type);
    }

    void changingTheTypeChecksAgain()
    {
        CreateFilterDialog dialog;
        // The low cut-off is still 0, which a high-pass cannot have, so the change of type alone
        // must disable OK.
        dialog.setFilterType(HighPass);
        QVERIFY(!okButton(dialog)->isEnabled());
        QVERIFY(!dialog.findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxFMax"))->isEnabled());
        dialog.setFilterType(BandPass);
        dialog.setFMin(20.0);
        dialog.setFMax(10.0);
        QVERIFY(!okButton(dialog)->isEnabled());
        // The cut-offs are still 20 and 10, reversed for a band-pass, but a low-pass looks only at
        // the high one, and 10 is valid.
        dialog.setFilterType(LowPass);
        QVERIFY(okButton(dialog)->isEnabled());
        QCOMPARE(error(dialog), QString());
    }

    // A cut-off typed and still in its field is checked at once: OK and the red label follow
    // the typing, and the dialog gives what the field shows.
    void typedCutOffIsCheckedAtOnce()
    {
        CreateFilterDialog dialog;
        dialog.setFilterType(HighPass);
        QVERIFY(!okButton(dialog)->isEnabled());
        auto* fmin = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxFMin"));
        // Keys go to the line edit inside the spin box, and neither Return nor a loss of focus
        // follows, so the checks below see the text while it is being edited.
        QLineEdit* typed = fmin->findChild<QLineEdit*>();
        fmin->setFocus();
        typed->selectAll();
        QTest::keyClicks(typed, QStringLiteral("0.5"));
        QCOMPARE(error(dialog), QString());
        QVERIFY(okButton(dialog)->isEnabled());
        QCOMPARE(dialog.getFMin(), 0.5);

        // A band-pass whose low cut-off is typed above its high one.
        dialog.setFilterType(BandPass);
        dialog.setFMax(10.0);
        // Selecting the text makes the typing replace 0.5. After the first key the field holds 2,
        // still below 10; the second makes it 20 and the order wrong.
        typed->selectAll();
        QTest::keyClicks(typed, QStringLiteral("20"));
        QCOMPARE(error(dialog),
                 QStringLiteral("La fréquence de coupure haute ne peut être inférieure à la fréquence de coupure basse."));
        QVERIFY(!okButton(dialog)->isEnabled());
    }

    void fieldsKeepToTheirRangeAndFiveDecimals()
    {
        CreateFilterDialog dialog;
        // A value above the range is brought to its upper end, 1e6, not refused; below, the sixth
        // decimal is rounded, 0.123456 becoming 0.12346.
        dialog.setFMax(2e6);
        QCOMPARE(dialog.getFMax(), 1e6);
        dialog.setFMax(0.123456);
        QCOMPARE(dialog.getFMax(), 0.12346);
    }
};

HALVOREN_TEST_MAIN(TestCreateFilterDialog)

#include "tst_createfilterdialog.moc"
