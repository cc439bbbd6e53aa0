// Bit buttons: glyph pairs with their transparent colour, clicks by mouse, keys and
// mnemonics, and the Close kind that closes its window without OnClick.
#include "platform/controls/bitbtn.h"

#include <QSignalSpy>
#include <QTest>

// Drives TBitBtn through real widget events and counts its OnClick signals with a spy. The glyph
// test needs no window, since splitGlyphs works on a plain image. The click tests put a button in
// a shown window, wait until the window can receive input, and only then send mouse or key events.
// Buttons created with a parent window are deleted by it, so the tests free nothing themselves.
class tst_BitBtn : public QObject
{
    Q_OBJECT
private slots:
    void splitsAGlyphPairAndMakesTheBottomLeftColourTransparent();
    void clicksOnMouseKeysAndMnemonic_data();
    void clicksOnMouseKeysAndMnemonic();
    void disabledButtonTakesNoClick();
    void closeKindClosesTheWindowWithoutOnClick();
    void kindsBringTheirCaption();
};

void tst_BitBtn::splitsAGlyphPairAndMakesTheBottomLeftColourTransparent()
{
    // Two 16 x 16 images side by side. The background fills the bottom-left pixel too, so that
    // magenta is the colour expected to turn transparent.
    QImage glyphs(32, 16, QImage::Format_RGB32);
    glyphs.fill(QColor(255, 0, 255));
    glyphs.setPixel(3, 3, qRgb(0, 128, 0));      // normal image
    // Column 19 is column 3 of the second half (16 + 3), so both halves are read back at (3,3).
    glyphs.setPixel(19, 3, qRgb(128, 128, 128)); // disabled image
    const auto [normal, disabled] = TBitBtn::splitGlyphs(glyphs);
    QCOMPARE(normal.size(), QSize(16, 16));
    QCOMPARE(disabled.size(), QSize(16, 16));
    const QImage n = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage d = disabled.toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(qAlpha(n.pixel(0, 0)), 0);
    // qRgb carries alpha 255, so this also checks that the drawn pixel stayed opaque.
    QCOMPARE(n.pixel(3, 3), qRgb(0, 128, 0));
    QCOMPARE(d.pixel(3, 3), qRgb(128, 128, 128));
    QCOMPARE(qAlpha(d.pixel(15, 15)), 0);
    QVERIFY(TBitBtn::splitGlyphs(QImage()).first.isNull());
}

void tst_BitBtn::clicksOnMouseKeysAndMnemonic_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Return") << "return";
    QTest::newRow("Space") << "space";
    QTest::newRow("Alt+I") << "alt";
}

void tst_BitBtn::clicksOnMouseKeysAndMnemonic()
{
    QFETCH(QString, how);
    QWidget window;
    auto *button = new TBitBtn(&window);
    button->setCaption("&Install");
    button->setGeometry(8, 8, 81, 25);
    window.show();
    // Key events and the Alt mnemonic need an active window; being visible is not enough.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    QSignalSpy clicked(button, &TBitBtn::OnClick);
    if (how == "mouse")
        QTest::mouseClick(button, Qt::LeftButton);
    else if (how == "enter")
        QTest::keyClick(button, Qt::Key_Enter);
    else if (how == "return")
        QTest::keyClick(button, Qt::Key_Return);
    else if (how == "space")
        QTest::keyClick(button, Qt::Key_Space);
    else
        QTest::keyClick(&window, Qt::Key_I, Qt::AltModifier);
    // Retries while the event loop runs, so a click that is delivered late still counts.
    QTRY_COMPARE(clicked.count(), 1);
}

void tst_BitBtn::disabledButtonTakesNoClick()
{
    QWidget window;
    auto *button = new TBitBtn(&window);
    button->setCaption("&More Info");
    button->setGeometry(8, 8, 75, 25);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicked(button, &TBitBtn::OnClick);
    button->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(&window, Qt::Key_M, Qt::AltModifier);
    // A click that must arrive proves that the spy and the geometry work; without it, a count of
    // zero could come from a broken setup.
    button->setEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton);
    // The enabled click arrives; none of the earlier ones did.
    QCOMPARE(clicked.count(), 1);
}

void tst_BitBtn::closeKindClosesTheWindowWithoutOnClick()
{
    QWidget window;
    auto *button = new TBitBtn(&window);
    button->setKind(bkClose);
    button->setGeometry(104, 8, 75, 25);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(button, &TBitBtn::OnClick);
    QTest::mouseClick(button, Qt::LeftButton);
    // Waiting for the window to hide comes first, so the zero count below is read after the click
    // has been handled.
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(clicked.count(), 0);
}

void tst_BitBtn::kindsBringTheirCaption()
{
    TBitBtn close;
    close.setKind(bkClose);
    QCOMPARE(close.Caption(), std::string("&Close"));
    QCOMPARE(close.text(), QStringLiteral("&Close"));
    TBitBtn help;
    help.setKind(bkHelp);
    // Set after the kind, so the caption given by hand must replace the one from the kind while
    // the kind itself stays.
    help.setCaption("&About");
    QCOMPARE(help.Caption(), std::string("&About"));
    QCOMPARE(help.Kind(), bkHelp);
}

QTEST_MAIN(tst_BitBtn)
#include "tst_bitbtn.moc"
