#include "TestSetup.h"

#include "CalibrationConfigurationWidgets/VR7CalibrationConfigurationItemDelegate.h"
#include "CalibrationConfigurationWidgets/VR7MLSCalibrationConfigurationWidget.h"
#include "CalibrationConfigurationWidgets/VR7SinusCalibrationConfigurationWidget.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableWidget>

// The MLS and sine parameter editors: device units in the configuration, user units on
// screen, and the cell editors' ranges and choices.

namespace {

QTableWidget* table(QWidget& editor)
{
    return editor.findChild<QTableWidget*>(QStringLiteral("tableWidget"));
}

// Opens the cell's editor as the operator does, lets `edit` change it, and closes it.
void editCell(QWidget& editor, int row, const std::function<void(QWidget*)>& edit)
{
    QTableWidget* cells = table(editor);
    QTableWidgetItem* item = cells->item(row, 1);
    cells->setCurrentItem(item);
    cells->editItem(item);
    QWidget* cellEditor = cells->indexWidget(cells->model()->index(row, 1));
    QVERIFY(cellEditor);
    edit(cellEditor);
    QMetaObject::invokeMethod(cells->itemDelegateForColumn(1), "commitData", Q_ARG(QWidget*, cellEditor));
    QMetaObject::invokeMethod(cells->itemDelegateForColumn(1), "closeEditor", Q_ARG(QWidget*, cellEditor));
}

// The text the delegate draws in a cell.
class DrawnText : public VR7CalibrationConfigurationItemDelegate
{
public:
    explicit DrawnText(const QVector<VR7CalibrationParameterRow>& rows)
        : VR7CalibrationConfigurationItemDelegate(rows, nullptr)
    {
    }

    QString drawnText(const QModelIndex& index) const
    {
        QStyleOptionViewItem option;
        initStyleOption(&option, index);
        return option.text;
    }
};

} // namespace

class TestVR7CalibrationEditors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newEditorsHoldTheirDefaults();
    void valuesAreShownInUserUnits_data();
    void valuesAreShownInUserUnits();
    void configurationIsDescribedInUserUnits_data();
    void configurationIsDescribedInUserUnits();
    void emptyConfigurationPutsTheDefaultsBack();
    void mlsAmplitudeIsAFixedChoice_data();
    void mlsAmplitudeIsAFixedChoice();
    void cellEditorsClampToTheirRanges();
    void changesAreAnnouncedOncePerCell();
    void unitIsDrawnAfterTheValue();
};

void TestVR7CalibrationEditors::newEditorsHoldTheirDefaults()
{
    VR7MLSCalibrationConfigurationWidget mls;
    const CalibrationConfiguration mlsValues = mls.getConfiguration();
    QCOMPARE(mlsValues.keys(), QStringList({"Amplitude", "Digitizer", "Order", "Repeat"}));
    QCOMPARE(mlsValues.value("Order").toInt(), 13);
    QVERIFY(qFuzzyCompare(mlsValues.value("Amplitude").toDouble(), 10000.0));
    QCOMPARE(mlsValues.value("Repeat").toInt(), 4);
    QCOMPARE(mlsValues.value("Digitizer").toBool(), false);

    VR7SinusCalibrationConfigurationWidget sine;
    const CalibrationConfiguration sineValues = sine.getConfiguration();
    QCOMPARE(sineValues.keys(), QStringList({"Amplitude", "Digitizer", "Frequency", "Repeat"}));
    QVERIFY(qFuzzyCompare(sineValues.value("Frequency").toDouble(), 1000.0));
    QVERIFY(qFuzzyCompare(sineValues.value("Amplitude").toDouble(), 10000.0));
    QCOMPARE(sineValues.value("Repeat").toInt(), 10);

    QCOMPARE(table(mls)->item(0, 0)->text(), QStringLiteral("Ordre"));
    QCOMPARE(table(sine)->item(0, 0)->text(), QStringLiteral("Fréquence"));
    QVERIFY(!(table(mls)->item(1, 0)->flags() & Qt::ItemIsEditable));
    QVERIFY(table(mls)->item(1, 1)->flags() & Qt::ItemIsEditable);
}

