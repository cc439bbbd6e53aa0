// The multi-line tab control: rows of tabs, the selected tab, OnChange only after a user's
// choice (Ctrl+Tab from a control inside too), hot tracking, the client area and what assistive
// technology reads.
#include "platform/controls/drawgrid.h"
#include "platform/controls/tabcontrol.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

// QFETCH and addColumn carry each value through Qt's meta-type system, so both vector types are
// declared as metatypes before the data tables use them.
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::vector<QRect>)

class tst_TabControl : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name plus `_data`: the data slot runs first to
    // fill the table, then the test slot runs once for each row.
    void layoutTabs_data();
    void layoutTabs();
    void hasNoSelectedTabWithoutTabs();
    void selectsTheFirstTabAddedWithoutFiringOnChange();
    void firesOnChangeOnlyWhenTheUserPicksAnotherTab_data();
    void firesOnChangeOnlyWhenTheUserPicksAnotherTab();
    void ctrlTabSelectsTheNextTabGoingRound_data();
    void ctrlTabSelectsTheNextTabGoingRound();
    void ctrlTabLeavesTheFocusWithTheTabsWhenTheChangeHidesIt();
    void settingTabIndexFromCodeNeverFires();
    void tracksTheTabUnderTheMouse();
    void wrapsTabsIntoRowsAndShrinksTheClientArea();
    void tabsAddedInOneUpdateLayOutAsWhenAddedOneByOne();
    void measuresItsTabsAgainInANewFont();
    void exposesItsTabsThenItsControls();
};

// clang-format off
void tst_TabControl::layoutTabs_data()
{
    // Each row streams its values in the order of these columns and with exactly these types. The
    // fetches in layoutTabs() look the columns up by name, so a renamed column must be renamed
    // there too.
    QTest::addColumn<std::vector<int>>("widths");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<int>("selected");
    QTest::addColumn<std::vector<QRect>>("expected");
    QTest::addColumn<bool>("rightToLeft");
    // The strip keeps 2 pixels free at each side, so a width of 249 leaves 245 for tabs. Here 50 +
    // 60 = 110 fits, and a single row keeps its measured widths.
    QTest::newRow("one row is not stretched")
        << std::vector<int>{50, 60} << 249 << true << 0 << std::vector<QRect>{QRect(2, 0, 50, 20), QRect(52, 0, 60, 20)} << false;
    // Two tabs take 200 of the 245 pixels and a third would need 300, so it wraps. The spare 45
    // pixels of the first row are shared as 23 and 22, the odd pixel going to the earlier tab; the
    // lone third tab is stretched from 100 to 245.
    QTest::newRow("tabs that overflow wrap and each row is stretched")
        << std::vector<int>{100, 100, 100} << 249 << true << 2
        << std::vector<QRect>{QRect(2, 0, 123, 20), QRect(125, 0, 122, 20), QRect(2, 20, 245, 20)} << false;
    // 100 + 145 is exactly 245, so the limit is inclusive: wrapping starts only when the sum
    // exceeds the usable width.
    QTest::newRow("exact fit stays on one row")
        << std::vector<int>{100, 145} << 249 << true << 0 << std::vector<QRect>{QRect(2, 0, 100, 20), QRect(102, 0, 145, 20)} << false;
    // The 300-pixel tab is neither dropped nor shrunk to 245; it runs past the right margin. The
    // 40-pixel tab cannot join it and is stretched over the second row.
    QTest::newRow("a tab wider than the strip gets a row of its own")
        << std::vector<int>{300, 40} << 249 << true << 1 << std::vector<QRect>{QRect(2, 0, 300, 20), QRect(2, 20, 245, 20)} << false;
    // The same widths as in the wrapping case, but with multiLine false: the third tab ends at
    // 302, beyond the strip, and nothing is stretched.
    QTest::newRow("single-line keeps one row however wide")
        << std::vector<int>{100, 100, 100} << 249 << false << 0
        << std::vector<QRect>{QRect(2, 0, 100, 20), QRect(102, 0, 100, 20), QRect(202, 0, 100, 20)} << false;
    // The client area lies below the strip, so the row at the largest y touches it. Selecting tab
    // 0 moves its row from y 0 to y 20 and brings the row of tab 2 to the top; widths and x
    // positions stay as they were.
    QTest::newRow("the selected tab's row comes next to the client area")
        << std::vector<int>{100, 100, 100} << 249 << true << 0
        << std::vector<QRect>{QRect(2, 20, 123, 20), QRect(125, 20, 122, 20), QRect(2, 0, 245, 20)} << false;
    // Three rows tell a rotation from a swap. With the middle row selected, the order from the top
    // becomes row 2, row 0, row 1; exchanging only the selected and the last row would give 0, 2,
    // 1.
    QTest::newRow("rows turn round in their order")
        << std::vector<int>{200, 200, 200} << 249 << true << 1
        << std::vector<QRect>{QRect(2, 20, 245, 20), QRect(2, 40, 245, 20), QRect(2, 0, 245, 20)} << false;
    QTest::newRow("no tabs") << std::vector<int>{} << 249 << true << 0 << std::vector<QRect>{} << false;
    // Positions are mirrored within the full width: the first tab starts at 249 - 2 - 50 = 197 and
    // the second at 197 - 60 = 137.
    QTest::newRow("right to left: one row from the right edge")
        << std::vector<int>{50, 60} << 249 << true << 0
        << std::vector<QRect>{QRect(197, 0, 50, 20), QRect(137, 0, 60, 20)} << true;
    // The extra pixel still goes to the first tab, which now stands at the right: 249 - 2 - 123 =
    // 124, and the second starts at 124 - 122 = 2. The row order does not depend on the direction.
    QTest::newRow("right to left: rows stretched and turned round as left to right")
        << std::vector<int>{100, 100, 100} << 249 << true << 0
        << std::vector<QRect>{QRect(124, 20, 123, 20), QRect(2, 20, 122, 20), QRect(2, 0, 245, 20)} << true;
    // Each tab starts 100 pixels further left, from 147 to 47 to -53, so a negative x is a valid
    // result.
    QTest::newRow("right to left: single-line runs out past the left edge")
        << std::vector<int>{100, 100, 100} << 249 << false << 0
        << std::vector<QRect>{QRect(147, 0, 100, 20), QRect(47, 0, 100, 20), QRect(-53, 0, 100, 20)} << true;
}

