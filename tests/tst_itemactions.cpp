// Install and More Info on the launcher window over a small disc in a temporary folder: what
// each action hands the shell for list and single-item tabs, every way of triggering them, and
// the range error of an empty last tab; links in the document pane, by mouse and by keyboard.
// The shell records requests; nothing is started.
#include "launcher/Unit1.h"

#include "platform/app/application.h"
#include "platform/shell/shell.h"
#include "platform/text/bytes.h"
#include "tests/testdisc.h"

#include <QApplication>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Tabs: a list tab (A, B), a single-item tab (C), a list tab (D, E, F, G, H), an empty last tab.
const QByteArray kDisc = "0,M,List one\r\n"
                         "1\r\n2,DESCRIPTION,Item A\r\n2,SETUPEXE,setup.exe\r\n2,MOREINFO,http://a.example/\r\n"
                         "1\r\n2,DESCRIPTION,Item B\r\n2,SETUPEXE,disk1\\setup.exe\r\n"
                         "2,MOREINFO,HTTPS://b.example/x y\r\n"
                         "0,S,Single\r\n"
                         "1\r\n2,TITLE,Cee\r\n2,DESCRIPTION,Item C\r\n2,SETUPEXE,Disk2\\INSTALL.SH\r\n"
                         "2,MOREINFO,docs\\c notes.html\r\n2,PICTURE,c.bmp\r\n"
                         "0,M,List three\r\n"
                         "1\r\n2,DESCRIPTION,Item D\r\n2,SETUPEXE,d.exe\r\n2,MOREINFO,www.d.example\r\n"
                         // values for one system: this one's stay, the other's do nothing
                         "2,PARAMETERS.linux,/S \"/D=x y\"\r\n2,PARAMETERS,/plain\r\n2,SETUPEXE.WINDOWS,other.exe\r\n"
                         "1\r\n2,DESCRIPTION,Item E\r\n2,SETUPEXE,e.exe\r\n2,MOREINFO,ht:x\r\n"
                         "1\r\n2,DESCRIPTION,Item F\r\n2,MOREINFO,mailto:f@example.com\r\n"
                         "1\r\n2,DESCRIPTION,Item G\r\n2,SETUPEXE,g;$(x) 'q'.exe\r\n2,MOREINFO,hTtP:relative\r\n"
                         "1\r\n2,DESCRIPTION,Item H\r\n"
                         "0,M,Empty last\r\n";

// The disc above beside the pretended program (recorded boxes, a recording shell).
class Disc : public LauncherDisc
{
public:
    // The catalogue asks for Disk2\INSTALL.SH while the file is written as disk2/install.sh, so a
    // request for Item C shows which spelling the lookup hands on. The picture's width of 60 is
    // relied on again by the "picture margin" trigger.
    Disc()
    {
        catalogue(kDisc);
        write("disk2/install.sh", "#!/bin/sh\n");
        bitmap("c.bmp", QSize(60, 40), Qt::green);
    }
    // "@" at the start stands for basepath.
    std::string expand(const QString &text) const
    {
        // basepath() is joined without a separator and so has to end with one: "@disk1/" becomes
        // basepath() plus "disk1/", and "@" alone becomes basepath() itself. The marker is one
        // byte, so substr(1) drops just that.
        const std::string bytes = fromQString(text);
        return text.startsWith('@') ? basepath() + bytes.substr(1) : bytes;
    }
    // Returns the type of the errors column, so QCOMPARE can set the whole list, order included,
    // against the expected one.
    QStringList errorTexts() const
    {
        QStringList texts;
        for (const std::string &text : errors())
            texts << QString::fromStdString(text);
        return texts;
    }
};

