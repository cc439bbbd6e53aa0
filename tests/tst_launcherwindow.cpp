// The launcher window over small discs written to temporary folders: the first view, tab
// changes to list and single-item tabs, row clicks and keys, the two row rules, empty tabs,
// discs without tabs or items, loading stopped at an error, the error and information boxes,
// the stored layout, the keyboard, and the hints of rows whose description is cut.
#include "launcher/Unit1.h"

#include "platform/app/application.h"
#include "platform/controls/button.h"
#include "platform/controls/buttonrow.h"
#include "platform/shell/shell.h"
#include "platform/text/bytes.h"
#include "platform/text/languages.h"
#include "platform/text/translations.h"
#include "tests/testdisc.h"
#include "tests/tooltip.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSizeGrip>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

namespace {

// Line ends around the document are trimmed so that the tests can compare with the bare text, such
// as "Doc A".
QString paneText(TForm1 &form)
{
    return form.RichEdit1->Lines().Text().trimmed();
}

void show(TForm1 &form)
{
    // A failed wait marks the test as failed but returns from this helper, not from the test that
    // called it.
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
}

// Tabs: a list tab (A, B), a single-item tab (C), an empty list tab, a list tab (D, E, F),
// an empty last tab. Items A..F are numbered 1..6.
const QByteArray kTabs = "0,M,List one\r\n"
                         "1\r\n2,TITLE,Ay\r\n2,DESCRIPTION,Item A\r\n2,RTF,a.rtf\r\n2,MOREINFO,http://a.example/\r\n"
                         "2,PICTURE,a.bmp\r\n"
                         "1\r\n2,DESCRIPTION,Item B\r\n2,RTF,b.txt\r\n"
                         "0,S,Single\r\n"
                         "1\r\n2,TITLE,Cee && Co\r\n2,DESCRIPTION,Item C\r\n2,RTF,c.txt\r\n2,PICTURE,c.bmp\r\n"
                         "2,MOREINFO,c.html\r\n"
                         "0,M,Empty middle\r\n"
                         "0,M,List three\r\n"
                         "1\r\n2,DESCRIPTION,Item D\r\n2,RTF,d.txt\r\n2,MOREINFO,d.html\r\n"
                         "1\r\n2,DESCRIPTION,Item E\r\n2,RTF,e.txt\r\n"
                         "1\r\n2,DESCRIPTION,Item F\r\n2,MOREINFO,f.html\r\n"
                         "0,M,Empty last\r\n";

// Runs check on the About box as soon as it is shown modally, then closes it if the check did
// not, so that the modal showing returns. Counts the boxes it saw.
class AboutBoxWatch
{
public:
    explicit AboutBoxWatch(std::function<void(TAboutfrm &)> check = {})
        : m_check(std::move(check))
    {
        // An interval of 0 lets the timer fire whenever pending events have been handled, also in
        // the event loop that a modal showing runs. That is how the check gets to run while the
        // call that opened the box has not returned yet.
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The cast gives null when the modal window is something other than the About box, and
            // such a window is left alone.
            auto *box = qobject_cast<TAboutfrm *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == m_last)
                return;
            // Remembered before the check runs. The timer goes on ticking for as long as the watch
            // lives, and a box equal to m_last is passed over, so one box is counted and checked
            // once.
            m_last = box;
            ++shown;
            if (m_check)
                m_check(*box);
            // The check may have closed the box or let it be destroyed, so the QPointer is asked
            // again instead of the local pointer. A box left open would keep the modal call from
            // returning, and the test would hang.
            if (m_last && m_last->isVisible())
                m_last->reject();
        });
        m_timer.start();
    }
    int shown = 0;

private:
    std::function<void(TAboutfrm &)> m_check;
    QTimer m_timer;
    // Becomes null when the box is destroyed. A later box that happens to get the same address is
    // therefore counted as a new one.
    QPointer<TAboutfrm> m_last;
};

// Writes the documents and pictures that kTabs names. The letter is put in upper case in the
// document, so b.txt holds "Doc B". Item F gets no document because its entry has no RTF line, and
// the height of c.bmp, 80, is used in the layout sums of tabChange.
void writeTabsDisc(LauncherDisc &disc)
{
    disc.catalogue(kTabs);
    disc.write("a.rtf", "{\\rtf1\\ansi Doc A\\par}");
    for (const char *name : {"b", "c", "d", "e"})
        disc.write(QStringLiteral("%1.txt").arg(name), QByteArray("Doc ") + QByteArray(name).toUpper());
    disc.bitmap("a.bmp", QSize(96, 96), Qt::red);
    disc.bitmap("c.bmp", QSize(100, 80), Qt::green);
}

} // namespace

// A test writes its disc first and then creates TForm1, whose constructor loads the catalogue and
// sets up the first view. LauncherDisc also records message boxes and shell requests, so it has to
// outlive the form. Layout direction and language belong to the whole application: a test that
// changes them puts them back with a scope guard declared before the form, so the form is gone
// when the guard runs.
class tst_LauncherWindow : public QObject
{
    Q_OBJECT
private slots:
    void firstView_data();
    void firstView();
    void tabChange_data();
    void tabChange();
    void rowClicksAndKeysShowTheSelectedItem();
    void rowRulesDifferWithOneTabAfterItems();
    void singleItemFirstTabIsLaidOutInTheRestoredWindow_data();
    void singleItemFirstTabIsLaidOutInTheRestoredWindow();
    void endlessTitleAndDescriptionShowTheirStart();
    void missingRtfKeepsThePaneAndWhatWasSetBefore();
    void loadingStoppedAtAnErrorKeepsTheStoredLayout();
    void missingCatalogueEndsTheProgramBeforeAnyWindow_data();
    void missingCatalogueEndsTheProgramBeforeAnyWindow();
    void storedLayoutPlacesTheControls();
    void rightToLeftMirrorsTheWindow();
    void damagedLanguageCatalogueStopsAsInstallLisDoes();
    void everyLanguageShowsItsWholeCaptions_data();
    void everyLanguageShowsItsWholeCaptions();
    void descriptionLeft_data();
    void descriptionLeft();
    void keyboardFocusAndMnemonics();
    void focusIsMarkedFromTheStart();
    void aboutButtonShowsTheAboutBoxModally();
    void cutDescriptionsShowWholeAsRowHint_data();
    void cutDescriptionsShowWholeAsRowHint();
    void rowAccessibleName_data();
    void rowAccessibleName();
    void accessibleTreeReachesEachViewUnderTheTabs();
    void screenReaderFindsTheWindowAndTabReachesTheShownView();
};

