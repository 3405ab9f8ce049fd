// The raster snap decides the step count the radio gets: a wrong flag or a
// wrongly moved value programs another frequency than the one shown.
#include <QtTest>

#include "link/frequency_raster.h"

class TestFrequencyRaster : public QObject {
    Q_OBJECT
private slots:
    void snap_data();
    void snap();
};

void TestFrequencyRaster::snap_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("base");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("shown"); // the text the cell ends with

    // 62562.5 kHz: a 6.25 kHz multiple only.
    QTest::newRow("462.5625 fine only") << "462.5625" << 400.0 << true << 1 << "462.5625";
    // 9750 kHz lies on both rasters: the fine one wins.
    QTest::newRow("409.75 both") << "409.75" << 400.0 << true << 1 << "409.75";
    // The double offset is 12344.999...; counted as a float it is 12345.
    QTest::newRow("412.345 coarse only") << "412.345" << 400.0 << true << 0 << "412.345";
    QTest::newRow("412.347 neither: moved down") << "412.347" << 400.0 << true << 0 << "412.345";
    // 12525 kHz is a 25 kHz multiple, yet a moved value is flagged 5 kHz.
    QTest::newRow("moved onto both rasters") << "412.526" << 400.0 << true << 0 << "412.525";
    QTest::newRow("412.34700 formatted text") << "412.34700" << 400.0 << true << 0 << "412.345";
    QTest::newRow("401.28 coarse") << "401.28" << 400.0 << true << 0 << "401.28";
    QTest::newRow("401.6 fine") << "401.6" << 400.0 << true << 1 << "401.6";
    QTest::newRow("band upper limit") << "500.00000" << 400.0 << true << 1 << "500.00000";
    // An empty transmit cell is read as "0": -400000 kHz is a 6.25 multiple.
    QTest::newRow("empty transmit cell as 0") << "0" << 400.0 << true << 1 << "0";
    QTest::newRow("below the base, moved down") << "399.997" << 400.0 << true << 0 << "399.995";
    QTest::newRow("other band base") << "136.5175" << 100.0 << true << 0 << "136.515";
    QTest::newRow("offset under one step") << "400.0031" << 400.0 << true << 0 << "400";
    QTest::newRow("not a number") << "abc" << 400.0 << false << 0 << "abc";
    QTest::newRow("two points") << "4..5" << 400.0 << false << 0 << "4..5";
    QTest::newRow("empty") << "" << 400.0 << false << 0 << "";
    QTest::newRow("too large to count") << "1E40" << 400.0 << false << 0 << "1E40";
}

void TestFrequencyRaster::snap()
{
    QFETCH(QString, text);
    QFETCH(double, base);
    QFETCH(bool, ok);
    QFETCH(int, flag);
    QFETCH(QString, shown);
    const Raster::Snap s = Raster::snap(text, base);
    QCOMPARE(s.ok, ok);
    QCOMPARE(s.text, shown);
    QCOMPARE(s.moved, ok && shown != text);
    if (ok)
        QCOMPARE(int(s.stepFlag), flag);
}

QTEST_APPLESS_MAIN(TestFrequencyRaster)
#include "test_frequency_raster.moc"