// Failure is a null pointer because QVERIFY, which leaves by a plain return, cannot stand in a
// function with a result; each caller checks the pointer. The window has to be active for keyboard
// focus and the Alt shortcuts. Callers create the disc first, so the window is destroyed before
// it.
std::unique_ptr<TForm1> openWindow()
{
    auto form = std::make_unique<TForm1>();
    form->show();
    if (!QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    return form;
}

// Picks the tab and, in a list tab, the row.
void select(TForm1 &form, int tab, int row)
{
    // No click is made on a tab already in front, so a window that opens on the wanted tab is
    // tested in its opening state.
    if (tab != form.TabControl1->TabIndex())
        clickTab(form, tab);
    // A failing QCOMPARE leaves only this helper: the failure is recorded, but the calling test
    // goes on.
    QCOMPARE(form.TabControl1->TabIndex(), tab);
    // Row 0 is neither clicked nor checked: it stands for the row a newly shown list starts at,
    // and single-item tabs pass it because they have no row to pick.
    if (row > 0) {
        clickRow(form, row);
        QCOMPARE(form.DrawGrid1->Row(), row);
    }
}

// keyClick hands the event to the given widget whether or not it has the focus, so the focus is
// checked first. If it never arrives, the helper returns without pressing the key.
void pressKey(QWidget *widget, Qt::Key key)
{
    widget->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), widget);
    QTest::keyClick(widget, key);
}

} // namespace

// Qt Test runs each test once for every row added by the _data slot of the same name. The window
// tests build a new disc and window per run, so selection, requests and boxes do not carry over
// from one row to the next.
class tst_ItemActions : public QObject
{
    Q_OBJECT
private slots:
    void actsOnTheSelectedItem_data();
    void actsOnTheSelectedItem();
    void everyTriggerActsOnce_data();
    void everyTriggerActsOnce();
    void singleViewActsOnTheItemOnShow();
    void addressesAreRecognisedByTheirFirstLetters_data();
    void addressesAreRecognisedByTheirFirstLetters();
    void documentLinksOpenThroughTheShell_data();
    void documentLinksOpenThroughTheShell();
};

// clang-format off
void tst_ItemActions::actsOnTheSelectedItem_data()
{
    QTest::addColumn<int>("tab");
    // Counted from 0 within the tab, not through the whole catalogue.
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("install"); // otherwise More Info
    QTest::addColumn<QString>("file"); // empty: nothing reaches the shell
    QTest::addColumn<QString>("directory");
    QTest::addColumn<int>("show");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QString>("parameters");

    const QStringList none;
    // The directory is the file's path up to and including its last slash: setup.exe gives
    // basepath() itself, disk1\setup.exe gives basepath() plus "disk1/", with the backslash turned
    // into a slash.
    QTest::newRow("bare setup name runs in the disc folder")
        << 0 << 0 << true << "@setup.exe" << "@" << 5 << none << QString();
    QTest::newRow("setup in a folder runs in that folder")
        << 0 << 1 << true << "@disk1/setup.exe" << "@disk1/" << 5 << none << QString();
    QTest::newRow("single tab, folder found without regard to case")
        << 1 << 0 << true << "@disk2/install.sh" << "@disk2/" << 5 << none << QString();
    // Items are numbered through all tabs: A and B are 0 and 1, C is 2, D to H are 3 to 7, so row
    // 0 of tab 2 is item 3. Its general PARAMETERS line comes later in the catalogue than the
    // .linux one, yet must not replace it.
    QTest::newRow("later list tab, row 0 is the tab's first item, with its parameters")
        << 2 << 0 << true << "@d.exe" << "@" << 5 << none << "/S \"/D=x y\"";
    // Semicolon, dollar sign, quotes and blank arrive unescaped as parts of one file name; the
    // parameters stay empty, so nothing is split off at the blank.
    QTest::newRow("hostile setup name handed on as it stands")
        << 2 << 3 << true << "@g;$(x) 'q'.exe" << "@" << 5 << none << QString();
    // Row 2 is Item F, which has a MOREINFO but no SETUPEXE; the empty name must not become a
    // request for the disc folder itself.
    QTest::newRow("empty setupexe does nothing") << 2 << 2 << true << "" << "" << 0 << none << QString();
    // The eight items have the indexes 0 to 7 and the last tab adds none, so its first row asks
    // for index 8, one past the end.
    QTest::newRow("empty last tab: range error, nothing started")
        << 3 << 0 << true << "" << "" << 0 << QStringList{"List index out of bounds (8)"} << QString();

    QTest::newRow("web address unchanged") << 0 << 0 << false << "http://a.example/" << "" << 0 << none << QString();
    QTest::newRow("secure web address unchanged")
        << 0 << 1 << false << "HTTPS://b.example/x y" << "" << 0 << none << QString();
    // The letters up to the colon decide: no slashes are needed after it, and the address goes out
    // without basepath in front.
    QTest::newRow("mixed case HTTP: unchanged") << 2 << 3 << false << "hTtP:relative" << "" << 0 << none << QString();
    QTest::newRow("document in a folder of the disc")
        << 1 << 0 << false << "@docs/c notes.html" << "" << 0 << none << QString();
    // Without http:, https: or mailto: at its start the text is a path on the disc, even when it
    // looks like a host name.
    QTest::newRow("bare host name is a file on the disc") << 2 << 0 << false << "@www.d.example" << "" << 0 << none << QString();
    QTest::newRow("shorter than five characters is a file") << 2 << 1 << false << "@ht:x" << "" << 0 << none << QString();
    QTest::newRow("mail address unchanged") << 2 << 2 << false << "mailto:f@example.com" << "" << 0 << none << QString();
    QTest::newRow("empty last tab more info: range error")
        << 3 << 0 << false << "" << "" << 0 << QStringList{"List index out of bounds (8)"} << QString();
}
// clang-format on