// clang-format off
void tst_LauncherWindow::firstView_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<bool>("single");
    // The row count 14 in some rows is the one stored with the list, which stays when the first
    // view is a single item. The pane text RichEdit1 is likewise what the stored layout holds
    // before a document has been loaded.
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("tabIndex");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<bool>("moreInfo");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("list tab first lists its items")
        << QByteArray("0,M,Tools\n1\n2,RTF,a.txt\n2,MOREINFO,http://x/\n1\n0,S,Big\n1\n") << false << 2 << 0
        << "Doc a" << true << QStringList{};
    // The tab kind is written as a small s here, so letter case must not matter. The item has no
    // MOREINFO line, which is why the button is expected to be off.
    QTest::newRow("single-item tab first")
        << QByteArray("0,s,Big\n1\n2,TITLE,Large\n2,RTF,a.txt\n0,M,More\n1\n") << true << 14 << 0 << "Doc a" << false
        << QStringList{};
    QTest::newRow("no tab lines list every item")
        << QByteArray("1\n2,RTF,a.txt\n1\n1\n") << false << 3 << -1 << "Doc a" << false << QStringList{};
    // Two items stand before the tab line and two after it. With one tab the list takes them all,
    // 2 + 2 = 4 rows, and the pane shows item 0, which lies before the tab.
    QTest::newRow("one tab lists items before it too")
        << QByteArray("1\n2,RTF,a.txt\n1\n0,M,Only\n1\n1\n") << false << 4 << 0 << "Doc a" << false << QStringList{};
    // The empty tab starts at item 0, which is also where the next tab starts, so its first item
    // is looked up and shown. The list still has 1 row, as a grid without items keeps one.
    QTest::newRow("empty first tab shows the next tab's first item")
        << QByteArray("0,M,Empty\n0,M,Full\n1\n2,RTF,a.txt\n2,MOREINFO,m.txt\n1\n") << false << 1 << 0 << "Doc a"
        << true << QStringList{};
    // The first view looks up item 0, which does not exist, and the failed lookup comes up as an
    // error box. Pane and More Info button keep their stored state, which for the button is
    // enabled.
    QTest::newRow("no items: range error, initial pane")
        << QByteArray("; nothing\n0,M,Tools\n") << false << 1 << 0 << "RichEdit1" << true
        << QStringList{"List index out of bounds (0)"};
    QTest::newRow("no items and a single-item tab first")
        << QByteArray("0,S,Big\n") << true << 14 << 0 << "RichEdit1" << true
        << QStringList{"List index out of bounds (0)"};
    // An empty install.lis is still a catalogue: the window is created and reports the failed
    // lookup. A disc with no such file ends the program instead, as
    // missingCatalogueEndsTheProgramBeforeAnyWindow shows.
    QTest::newRow("empty catalogue") << QByteArray() << false << 1 << -1 << "RichEdit1" << true
                                     << QStringList{"List index out of bounds (0)"};
}
// clang-format on

void tst_LauncherWindow::firstView()
{
    QFETCH(QByteArray, lines);
    QFETCH(bool, single);
    QFETCH(int, rows);
    QFETCH(int, tabIndex);
    QFETCH(QString, pane);
    QFETCH(bool, moreInfo);
    QFETCH(QStringList, errors);
    LauncherDisc disc;
    disc.catalogue(lines);
    disc.write("a.txt", "Doc a");
    auto form = std::make_unique<TForm1>();
    // The form has not been shown, so isVisible() would be false for both views. isVisibleTo()
    // tells what would be seen if the form were shown.
    QCOMPARE(form->SGrpPl->isVisibleTo(form.get()), single);
    QCOMPARE(form->DrawGrid1->isVisibleTo(form.get()), !single);
    QCOMPARE(form->DrawGrid1->RowCount(), rows);
    QCOMPARE(form->DrawGrid1->Row(), 0);
    QCOMPARE(form->TabControl1->TabIndex(), tabIndex);
    QCOMPARE(paneText(*form), pane);
    QCOMPARE(form->moreinfobtn->isEnabled(), moreInfo);
    QStringList shown;
    for (const std::string &text : disc.errors())
        shown << QString::fromStdString(text);
    QCOMPARE(shown, errors);
    for (const Box &box : disc.boxes)
        QCOMPARE(box.caption, std::string("autorun"));
}

// clang-format off
void tst_LauncherWindow::tabChange_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("single");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<bool>("moreInfo");
    QTest::addColumn<QStringList>("errors");
    // The list is hidden behind the single-item view and keeps the 2 rows it had for the first
    // tab.
    QTest::newRow("single-item tab") << 1 << true << 2 << "Doc C" << true << QStringList{};
    // Items A, B and C lie before this tab, so its start is index 3. That is D, the first item of
    // the next tab, and its document is shown although the list itself has nothing to draw.
    QTest::newRow("empty tab in the middle shows the next item") << 2 << false << 1 << "Doc D" << true << QStringList{};
    QTest::newRow("list tab") << 3 << false << 3 << "Doc D" << true << QStringList{};
    // The tab starts after the last of six items, so index 6 is looked up and fails. The pane and
    // More Info values in this row are not compared, since tabChange expects the earlier state
    // when there is an error.
    QTest::newRow("empty last tab reports the item count")
        << 4 << false << 1 << "Doc A" << true << QStringList{"List index out of bounds (6)"};
}
// clang-format on

void tst_LauncherWindow::tabChange()
{
    QFETCH(int, tab);
    QFETCH(bool, single);
    QFETCH(int, rows);
    QFETCH(QString, pane);
    QFETCH(bool, moreInfo);
    QFETCH(QStringList, errors);
    LauncherDisc disc;
    writeTabsDisc(disc);
    auto form = std::make_unique<TForm1>();
    show(*form);
    QCOMPARE(paneText(*form), QStringLiteral("Doc A"));
    QCOMPARE(form->DrawGrid1->RowCount(), 2);
    // Moving to B first gives a state that differs from the first view: another document and More
    // Info off. Without this step a tab change that fails could not be told from one that goes
    // back to item A.
    QTest::keyClick(form->DrawGrid1, Qt::Key_Down);
    QCOMPARE(form->DrawGrid1->Row(), 1);
    QCOMPARE(paneText(*form), QStringLiteral("Doc B"));
    QCOMPARE(form->moreinfobtn->isEnabled(), false);

    clickTab(*form, tab);
    QCOMPARE(form->TabControl1->TabIndex(), tab);
    QCOMPARE(form->SGrpPl->isVisible(), single);
    QCOMPARE(form->DrawGrid1->isVisible(), !single);
    QCOMPARE(form->DrawGrid1->RowCount(), rows);
    // Behind a single-item view the list is hidden and its row is left as it was, so the row is
    // compared for list tabs only.
    if (!single)
        QCOMPARE(form->DrawGrid1->Row(), 0);
    // A failed lookup leaves the pane with the document shown before (B's) and More Info as it was.
    QCOMPARE(paneText(*form), errors.isEmpty() ? pane : QStringLiteral("Doc B"));
    QCOMPARE(form->moreinfobtn->isEnabled(), errors.isEmpty() ? moreInfo : false);
    QStringList shown;
    for (const std::string &text : disc.errors())
        shown << QString::fromStdString(text);
    QCOMPARE(shown, errors);

    if (single) {
        // The caption keeps the text as the catalogue has it. On screen "&&" stands for one "&",
        // because a single one would mark a shortcut letter.
        QCOMPARE(form->SLbl1->Caption(), std::string("Cee && Co"));
        QCOMPARE(form->SLbl1->displayText(), QStringLiteral("Cee & Co"));
        QCOMPARE(form->Slbl2->Caption(), std::string("Item C"));
        QCOMPARE(form->SImg->Picture().Width(), 100);
        QCOMPARE(form->SImg->Picture().Height(), 80);
        // The description gets what is left of the panel below the title and the picture, less 10
        // pixels. The 80 is the height of c.bmp.
        QCOMPARE(form->Slbl2->height(), form->SGrpPl->height() - (80 + form->SLbl1->height() + 10));
        // The picture's area lies between the labels inside the 1-pixel bevel: 80 + 8 high.
        QCOMPARE(form->SImg->geometry().top(), 1 + form->SLbl1->height());
        // With panel height h and title height t, the bevel leaves h - 2 inside. Taking off the
        // title, t, and the description, h - (80 + t + 10), leaves 90 - 2 = 88.
        QCOMPARE(form->SImg->height(), 88);
        // Around the centred picture the panel's black shows, not what was painted there before.
        QVERIFY(form->SImg->width() > 100);
        QVERIFY(!form->SImg->testAttribute(Qt::WA_OpaquePaintEvent));
        const QImage panel = form->SGrpPl->grab().toImage();
        // The point lies 2 pixels in from the left and 44 down, half of the 88, and so beside the
        // centred picture and not above or below it.
        const QPoint margin = form->SImg->geometry().topLeft() + QPoint(2, 44);
        // A grabbed image is measured in device pixels, while widget positions are in logical
        // ones. On a screen scaled by 2 the point (2, 44) is found at (4, 88) of the image.
        const qreal ratio = panel.devicePixelRatio();
        QCOMPARE(QColor(panel.pixel(int(margin.x() * ratio), int(margin.y() * ratio))), QColor(Qt::black));
    }
}

