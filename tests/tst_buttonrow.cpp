// A row of buttons that grow to their captions: the pure placement, and the row on a panel
// following captions, fonts and the layout direction.
#include "platform/controls/bitbtn.h"
#include "platform/controls/buttonrow.h"
#include "platform/controls/panel.h"

#include <QTest>

// The data tables below hold these vectors as column types, which Qt's test data needs to know as
// meta types. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::vector<QRect>)

namespace {

// The launcher's button bar as stored: Install, Close, More Info, About.
const std::vector<QRect> kBar {
    QRect(8, 8, 81, 25), QRect(104, 8, 75, 25), QRect(200, 8, 75, 25), QRect(288, 8, 73, 25)};

// A panel holding the launcher's four buttons in a row.
struct Bar
{
    // The panel is the buttons' parent and deletes them; the vector just keeps them in the order
    // of the row.
    TPanel panel;
    std::vector<TBitBtn *> buttons;

    explicit Bar(Qt::LayoutDirection direction)
    {
        panel.setLayoutDirection(direction);
        // The width of 700 is what the mirrored positions are worked out from, here and in the
        // tests.
        panel.resize(700, 41);
        auto *row = new TButtonRow(RowAnchor::Leading);
        panel.alignLayout()->addLayout(row);
        for (const char *caption : {"&Install", "&Close", "&More Info", "&About"}) {
            auto *button = new TBitBtn(&panel);
            button->setCaption(caption);
            // buttons.size() is still the index of the button being added, since it is appended on
            // the next line.
            row->addButton(button, kBar[buttons.size()]);
            buttons.push_back(button);
        }
    }
    std::vector<QRect> geometries() const
    {
        std::vector<QRect> rects;
        for (const TBitBtn *button : buttons)
            rects.push_back(button->geometry());
        return rects;
    }
};

} // namespace

// The first test checks the placement as a plain calculation, with widths given by hand. The
// others show a real panel, where the widths come from captions and fonts and the layout moves the
// buttons a little later, so they wait with QTRY_COMPARE and work out what they expect from
// buttonCaptionWidth.
class tst_ButtonRow : public QObject
{
    Q_OBJECT
private slots:
    void buttonRowRects_data();
    void buttonRowRects();
    void shortCaptionsKeepTheStoredPlaces_data();
    void shortCaptionsKeepTheStoredPlaces();
    void aLongerCaptionWidensItsButtonAndMovesTheRestOn();
    void aLargerFontWidensTheButtons();
    void turningTheDirectionMirrorsTheRow();
};

