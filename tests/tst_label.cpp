// Labels: accelerator marks, word wrap, height sized to the text, what a screen reader reads.
#include "platform/controls/label.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QScreen>
#include <QTest>

#include <string>

class tst_Label : public QObject
{
    Q_OBJECT
private slots:
    void stripAccelerators_data();
    void stripAccelerators();
    void sizesItsHeightToTheWrappedText_data();
    void sizesItsHeightToTheWrappedText();
    void keepsItsSizeWithoutAutoSize();
    void readsAsStaticTextWithTheShownCaption();
    void showsTheSameOfAnEndlessCaption_data();
    void showsTheSameOfAnEndlessCaption();
    void sizesToAnEndlessCaptionAsFarAsTheScreensShow_data();
    void sizesToAnEndlessCaptionAsFarAsTheScreensShow();
};

// clang-format off
void tst_Label::stripAccelerators_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "Photo studio" << "Photo studio";
    QTest::newRow("single & is hidden") << "&Install" << "Install";
    QTest::newRow("&& shows one &") << "Tom && Jerry" << "Tom & Jerry";
    QTest::newRow("single & inside") << "Salt & pepper" << "Salt  pepper";
    QTest::newRow("trailing &") << "End&" << "End";
    QTest::newRow("&&& ") << "a&&&b" << "a&b";
    QTest::newRow("empty") << "" << "";
}
// clang-format on

void tst_Label::stripAccelerators()
{
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    QCOMPARE(TLabel::stripAccelerators(caption), shown);
    TLabel label;
    label.setCaption(caption.toStdString());
    QCOMPARE(label.displayText(), shown);
}

void tst_Label::sizesItsHeightToTheWrappedText_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lines");
    QTest::newRow("empty caption counts as one line") << "" << 200 << 1;
    QTest::newRow("short caption") << "Photo" << 200 << 1;
    QTest::newRow("wraps at the width") << "one two three four five six seven eight nine ten" << 60 << 3;
}

void tst_Label::sizesItsHeightToTheWrappedText()
{
    QFETCH(QString, caption);
    QFETCH(int, width);
    QFETCH(int, lines);
    TLabel label;
    label.setWordWrap(true);
    label.resize(width, 5);
    label.setCaption(caption.toStdString());
    const int line = QFontMetrics(label.font()).height();
    QCOMPARE(label.width(), width);
    if (lines == 1)
        QCOMPARE(label.height(), line);
    else
        QVERIFY2(label.height() >= lines * line, qPrintable(QString::number(label.height())));
}

void tst_Label::keepsItsSizeWithoutAutoSize()
{
    TLabel label;
    label.setAutoSize(false);
    label.setWordWrap(true);
    label.resize(100, 112);
    label.setCaption("A long description that certainly needs more than one line here");
    QCOMPARE(label.size(), QSize(100, 112));
}

void tst_Label::readsAsStaticTextWithTheShownCaption()
{
    TLabel label;
    label.setCaption("Tom && Jerry");
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&label);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::StaticText);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Tom & Jerry"));
}

// A caption far longer than the label shows (a disc's 50 MB description) paints as its first
// part does: the label lays out only what can be seen.
void tst_Label::showsTheSameOfAnEndlessCaption_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<bool>("wrap");
    QTest::newRow("words, wrapped") << QByteArray("word ") << true;
    QTest::newRow("one word, wrapped") << QByteArray("x") << true;
    QTest::newRow("UTF-8, one line") << QByteArray("\xe2\x82\xac ") << false;
    QTest::newRow("accelerator marks") << QByteArray("&&a ") << true;
}

void tst_Label::showsTheSameOfAnEndlessCaption()
{
    QFETCH(QByteArray, word);
    QFETCH(bool, wrap);
    std::string endless;
    while (endless.size() < 2 * 1024 * 1024)
        endless += word.toStdString();
    auto shown = [wrap](const std::string &caption) {
        TLabel label;
        label.setAutoSize(false);
        label.setWordWrap(wrap);
        label.resize(300, 112);
        label.setCaption(caption);
        return label.grab().toImage();
    };
    // 8 KB more than fill the label, and are drawn whole.
    QCOMPARE(shown(endless), shown(endless.substr(0, 8 * 1024)));
}

// Sized to its text, a label with an endless caption grows no larger than the screens and lays
// out only the start that fills it: it looks as it does with the first 64 KB of the caption,
// and what it holds for the screen and for assistive technology is that start.
void tst_Label::sizesToAnEndlessCaptionAsFarAsTheScreensShow_data()
{
    QTest::addColumn<bool>("wrap");
    QTest::newRow("wrapped") << true;
    QTest::newRow("one line") << false;
}

void tst_Label::sizesToAnEndlessCaptionAsFarAsTheScreensShow()
{
    QFETCH(bool, wrap);
    std::string endless;
    while (endless.size() < 4 * 1024 * 1024)
        endless += "Photo studio edits and prints ";
    auto label = [wrap](const std::string &caption) {
        auto shown = std::make_unique<TLabel>();
        shown->setWordWrap(wrap);
        shown->resize(300, 20);
        shown->setCaption(caption);
        return shown;
    };
    const auto whole = label(endless);
    const auto start = label(endless.substr(0, 64 * 1024));
    const QSize screens = whole->screen()->virtualGeometry().size();
    QCOMPARE(whole->size(), start->size());
    QCOMPARE(wrap ? whole->height() : whole->width(), wrap ? screens.height() : screens.width());
    QCOMPARE(whole->grab().toImage(), start->grab().toImage());

    const QString held = whole->displayText();
    QVERIFY2(held.size() > 1000 && held.size() < 1024 * 1024, qPrintable(QString::number(held.size())));
    QVERIFY(endless.starts_with(held.toStdString()));
    QCOMPARE(QAccessible::queryAccessibleInterface(whole.get())->text(QAccessible::Name), held);
}

QTEST_MAIN(tst_Label)
#include "tst_label.moc"