void tst_LauncherWindow::rowClicksAndKeysShowTheSelectedItem()
{
    LauncherDisc disc;
    writeTabsDisc(disc);
    auto form = std::make_unique<TForm1>();
    show(*form);
    clickTab(*form, 3);
    QCOMPARE(paneText(*form), QStringLiteral("Doc D"));

    clickRow(*form, 1);
    QCOMPARE(form->DrawGrid1->Row(), 1);
    QCOMPARE(paneText(*form), QStringLiteral("Doc E"));
    QCOMPARE(form->moreinfobtn->isEnabled(), false);

    // F has no document: the pane keeps E's; F has More Info.
    QTest::keyClick(form->DrawGrid1, Qt::Key_Down);
    QCOMPARE(form->DrawGrid1->Row(), 2);
    QCOMPARE(paneText(*form), QStringLiteral("Doc E"));
    QCOMPARE(form->moreinfobtn->isEnabled(), true);

    // At the last row Down changes nothing and loads nothing.
    disc.write("e.txt", "Doc E changed");
    // The file was changed just before, while the pane still holds the old text of E. That makes
    // it visible when a document is read again: not on this key press, but on the Up that follows.
    QTest::keyClick(form->DrawGrid1, Qt::Key_Down);
    QCOMPARE(form->DrawGrid1->Row(), 2);
    QCOMPARE(paneText(*form), QStringLiteral("Doc E"));

    // Clicking the current row again reads its document again.
    QTest::keyClick(form->DrawGrid1, Qt::Key_Up);
    QCOMPARE(paneText(*form), QStringLiteral("Doc E changed"));
    // The row is already current, so no change of row can trigger the loading here. The new file
    // content shows that the click itself does.
    disc.write("e.txt", "Doc E again");
    clickRow(*form, 1);
    QCOMPARE(paneText(*form), QStringLiteral("Doc E again"));

    // Below the rows: nothing happens.
    QTest::mouseClick(form->DrawGrid1->viewport(), Qt::LeftButton, {}, QPoint(10, 3 * 49 + 20));
    // Rows are 48 pixels high with a 1-pixel line after them, so three rows end at 3 * 49 = 147.
    // The click at 167 was 20 pixels below that, on no row.
    QCOMPARE(form->DrawGrid1->Row(), 1);
    QVERIFY(disc.errors().empty());
}

void tst_LauncherWindow::rowRulesDifferWithOneTabAfterItems()
{
    LauncherDisc disc;
    // X0 and X1 are items 0 and 1 and belong to no tab; Y0 and Y1 are items 2 and 3 under the only
    // tab. The four pictures have different colours so that a pixel tells which item a row was
    // drawn from.
    disc.catalogue("1\n2,DESCRIPTION,X0\n2,RTF,x0.txt\n2,PICTURE,red.bmp\n"
                   "1\n2,DESCRIPTION,X1\n2,RTF,x1.txt\n2,PICTURE,green.bmp\n"
                   "0,M,Only\n"
                   "1\n2,DESCRIPTION,Y0\n2,RTF,y0.txt\n2,PICTURE,blue.bmp\n"
                   "1\n2,DESCRIPTION,Y1\n2,RTF,y1.txt\n2,PICTURE,yellow.bmp\n");
    for (const char *name : {"x0", "x1", "y0", "y1"})
        disc.write(QStringLiteral("%1.txt").arg(name), QByteArray("Doc ") + name);
    disc.bitmap("red.bmp", QSize(60, 60), Qt::red);
    disc.bitmap("green.bmp", QSize(60, 60), Qt::green);
    disc.bitmap("blue.bmp", QSize(60, 60), Qt::blue);
    disc.bitmap("yellow.bmp", QSize(60, 60), Qt::yellow);
    auto form = std::make_unique<TForm1>();
    show(*form);

    QCOMPARE(form->DrawGrid1->RowCount(), 4);
    // Selection rule: row j is item j. Drawing rule: row r is item r + 2.
    QCOMPARE(paneText(*form), QStringLiteral("Doc x0"));
    // The drawing starts at the tab's first item, index 2: row 0 is item 2, row 1 is item 3, and
    // row 2 would be item 4, which does not exist and gives -1.
    QCOMPARE(form->drawnItemIndex(0), 2);
    QCOMPARE(form->drawnItemIndex(1), 3);
    QCOMPARE(form->drawnItemIndex(2), -1);
    // Row 3 selects item 3, which is Y1, though the same row is drawn without an item. A change
    // that brings the two rules together has to change the expectations of this test.
    clickRow(*form, 3);
    QCOMPARE(paneText(*form), QStringLiteral("Doc y1"));

    const QImage frame = form->DrawGrid1->viewport()->grab().toImage();
    const qreal ratio = frame.devicePixelRatio();
    // Reads the middle of the 48 x 48 picture cell of a row from the one image grabbed above, with
    // the point scaled from logical to device pixels.
    auto pictureAt = [&](int row) {
        const QPoint p = form->DrawGrid1->CellRect(0, row).topLeft() + QPoint(24, 24);
        return QColor(frame.pixel(int(p.x() * ratio), int(p.y() * ratio)));
    };
    QCOMPARE(pictureAt(0), QColor(Qt::blue));
    QCOMPARE(pictureAt(1), QColor(Qt::yellow));
    // A row without an item shows the picture of Image1. It is drawn at the cell's corner, so
    // pixel (24, 24) of the picture is the one that pictureAt reads.
    const QImage placeholder = static_cast<TBitmap *>(form->Image1->Picture().Graphic())->image();
    QCOMPARE(pictureAt(2), QColor(placeholder.pixel(24, 24)));
    QCOMPARE(pictureAt(3), QColor(placeholder.pixel(24, 24)));
}

void tst_LauncherWindow::singleItemFirstTabIsLaidOutInTheRestoredWindow_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<int>("pictureHeight");
    QTest::newRow("a picture") << QByteArray("2,PICTURE,wide.bmp\n") << 80;
    QTest::newRow("no picture counts as height 0") << QByteArray() << 0;
    // 3000 pixels are more than the restored window of 385 has, so the sum for the description's
    // height goes below zero and the other branch of the expectation is used.
    QTest::newRow("a picture taller than the panel") << QByteArray("2,PICTURE,tall.bmp\n") << 3000;
}

void tst_LauncherWindow::singleItemFirstTabIsLaidOutInTheRestoredWindow()
{
    QFETCH(QByteArray, picture);
    QFETCH(int, pictureHeight);
    LauncherDisc disc;
    disc.bitmap("wide.bmp", QSize(100, 80), Qt::blue);
    disc.bitmap("tall.bmp", QSize(20, 3000), Qt::blue);
    disc.catalogue("0,S,Big\n1\n2,TITLE,Tall\n2,DESCRIPTION,Under the picture\n" + picture);
    auto form = std::make_unique<TForm1>();
    QVERIFY(disc.errors().empty());
    QCOMPARE(form->SImg->Picture().Height(), pictureHeight);
    // Taken before the window is shown, because showing maximizes it and the panel grows. The
    // description's height was worked out from this smaller value.
    const int panelHeight = form->SGrpPl->height();
    const int formula = panelHeight - (pictureHeight + form->SLbl1->height() + 10);
    // When nothing is left below the picture the label does not get a zero or negative height. It
    // keeps the height of one line of its font.
    const int slbl2Height = formula > 0 ? formula : QFontMetrics(form->Slbl2->font()).height();
    QCOMPARE(form->Slbl2->height(), slbl2Height);
    QCOMPARE(form->Slbl2->Caption(), std::string("Under the picture"));

    // The first view is laid out while the window has its restored bounds, frame included:
    // restored, the panel has the height the description's height was computed from.
    show(*form);
    // The panel is now higher than at creation, but the description keeps its first height. The
    // layout sum is not done again when the window changes size.
    QVERIFY(form->SGrpPl->height() > panelHeight);
    QCOMPARE(form->Slbl2->height(), slbl2Height);
    form->showNormal();
    // The window system may apply the restored size a little later, so this comparison is repeated
    // until it holds or the time is up. The panel can be measured only after that.
    QTRY_COMPARE(form->frameGeometry(), QRect(93, 111, 693, 385));
    QCOMPARE(form->SGrpPl->height(), panelHeight);
    QCOMPARE(form->Slbl2->height(), slbl2Height);
}