// clang-format off
void tst_ButtonRow::buttonRowRects_data()
{
    // "needed" holds the width each caption asks for, in the order of the stored rectangles.
    QTest::addColumn<std::vector<QRect>>("stored");
    QTest::addColumn<std::vector<int>>("needed");
    QTest::addColumn<bool>("rightToLeft");
    // The anchor travels as an int and is cast back in the test, so RowAnchor needs no meta type.
    QTest::addColumn<int>("anchor");
    QTest::addColumn<std::vector<QRect>>("expected");
    const int leading = int(RowAnchor::Leading);
    const int trailing = int(RowAnchor::Trailing);
    QTest::newRow("captions that fit: the stored places")
        << kBar << std::vector<int>{60, 50, 70, 50} << false << leading << kBar;
    // The gaps in kBar are 15, 21 and 13. The second button grows from 75 to 120 and ends at 224;
    // the third follows at 224 + 21 = 245 and ends at 320, the fourth at 320 + 13 = 333.
    QTest::newRow("a wider caption pushes the later buttons on, gaps kept")
        << kBar << std::vector<int>{60, 120, 70, 50} << false << leading
        << std::vector<QRect>{QRect(8, 8, 81, 25), QRect(104, 8, 120, 25), QRect(245, 8, 75, 25), QRect(333, 8, 73, 25)};
    QTest::newRow("every caption wider")
        << kBar << std::vector<int>{100, 90, 110, 95} << false << leading
        << std::vector<QRect>{QRect(8, 8, 100, 25), QRect(123, 8, 90, 25), QRect(234, 8, 110, 25), QRect(357, 8, 95, 25)};
    // A mirrored left edge is 700 - left - width: 700 - 8 - 81 = 611 for the first button.
    QTest::newRow("right to left: the stored places mirrored")
        << kBar << std::vector<int>{60, 50, 70, 50} << true << leading
        << std::vector<QRect>{QRect(611, 8, 81, 25), QRect(521, 8, 75, 25), QRect(425, 8, 75, 25), QRect(339, 8, 73, 25)};
    // Widening comes first, mirroring after: the second button is 120 wide at 104, which gives 700
    // - 104 - 120 = 476.
    QTest::newRow("right to left: a wider caption pushes the later buttons leftwards")
        << kBar << std::vector<int>{60, 120, 70, 50} << true << leading
        << std::vector<QRect>{QRect(611, 8, 81, 25), QRect(476, 8, 120, 25), QRect(380, 8, 75, 25), QRect(294, 8, 73, 25)};
    // An empty list of widths is allowed and leaves the stored sizes as they are.
    QTest::newRow("no widths known: the stored sizes")
        << kBar << std::vector<int>{} << false << leading << kBar;
    QTest::newRow("trailing: a short caption keeps its place")
        << std::vector<QRect>{QRect(280, 2, 65, 25)} << std::vector<int>{40} << false << trailing
        << std::vector<QRect>{QRect(280, 2, 65, 25)};
    // The stored end is 280 + 65 = 345 and stays put, so the left edge moves to 345 - 100 = 245.
    QTest::newRow("trailing: a wider caption grows back from the stored end")
        << std::vector<QRect>{QRect(280, 2, 65, 25)} << std::vector<int>{100} << false << trailing
        << std::vector<QRect>{QRect(245, 2, 100, 25)};
    // Mirrored, the stored end becomes the left edge: 700 - 345 = 355. It is held, and the extra
    // width goes to the right.
    QTest::newRow("trailing, right to left: mirrored, growing rightwards")
        << std::vector<QRect>{QRect(280, 2, 65, 25)} << std::vector<int>{100} << true << trailing
        << std::vector<QRect>{QRect(355, 2, 100, 25)};
    // Placed from the end backwards: the last button ends at 230 and starts at 230 - 70 = 160; the
    // stored gap of 10 puts the first one's end at 150 and its start at 150 - 80 = 70.
    QTest::newRow("trailing: two buttons keep their gap")
        << std::vector<QRect>{QRect(100, 2, 60, 25), QRect(170, 2, 60, 25)} << std::vector<int>{80, 70} << false << trailing
        << std::vector<QRect>{QRect(70, 2, 80, 25), QRect(160, 2, 70, 25)};
    QTest::newRow("no buttons") << std::vector<QRect>{} << std::vector<int>{} << true << leading << std::vector<QRect>{};
}
// clang-format on

void tst_ButtonRow::buttonRowRects()
{
    QFETCH(std::vector<QRect>, stored);
    QFETCH(std::vector<int>, needed);
    QFETCH(bool, rightToLeft);
    QFETCH(int, anchor);
    QFETCH(std::vector<QRect>, expected);
    // The leading :: is needed because this slot has the same name as the function it tests.
    QCOMPARE(::buttonRowRects(stored, needed, rightToLeft ? Qt::RightToLeft : Qt::LeftToRight, 700, RowAnchor(anchor)),
        expected);
}

void tst_ButtonRow::shortCaptionsKeepTheStoredPlaces_data()
{
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
}