// clang-format on

void tst_TabControl::layoutTabs()
{
    QFETCH(std::vector<int>, widths);
    QFETCH(int, width);
    QFETCH(bool, multiLine);
    QFETCH(int, selected);
    QFETCH(std::vector<QRect>, expected);
    QFETCH(bool, rightToLeft);
    // The layout is a static function of plain numbers, so these cases need no widget and do not
    // depend on fonts. The 20 is the height of one row, which is why the expected y values are
    // multiples of 20.
    QCOMPARE(TTabControl::layoutTabs(
                 widths, width, 20, multiLine, selected, rightToLeft ? Qt::RightToLeft : Qt::LeftToRight),
        expected);
}

void tst_TabControl::hasNoSelectedTabWithoutTabs()
{
    TTabControl tabs;
    QCOMPARE(tabs.TabIndex(), -1);
    QCOMPARE(tabs.Tabs().Count(), 0);
    // With no tabs the index is -1, and neither the key nor the click may turn that into a
    // selection or a signal.
    QSignalSpy changed(&tabs, &TTabControl::OnChange);
    QTest::keyClick(&tabs, Qt::Key_Right);
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(tabs.TabIndex(), -1);
    QCOMPARE(changed.count(), 0);
}

void tst_TabControl::selectsTheFirstTabAddedWithoutFiringOnChange()
{
    TTabControl tabs;
    // The spy is attached before the first Add, so a signal from the automatic selection of tab 0
    // would be counted. Later additions leave the selection where it is.
    QSignalSpy changed(&tabs, &TTabControl::OnChange);
    tabs.Tabs().Add("Utilities");
    QCOMPARE(tabs.TabIndex(), 0);
    tabs.Tabs().Add("Featured");
    tabs.Tabs().Add("Games");
    QCOMPARE(tabs.TabIndex(), 0);
    QCOMPARE(tabs.Tabs().Count(), 3);
    QCOMPARE(tabs.Tabs()[2], std::string("Games"));
    QCOMPARE(changed.count(), 0);
}