// A large tab whose title and description are megabytes long (a hostile disc's): the view
// shows what it shows for their first 64 KB, and the labels and the picture's name hold only
// about what can be seen, not the megabytes.
void tst_LauncherWindow::endlessTitleAndDescriptionShowTheirStart()
{
    // One sentence is repeated until the text passes 4 MB. It is plain ASCII, so a cut at a given
    // byte does not split a character and bytes can be compared with displayed text.
    std::string words;
    while (words.size() < 4 * 1024 * 1024)
        words += "Photo studio edits and prints the pictures of a family archive ";
    const auto largeTab = [&words](std::size_t length) {
        const QByteArray text = QByteArray::fromStdString(words.substr(0, length));
        return "0,S,Big\n1\n2,TITLE," + text + "\n2,DESCRIPTION," + text + "\n";
    };
    // The panel for the first 64 KB is kept as an image beyond the block below. Disc and form of
    // that run are destroyed at the end of the block, before the second disc is created.
    QImage startShown;
    {
        LauncherDisc disc;
        disc.catalogue(largeTab(64 * 1024));
        auto form = std::make_unique<TForm1>();
        show(*form);
        startShown = form->SGrpPl->grab().toImage();
    }
    LauncherDisc disc;
    disc.catalogue(largeTab(words.size()));
    auto form = std::make_unique<TForm1>();
    QVERIFY(disc.errors().empty());
    show(*form);
    const QImage shown = form->SGrpPl->grab().toImage();
    QCOMPARE(shown, startShown);
    // Not an empty panel: blue letters on black.
    int letterPixels = 0;
    // Counts pixels with much blue and little red. Two panels that were both empty would pass the
    // comparison above, so more than 1000 such pixels are asked for.
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            letterPixels += qBlue(shown.pixel(x, y)) > 128 && qRed(shown.pixel(x, y)) < 64;
    }
    QVERIFY(letterPixels > 1000);

    const QString title = form->SLbl1->displayText();
    const QString description = form->Slbl2->displayText();
    for (const QString &held : {title, description}) {
        // More than 100 characters means that the label was not simply emptied, and less than 256
        // K that the megabytes were not kept. The range leaves the exact cut open.
        QVERIFY2(held.size() > 100 && held.size() < 256 * 1024, qPrintable(QString::number(held.size())));
        // What is held must be the beginning of the text itself, so a mark added at the cut would
        // fail here.
        QVERIFY(words.starts_with(held.toStdString()));
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(form->SLbl1)->text(QAccessible::Name), title);
    QCOMPARE(QAccessible::queryAccessibleInterface(form->Slbl2)->text(QAccessible::Name), description);
    QCOMPARE(form->SImg->accessibleName(), title);
}

void tst_LauncherWindow::missingRtfKeepsThePaneAndWhatWasSetBefore()
{
    LauncherDisc disc;
    disc.catalogue("0,M,Tools\n1\n2,RTF,a.txt\n1\n2,RTF,missing.rtf\n2,MOREINFO,http://x/\n1\n2,RTF,nul.txt\n");
    disc.write("a.txt", "Doc a");
    // The length is given because the text has a NUL inside: 4 characters, the NUL and 10 more
    // make 15. Built from the literal alone the array would end after "text".
    disc.write("nul.txt", QByteArray("text\0with a NUL", 15));
    auto form = std::make_unique<TForm1>();
    show(*form);
    QTest::keyClick(form->DrawGrid1, Qt::Key_Down);
    QCOMPARE(disc.errors(), std::vector<std::string> {"Cannot open file " + disc.path("missing.rtf") + "."});
    QCOMPARE(paneText(*form), QStringLiteral("Doc a"));
    // The first item has no MOREINFO, so the button was off before. It is on now although the
    // document could not be opened: the button is set before the document is loaded.
    QCOMPARE(form->moreinfobtn->isEnabled(), true);
    QTest::keyClick(form->DrawGrid1, Qt::Key_Down);
    QCOMPARE(disc.errors().size(), std::size_t(2));
    QCOMPARE(disc.errors()[1], std::string("Failed to Load Stream."));
    QCOMPARE(paneText(*form), QStringLiteral("Doc a"));
    // The same order seen the other way round: this item has no MOREINFO, and the button goes off
    // even though its document is refused and the pane keeps the first one.
    QCOMPARE(form->moreinfobtn->isEnabled(), false);
}

void tst_LauncherWindow::loadingStoppedAtAnErrorKeepsTheStoredLayout()
{
    LauncherDisc disc;
    disc.catalogue("0,M,Tools\n1\n2,DESCRIPTION,First\n2,RTF,a.txt\n1\n2,PICTURE,fake.bmp\n0,M,Never\n1\n");
    disc.write("a.txt", "Doc a");
    // The file has the name of a bitmap but starts with the signature of a PNG picture, so the
    // content decides and not the extension.
    disc.write("fake.bmp", "\x89PNG\r\n\x1a\n not a bitmap");
    auto form = std::make_unique<TForm1>();
    QCOMPARE(disc.errors(), std::vector<std::string> {"Bitmap image is not valid."});
    QCOMPARE(form->TabControl1->Tabs().Count(), 1);
    // The second item had already been added when its picture failed, so it counts. The tab Never
    // and its item come after the failing line and were not read.
    QCOMPARE(form->itemcount, 2);
    QCOMPARE(form->DrawGrid1->RowCount(), 14);
    QCOMPARE(form->DrawGrid1->DefaultRowHeight(), 48);
    QCOMPARE(form->DrawGrid1->ColWidth(0), 48);
    QCOMPARE(form->DrawGrid1->ColWidth(1), 300);
    QVERIFY(form->DrawGrid1->isVisibleTo(form.get()));
    QVERIFY(!form->SGrpPl->isVisibleTo(form.get()));
    QCOMPARE(paneText(*form), QStringLiteral("RichEdit1"));
    QVERIFY(form->moreinfobtn->isEnabled());
    // Items 0 and 1 exist, so row 1 can be drawn and row 2 gives -1, though the list has its 14
    // stored rows.
    QCOMPARE(form->drawnItemIndex(1), 1);
    QCOMPARE(form->drawnItemIndex(2), -1);

    show(*form);
    clickRow(*form, 0);
    QCOMPARE(paneText(*form), QStringLiteral("Doc a"));
    // Row 13 is the last of the 14 stored rows. No item belongs to it, and the click reports index
    // 13 in an error box instead of reading past the two items.
    clickRow(*form, 13);
    QCOMPARE(disc.errors().back(), std::string("List index out of bounds (13)"));
}

void tst_LauncherWindow::missingCatalogueEndsTheProgramBeforeAnyWindow_data()
{
    QTest::addColumn<QString>("folder"); // a folder the disc holds in the catalogue's place, if any
    QTest::newRow("nothing") << QString();
    QTest::newRow("a folder install.lis") << "install.lis";
    // The name is looked up without regard to letter case, and a folder found that way must not
    // pass for the catalogue either.
    QTest::newRow("a folder in another letter case") << "INSTALL.LIS";
}