void tst_ItemActions::actsOnTheSelectedItem()
{
    QFETCH(int, tab);
    QFETCH(int, row);
    QFETCH(bool, install);
    QFETCH(QString, file);
    QFETCH(QString, directory);
    QFETCH(int, show);
    QFETCH(QStringList, errors);
    QFETCH(QString, parameters);

    Disc disc;
    auto form = openWindow();
    QVERIFY(form);
    select(*form, tab, row);
    disc.boxes.clear(); // showing an empty last tab reports the range error already

    if (install) {
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    } else {
        // This holds for the empty last tab too: its button stays enabled, so the click reaches
        // the action and produces the range error.
        QVERIFY(form->moreinfobtn->isEnabled());
        QTest::mouseClick(form->moreinfobtn, Qt::LeftButton);
    }

    // Compared before the requests, so that an unexpected error shows up by its text rather than
    // as a missing request.
    QCOMPARE(disc.errorTexts(), errors);
    if (file.isEmpty()) {
        QCOMPARE(disc.shell.requests.size(), std::size_t(0));
        // Called directly, the action does nothing either, or fails the same way.
        disc.boxes.clear();
        // guard() runs the action so that the range error of the empty tab ends in a recorded box,
        // as it does after a click. For Item F the call must add neither a box nor a request.
        Application().guard([&] { install ? form->executesetup2() : form->moreinfosetup(); });
        QCOMPARE(disc.errorTexts(), errors);
        QCOMPARE(disc.shell.requests.size(), std::size_t(0));
        return;
    }
    // QCOMPARE returns on a mismatch, so front() is not reached with an empty list. The count also
    // catches a click that acts twice.
    QCOMPARE(disc.shell.requests.size(), std::size_t(1));
    const ShellRequest &request = disc.shell.requests.front();
    QCOMPARE(request.file, disc.expand(file));
    QCOMPARE(QString::fromStdString(request.parameters), parameters);
    QCOMPARE(request.directory, disc.expand(directory));
    QCOMPARE(request.showCommand, show);
}