void TestVR7CalibrationEditors::valuesAreShownInUserUnits_data()
{
    QTest::addColumn<bool>("mls");
    QTest::addColumn<QVariantMap>("configuration");
    QTest::addColumn<QVariantList>("shown");
    QTest::addColumn<QVariantMap>("readBack");

    QTest::newRow("mls") << true << QVariantMap({{"Order", 10}, {"Amplitude", 5000}, {"Repeat", 2}})
                         << QVariantList({10, 30.0, 2}) << QVariantMap({{"Order", 10}, {"Amplitude", 5000.0}, {"Repeat", 2}});
    QTest::newRow("mls order beyond its editor") << true << QVariantMap({{"Order", 20}}) << QVariantList({20, 60.0, 4})
                                                 << QVariantMap({{"Order", 20}});
    QTest::newRow("decimal counts round") << true << QVariantMap({{"Amplitude", 2499.6}}) << QVariantList({13, 15.0, 4})
                                          << QVariantMap({{"Amplitude", 2500.0}});
    QTest::newRow("text of an integer") << true << QVariantMap({{"Repeat", QStringLiteral("7")}})
                                        << QVariantList({13, 60.0, 7}) << QVariantMap({{"Repeat", 7}});
    QTest::newRow("text that is no integer") << true << QVariantMap({{"Amplitude", QStringLiteral("many")}})
                                             << QVariantList({13, 0.0, 4}) << QVariantMap({{"Amplitude", 0.0}});
    QTest::newRow("sine lowest frequency") << false << QVariantMap({{"Frequency", 40}, {"Amplitude", 5000}, {"Repeat", 3}})
                                           << QVariantList({0.04, 30.0, 3})
                                           << QVariantMap({{"Frequency", 40.0}, {"Amplitude", 5000.0}, {"Repeat", 3}});
    QTest::newRow("sine half hertz") << false << QVariantMap({{"Frequency", 500}}) << QVariantList({0.5, 60.0, 10})
                                     << QVariantMap({{"Frequency", 500.0}});
}

void TestVR7CalibrationEditors::valuesAreShownInUserUnits()
{
    QFETCH(bool, mls);
    QFETCH(QVariantMap, configuration);
    QFETCH(QVariantList, shown);
    QFETCH(QVariantMap, readBack);

    QScopedPointer<VR7CalibrationConfigurationWidget> editor;
    if (mls)
        editor.reset(new VR7MLSCalibrationConfigurationWidget);
    else
        editor.reset(new VR7SinusCalibrationConfigurationWidget);
    editor->setConfiguration(configuration);
    for (int row = 0; row < shown.size(); ++row) {
        const double value = table(*editor)->item(row, 1)->data(Qt::DisplayRole).toDouble();
        QVERIFY2(qAbs(value - shown.at(row).toDouble()) < 1e-9, qPrintable(QString::number(row)));
    }
    const CalibrationConfiguration values = editor->getConfiguration();
    for (auto entry = readBack.constBegin(); entry != readBack.constEnd(); ++entry)
        QVERIFY2(qAbs(values.value(entry.key()).toDouble() - entry.value().toDouble()) < 1e-6, qPrintable(entry.key()));
    QCOMPARE(values.value("Digitizer").toBool(), false);
}

void TestVR7CalibrationEditors::configurationIsDescribedInUserUnits_data()
{
    QTest::addColumn<bool>("mls");
    QTest::addColumn<QVariantMap>("configuration");
    QTest::addColumn<QVariantMap>("described");

    QTest::newRow("sine") << false << QVariantMap({{"Frequency", 500.0}, {"Amplitude", 5000.0}, {"Repeat", 5}, {"Digitizer", false}})
                          << QVariantMap({{"Frequency", "0.5 Hz"}, {"Amplitude", "30 Pa"}, {"Repeat", "5 répétitions"},
                                          {"Digitizer", false}});
    QTest::newRow("sine lowest frequency") << false << QVariantMap({{"Frequency", 40}, {"Amplitude", 2500}, {"Repeat", 1}})
                                           << QVariantMap({{"Frequency", "0.04 Hz"}, {"Amplitude", "15 Pa"},
                                                           {"Repeat", "1 répétitions"}});
    QTest::newRow("mls, missing keys take the defaults") << true << QVariantMap({{"Order", 10}})
                                                         << QVariantMap({{"Order", "10"}, {"Amplitude", "60 Pa"},
                                                                         {"Repeat", "4 répétitions"}});
}

void TestVR7CalibrationEditors::configurationIsDescribedInUserUnits()
{
    QFETCH(bool, mls);
    QFETCH(QVariantMap, configuration);
    QFETCH(QVariantMap, described);

    QScopedPointer<VR7CalibrationConfigurationWidget> editor;
    if (mls)
        editor.reset(new VR7MLSCalibrationConfigurationWidget);
    else
        editor.reset(new VR7SinusCalibrationConfigurationWidget);
    QCOMPARE(editor->describeConfiguration(configuration), described);
}

void TestVR7CalibrationEditors::emptyConfigurationPutsTheDefaultsBack()
{
    VR7SinusCalibrationConfigurationWidget sine;
    QSignalSpy changed(&sine, SIGNAL(configurationChanged()));
    sine.setConfiguration({});
    QCOMPARE(changed.count(), 0);
    sine.setConfiguration({{"Frequency", 2000}, {"Amplitude", 2500}, {"Repeat", 1}});
    QCOMPARE(changed.count(), 3);
    sine.setConfiguration({});
    QCOMPARE(changed.count(), 6);
    QCOMPARE(table(sine)->item(0, 1)->data(Qt::DisplayRole).toDouble(), 1.0);
    QCOMPARE(table(sine)->item(2, 1)->data(Qt::DisplayRole).toInt(), 10);
}