void tst_LauncherWindow::missingCatalogueEndsTheProgramBeforeAnyWindow()
{
    QFETCH(QString, folder);
    LauncherDisc disc;
    if (!folder.isEmpty())
        QVERIFY(QDir(disc.filePath()).mkdir(folder));
    // -1 is not an exit status the test expects, so the 0 compared below can only come from the
    // caught Halted.
    int status = -1;
    // Under test the end of the program arrives as a Halted exception out of the constructor.
    // Should the constructor return, QFAIL ends the test at once.
    try {
        auto form = std::make_unique<TForm1>();
        QFAIL("the window was created");
    } catch (const Halted &halted) {
        status = halted.status;
    }
    QCOMPARE(status, 0);
    QCOMPARE(disc.boxes.size(), std::size_t(1));
    QCOMPARE(disc.boxes[0].kind, MessageKind::Information);
    QCOMPARE(disc.boxes[0].caption, std::string("Information"));
    QCOMPARE(disc.boxes[0].text, "file " + disc.path("install.lis") + " does not exist. Exiting!");
    QVERIFY(QApplication::topLevelWidgets().isEmpty() || !QApplication::topLevelWidgets().constFirst()->isVisible());
}

void tst_LauncherWindow::storedLayoutPlacesTheControls()
{
    LauncherDisc disc;
    writeTabsDisc(disc);
    auto form = std::make_unique<TForm1>();
    QCOMPARE(form->objectName(), QStringLiteral("Form1"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Install"));
    QCOMPARE(form->WindowState(), wsMaximized);
    QCOMPARE(form->restoredBounds(), QRect(93, 111, 693, 385));
    show(*form);
    QVERIFY(form->windowState() & Qt::WindowMaximized);

    QCOMPARE(form->TabControl1->geometry(), QRect(0, 0, 249, form->height() - 19));
    // The columns add up: the tab control takes 249 pixels and the splitter 2, so the scroll box
    // begins at 251. The status bar's 19 pixels are taken off the height of the three.
    QCOMPARE(form->Splitter1->geometry(), QRect(249, 0, 2, form->height() - 19));
    QCOMPARE(form->StatusBar1->geometry(), QRect(0, form->height() - 19, form->width(), 19));
    QCOMPARE(form->ScrollBox1->geometry(), QRect(251, 0, form->width() - 251, form->height() - 19));
    QCOMPARE(form->Panel1->height(), 41);
    QCOMPARE(form->Panel2->height(), 95);
    QCOMPARE(form->Panel1->geometry().top() + 41, form->RichEdit1->geometry().top());
    QCOMPARE(form->RichEdit1->geometry().bottom() + 1, form->Panel2->geometry().top());
    QCOMPARE(form->BitBtn1->geometry(), QRect(8, 8, 81, 25));
    QCOMPARE(form->BitBtn2->geometry(), QRect(104, 8, 75, 25));
    QCOMPARE(form->moreinfobtn->geometry(), QRect(200, 8, 75, 25));
    QCOMPARE(form->BitBtn3->geometry(), QRect(288, 8, 73, 25));
    QCOMPARE(form->BitBtn1->text(), QStringLiteral("&Install"));
    QCOMPARE(form->BitBtn2->text(), QStringLiteral("&Close"));
    QCOMPARE(form->moreinfobtn->text(), QStringLiteral("&More Info"));
    QCOMPARE(form->BitBtn3->text(), QStringLiteral("&About"));
    QVERIFY(!form->BitBtn1->icon().isNull());
    QVERIFY(!form->BitBtn2->icon().isNull());
    QCOMPARE(form->Image1->Picture().Width(), 48);
    QCOMPARE(form->Image1->Picture().Height(), 48);
    QVERIFY(!form->Image1->isVisible());
    QCOMPARE(form->DrawGrid1->geometry(), form->TabControl1->clientArea());
    QCOMPARE(form->Slbl2->font().pixelSize(), 16);
    QVERIFY(form->SLbl1->font().bold());
    // Looks the controls up by object name among all descendants of the form. One that was renamed
    // or has lost its parent fails with its name in the message.
    for (const char *name :
        {"ScrollBox1", "Panel1", "Splitter1", "RichEdit1", "BitBtn1", "BitBtn2", "Image1", "moreinfobtn", "StatusBar1",
            "Panel2", "TabControl1", "DrawGrid1", "Image2", "Image4", "SGrpPl", "SImg", "SLbl1", "Slbl2", "BitBtn3"})
        QVERIFY2(form->findChild<QWidget *>(QString::fromLatin1(name)), name);

    // Dragging the splitter widens the tab control and the list inside it.
    QTest::mousePress(form->Splitter1, Qt::LeftButton, {}, QPoint(1, 50));
    QTest::mouseMove(form->Splitter1, QPoint(51, 50));
    QTest::mouseRelease(form->Splitter1, Qt::LeftButton, {}, QPoint(51, 50));
    // The pointer went from x = 1 to x = 51, so the tab control grows by 50 to 249 + 50 = 299.
    // With the 2 pixels of the splitter the scroll box then begins at 301.
    QCOMPARE(form->TabControl1->width(), 299);
    QCOMPARE(form->DrawGrid1->geometry(), form->TabControl1->clientArea());
    QCOMPARE(form->ScrollBox1->geometry().left(), 301);
}

void tst_LauncherWindow::damagedLanguageCatalogueStopsAsInstallLisDoes()
{
    // A Japanese reader's catalogue whose picture is no bitmap: loading stops at that line with
    // the error box, in the words of the catalogue's language, and the tab read before stays.
    const auto restore = qScopeGuard([] {
        // The requested language, the words in use and the layout direction are three separate
        // settings of the whole program. Leaving one behind would make later tests compare with
        // captions in the wrong language.
        requestLanguage({});
        setWordsLanguage("en");
        QApplication::setLayoutDirection(Qt::LeftToRight);
    });
    LauncherDisc disc;
    // The English catalogue has no fault. The error box below is therefore proof that
    // install.ja.lis was read in its place.
    disc.catalogue("0,M,English\r\n1\r\n2,TITLE,A\r\n");
    disc.write("install.ja.lis", "0,M,道具\r\n1\r\n2,PICTURE,broken.bmp\r\n0,M,Never\r\n");
    // The first two letters are those of a real bitmap, so the file fails on what follows them.
    disc.write("broken.bmp", "BM not a bitmap");
    // Has to come before the form, since the constructor picks the catalogue and the words.
    requestLanguage("ja");
    auto form = std::make_unique<TForm1>();
    QCOMPARE(form->TabControl1->Tabs().Count(), 1);
    QCOMPARE(disc.boxes.size(), std::size_t(1));
    QCOMPARE(disc.boxes[0].kind, MessageKind::Error);
    QCOMPARE(QString::fromStdString(disc.boxes[0].text), QStringLiteral("ビットマップ画像が無効です."));
    QCOMPARE(form->BitBtn1->text(), QStringLiteral("インストール(&I)"));
}

void tst_LauncherWindow::everyLanguageShowsItsWholeCaptions_data()
{
    QTest::addColumn<QString>("language");
    // The rows come from the table of translations itself, so a language added there is tested
    // without a change here.
    for (const Translation &t : Translations()) {
        const QString tag = QString::fromUtf8(t.tag.data(), qsizetype(t.tag.size()));
        QTest::newRow(qPrintable(tag)) << tag;
    }
}

void tst_LauncherWindow::everyLanguageShowsItsWholeCaptions()
{
    // A disc whose install.lis is in the language, in a 1024x768 window: the caption and the
    // four buttons in its words, each button wide enough for its whole caption, none
    // overlapping the next, all inside the button bar.
    QFETCH(QString, language);
    const auto restore = qScopeGuard([] {
        QApplication::setLayoutDirection(Qt::LeftToRight);
        setWordsLanguage("en");
    });
    LauncherDisc disc;
    writeTabsDisc(disc);
    disc.write("autorun-branding/branding.txt", "language = " + language.toUtf8() + "\n");
    auto form = std::make_unique<TForm1>();
    // The stored state is maximized, which would override the size set next.
    form->setWindowState(Qt::WindowNoState);
    form->resize(1024, 768);
    show(*form);
    form->Panel1->alignLayout()->realign();
    const Translation &words = wordsInUse();
    QCOMPARE(QString::fromUtf8(words.tag.data(), qsizetype(words.tag.size())), language);
    QCOMPARE(form->windowTitle(), QString::fromUtf8(words[Words::WindowCaption].data()));
    // The two lists go together by position and follow the order of the buttons in the bar, so the
    // overlap check need only look at the button before.
    const std::vector<TBitBtn *> buttons {form->BitBtn1, form->BitBtn2, form->moreinfobtn, form->BitBtn3};
    const Words captions[] = {Words::InstallButton, Words::CloseButton, Words::MoreInfoButton, Words::AboutButton};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        TBitBtn *button = buttons[i];
        QCOMPARE(button->text(), QString::fromUtf8(words[captions[i]].data(), qsizetype(words[captions[i]].size())));
        QVERIFY2(button->width() >= buttonCaptionWidth(*button),
            qPrintable(QStringLiteral("%1 is %2 wide, its caption needs %3")
                           .arg(button->text())
                           .arg(button->width())
                           .arg(buttonCaptionWidth(*button))));
        QVERIFY(form->Panel1->rect().contains(button->geometry()));
        if (i > 0)
            QVERIFY2(!button->geometry().intersects(buttons[i - 1]->geometry()), qPrintable(button->text()));
    }
}

void tst_LauncherWindow::rightToLeftMirrorsTheWindow()
{
    // A disc whose install.lis is in a right-to-left language: Persian, which has no words of
    // its own in the launcher, so the captions are the English ones at their stored sizes.
    const auto restore = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
    LauncherDisc disc;
    writeTabsDisc(disc);
    disc.write("autorun-branding/branding.txt", "language = fa\n");
    // Replaces the a.rtf just written. Its first paragraph names no alignment and its second asks
    // for left with \ql, the two cases compared further down.
    disc.write("a.rtf", "{\\rtf1\\ansi Doc A\\par\\ltrpar\\ql Left\\par}");
    auto form = std::make_unique<TForm1>();
    show(*form);
    const int w = form->width();
    const int h = form->height() - 19;

    // The tab control and the list on the right, the splitter left of them, the rest left.
    QCOMPARE(form->TabControl1->geometry(), QRect(w - 249, 0, 249, h));
    // Mirroring turns a left edge x of a control of width b into w - x - b. For the splitter that
    // is w - 249 - 2 = w - 251.
    QCOMPARE(form->Splitter1->geometry(), QRect(w - 251, 0, 2, h));
    QCOMPARE(form->ScrollBox1->geometry(), QRect(0, 0, w - 251, h));
    QCOMPARE(form->StatusBar1->geometry(), QRect(0, h, w, 19));
    QCOMPARE(form->StatusBar1->findChild<QSizeGrip *>()->x(), 0);
    QCOMPARE(form->DrawGrid1->geometry(), form->TabControl1->clientArea());

    // The buttons from the right edge, in their order, with the stored gaps.
    const int bar = form->Panel1->width();
    // The stored left edges 8, 104, 200 and 288 are now distances from the right edge of the bar.
    // Taking off the button's width as well gives its left edge, for this one bar - 8 - 81.
    QCOMPARE(form->BitBtn1->geometry(), QRect(bar - 8 - 81, 8, 81, 25));
    QCOMPARE(form->BitBtn2->geometry(), QRect(bar - 104 - 75, 8, 75, 25));
    QCOMPARE(form->moreinfobtn->geometry(), QRect(bar - 200 - 75, 8, 75, 25));
    QCOMPARE(form->BitBtn3->geometry(), QRect(bar - 288 - 73, 8, 73, 25));

    // The tabs from the right, the list's picture column at the right edge.
    TTabControl *tabs = form->TabControl1;
    // right() is the last pixel inside the tab, so width - 3 leaves 2 pixels free at the edge.
    QCOMPARE(tabs->tabRect(0).right(), tabs->width() - 3);
    // The tabs may not fit in one row. The second tab is then on another row, and its place to the
    // left of the first cannot be asked for.
    QVERIFY(tabs->tabRect(1).right() < tabs->tabRect(0).left() || tabs->tabRect(1).top() != tabs->tabRect(0).top());
    TDrawGrid *grid = form->DrawGrid1;
    QCOMPARE(grid->CellRect(0, 0), QRect(grid->viewport()->width() - 48, 0, 48, 48));
    // The picture column starts at width - 48 and the 1-pixel line before it lies at width - 49.
    // The last pixel of the text column is therefore width - 50.
    QCOMPARE(grid->CellRect(1, 0).right(), grid->viewport()->width() - 48 - 2);

    // The pane: a paragraph without alignment of its own at the right, an explicit left one left.
    QTextDocument *document = form->RichEdit1->document();
    document->size(); // laid out
    const QTextLine first = document->firstBlock().layout()->lineAt(0);
    // The text has to end within 2 pixels of the line's right end, which leaves room for rounding
    // in the text layout.
    QVERIFY(first.naturalTextRect().right() > first.x() + first.width() - 2);
    const QTextLine second = document->firstBlock().next().layout()->lineAt(0);
    QVERIFY(second.naturalTextRect().left() < second.x() + 2);

    // The banner's picture and its address under it, centred from the right: each as far from
    // the right edge as it is from the left left to right (as painted now).
    form->banner1->grab();
    const int bannerWidth = form->banner1->width();
    const TRect picture = form->banner1->picturerect();
    const TRect address = form->banner1->textrect();
    // The margin is rounded down before it is taken from the right. For a picture 467 wide in a
    // banner of 700 it is 233 / 2 = 116, so the right edge is 584; left to right the left edge
    // would be 116.
    QCOMPARE(picture.Right, bannerWidth - (bannerWidth - picture.Width()) / 2);
    QCOMPARE(address.Right, bannerWidth - (bannerWidth - address.Width()) / 2);
    QCOMPARE(address.Top, picture.Bottom);
    // An address that was not painted would have an empty rectangle, and the comparison of its
    // edge would then say nothing.
    QVERIFY(address.Width() > 0);

    // Dragging the splitter leftwards widens the tab control.
    QTest::mousePress(form->Splitter1, Qt::LeftButton, {}, QPoint(1, 50));
    QTest::mouseMove(form->Splitter1, QPoint(-49, 50));
    QTest::mouseRelease(form->Splitter1, Qt::LeftButton, {}, QPoint(-49, 50));
    // Dragged from x = 1 to x = -49, the splitter moves 50 pixels to the left. The tab control
    // grows to 299 and still ends at the right edge of the window.
    QCOMPARE(form->TabControl1->geometry(), QRect(w - 299, 0, 299, h));
    QCOMPARE(form->ScrollBox1->width(), w - 301);
    QVERIFY(disc.errors().empty());
}

void tst_LauncherWindow::descriptionLeft_data()
{
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<int>("x");
    // The cell begins at 49 and the text 10 pixels further in: 49 + 10 = 59. The width of the text
    // plays no part in this direction.
    QTest::newRow("10 in from the left") << QRect(49, 0, 300, 48) << 80 << false << 59;
    // The cell ends at 300, so the text ends at 290 and starts at 290 - 80 = 210.
    QTest::newRow("right to left: ends 10 in from the right") << QRect(0, 0, 300, 48) << 80 << true << 210;
    // The cell ends at 20 + 300 = 320, so the text ends at 310 and starts at 310 - 400 = -90. The
    // start is not held back at the cell's edge, which keeps the beginning of a right-to-left
    // reading in view.
    QTest::newRow("right to left: a long text starts left of the cell") << QRect(20, 0, 300, 48) << 400 << true << -90;
}

void tst_LauncherWindow::descriptionLeft()
{
    QFETCH(QRect, cell);
    QFETCH(int, textWidth);
    QFETCH(bool, rightToLeft);
    QFETCH(int, x);
    // The leading :: is needed because the test function has the same name and would hide the
    // launcher's function here.
    QCOMPARE(::descriptionLeft(cell, textWidth, rightToLeft ? Qt::RightToLeft : Qt::LeftToRight), x);
}

void tst_LauncherWindow::focusIsMarkedFromTheStart()
{
    LauncherDisc disc;
    writeTabsDisc(disc);
    auto form = std::make_unique<TForm1>();
    show(*form);
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), form->BitBtn1);
    // Install is drawn with its focus mark before any key was pressed.
    const QImage marked = form->BitBtn1->grab().toImage();
    // Nothing but this attribute changes between the two images, so a difference between them is
    // the focus mark. The attribute is off from here on, which lets the last line see the Down key
    // set it again.
    form->setAttribute(Qt::WA_KeyboardFocusChange, false);
    const QImage unmarked = form->BitBtn1->grab().toImage();
    QVERIFY(marked != unmarked);
    // Down moves the focus on to the next button, as arrow keys do between buttons; it stays
    // marked, so that Enter is seen to press Close.
    QTest::keyClick(form->BitBtn1, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), form->BitBtn2);
    QVERIFY(form->testAttribute(Qt::WA_KeyboardFocusChange));
}