// clang-format off
void tst_ItemActions::everyTriggerActsOnce_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QStringList>("files"); // what reaches the shell, in order

    // Every row for tab 0 expects Item B, the second one, so a trigger that ignored the selection
    // would request Item A's setup.exe and fail.
    const QStringList installB{"@disk1/setup.exe"};
    const QStringList installC{"@disk2/install.sh"};
    const QStringList moreB{"HTTPS://b.example/x y"};
    const QStringList moreC{"@docs/c notes.html"};
    QTest::newRow("list: install by mouse") << 0 << 1 << "install click" << installB;
    QTest::newRow("list: install by Enter") << 0 << 1 << "install enter" << installB;
    QTest::newRow("list: install by Space") << 0 << 1 << "install space" << installB;
    QTest::newRow("list: install by Alt+I") << 0 << 1 << "alt i" << installB;
    // A second click is not swallowed: it makes a second, equal request.
    QTest::newRow("list: install clicked twice starts twice")
        << 0 << 1 << "install twice" << QStringList{"@disk1/setup.exe", "@disk1/setup.exe"};
    // Starts on row 0. If the double-click acted before the selection moved, "@setup.exe" would
    // arrive instead.
    QTest::newRow("list: double-click on a row selects it first") << 0 << 0 << "grid row 1" << installB;
    QTest::newRow("list: double-click below the rows") << 0 << 1 << "grid below" << installB;
    QTest::newRow("list: more info by mouse") << 0 << 1 << "more click" << moreB;
    QTest::newRow("list: more info by Enter") << 0 << 1 << "more enter" << moreB;
    QTest::newRow("list: more info by Space") << 0 << 1 << "more space" << moreB;
    QTest::newRow("list: more info by Alt+M") << 0 << 1 << "alt m" << moreB;
    // Row 4 is Item H, which has neither SETUPEXE nor MOREINFO: More Info is disabled, and a
    // double-click finds no setup name to start.
    QTest::newRow("list: disabled more info takes no click") << 2 << 4 << "more click" << QStringList{};
    QTest::newRow("list: disabled more info takes no Alt+M") << 2 << 4 << "alt m" << QStringList{};
    QTest::newRow("list: double-click on an item without setup") << 2 << 4 << "grid row 4" << QStringList{};

    QTest::newRow("single: install by mouse") << 1 << 0 << "install click" << installC;
    QTest::newRow("single: install by Alt+I") << 1 << 0 << "alt i" << installC;
    QTest::newRow("single: double-click on the picture") << 1 << 0 << "picture" << installC;
    QTest::newRow("single: double-click on the margin around it") << 1 << 0 << "picture margin" << installC;
    QTest::newRow("single: double-click on a label does nothing") << 1 << 0 << "label" << QStringList{};
    QTest::newRow("single: more info by mouse") << 1 << 0 << "more click" << moreC;
    QTest::newRow("single: more info by Alt+M") << 1 << 0 << "alt m" << moreC;
}
// clang-format on