void TestVR7CalibrationEditors::mlsAmplitudeIsAFixedChoice_data()
{
    QTest::addColumn<int>("counts");
    QTest::addColumn<QString>("choiceOpensOn");
    QTest::addColumn<double>("storedCounts");

    QTest::newRow("30 Pa") << 5000 << "30 Pa" << 5000.0;
    QTest::newRow("60 Pa") << 10000 << "60 Pa" << 10000.0;
    QTest::newRow("42 Pa is no choice") << 7000 << "15 Pa" << 2500.0;
}

void TestVR7CalibrationEditors::mlsAmplitudeIsAFixedChoice()
{
    QFETCH(int, counts);
    QFETCH(QString, choiceOpensOn);
    QFETCH(double, storedCounts);

    VR7MLSCalibrationConfigurationWidget mls;
    mls.show();
    mls.setConfiguration({{"Amplitude", counts}});
    editCell(mls, 1, [&](QWidget* cellEditor) {
        auto* choice = qobject_cast<QComboBox*>(cellEditor);
        QVERIFY(choice);
        QCOMPARE(choice->count(), 3);
        QCOMPARE(choice->itemText(0), QStringLiteral("15 Pa"));
        QCOMPARE(choice->itemText(2), QStringLiteral("60 Pa"));
        QCOMPARE(choice->currentText(), choiceOpensOn);
    });
    QVERIFY(qAbs(mls.getConfiguration().value("Amplitude").toDouble() - storedCounts) < 1e-6);
}

void TestVR7CalibrationEditors::cellEditorsClampToTheirRanges()
{
    VR7MLSCalibrationConfigurationWidget mls;
    mls.show();
    mls.setConfiguration({{"Order", 20}, {"Repeat", 0}});
    editCell(mls, 0, [](QWidget* cellEditor) {
        auto* spinBox = qobject_cast<QSpinBox*>(cellEditor);
        QVERIFY(spinBox);
        QCOMPARE(spinBox->minimum(), 2);
        QCOMPARE(spinBox->maximum(), 15);
    });
    editCell(mls, 2, [](QWidget* cellEditor) { QCOMPARE(qobject_cast<QSpinBox*>(cellEditor)->maximum(), 65535); });
    QCOMPARE(mls.getConfiguration().value("Order").toInt(), 15);
    QCOMPARE(mls.getConfiguration().value("Repeat").toInt(), 1);

    VR7SinusCalibrationConfigurationWidget sine;
    sine.show();
    sine.setConfiguration({{"Frequency", 10}, {"Amplitude", 20000}});
    editCell(sine, 0, [](QWidget* cellEditor) { QCOMPARE(qobject_cast<QDoubleSpinBox*>(cellEditor)->minimum(), 0.04); });
    editCell(sine, 1, [](QWidget* cellEditor) { QCOMPARE(qobject_cast<QDoubleSpinBox*>(cellEditor)->maximum(), 60.0); });
    QVERIFY(qAbs(sine.getConfiguration().value("Frequency").toDouble() - 40.0) < 1e-6);
    QVERIFY(qAbs(sine.getConfiguration().value("Amplitude").toDouble() - 10000.0) < 1e-6);
}

void TestVR7CalibrationEditors::changesAreAnnouncedOncePerCell()
{
    VR7MLSCalibrationConfigurationWidget mls;
    mls.show();
    QSignalSpy changed(&mls, SIGNAL(configurationChanged()));
    editCell(mls, 2, [](QWidget* cellEditor) { qobject_cast<QSpinBox*>(cellEditor)->setValue(9); });
    QCOMPARE(changed.count(), 1);
    QCOMPARE(mls.getConfiguration().value("Repeat").toInt(), 9);
    // The same values again change no cell.
    mls.setConfiguration(mls.getConfiguration());
    QCOMPARE(changed.count(), 1);
}

void TestVR7CalibrationEditors::unitIsDrawnAfterTheValue()
{
    VR7CalibrationParameterRow frequency;
    frequency.suffix = QStringLiteral(" Hz");
    VR7CalibrationParameterRow repeat;
    DrawnText delegate({frequency, repeat});
    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0), 0.5);
    model.setData(model.index(1, 0), 10);
    QCOMPARE(delegate.drawnText(model.index(0, 0)), QStringLiteral("0.5 Hz"));
    QCOMPARE(delegate.drawnText(model.index(1, 0)), QStringLiteral("10"));
    // The cell keeps the bare number.
    QCOMPARE(model.data(model.index(0, 0)).toDouble(), 0.5);
}

HALVOREN_TEST_MAIN(TestVR7CalibrationEditors)
#include "tst_vr7calibrationeditors.moc"