void tst_TabControl::firesOnChangeOnlyWhenTheUserPicksAnotherTab_data()
{
    // The action is a small command of words split at spaces: the kind of input, then a tab
    // number, `none` or a key name, then an optional `rtl` for right to left.
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("changes");
    QTest::newRow("click another tab") << "click 2" << 0 << 2 << 1;
    QTest::newRow("click the selected tab") << "click 0" << 0 << 0 << 0;
    QTest::newRow("click beside the tabs") << "click none" << 0 << 0 << 0;
    QTest::newRow("right-click another tab") << "rightclick 1" << 0 << 0 << 0;
    QTest::newRow("Right arrow") << "key right" << 0 << 1 << 1;
    QTest::newRow("Down arrow") << "key down" << 1 << 2 << 1;
    // Arrow keys stop at both ends, so no change is reported there. Ctrl+Tab differs: it goes
    // round.
    QTest::newRow("Left arrow at the first tab") << "key left" << 0 << 0 << 0;
    QTest::newRow("Right arrow at the last tab") << "key right" << 2 << 2 << 0;
    QTest::newRow("End") << "key end" << 0 << 2 << 1;
    QTest::newRow("Home") << "key home" << 2 << 0 << 1;
    // Left and Right follow the direction on screen: in a right-to-left strip the next tab lies to
    // the left, so Left goes from 0 to 1.
    QTest::newRow("right to left: Left arrow goes on") << "key left rtl" << 0 << 1 << 1;
    QTest::newRow("right to left: Right arrow goes back") << "key right rtl" << 2 << 1 << 1;
    QTest::newRow("right to left: Right arrow at the first tab") << "key right rtl" << 0 << 0 << 0;
    QTest::newRow("right to left: click another tab") << "click 2 rtl" << 0 << 2 << 1;
    QTest::newRow("right to left: click beside the tabs") << "click none rtl" << 0 << 0 << 0;
}

void tst_TabControl::firesOnChangeOnlyWhenTheUserPicksAnotherTab()
{
    QFETCH(QString, action);
    QFETCH(int, start);
    QFETCH(int, index);
    QFETCH(int, changes);
    const QStringList words = action.split(' ');
    const bool rightToLeft = words.size() > 2 && words[2] == "rtl";
    TTabControl tabs;
    tabs.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    tabs.setMultiLine(true);
    tabs.resize(600, 300);
    for (const char *caption : {"One", "Two", "Three"})
        tabs.Tabs().Add(caption);
    // The starting tab is set before the spy exists, so the count covers just the action under
    // test.
    tabs.setTabIndex(start);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    QSignalSpy changed(&tabs, &TTabControl::OnChange);
    // QRect::right() is the last pixel inside the rectangle: 600 - 2 - 1 = 597. This confirms that
    // the strip really is mirrored before the row's action runs.
    if (rightToLeft)
        QCOMPARE(tabs.tabRect(0).right(), 597); // the strip's margin from the right edge
    if (words[0] == "click" || words[0] == "rightclick") {
        // The three short tabs gather at the starting edge, so the free part of the strip is at
        // the far end: near x 590 from left to right, near x 10 from right to left.
        const QPoint beside = rightToLeft ? QPoint(10, 5) : QPoint(590, 5);
        const QPoint at = words[1] == "none" ? beside : tabs.tabRect(words[1].toInt()).center();
        QTest::mouseClick(&tabs, words[0] == "click" ? Qt::LeftButton : Qt::RightButton, {}, at);
    } else {
        // Any word not listed falls through to Home, so a new key name in the table needs its own
        // branch here.
        const Qt::Key key = words[1] == "right" ? Qt::Key_Right
            : words[1] == "left"                ? Qt::Key_Left
            : words[1] == "down"                ? Qt::Key_Down
            : words[1] == "end"                 ? Qt::Key_End
                                                : Qt::Key_Home;
        QTest::keyClick(&tabs, key);
    }
    QCOMPARE(tabs.TabIndex(), index);
    QCOMPARE(changed.count(), changes);
}

