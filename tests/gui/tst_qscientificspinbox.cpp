/*
 * Pins down how QScientificSpinBox turns values into text, steps them, and judges what is typed.
 * Each test builds its own box, so no state passes between them, and reads the display through the
 * box's inner line edit. The table-driven tests cover stepping and validation case by case; the
 * others count valueChanged signals to show that a refused or unchanged value stays silent.
 */
#include "TestSetup.h"
#include "widgets/QScientificSpinBox.h"

#include <QLineEdit>
#include <QSignalSpy>

// The scientific spin box: its text is the value, steps roll the mantissa's leading digit
// over into the exponent, and typing accepts scientific notation only.
class TestQScientificSpinBox : public QObject
{
    Q_OBJECT

    static QLineEdit* text(QScientificSpinBox& box) { return box.findChild<QLineEdit*>(); }

private slots:
    void setValueFormatsAndSignalsChangesOnly()
    {
        QScientificSpinBox box;
        QCOMPARE(text(box)->text(), QString());
        QCOMPARE(box.value(), 0.0);
        QSignalSpy changed(&box, &QScientificSpinBox::valueChanged);
        // Six decimals are the default. The box was empty and already read 0.0, so going to 1.0 is
        // a real change and signals once.
        box.setValue(1.0);
        QCOMPARE(text(box)->text(), QStringLiteral("1.000000e+00"));
        QCOMPARE(changed.count(), 1);
        box.setValue(1.0);
        QCOMPARE(changed.count(), 1);
        box.setDecimals(2);
        // 12345 is 1.2345e+04, cut to 1.23e+04 by two decimals. The count of 2 leaves room for one
        // signal from the two calls together.
        box.setValue(12345.0);
        QCOMPARE(text(box)->text(), QStringLiteral("1.23e+04"));
        QCOMPARE(changed.count(), 2);
        // Lowering the maximum below the current value changes neither text nor value, and
        // setValue ignores 101 instead of bringing it down to 100.
        box.setMaximum(100.0);
        box.setValue(101.0);
        QCOMPARE(text(box)->text(), QStringLiteral("1.23e+04"));
        QCOMPARE(changed.count(), 2);
    }

    void stepsRollIntoTheExponent_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("shown");

        // A step moves the leading digit and keeps the fraction: 9.5 goes past 9 to 1.5 with the
        // exponent raised, so 15 and not 10.5.
        QTest::newRow("9.5 up") << 9.5 << 1 << "1.500000e+01";
        QTest::newRow("1 down") << 1.0 << -1 << "9.000000e-01";
        QTest::newRow("0 down") << 0.0 << -1 << "9.000000e-01";
        QTest::newRow("0 up") << 0.0 << 1 << "1.000000e+00";
        QTest::newRow("1.5 up eight") << 1.5 << 8 << "9.500000e+00";
        // The first step gives -1.5; the second passes the leading 1 towards zero and lands on
        // -9.5e-01.
        QTest::newRow("-2.5 up two") << -2.5 << 2 << "-9.500000e-01";
        QTest::newRow("-9 down") << -9.0 << -1 << "-1.000000e+01";
        // 9.5e+01 would roll to 1.5e+02; unlike setValue, a step beyond the range stops at the
        // limit.
        QTest::newRow("95 up, clamped to 100") << 95.0 << 1 << "1.000000e+02";
    }

    void stepsRollIntoTheExponent()
    {
        QFETCH(double, start);
        QFETCH(int, steps);
        QFETCH(QString, shown);

        QScientificSpinBox box;
        // Set before the start value, since the maximum decides which values setValue takes. Only
        // the row starting at 95 reaches it.
        box.setMaximum(100.0);
        box.setValue(start);
        box.stepBy(steps);
        QCOMPARE(text(box)->text(), shown);
    }

    void stepEnabledFollowsTheRange()
    {
        QScientificSpinBox box;
        box.setMaximum(100.0);
        box.setValue(100.0);
        // Created after the value is set, so the count starts at zero and shows only what the step
        // does.
        QSignalSpy changed(&box, &QScientificSpinBox::valueChanged);
        box.stepBy(1);
        QCOMPARE(changed.count(), 0);
        QTest::keyClick(&box, Qt::Key_Up);
        QCOMPARE(box.value(), 100.0);
        QTest::keyClick(&box, Qt::Key_Down);
        // 1.0e+02 rolls down to 9.0e+01, so one step from 100 gives 90, not 99.
        QCOMPARE(box.value(), 90.0);
    }

    void typingIsValidated_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("state");

        QTest::newRow("plain") << "2" << int(QValidator::Acceptable);
        QTest::newRow("scientific") << "1.5e3" << int(QValidator::Acceptable);
        QTest::newRow("upper-case exponent") << "2.5E3" << int(QValidator::Acceptable);
        // Intermediate lets unfinished text stand while the user goes on typing; Invalid is for
        // text that no further character could complete.
        QTest::newRow("exponent pending") << "1e" << int(QValidator::Intermediate);
        QTest::newRow("exponent sign pending") << "1e-" << int(QValidator::Intermediate);
        QTest::newRow("sign and point") << "-." << int(QValidator::Intermediate);
        QTest::newRow("mantissa pending") << "e5" << int(QValidator::Intermediate);
        QTest::newRow("empty") << "" << int(QValidator::Intermediate);
        QTest::newRow("fractional exponent") << "1e5.5" << int(QValidator::Invalid);
        QTest::newRow("letters") << "abc" << int(QValidator::Invalid);
        QTest::newRow("two exponents") << "1e2e3" << int(QValidator::Invalid);
    }

    void typingIsValidated()
    {
        QFETCH(QString, input);
        QFETCH(int, state);

        QScientificSpinBox box;
        int position = 0;
        QCOMPARE(int(box.validate(input, position)), state);
    }

    void typedTextIsReformattedWhenLeft()
    {
        QScientificSpinBox box;
        QSignalSpy changed(&box, &QScientificSpinBox::valueChanged);
        QTest::keyClicks(&box, QStringLiteral("2.5E3"));
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(text(box)->text(), QStringLiteral("2.500000e+03"));
        // One signal for the whole entry: the values passed through while typing, such as 2, are
        // not announced separately.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toDouble(), 2500.0);
        text(box)->clear();
        // No Return this time: the capital E already becomes lower case while typing, before the
        // number is complete.
        QTest::keyClicks(&box, QStringLiteral("1E"));
        QCOMPARE(text(box)->text(), QStringLiteral("1e"));
    }
};

HALVOREN_TEST_MAIN(TestQScientificSpinBox)

#include "tst_qscientificspinbox.moc"