void tst_ButtonRow::shortCaptionsKeepTheStoredPlaces()
{
    QFETCH(bool, rightToLeft);
    Bar bar(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // The tiny font makes the captions narrower than the stored buttons, whatever font the machine
    // has.
    for (TBitBtn *button : bar.buttons)
        button->setFont(QFont(button->font().family(), 6));
    bar.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar.panel));
    std::vector<QRect> expected = kBar;
    if (rightToLeft) {
        // The same mirroring as in the table above, with the panel's width of 700.
        for (QRect &r : expected)
            r.moveLeft(700 - r.left() - r.width());
    }
    QTRY_COMPARE(bar.geometries(), expected);
}

// The caption is split after \x9f and \xbc because the letters that follow, e and c, are hex
// digits and would be read as part of the escape.
void tst_ButtonRow::aLongerCaptionWidensItsButtonAndMovesTheRestOn()
{
    Bar bar(Qt::LeftToRight);
    bar.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar.panel));
    // Captions are set before and after the row is first placed: both count.
    bar.buttons[1]->setCaption("&Schlie\xc3\x9f"
                               "en und zur\xc3\xbc"
                               "ck zum Anfang");
    const int needed = buttonCaptionWidth(*bar.buttons[1]);
    // The test is worth something only if the caption outgrows the stored 75.
    QVERIFY(needed > 75);
    QTRY_COMPARE(bar.buttons[1]->geometry(), QRect(104, 8, needed, 25));
    QCOMPARE(bar.buttons[0]->geometry(), kBar[0]);
    // The third button starts 21 after the second. Its own caption may also need more than 75 in
    // the machine's font, hence the maximum.
    QCOMPARE(
        bar.buttons[2]->geometry(), QRect(104 + needed + 21, 8, std::max(75, buttonCaptionWidth(*bar.buttons[2])), 25));
    // QRect::right() is the last pixel inside, left + width - 1, so the gap is the difference less
    // 1.
    QCOMPARE(bar.buttons[3]->x() - bar.buttons[2]->geometry().right() - 1, 13);

    // The row must also shrink again, back to the stored width or to what the short caption needs,
    // and the next button must follow.
    bar.buttons[1]->setCaption("&Close");
    QTRY_COMPARE(bar.buttons[1]->width(), std::max(75, buttonCaptionWidth(*bar.buttons[1])));
    QCOMPARE(bar.buttons[2]->x(), bar.buttons[1]->geometry().right() + 1 + 21);
}

void tst_ButtonRow::aLargerFontWidensTheButtons()
{
    Bar bar(Qt::LeftToRight);
    bar.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar.panel));
    QFont large = bar.panel.font();
    large.setPixelSize(40);
    // The font is set on the panel and reaches the buttons by inheritance, so the row has to
    // notice a change that wasn't made on the buttons themselves.
    bar.panel.setFont(large);
    QTRY_VERIFY(bar.buttons[0]->width() > 81);
    // At 40 pixels the captions outgrow the stored widths, so the needed width alone decides.
    for (const TBitBtn *button : bar.buttons)
        QCOMPARE(button->width(), buttonCaptionWidth(*button));
    QCOMPARE(bar.buttons[0]->x(), 8);
    QCOMPARE(bar.buttons[1]->x(), bar.buttons[0]->geometry().right() + 1 + 15);
}

void tst_ButtonRow::turningTheDirectionMirrorsTheRow()
{
    Bar bar(Qt::LeftToRight);
    bar.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar.panel));
    // Waits for the left-to-right placement first, so that the change below is made to a row
    // already in place.
    QTRY_COMPARE(bar.buttons[0]->x(), 8);
    bar.panel.setLayoutDirection(Qt::RightToLeft);
    // The first button keeps its margin of 8, now from the right edge: its last pixel is 691.
    QTRY_COMPARE(bar.buttons[0]->geometry().right(), 700 - 8 - 1);
    // Just the order is checked from here on, as the exact places depend on how wide the captions
    // are in the machine's font.
    QVERIFY(bar.buttons[1]->geometry().right() < bar.buttons[0]->x());
    QVERIFY(bar.buttons[3]->geometry().right() < bar.buttons[2]->x());
}

QTEST_MAIN(tst_ButtonRow)
#include "tst_buttonrow.moc"
