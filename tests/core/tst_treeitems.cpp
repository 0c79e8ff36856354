/*
 * Builds selection tree items without a tree, hands them filtering and overriding parameters, and
 * checks the child lines that the items create, update and remove in answer. Each setter call
 * takes the whole parameter set again, and its flags decide which lines exist. The expected texts
 * are in French with a decimal comma, except where a row chooses its own language, so they depend
 * on the language set once before the first test.
 */
#include "ShownLanguageCases.h"
#include "TestSetup.h"

#include "tree/DecorativeTreeWidgetItem.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "utils/qt/OperatorLocale.h"

#include <QScopedPointer>

// QFETCH and addColumn carry the enumeration through Qt's meta-type system, which needs this
// declaration at file scope before its first use.
Q_DECLARE_METATYPE(FilterType)

class TestTreeItems : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void filterLineDescribesTheFilter_data();
    void filterLineDescribesTheFilter();
    void disablingFilteringRemovesTheLine();
    void unitAndSensitivityLinesFollowTheirFlags();
    void linesShowTheInterfaceMark_data();
    void linesShowTheInterfaceMark();
    void informationLinesHaveNoCheckBox();
    void itemsAreCheckableTriStateAndDraggable();
};

// The tree speaks French, as the program does without another language.
void TestTreeItems::initTestCase()
{
    // Qt Test calls initTestCase() before the first test function, so each item below is built
    // after the language is set.
    OperatorLocale::speak(QStringLiteral("fr"));
}

void TestTreeItems::filterLineDescribesTheFilter_data()
{
    QTest::addColumn<FilterType>("type");
    QTest::addColumn<double>("fmin");
    QTest::addColumn<double>("fmax");
    QTest::addColumn<QString>("expected");
    // A low-pass line shows only fmax and a high-pass line only fmin: here 0 and 1 give "Fcut=1
    // Hz", while the next row's 0.05 and 1 give "Fcut=0,05 Hz". The bound left out is set all the
    // same, so mixing up the two would show.
    QTest::newRow("low-pass") << LowPass << 0.0 << 1.0 << "Filtre passe-bas, Fcut=1 Hz";
    QTest::newRow("high-pass") << HighPass << 0.05 << 1.0 << "Filtre passe-haut, Fcut=0,05 Hz";
    QTest::newRow("band-pass") << BandPass << 0.5 << 2.0 << "Filtre passe-bande, F1=0,5 Hz, F2=2 Hz";
    // 1234567 has seven digits; kept to six it becomes 1,23457e+06, with the comma as the decimal
    // mark even in exponent form.
    QTest::newRow("six significant digits") << LowPass << 0.0 << 1234567.0 << "Filtre passe-bas, Fcut=1,23457e+06 Hz";
    // The cast makes a value that none of the three filter names above gives. The line must still
    // appear, with a general text and no frequencies.
    QTest::newRow("unknown type") << FilterType(3) << 0.5 << 2.0 << "Filtre inconnu";
}

void TestTreeItems::filterLineDescribesTheFilter()
{
    QFETCH(FilterType, type);
    QFETCH(double, fmin);
    QFETCH(double, fmax);
    QFETCH(QString, expected);

    SelectionTreeWidgetItem item(QStringList{QStringLiteral("BDF")}, nullptr);
    FilteringParameters parameters;
    parameters.isFilteringEnabled = true;
    parameters.filterType = type;
    parameters.fmin = fmin;
    parameters.fmax = fmax;
    item.setFilteringParameter(parameters);

    // Checked before child(0) is used: child() returns null for a missing index, and the next line
    // would then dereference it.
    QCOMPARE(item.childCount(), 1);
    QCOMPARE(item.child(0)->text(0), expected);
}

void TestTreeItems::disablingFilteringRemovesTheLine()
{
    SelectionTreeWidgetItem item(QStringList{QStringLiteral("BDF")}, nullptr);
    FilteringParameters parameters;
    parameters.isFilteringEnabled = true;
    item.setFilteringParameter(parameters);
    // The second call changes only the type while filtering stays enabled. A setter that added a
    // line on each call would leave two children here.
    parameters.filterType = BandPass;
    item.setFilteringParameter(parameters);
    QCOMPARE(item.childCount(), 1); // updated in place

    parameters.isFilteringEnabled = false;
    item.setFilteringParameter(parameters);
    QCOMPARE(item.childCount(), 0);
}