void tst_LauncherWindow::keyboardFocusAndMnemonics()
{
    LauncherDisc disc;
    writeTabsDisc(disc);
    auto form = std::make_unique<TForm1>();
    show(*form);
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), form->BitBtn1);

    // Collects the eight stops by following Qt's focus chain from Install, leaving out widgets
    // that are hidden or do not take Tab. The chain is a ring and Install itself qualifies, so the
    // inner loop comes to an end.
    QList<QWidget *> chain;
    QWidget *w = form->BitBtn1;
    for (int i = 0; i < 8; ++i) {
        chain << w;
        w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible())
            w = w->nextInFocusChain();
    }
    QCOMPARE(chain,
        (QList<QWidget *> {form->BitBtn1, form->BitBtn2, form->moreinfobtn, form->BitBtn3, form->RichEdit1,
            form->TabControl1, form->DrawGrid1, form->banner1}));
    // Tab walks that order, also through a document holding a link.
    form->RichEdit1->Lines().LoadFromStream(
        "{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"http://x.example/\"}{\\fldrslt here}}\\par}");
    // Starts at 1 because the focus is on the first stop already. The pane is one of the stops,
    // and the link loaded into it must not hold the focus back as a stop of its own.
    for (int i = 1; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), chain[i]);
    }
    // The walk ended on the banner. The Return key below goes to the focused widget, so Install
    // needs the focus again.
    form->BitBtn1->setFocus();

    QSignalSpy install(form->BitBtn1, &TBitBtn::OnClick);
    QSignalSpy more(form->moreinfobtn, &TBitBtn::OnClick);
    QSignalSpy about(form->BitBtn3, &TBitBtn::OnClick);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(install.count(), 1);
    QTest::keyClick(form.get(), Qt::Key_I, Qt::AltModifier);
    // A button pressed by its shortcut letter is clicked with a short delay, so the count is
    // waited for. The Return key before it was counted at once.
    QTRY_COMPARE(install.count(), 2);
    QTest::keyClick(form.get(), Qt::Key_M, Qt::AltModifier);
    QTRY_COMPARE(more.count(), 1);
    {
        // The watch must exist before the key is sent: the About box is modal, and without the
        // watch nothing would close it.
        AboutBoxWatch watch;
        QTest::keyClick(form.get(), Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(about.count(), 1);
        QCOMPARE(watch.shown, 1);
    }
    // Offscreen there is no window manager to hand the activation back once the box is gone.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // Comes last because it closes the window that the other shortcuts need.
    QTest::keyClick(form.get(), Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!form->isVisible());
}

