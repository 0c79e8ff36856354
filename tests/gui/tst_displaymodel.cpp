/*
 * Checks that copies of an Array share one block of elements, which lives until the last copy is
 * gone, and that display structs built by default start out empty. The slots build their own
 * objects and can run in any order; the data slot feeds both release orders to the slot of the
 * same name.
 */
#include "TestSetup.h"

#include "visualization/Array.h"
#include "visualization/Display.h"

#include <cmath>
#include <memory>

class TestDisplayModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyArray();
    void copiesShareTheirElements();
    void destructionOrderFreesOnce_data();
    void destructionOrderFreesOnce();
    void defaults();
};

void TestDisplayModel::emptyArray()
{
    const Array<float> empty;
    QCOMPARE(empty.count(), 0);
    QVERIFY(empty.data() == nullptr);
    Array<float> copy(empty);
    // Assignment rebinds copy alone: it now counts 3 while empty still counts 0.
    copy = Array<float>(3);
    QCOMPARE(copy.count(), 3);
    QCOMPARE(empty.count(), 0);
}

void TestDisplayModel::copiesShareTheirElements()
{
    Array<float> a(4);
    for (int i = 0; i < 4; ++i)
        a[i] = float(i);
    Array<float> b = a;
    b[2] = 9.0f;
    QCOMPARE(a[2], 9.0f);
    QVERIFY(a.data() == b.data());
    b = b;
    QCOMPARE(b.count(), 4);
    QCOMPARE(b[3], 3.0f);
}

void TestDisplayModel::destructionOrderFreesOnce_data()
{
    QTest::addColumn<bool>("originalFirst");
    QTest::newRow("original first") << true;
    QTest::newRow("copy first") << false;
}

// The address sanitizer reports a double or missed release.
void TestDisplayModel::destructionOrderFreesOnce()
{
    QFETCH(bool, originalFirst);
    // Element 1 gets an array of its own, so releasing the outer block has a nested block to
    // release too.
    std::unique_ptr<Array<DisplayPixel>> original(new Array<DisplayPixel>(5));
    (*original)[1].values = Array<float>(2);
    std::unique_ptr<Array<DisplayPixel>> copy(new Array<DisplayPixel>(*original));
    Array<DisplayPixel> third;
    third = *copy;
    if (originalFirst)
        original.reset();
    else
        copy.reset();
    QCOMPARE(third[1].values.count(), 2);
    // One of these two pointers is already null and its reset does nothing; afterwards third is
    // the last owner.
    original.reset();
    copy.reset();
    QCOMPARE(third.count(), 5);
}

void TestDisplayModel::defaults()
{
    const DisplayPixel pixel;
    QCOMPARE(pixel.n, 0);
    QCOMPARE(pixel.sum, 0.0);
    // An inverted range lets the first value replace both bounds: 4 compared with +inf and -inf
    // gives min 4 and max 4.
    QVERIFY(std::isinf(pixel.min) && pixel.min > 0);
    QVERIFY(std::isinf(pixel.max) && pixel.max < 0);
    QCOMPARE(pixel.values.count(), 0);
    QCOMPARE(Region().kind, Region::MISSING_DATA);
    const DisplayInfo info;
    QVERIFY(info.m_unit.isEmpty() && info.m_fe.isEmpty() && info.m_sensitivity.isEmpty());
    QCOMPARE(info.m_count, 0);
    const SubDisplay subDisplay;
    QVERIFY(subDisplay.leftPoint.isNull() && subDisplay.rightPoint.isNull());
    const Display display;
    QVERIFY(display.m_regions.isEmpty() && display.m_subDisplays.isEmpty());
    QVERIFY(display.m_canvasRect.isNull());
}

HALVOREN_TEST_MAIN(TestDisplayModel)
#include "tst_displaymodel.moc"
