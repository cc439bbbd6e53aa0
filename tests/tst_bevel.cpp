// The bevel: which lines a box and a frame draw in which colour role, and that painting
// puts those colours on the screen.

#include "platform/controls/bevel.h"

#include <QImage>
#include <QTest>

// Checks the bevel at two levels. The table-driven tests hand a shape, a style and a size to
// bevelLines and compare the returned lines, colour roles included, with a written list, so they
// need no widget. The painting test sets shape, style and palette on a real TBevel, grabs it into
// an image and reads single pixels. The metatype declarations let the two enums travel through the
// QTest data columns.
Q_DECLARE_METATYPE(TBevelShape)
Q_DECLARE_METATYPE(TBevelStyle)

class tst_Bevel : public QObject
{
    Q_OBJECT
private slots:
    void takesNoFocus();
    void linesOfEachShapeAndStyle_data();
    void linesOfEachShapeAndStyle();
    void tooSmallDrawsNothing_data();
    void tooSmallDrawsNothing();
    void raisedFramePaintsLightOutsideAndDarkInside();
};

void tst_Bevel::takesNoFocus()
{
    TBevel bevel;
    QCOMPARE(bevel.focusPolicy(), Qt::NoFocus);
    // Nothing has been set yet, so these two checks pin the starting state.
    QCOMPARE(bevel.Shape(), TBevelShape::bsBox);
    QCOMPARE(bevel.Style(), TBevelStyle::bsLowered);
}

void tst_Bevel::linesOfEachShapeAndStyle_data()
{
    using L = BevelLine;
    const auto light = QPalette::Light;
    const auto dark = QPalette::Dark;
    QTest::addColumn<TBevelShape>("shape");
    QTest::addColumn<TBevelStyle>("style");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<std::vector<BevelLine>>("expected");

    // Lines run clockwise from the bottom-left corner, and the far edges sit at size minus one: 10
    // x 5 gives x = 9 and y = 4. Neighbouring lines share a corner pixel, so the later line
    // decides its colour.
    QTest::newRow("raised box: light top-left, dark bottom-right")
        << TBevelShape::bsBox << TBevelStyle::bsRaised << QSize(10, 5)
        << std::vector<L> {
               {{0, 4}, {0, 0}, light}, {{0, 0}, {9, 0}, light}, {{9, 0}, {9, 4}, dark}, {{9, 4}, {0, 4}, dark}};
    QTest::newRow("lowered box: dark top-left, light bottom-right")
        << TBevelShape::bsBox << TBevelStyle::bsLowered << QSize(10, 5)
        << std::vector<L> {
               {{0, 4}, {0, 0}, dark}, {{0, 0}, {9, 0}, dark}, {{9, 0}, {9, 4}, light}, {{9, 4}, {0, 4}, light}};
    // A frame is two rectangles, each one pixel smaller than the size in both directions. At 345 x
    // 5 the inner one spans (1,1) to (344,4) and the outer one (0,0) to (343,3). They cross at
    // (343,1) and (1,3), where the second one drawn wins.
    QTest::newRow("raised frame: dark inner, light outer drawn last")
        << TBevelShape::bsFrame << TBevelStyle::bsRaised << QSize(345, 5)
        << std::vector<L> {{{1, 4}, {1, 1}, dark}, {{1, 1}, {344, 1}, dark}, {{344, 1}, {344, 4}, dark},
               {{344, 4}, {1, 4}, dark}, {{0, 3}, {0, 0}, light}, {{0, 0}, {343, 0}, light},
               {{343, 0}, {343, 3}, light}, {{343, 3}, {0, 3}, light}};
    QTest::newRow("lowered frame: light inner, dark outer")
        << TBevelShape::bsFrame << TBevelStyle::bsLowered << QSize(4, 4)
        << std::vector<L> {{{1, 3}, {1, 1}, light}, {{1, 1}, {3, 1}, light}, {{3, 1}, {3, 3}, light},
               {{3, 3}, {1, 3}, light}, {{0, 2}, {0, 0}, dark}, {{0, 0}, {2, 0}, dark}, {{2, 0}, {2, 2}, dark},
               {{2, 2}, {0, 2}, dark}};
}

void tst_Bevel::linesOfEachShapeAndStyle()
{
    QFETCH(TBevelShape, shape);
    QFETCH(TBevelStyle, style);
    QFETCH(QSize, size);
    QFETCH(std::vector<BevelLine>, expected);
    // Vector equality also compares order and direction, because both affect the pixels where
    // lines meet.
    QVERIFY(bevelLines(shape, style, size) == expected);
}

void tst_Bevel::tooSmallDrawsNothing_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("empty") << QSize(0, 0);
    QTest::newRow("one pixel high") << QSize(50, 1);
    QTest::newRow("one pixel wide") << QSize(1, 50);
    QTest::newRow("negative") << QSize(-5, 10);
}

void tst_Bevel::tooSmallDrawsNothing()
{
    QFETCH(QSize, size);
    QVERIFY(bevelLines(TBevelShape::bsFrame, TBevelStyle::bsRaised, size).empty());
    QVERIFY(bevelLines(TBevelShape::bsBox, TBevelStyle::bsLowered, size).empty());
}

void tst_Bevel::raisedFramePaintsLightOutsideAndDarkInside()
{
    TBevel bevel;
    QPalette palette = bevel.palette();
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Dark, Qt::darkGray);
    palette.setColor(QPalette::Window, Qt::green);
    bevel.setPalette(palette);
    // Pixels the bevel leaves alone take the green Window colour, which gives the last check a
    // known value.
    bevel.setAutoFillBackground(true);
    bevel.setShape(TBevelShape::bsFrame);
    bevel.setStyle(TBevelStyle::bsRaised);
    // With height 5 the lines occupy rows 0, 1, 3 and 4, which leaves row 2 free for the check of
    // the inside.
    bevel.resize(20, 5);

    const QImage image = bevel.grab().toImage();
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));     // outer corner
    QCOMPARE(image.pixelColor(10, 0), QColor(Qt::white));    // outer top edge
    QCOMPARE(image.pixelColor(10, 1), QColor(Qt::darkGray)); // inner top edge
    QCOMPARE(image.pixelColor(19, 4), QColor(Qt::darkGray)); // inner bottom-right corner
    QCOMPARE(image.pixelColor(18, 3), QColor(Qt::white));    // outer bottom-right corner, drawn last
    QCOMPARE(image.pixelColor(10, 2), QColor(Qt::green));    // nothing drawn inside
}

QTEST_MAIN(tst_Bevel)
#include "tst_bevel.moc"