void tst_TabControl::ctrlTabSelectsTheNextTabGoingRound_data()
{
    QTest::addColumn<QString>("target"); // the control with the focus: the tabs, the list inside, one beside
    QTest::addColumn<int>("tabCount");
    QTest::addColumn<int>("start");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("changes");
    // The typed constants make the streamed values match the column type; a bare
    // Qt::ControlModifier is a single enum value, not Qt::KeyboardModifiers.
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("Ctrl+Tab: the next tab") << "tabs" << 3 << 0 << Qt::Key_Tab << ctrl << 1 << 1;
    QTest::newRow("Ctrl+Tab at the last tab: the first") << "tabs" << 3 << 2 << Qt::Key_Tab << ctrl << 0 << 1;
    QTest::newRow("Ctrl+Shift+Tab: the previous tab") << "tabs" << 3 << 2 << Qt::Key_Tab << ctrlShift << 1 << 1;
    QTest::newRow("Ctrl+Shift+Tab at the first tab: the last")
        << "tabs" << 3 << 0 << Qt::Key_Tab << ctrlShift << 2 << 1;
    // Shift+Tab commonly reaches a widget as Key_Backtab, not as Key_Tab with Shift, so both forms
    // have to select the previous tab.
    QTest::newRow("Ctrl+Shift+Tab as Backtab") << "tabs" << 3 << 1 << Qt::Key_Backtab << ctrlShift << 0 << 1;
    QTest::newRow("Ctrl+Tab in the list inside") << "list" << 3 << 0 << Qt::Key_Tab << ctrl << 1 << 1;
    QTest::newRow("Ctrl+Shift+Tab in the list inside") << "list" << 3 << 0 << Qt::Key_Backtab << ctrlShift << 2 << 1;
    // Going round from the only tab leads back to itself, which is no change and fires nothing.
    QTest::newRow("Ctrl+Tab with one tab") << "tabs" << 1 << 0 << Qt::Key_Tab << ctrl << 0 << 0;
    // The shortcut belongs to the tab control and the controls inside it; a sibling in the same
    // window must not switch the tabs.
    QTest::newRow("Ctrl+Tab in a control beside the tabs") << "beside" << 3 << 0 << Qt::Key_Tab << ctrl << 0 << 0;
    QTest::newRow("Ctrl+Alt+Tab") << "tabs" << 3 << 0 << Qt::Key_Tab << (ctrl | Qt::AltModifier) << 0 << 0;
}

void tst_TabControl::ctrlTabSelectsTheNextTabGoingRound()
{
    QFETCH(QString, target);
    QFETCH(int, tabCount);
    QFETCH(int, start);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, index);
    QFETCH(int, changes);
    QWidget window;
    window.resize(600, 300);
    auto *tabs = new TTabControl(&window);
    tabs->setGeometry(0, 0, 300, 300);
    auto *list = new TDrawGrid;
    tabs->addControl(list, alClient);
    auto *beside = new TDrawGrid(&window);
    beside->setGeometry(300, 0, 300, 300);
    for (int i = 0; i < tabCount; ++i)
        tabs->Tabs().Add("Tab " + std::to_string(i));
    tabs->setTabIndex(start);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The cast gives the conditional a common type, since TTabControl and TDrawGrid pointers do
    // not convert to each other.
    QWidget *focus = target == "tabs" ? static_cast<QWidget *>(tabs) : target == "list" ? list : beside;
    focus->setFocus();
    // Window activation may arrive asynchronously, so the focus is waited for; keys sent earlier
    // would not test the focused control.
    QTRY_VERIFY(focus->hasFocus());
    QSignalSpy changed(tabs, &TTabControl::OnChange);
    QTest::keyClick(focus, key, modifiers);
    QCOMPARE(tabs->TabIndex(), index);
    QCOMPARE(changed.count(), changes);
    QVERIFY(focus->hasFocus()); // Ctrl+Tab changes the tab, never the focus
}