void tst_ItemActions::everyTriggerActsOnce()
{
    QFETCH(int, tab);
    QFETCH(int, row);
    QFETCH(QString, trigger);
    QFETCH(QStringList, files);

    Disc disc;
    auto form = openWindow();
    QVERIFY(form);
    select(*form, tab, row);
    // Item H is the one selection in this table without a MOREINFO; the others must leave the
    // button enabled.
    QCOMPARE(form->moreinfobtn->isEnabled(), !(tab == 2 && row == 4));

    TDrawGrid *grid = form->DrawGrid1;
    if (trigger == "install click") {
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    } else if (trigger == "install twice") {
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    } else if (trigger == "install enter") {
        pressKey(form->BitBtn1, Qt::Key_Return);
    } else if (trigger == "install space") {
        pressKey(form->BitBtn1, Qt::Key_Space);
    } else if (trigger == "alt i") {
        // The key goes to the window and not to the button, so it can act only as a shortcut.
        QTest::keyClick(form.get(), Qt::Key_I, Qt::AltModifier);
    } else if (trigger == "grid row 1") {
        // A double-click: the first click of the pair, then the second press.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 1).center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 1).center());
        QCOMPARE(grid->Row(), 1);
    } else if (trigger == "grid row 4") {
        // select() has already put the grid on row 4, so no first click is needed. CellRect takes
        // the column first, then the row.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 4).center());
    } else if (trigger == "grid below") {
        // The point 20 pixels under the last row has to lie inside the viewport. If that row ends
        // at 99, the click falls on 119 and the height must be at least 120.
        const QRect last = grid->CellRect(1, grid->RowCount() - 1);
        QVERIFY(last.bottom() + 20 < grid->viewport()->height());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 20));
        // A double-click on the empty area must leave the selection alone, or install would act on
        // another item.
        QCOMPARE(grid->Row(), row);
    } else if (trigger == "picture") {
        QTest::mouseDClick(form->SImg, Qt::LeftButton, {}, form->SImg->rect().center());
    } else if (trigger == "picture margin") {
        // The bitmap is 60 wide, so a control wider than 68 leaves over 4 pixels on each side of a
        // centred picture; (3, 3) then misses the bitmap but still hits the control.
        QVERIFY(form->SImg->width() > 60 + 8);
        QTest::mouseDClick(form->SImg, Qt::LeftButton, {}, QPoint(3, 3));
    } else if (trigger == "label") {
        QTest::mouseDClick(form->SLbl1, Qt::LeftButton, {}, form->SLbl1->rect().center());
        QTest::mouseDClick(form->Slbl2, Qt::LeftButton, {}, form->Slbl2->rect().center());
    } else if (trigger == "more click") {
        QTest::mouseClick(form->moreinfobtn, Qt::LeftButton);
    } else if (trigger == "more enter") {
        pressKey(form->moreinfobtn, Qt::Key_Return);
    } else if (trigger == "more space") {
        pressKey(form->moreinfobtn, Qt::Key_Space);
    } else if (trigger == "alt m") {
        QTest::keyClick(form.get(), Qt::Key_M, Qt::AltModifier);
    } else {
        // A misspelt trigger would otherwise do nothing, and a row that expects no request would
        // pass.
        QFAIL("unknown trigger");
    }

    std::vector<std::string> expected;
    for (const QString &file : files)
        expected.push_back(disc.expand(file));
    // The list is built at the call, so it holds what has arrived after the wait below.
    const auto requested = [&] {
        std::vector<std::string> got;
        for (const ShellRequest &request : disc.shell.requests)
            got.push_back(request.file);
        return got;
    };
    // Mnemonics arrive as shortcut events; wait for the last expected request before comparing.
    QTRY_COMPARE(disc.shell.requests.size(), expected.size());
    QCOMPARE(requested(), expected);
    QCOMPARE(disc.errorTexts(), QStringList {});
}

void tst_ItemActions::singleViewActsOnTheItemOnShow()
{
    Disc disc;
    auto form = openWindow();
    QVERIFY(form);
    select(*form, 0, 1); // the hidden list keeps row 1 while the single tab shows C
    clickTab(*form, 1);
    QVERIFY(form->DrawGrid1->isHidden());
    // If the hidden list's row 1 were added to the single tab's first index, 2, the buttons would
    // reach index 3, Item D, and request d.exe.
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    QTest::mouseClick(form->moreinfobtn, Qt::LeftButton);
    QCOMPARE(disc.shell.requests.size(), std::size_t(2));
    // The parentheses keep the macro from splitting the braces at their commas. The comparison
    // covers file, parameters, directory and show command.
    QCOMPARE(disc.shell.requests[0],
        (ShellRequest {disc.basepath() + "disk2/install.sh", "", disc.basepath() + "disk2/", 5}));
    QCOMPARE(disc.shell.requests[1], (ShellRequest {disc.basepath() + "docs/c notes.html", "", "", 0}));

    // Back on the list, which starts again at its first row, the actions follow the list.
    clickTab(*form, 0);
    QCOMPARE(form->DrawGrid1->Row(), 0);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    QCOMPARE(disc.shell.requests.size(), std::size_t(3));
    QCOMPARE(disc.shell.requests[2].file, disc.basepath() + "setup.exe");
}