void tst_LauncherWindow::aboutButtonShowsTheAboutBoxModally()
{
    LauncherDisc disc;
    writeTabsDisc(disc);
    auto form = std::make_unique<TForm1>();
    show(*form);
    QVERIFY(QTest::qWaitForWindowActive(form.get()));

    std::string address;
    bool blocked = false;
    // The check runs inside the mouse click on About further down, while the box is up. It writes
    // to address and blocked by reference, which is why they are declared before the watch. A
    // failed comparison in it leaves only the check, and the comparisons after the click still
    // run.
    AboutBoxWatch watch([&](TAboutfrm &box) {
        QCOMPARE(box.parentWidget(), form.get());
        QVERIFY(box.RichEdit1->toPlainText().startsWith("Kestrova:"));
        address = box.Label1Caption();
        // The launcher window takes no input while the box is up: a click through the window
        // system on Install does nothing.
        QSignalSpy install(form->BitBtn1, &TBitBtn::OnClick);
        QTest::mouseClick(
            form->windowHandle(), Qt::LeftButton, {}, form->BitBtn1->mapTo(form.get(), form->BitBtn1->rect().center()));
        blocked = install.isEmpty();
        QTest::mouseClick(box.Label1, Qt::LeftButton);
        // After the click on the address the focus is waited for on the button, as the Escape key
        // is sent to that button next.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box.Button1));
        QTest::keyClick(box.Button1, Qt::Key_Escape);
        QVERIFY(!box.isVisible());
    });
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    QTRY_COMPARE(watch.shown, 1);

    QCOMPARE(address, form->About1->htmlstr());
    QVERIFY(!address.empty());
    QVERIFY(blocked);
    // The one request comes from the click on the address in the box. It also shows that the click
    // meant for Install started nothing.
    QCOMPARE(disc.shell.requests.size(), std::size_t(1));
    QCOMPARE(disc.shell.requests[0], (ShellRequest {address, "", "", 5}));
    QVERIFY(form->findChildren<TAboutfrm *>().isEmpty()); // destroyed after closing
    QVERIFY(disc.errors().empty());
}

void tst_LauncherWindow::rowAccessibleName_data()
{
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QString>("name");
    QTest::newRow("title and description") << QByteArray("Ay") << QByteArray("Item A") << "Ay, Item A";
    // The title is left out when the description already starts with it, so that a screen reader
    // does not say it twice.
    QTest::newRow("description begins with the title")
        << QByteArray("Orbit Miner") << QByteArray("Orbit Miner - mine asteroids") << "Orbit Miner - mine asteroids";
    QTest::newRow("no title") << QByteArray() << QByteArray("Item B") << "Item B";
    QTest::newRow("no description") << QByteArray("Ay") << QByteArray() << "Ay";
    // The byte 0xE9 is an e with an acute accent in Windows-1252. Read as UTF-8 it would not be a
    // valid character.
    QTest::newRow("Windows-1252 bytes") << QByteArray("Caf\xe9") << QByteArray("menu") << "Caf\u00e9, menu";
}

void tst_LauncherWindow::rowAccessibleName()
{
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, description);
    QFETCH(QString, name);
    QCOMPARE(::rowAccessibleName(title.toStdString(), description.toStdString()), name);
}