void TestTreeItems::unitAndSensitivityLinesFollowTheirFlags()
{
    SelectionTreeWidgetItem item(QStringList{QStringLiteral("BDF")}, nullptr);
    OverridingParameters parameters;
    parameters.isOverriddenUnit = true;
    parameters.unit = QStringLiteral("hPa");
    parameters.isOverriddenSensitivity = true;
    parameters.sensitivity = 0.006;
    item.setOverridingParameters(parameters);
    // The unit line comes before the sensitivity line when one call creates both; the indexes
    // below rely on it.
    QCOMPARE(item.childCount(), 2);
    QCOMPARE(item.child(0)->text(0), QStringLiteral("Unité = hPa"));
    QCOMPARE(item.child(1)->text(0), QStringLiteral("Sensibilité = 0,006"));

    // Only the unit flag is cleared; the unit text stays set. The line must go because of the flag
    // alone, which moves the sensitivity line from index 1 to index 0.
    parameters.isOverriddenUnit = false;
    item.setOverridingParameters(parameters);
    QCOMPARE(item.childCount(), 1);
    QCOMPARE(item.child(0)->text(0), QStringLiteral("Sensibilité = 0,006"));

    // A line created again goes to the end.
    FilteringParameters filtering;
    filtering.isFilteringEnabled = true;
    item.setFilteringParameter(filtering);
    // By now the children are the sensitivity at index 0 and the filter at index 1, so the unit,
    // first in the beginning, comes back at index 2.
    parameters.isOverriddenUnit = true;
    item.setOverridingParameters(parameters);
    QCOMPARE(item.childCount(), 3);
    QCOMPARE(item.child(2)->text(0), QStringLiteral("Unité = hPa"));
}

void TestTreeItems::linesShowTheInterfaceMark_data()
{
    ShownLanguageCases::addColumns();
    ShownLanguageCases::addRows(QStringLiteral("filter and sensitivity"),
                                QStringLiteral("Sensibilité = 2,5e-06\nFiltre passe-bande, F1=0,25 Hz, F2=12,5 Hz"),
                                QStringLiteral("Sensitivity = 2.5e-06\nBand-pass filter, F1=0.25 Hz, F2=12.5 Hz"));
}

void TestTreeItems::linesShowTheInterfaceMark()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QFETCH(QString, expected);
    // A named object, so that it lives until the function returns, past both the building of the
    // lines and the reading of their texts.
    const ShownLanguageCases::RowLanguage shown(locale, language);

    SelectionTreeWidgetItem item(QStringList{QStringLiteral("BDF")}, nullptr);
    OverridingParameters overriding;
    overriding.isOverriddenSensitivity = true;
    overriding.sensitivity = 2.5e-6;
    // The overriding parameters go in before the filter because lines stand in order of creation,
    // and the expected text has the sensitivity first.
    item.setOverridingParameters(overriding);
    FilteringParameters filtering;
    filtering.isFilteringEnabled = true;
    filtering.filterType = BandPass;
    filtering.fmin = 0.25;
    filtering.fmax = 12.5;
    item.setFilteringParameter(filtering);

    QStringList lines;
    for (int i = 0; i < item.childCount(); ++i)
        lines << item.child(i)->text(0);
    // Joining the lines lets one comparison check their number, order and wording, with the
    // decimal mark of each: 2.5e-6 must read "2,5e-06" in one language and "2.5e-06" in the other.
    QCOMPARE(lines.join(QLatin1Char('\n')), expected);
}

void TestTreeItems::informationLinesHaveNoCheckBox()
{
    SelectionTreeWidgetItem item(QStringList{QStringLiteral("BDF")}, nullptr);
    // The line becomes a child through its constructor's first argument, without a setter call.
    // With Qt::ItemIsAutoTristate, Qt works out a parent's check state from its children, so a
    // line with a state of its own could change what the item shows.
    auto* line = new DecorativeTreeWidgetItem(&item, QStringList{QStringLiteral("Unité = Pa")});
    QVERIFY(!line->data(0, Qt::CheckStateRole).isValid());
    // Lines do not count: the item shows its own state.
    QCOMPARE(item.data(0, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
}

void TestTreeItems::itemsAreCheckableTriStateAndDraggable()
{
    SelectionTreeWidgetItem item(QStringList{QStringLiteral("BDF")}, nullptr);
    const Qt::ItemFlags expected = Qt::ItemIsAutoTristate | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable
        | Qt::ItemIsDragEnabled;
    // The mask limits the check to the four flags named above; others may be set without failing
    // the test.
    QCOMPARE(item.flags() & expected, expected);
    QCOMPARE(item.data(0, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(item.text(0), QStringLiteral("BDF"));
}

HALVOREN_TEST_MAIN(TestTreeItems)
#include "tst_treeitems.moc"