void tst_ItemActions::addressesAreRecognisedByTheirFirstLetters_data()
{
    // Bytes rather than QString, so that the non-ASCII byte of the last row reaches isAddress()
    // unconverted.
    QTest::addColumn<QByteArray>("moreinfo");
    QTest::addColumn<bool>("address");
    QTest::newRow("http") << QByteArray("http://x") << true;
    QTest::newRow("HTTP") << QByteArray("HTTP://x") << true;
    QTest::newRow("mixed case") << QByteArray("hTTp:x") << true;
    // The prefix alone is enough: five characters with nothing after the colon still count, so a
    // length check has to allow equality.
    QTest::newRow("exactly HTTP:") << QByteArray("http:") << true;
    QTest::newRow("https") << QByteArray("https://x") << true;
    QTest::newRow("HTTPS mixed") << QByteArray("HttPs://x") << true;
    QTest::newRow("exactly https:") << QByteArray("https:") << true;
    QTest::newRow("mailto") << QByteArray("mailto:sales@example.com") << true;
    QTest::newRow("MAILTO mixed") << QByteArray("MailTo:sales@example.com") << true;
    QTest::newRow("mail without colon") << QByteArray("mailto//sales@example.com") << false;
    QTest::newRow("mail without scheme") << QByteArray("sales@example.com") << false;
    QTest::newRow("shorter") << QByteArray("http") << false;
    // The colon must follow the scheme directly: "httpx:" has an x in the fifth place and
    // "httpss:" an s in the sixth, where http: and https: have their colons.
    QTest::newRow("no colon") << QByteArray("httpx://x") << false;
    QTest::newRow("httpss") << QByteArray("httpss://x") << false;
    QTest::newRow("ftp") << QByteArray("ftp://x") << false;
    QTest::newRow("blank first") << QByteArray(" http://x") << false;
    QTest::newRow("bare host") << QByteArray("www.example.com") << false;
    // The byte e8 is an ASCII h (68) with the top bit set; ignoring that bit when comparing
    // letters would make this a match.
    QTest::newRow("non-ASCII letters stay") << QByteArray("\xe8ttp:x") << false;
}

void tst_ItemActions::addressesAreRecognisedByTheirFirstLetters()
{
    QFETCH(QByteArray, moreinfo);
    QFETCH(bool, address);
    QCOMPARE(isAddress(moreinfo.toStdString()), address);
}

// clang-format off
void tst_ItemActions::documentLinksOpenThroughTheShell_data()
{
    QTest::addColumn<QByteArray>("href");
    QTest::addColumn<bool>("keyboard"); // Tab from About into the pane, Ctrl+Down, Enter; otherwise a click
    QTest::addColumn<QString>("file");  // "@" stands for basepath; empty: nothing reaches the shell

    QTest::newRow("web address, click")       << QByteArray("http://a.example/x?y=1&z=2") << false << "http://a.example/x?y=1&z=2";
    QTest::newRow("web address, keyboard")    << QByteArray("HTTPS://b.example/")         << true  << "HTTPS://b.example/";
    QTest::newRow("mail address, click")      << QByteArray("mailto:sales@example.com")   << false << "mailto:sales@example.com";
    QTest::newRow("mail address, keyboard")   << QByteArray("mailto:sales@example.com")   << true  << "mailto:sales@example.com";
    // The link's spelling gives way to that on the disc, where the test writes docs/guide.pdf.
    QTest::newRow("relative link in the catalogue's folder, click") << QByteArray("Docs\\Guide.PDF") << false << "@docs/guide.pdf";
    QTest::newRow("relative link, keyboard")  << QByteArray("docs\\guide.pdf")          << true  << "@docs/guide.pdf";
    QTest::newRow("program on the disc, as More Info") << QByteArray("disk2\\install.sh") << false << "@disk2/install.sh";
    // The test writes no gone.pdf, so there is no spelling to adopt: the name goes out as it is
    // written, with basepath in front.
    QTest::newRow("missing file handed on, nothing reported") << QByteArray("gone.pdf") << false << "@gone.pdf";
    QTest::newRow("file scheme opens nothing") << QByteArray("file:///bin/sh")           << false << "";
    QTest::newRow("above the disc opens nothing") << QByteArray("..\\..\\bin\\sh")  << true  << "";
    QTest::newRow("place in the document opens nothing") << QByteArray("#top")          << false << "";
}
// clang-format on