void tst_LauncherWindow::accessibleTreeReachesEachViewUnderTheTabs()
{
    LauncherDisc disc;
    writeTabsDisc(disc);
    auto form = std::make_unique<TForm1>();
    show(*form);
    QAccessibleInterface *tabs = QAccessible::queryAccessibleInterface(form->TabControl1);
    QVERIFY(tabs);
    // The five tabs, then the list and the single-item view.
    QCOMPARE(tabs->childCount(), 7);
    QCOMPARE(tabs->child(3)->text(QAccessible::Name), QStringLiteral("List three"));
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(form->DrawGrid1);
    QAccessibleInterface *single = QAccessible::queryAccessibleInterface(form->SGrpPl);
    // Both views stay in the tree and keep their positions, 5 and 6, after the five tabs. Which of
    // them is shown is told by the invisible state and not by leaving one out.
    QCOMPARE(tabs->indexOfChild(grid), 5);
    QCOMPARE(tabs->indexOfChild(single), 6);
    QCOMPARE(grid->role(), QAccessible::List);
    QVERIFY(!grid->state().invisible);
    QVERIFY(single->state().invisible);
    QCOMPARE(grid->childCount(), 2);
    QCOMPARE(grid->child(0)->text(QAccessible::Name), QStringLiteral("Ay, Item A"));
    QCOMPARE(grid->child(1)->text(QAccessible::Name), QStringLiteral("Item B"));

    clickTab(*form, 1);
    QVERIFY(grid->state().invisible);
    QVERIFY(!single->state().invisible);
    // Role and name are joined into one string for a child, so a single comparison covers number,
    // order, kind and wording of what is read out.
    QStringList read;
    for (int i = 0; i < single->childCount(); ++i)
        read << QStringLiteral("%1 %2").arg(single->child(i)->role()).arg(single->child(i)->text(QAccessible::Name));
    // The title as its label shows it ("&&" is one "&"), the picture named alike, the description.
    const QStringList expected {QStringLiteral("%1 Cee & Co").arg(QAccessible::StaticText),
        QStringLiteral("%1 Cee & Co").arg(QAccessible::Graphic),
        QStringLiteral("%1 Item C").arg(QAccessible::StaticText)};
    QCOMPARE(read, expected);

    clickTab(*form, 3);
    QVERIFY(!grid->state().invisible);
    QCOMPARE(grid->childCount(), 3);
    QCOMPARE(grid->child(2)->text(QAccessible::Name), QStringLiteral("Item F"));
    // A change of tab goes back to the first row, and the tree must report that row as selected.
    QVERIFY(grid->child(0)->state().selected);
}

void tst_LauncherWindow::screenReaderFindsTheWindowAndTabReachesTheShownView()
{
    LauncherDisc disc;
    writeTabsDisc(disc);
    auto form = std::make_unique<TForm1>();
    show(*form);
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // A screen reader takes the nearest frame above the focus for its window, and speaks while
    // that frame is active: the form is the one frame, named by its caption.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Install"));
    QVERIFY(window->state().active);
    // Goes through the descendants at any depth. A panel that reported itself as a window or
    // border would be taken for the window in place of the form.
    for (QWidget *inner : form->findChildren<QWidget *>()) {
        const QAccessible::Role role = QAccessible::queryAccessibleInterface(inner)->role();
        QVERIFY2(role != QAccessible::Window && role != QAccessible::Border, qPrintable(inner->objectName()));
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(form->ScrollBox1)->role(), QAccessible::Pane);
    QCOMPARE(QAccessible::queryAccessibleInterface(form->SGrpPl)->role(), QAccessible::Pane);

    // Tab from the tabs reaches the single-item view's picture as it reaches the list (named by
    // the title, described by the description), then the banner.
    clickTab(*form, 1);
    form->TabControl1->setFocus();
    QTRY_VERIFY(form->TabControl1->hasFocus());
    QTest::keyClick(form->TabControl1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form->SImg));
    QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(form->SImg);
    QVERIFY(picture->state().focused);
    QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Cee & Co"));
    QCOMPARE(picture->text(QAccessible::Description), QStringLiteral("Item C"));
    QTest::keyClick(form->SImg, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form->banner1));
    // Ctrl+Tab from the view to a list tab: the view goes, the focus stays with the tabs.
    form->SImg->setFocus();
    QTest::keyClick(form->SImg, Qt::Key_Tab, Qt::ControlModifier);
    // Tab 1 is left for tab 2, the empty one in the middle, which is shown as a list. The picture
    // that had the focus is hidden by this, so the focus needs a new place.
    QCOMPARE(form->TabControl1->TabIndex(), 2);
    QVERIFY(form->DrawGrid1->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form->TabControl1));
}

void tst_LauncherWindow::cutDescriptionsShowWholeAsRowHint_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("scrolledBy"); // pixels the list is scrolled to the right
    QTest::addColumn<QString>("hint");   // empty: none
    QTest::addColumn<bool>("rightToLeft");

    // The text has to be the same as in the catalogue written by
    // cutDescriptionsShowWholeAsRowHint, as the whole of it is compared with the hint.
    const QString cut
        = QStringLiteral("Frees space by cleaning temporary files and caches and old logs on every drive");
    const QString markup = QStringLiteral("<b>Bold</b> & <i>not</i> markup; shown as written in the whole hint text");
    QTest::newRow("description that fits: no hint") << 0 << 0 << 0 << QString() << false;
    QTest::newRow("description cut: the whole of it") << 0 << 1 << 0 << cut << false;
    QTest::newRow("markup in it is shown as written") << 0 << 2 << 0 << markup << false;
    // The text column starts at 49 and the text 10 pixels further in, at 59. Scrolled by 60 it
    // starts at -1, just outside the list, so even this short text counts as cut.
    QTest::newRow("start scrolled out of the list: the whole of it") << 0 << 0 << 60 << QStringLiteral("Fits") << false;
    // Tab 1 is the empty last tab. Its list has one row with no item behind it, and asking for its
    // hint must give an empty text.
    QTest::newRow("row without an item: no hint") << 1 << 0 << 0 << QString() << false;
    QTest::newRow("right to left: description that fits: no hint") << 0 << 0 << 0 << QString() << true;
    QTest::newRow("right to left: description cut: the whole of it") << 0 << 1 << 0 << cut << true;
    QTest::newRow("right to left: scrolled out of the list: the whole of it")
        << 0 << 0 << 60 << QStringLiteral("Fits") << true;
}

void tst_LauncherWindow::cutDescriptionsShowWholeAsRowHint()
{
    QFETCH(int, tab);
    QFETCH(int, row);
    QFETCH(int, scrolledBy);
    QFETCH(QString, hint);
    QFETCH(bool, rightToLeft);
    const auto restore = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });

    LauncherDisc disc;
    if (rightToLeft)
        disc.write("autorun-branding/branding.txt", "language = fa\n"); // Persian: mirrored, English words
    disc.catalogue(
        "0,M,List\r\n1\r\n2,DESCRIPTION,Fits\r\n"
        "1\r\n2,DESCRIPTION,Frees space by cleaning temporary files and caches and old logs on every drive\r\n"
        "1\r\n2,DESCRIPTION,<b>Bold</b> & <i>not</i> markup; shown as written in the whole hint text\r\n"
        "0,M,Empty last\r\n");
    auto form = std::make_unique<TForm1>();
    show(*form);
    if (tab != 0) {
        clickTab(*form, tab);
        disc.boxes.clear(); // the empty last tab's range error
    }
    TDrawGrid *grid = form->DrawGrid1;
    grid->horizontalScrollBar()->setValue(scrolledBy);
    // A scroll bar limits a value to its range. Had the columns fitted into the list, the value
    // would have stayed below the wanted one and the row would have tested an unscrolled list.
    QCOMPARE(grid->horizontalScrollBar()->value(), scrolledBy);

    QCOMPARE(toDisplay(form->rowHint(row)), hint);
    // Resting the pointer on the row shows the hint as plain text.
    const QPoint at = grid->CellRect(1, row).center();
    verifyToolTipAt(grid->viewport(), at, hint);
    // The comparisons in verifyToolTipAt end that helper when they fail, not this test, so the
    // failure is asked for here.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(disc.errors().empty());
}

QTEST_MAIN(tst_LauncherWindow)
#include "tst_launcherwindow.moc"