void tst_TabControl::ctrlTabLeavesTheFocusWithTheTabsWhenTheChangeHidesIt()
{
    QWidget window;
    window.resize(600, 300);
    // Qt moves the focus along the chain when the focused widget is hidden. The button offers it
    // another place to land, so the later check on the tabs means something.
    auto *button = new QWidget(&window); // first in the window's focus chain
    button->setFocusPolicy(Qt::StrongFocus);
    auto *tabs = new TTabControl(&window);
    tabs->setGeometry(0, 0, 300, 300);
    auto *list = new TDrawGrid;
    tabs->addControl(list, alClient);
    tabs->Tabs().Add("List");
    tabs->Tabs().Add("Single");
    // As the launcher does: the second tab shows no list.
    connect(tabs, &TTabControl::OnChange, list, [&] { list->setVisible(tabs->TabIndex() == 0); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    // The handler reads TabIndex(), so the new index must be in place before OnChange fires. It
    // then hides the list while that list's own key press is still being handled.
    QTest::keyClick(list, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabs->TabIndex(), 1);
    QVERIFY(!list->isVisible());
    QVERIFY(tabs->hasFocus());
    // Tab goes on round the window as before.
    QTest::keyClick(tabs, Qt::Key_Tab);
    QVERIFY(button->hasFocus());
}

void tst_TabControl::settingTabIndexFromCodeNeverFires()
{
    TTabControl tabs;
    tabs.Tabs().Add("A");
    tabs.Tabs().Add("B");
    QSignalSpy changed(&tabs, &TTabControl::OnChange);
    // A valid change made by code alters the index silently. With two tabs, 5 is out of range and
    // leaves tab 1 selected.
    tabs.setTabIndex(1);
    QCOMPARE(tabs.TabIndex(), 1);
    tabs.setTabIndex(5);
    QCOMPARE(tabs.TabIndex(), 1);
    QCOMPARE(changed.count(), 0);
}

void tst_TabControl::tracksTheTabUnderTheMouse()
{
    TTabControl tabs;
    tabs.setHotTrack(true);
    tabs.resize(400, 200);
    tabs.Tabs().Add("A");
    tabs.Tabs().Add("B");
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    // Mouse moves may be delivered late, hence the retrying comparisons. The second point lies
    // below the row of tabs, where no tab is hot and the value returns to -1.
    QTest::mouseMove(&tabs, tabs.tabRect(1).center());
    QTRY_COMPARE(tabs.hotTab(), 1);
    QTest::mouseMove(&tabs, QPoint(200, 150));
    QTRY_COMPARE(tabs.hotTab(), -1);
}

void tst_TabControl::wrapsTabsIntoRowsAndShrinksTheClientArea()
{
    TTabControl tabs;
    tabs.setMultiLine(true);
    tabs.resize(249, 400);
    auto *client = new QWidget;
    tabs.addControl(client, alClient);
    tabs.Tabs().Add("Utilities");
    // Realigning at once brings the client's geometry up to date before it is read; the same is
    // needed after the further tabs are added.
    tabs.alignLayout()->realign();
    const int oneRow = client->geometry().top();
    QCOMPARE(client->geometry(), tabs.clientArea());
    QVERIFY(oneRow > tabs.tabRect(0).bottom());

    for (const char *caption : {"Featured products", "Games and puzzles", "Office tools", "Drivers"})
        tabs.Tabs().Add(caption);
    tabs.alignLayout()->realign();
    // Guards the checks below: they say something about row order only if the captions really
    // wrapped at this width.
    QVERIFY(tabs.tabRect(4).top() != tabs.tabRect(0).top());
    for (int i = 1; i < 5; ++i)
        QVERIFY(tabs.tabRect(0).bottom() >= tabs.tabRect(i).bottom()); // the selected tab's row is last
    // Tab 0 is still selected, so its row is the lowest. The added rows must push the client down,
    // and it must start below that row.
    QVERIFY(client->geometry().top() > oneRow);
    QVERIFY(client->geometry().top() > tabs.tabRect(0).bottom());
    QCOMPARE(client->geometry(), tabs.clientArea());
}

void tst_TabControl::tabsAddedInOneUpdateLayOutAsWhenAddedOneByOne()
{
    const std::vector<const char *> captions {
        "Utilities", "Featured products", "Games and puzzles", "Office tools", "Drivers", "Extras"};
    TTabControl oneByOne;
    TTabControl batched;
    for (TTabControl *tabs : {&oneByOne, &batched}) {
        // Both controls get the same mode and size, so any difference in the rectangles can come
        // only from the way the tabs were added.
        tabs->setMultiLine(true);
        tabs->resize(249, 400);
    }
    for (const char *caption : captions)
        oneByOne.Tabs().Add(caption);
    batched.Tabs().BeginUpdate();
    for (const char *caption : captions)
        batched.Tabs().Add(caption);
    // The count and the automatic selection are already right inside the update; positions are
    // compared only after EndUpdate.
    QCOMPARE(batched.Tabs().Count(), 6);
    QCOMPARE(batched.TabIndex(), 0);
    batched.Tabs().EndUpdate();

    QVERIFY(oneByOne.tabRect(5).top() != oneByOne.tabRect(0).top()); // several rows
    for (int i = 0; i < 6; ++i)
        QCOMPARE(batched.tabRect(i), oneByOne.tabRect(i));
    QCOMPARE(batched.clientArea(), oneByOne.clientArea());
}

void tst_TabControl::measuresItsTabsAgainInANewFont()
{
    TTabControl tabs;
    tabs.resize(600, 300);
    tabs.Tabs().Add("Utilities");
    const int before = tabs.tabRect(0).width();
    QFont larger = tabs.font();
    larger.setPixelSize(40);
    // The tab is not added again, so its width can grow only if the font change itself triggers a
    // new measurement.
    tabs.setFont(larger);
    QVERIFY(tabs.tabRect(0).width() > before);
}

void tst_TabControl::exposesItsTabsThenItsControls()
{
    TTabControl tabs;
    tabs.resize(400, 200);
    tabs.Tabs().Add("Utilities");
    tabs.Tabs().Add("Games");
    tabs.setTabIndex(1);
    auto *list = new TDrawGrid;
    tabs.addControl(list, alClient);
    auto *hidden = new QWidget;
    // A control hidden on its own account still counts as a child and keeps its index; it is
    // reported as invisible instead of being left out.
    hidden->hide();
    tabs.addControl(hidden, alClient);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&tabs);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::PageTabList);
    // Two tabs take indexes 0 and 1, then the two controls take 2 and 3 in the order they were
    // added.
    QCOMPARE(iface->childCount(), 4);
    // The controls follow the tabs, and each finds its way back to the tab control.
    QAccessibleInterface *listIface = QAccessible::queryAccessibleInterface(list);
    // Comparing pointers works because Qt caches one accessible interface per object.
    QCOMPARE(iface->child(2), listIface);
    QCOMPARE(iface->indexOfChild(listIface), 2);
    QCOMPARE(listIface->parent(), iface);
    QCOMPARE(listIface->role(), QAccessible::List);
    QCOMPARE(iface->child(3)->object(), hidden);
    QVERIFY(iface->child(3)->state().invisible);
    // A tab's interface must lead back to its own index, and an index past the last child gives
    // null.
    QCOMPARE(iface->indexOfChild(iface->child(1)), 1);
    QVERIFY(!iface->child(4));
    QCOMPARE(iface->child(0)->role(), QAccessible::PageTab);
    QCOMPARE(iface->child(0)->text(QAccessible::Name), QStringLiteral("Utilities"));
    QCOMPARE(iface->child(1)->text(QAccessible::Name), QStringLiteral("Games"));
    // The selected state follows the tab set from code, index 1, and no longer the first tab
    // added.
    QVERIFY(iface->child(1)->state().selected);
    QVERIFY(!iface->child(0)->state().selected);
}

// Creates the application object that widgets need and runs the private slots. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_TabControl)
#include "tst_tabcontrol.moc"