void tst_ItemActions::documentLinksOpenThroughTheShell()
{
    QFETCH(QByteArray, href);
    QFETCH(bool, keyboard);
    QFETCH(QString, file);

    Disc disc;
    disc.write("docs/guide.pdf", "%PDF");
    QByteArray field = href;
    // One backslash thus becomes four: reading the RTF leaves two, and reading the field's
    // argument leaves one.
    field.replace("\\", "\\\\\\\\"); // a backslash of the link: doubled in the field, escaped in RTF
    // fldinst carries the address and fldrslt the visible text, so only "here" is a link.
    disc.write("a.rtf",
        "{\\rtf1\\ansi Visit {\\field{\\*\\fldinst HYPERLINK \"" + field + "\"}{\\fldrslt here}} today.\\par}");
    // Replaces the catalogue written by the constructor, before the window opens. kDisc holds tabs
    // 0 to 3, so the added one is tab 4.
    disc.catalogue(kDisc + "0,M,Documented\r\n1\r\n2,DESCRIPTION,Item I\r\n2,RTF,a.rtf\r\n");
    auto form = openWindow();
    QVERIFY(form);
    select(*form, 4, 0);
    TRichEdit *pane = form->RichEdit1;
    // Neither the address nor the field code may show in the text; trimmed() drops white space
    // such as a closing line end.
    QCOMPARE(pane->Lines().Text().trimmed(), QStringLiteral("Visit here today."));

    if (keyboard) {
        form->BitBtn3->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form->BitBtn3));
        QTest::keyClick(form->BitBtn3, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pane));
        QTest::keyClick(pane, Qt::Key_Down, Qt::ControlModifier);
        // Ctrl+Down marks the link by selecting its text, and Enter then opens it; checking in
        // between tells a failed move from a failed opening.
        QCOMPARE(pane->textCursor().selectedText(), QStringLiteral("here"));
        QTest::keyClick(pane, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pane));
    } else {
        QTextCursor cursor = pane->document()->find(QStringLiteral("here"));
        // find() returns a cursor that selects "here". setPosition() drops the selection and puts
        // it between h and e, so the click falls inside the link and not on its edge. cursorRect()
        // is in viewport coordinates, hence the click on the viewport.
        cursor.setPosition(cursor.selectionStart() + 1);
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, pane->cursorRect(cursor).center());
    }

    // Holds for every row: a missing file or a link that opens nothing is passed over without an
    // error box.
    QCOMPARE(disc.errorTexts(), QStringList {});
    if (file.isEmpty()) {
        QCOMPARE(disc.shell.requests.size(), std::size_t(0));
        return;
    }
    QCOMPARE(disc.shell.requests.size(), std::size_t(1));
    // A link has no parameters and no directory, even for disk2/install.sh, and a show command of
    // 5, where the More Info rows expect 0.
    QCOMPARE(disc.shell.requests.front(), (ShellRequest {disc.expand(file), "", "", 5}));
}

// Supplies main(). The moc output is included below because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(tst_ItemActions)
#include "tst_itemactions.moc"
