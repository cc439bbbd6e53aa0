// The catalogue loader over small discs written to temporary folders: the grammar, the tab
// table, pictures and their sizes, failures that stop loading, and the first view's rules.

#include "launcher/catalogue.h"
#include "platform/text/errors.h"
#include "platform/text/paths.h"
#include "tests/testdisc.h"
#include "util/MySplitu.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

namespace {

// The split falls at width / 2 in whole pixels, so a 100 by 60 image has red in columns 0 to 49
// and blue in 50 to 99.
QImage twoColourImage(int width, int height)
{
    // Left half red, right half blue: shows that a scaled picture covers the whole area.
    QImage image(width, height, QImage::Format_RGB888);
    // The fill has to come first: the painter then covers only the left half, and the blue that
    // remains is the right half.
    image.fill(Qt::blue);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

// A small disc: the catalogue plus a few pictures and things that look like pictures.
struct Disc : TestDisc
{
    // Lays out good pictures of four different sizes, so a size alone tells which file was loaded,
    // and next to them things named .bmp that must fail in different ways.
    Disc()
    {
        // A folder with a picture's name: the path exists, yet opening it as a file has to fail.
        // It also serves as an unreadable catalogue.
        QVERIFY(QDir().mkpath(filePath("folder.bmp")));
        picture("pics/check.bmp", twoColourImage(64, 32));
        picture("pics/big.bmp", twoColourImage(100, 60));
        picture("pics/wide.bmp", twoColourImage(120, 10));
        // An indexed copy, so that tests can tell whether a palette survives loading.
        picture("pics/pal.bmp", twoColourImage(30, 20).convertToFormat(QImage::Format_Indexed8));
        // The content is PNG although the name says bmp, which shows whether the loader goes by
        // the bytes or accepts whatever Qt can decode.
        QVERIFY(twoColourImage(16, 16).save(filePath("fake.bmp"), "PNG"));
        write("text.bmp", "hello, not a picture\n");
        write("empty.bmp", "");
        // Only the BM mark and four more bytes, cut off inside the file header. The length is
        // passed because the zero bytes would otherwise end the literal early.
        write("short.bmp", QByteArray("BM\x36\x00\x00\x00", 6));
    }
};

// What a load left behind.
struct Loaded
{
    // Filled in place by the loader, so after a failure it still holds the tabs and items read up
    // to that point.
    TCatalogue catalogue;
    QStringList tabsAdded;
    QString error; // empty when loading ended normally
};

// Turns each byte into one character, so bytes that are not valid UTF-8 survive and can be
// compared. The two bytes C3 A9 come out as two characters, not as one accented letter.
QString latin1(const std::string &bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Writes the text as the disc's catalogue, loads it through CataloguePath and records captions and
// any error. Nothing in out is cleared first, so pass a fresh Loaded for each load.
void load(Disc &disc, const QByteArray &text, Loaded &out, const QString &fileName = "install.lis",
    DiscSystem system = thisSystem())
{
    disc.write(fileName, text);
    // Base path and system must be set before loading: pictures are looked up under the first, and
    // the second decides which suffixed keys apply.
    out.catalogue.basepath = disc.basepath();
    out.catalogue.system = system;
    // A failure is turned into text instead of leaving this function, so the caller can check the
    // message together with the half-filled catalogue. Anything not derived from Exception still
    // escapes and fails the test.
    try {
        LoadCatalogue(out.catalogue, CataloguePath(disc.basepath()),
            [&out](const std::string &caption) { out.tabsAdded << latin1(caption); });
    } catch (const Exception &error) {
        out.error = QString::fromStdString(error.Message());
    }
}

// "1|3S": each tab's start, with S for the single-item view.
QString describeTabs(const TCatalogue &catalogue)
{
    // Tabs count from 1 and slot 0 is no tab, hence the loop bounds. A start is also a 1-based
    // item number: for a tab with one item followed by an empty tab the result is "1|2", although
    // there is no item 2.
    QStringList tabs;
    for (int k = 1; k <= catalogue.tabcount; ++k) {
        const TTabEntry &entry = catalogue.tabs[static_cast<std::size_t>(k)];
        tabs << QString::number(entry.start) + (entry.single ? "S" : "");
    }
    return tabs.join('|');
}

// "[Tools] title=Disk checker pic=48x48 | [] description=x": each item's tab caption and the
// fields it was given.
QString describeItems(const TCatalogue &catalogue)
{
    QStringList items;
    for (const auto &item : catalogue.items) {
        QString text = "[" + latin1(item->tabcaption) + "]";
        // The order here fixes the order in the expected strings, whatever order the catalogue
        // lines had. Pointers avoid copying the values.
        const std::pair<const char *, const std::string *> fields[] = {
            {"title", &item->title},
            {"description", &item->description},
            {"rtf", &item->rtf},
            {"setupexe", &item->setupexe},
            {"parameters", &item->parameters},
            {"moreinfo", &item->moreinfo},
        };
        for (const auto &[name, value] : fields) {
            // An empty field is left out, so a value set to nothing reads the same as one that was
            // not set. Both arguments go into one arg call, so a percent sign followed by a digit
            // inside a value is not replaced.
            if (!value->empty())
                text += QString(" %1=%2").arg(name, latin1(*value));
        }
        // The size is printed last and is the only thing shown of a picture; tests that care about
        // its pixels look at the image itself.
        if (item->picture)
            text += QString(" pic=%1x%2").arg(item->picture->Width()).arg(item->picture->Height());
        items << text;
    }
    return items.join(" | ");
}

// Table rows: the catalogue's bytes and what loading it leaves (see describeTabs/describeItems).
void grammarRow(
    const char *name, const QByteArray &text, const QString &captions, const QString &tabs, const QString &items)
{
    // Values are streamed by position, so their order and types must match the addColumn calls of
    // grammar_data: text, captions, tabs, items.
    QTest::newRow(name) << text << captions << tabs << items;
}

void pictureRow(const char *name, const QByteArray &text, const QString &items)
{
    // Must match the two columns of pictures_data, text and then items.
    QTest::newRow(name) << text << items;
}

void failureRow(
    const char *name, const QByteArray &text, const QString &error, const QString &captions, const QString &items)
{
    // Must match failureStopsAtItsLine_data, where the error comes straight after the text. The
    // last three are all strings, so swapping them would compile and compare the wrong things.
    QTest::newRow(name) << text << error << captions << items;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot whose name ends in _data first, to fill
// the table for its partner, which then runs once per row. The tests that need files build their
// own Disc, so rows do not see each other's files.
class tst_Catalogue : public QObject
{
    Q_OBJECT
private slots:
    void exampleCatalogue();
    void grammar_data();
    void grammar();
    void tabTableGrowsPastTwenty_data();
    void tabTableGrowsPastTwenty();
    void pictures_data();
    void pictures();
    void scaledPictureCoversWholeArea();
    void fullSizePictureIsExactCopy();
    void fileNamedAgainSharesItsPicture_data();
    void fileNamedAgainSharesItsPicture();
    void failureStopsAtItsLine_data();
    void failureStopsAtItsLine();
    void unreadableCatalogue_data();
    void unreadableCatalogue();
    void catalogueNameIgnoresCase_data();
    void catalogueNameIgnoresCase();
    void catalogueForTheReader_data();
    void catalogueForTheReader();
    void readsSystemKeys_data();
    void readsSystemKeys();
    void valuesForOneSystem_data();
    void valuesForOneSystem();
    void observerSeesEveryLineRead();
    void loadingFromTextMatchesFile();
    void splitterKeepsTheRestAfterLoading_data();
    void splitterKeepsTheRestAfterLoading();
    void firstView_data();
    void firstView();
    void itemLookupChecksIndex_data();
    void itemLookupChecksIndex();
};

// Follows one realistic catalogue from text to result: CR LF line ends, keys in mixed case, a
// blank before a value, a backslash path, a value with a comma, a remark and both kinds of tab.
void tst_Catalogue::exampleCatalogue()
{
    Disc disc;
    Loaded loaded;
    load(disc,
        "0,M,Tools\r\n"
        "1\r\n"
        "2,TITLE,Disk checker\r\n"
        "2,picture, pics\\check.bmp\r\n"
        "2,RTF,docs\\check.rtf\r\n"
        "2,SETUPEXE,check\\setup.exe\r\n"
        "1\r\n"
        "2,DESCRIPTION,Fast, small\r\n"
        "0,S,Featured\r\n"
        "1\r\n"
        "2,PICTURE,pics\\big.bmp\r\n"
        "; a remark\r\n",
        loaded);
    const TCatalogue &c = loaded.catalogue;
    QCOMPARE(loaded.error, QString());
    QCOMPARE(loaded.tabsAdded, QStringList({"Tools", "Featured"}));
    // Still -1 although two tabs were loaded; unreadableCatalogue expects the same value after a
    // load that could not even start.
    QCOMPARE(c.notab, -1);
    // The caption of the last tab line read, not of the first tab.
    QCOMPARE(c.curtab, std::string("Featured"));
    QCOMPARE(c.tabcount, 2);
    QCOMPARE(c.itemcount, 3);
    QCOMPARE(c.items.size(), std::size_t(3));
    // Starts are 1-based item numbers: items 1 and 2 belong to Tools, so Featured starts at 3.
    QCOMPARE(c.tabs[1].start, 1);
    QVERIFY(!c.tabs[1].single);
    QCOMPARE(c.tabs[2].start, 3);
    QVERIFY(c.tabs[2].single);
    // The 64 by 32 picture became 48x48 in the list tab while the 100 by 60 one kept its size
    // under S, and "Fast, small" was cut at its comma.
    QCOMPARE(describeItems(c),
        QString("[Tools] title=Disk checker rtf=docs\\check.rtf setupexe=check\\setup.exe "
                "pic=48x48 | [Tools] description=Fast | [Featured] pic=100x60"));
    QVERIFY(!FirstViewIsSingle(c));
    // Rows of the first tab are the distance between the two starts, 3 - 1 = 2.
    QCOMPARE(FirstListRowCount(c), 2);
}

void tst_Catalogue::grammar_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("captions"); // tabs added, in order
    QTest::addColumn<QString>("tabs");
    QTest::addColumn<QString>("items");

    grammarRow("empty catalogue", QByteArray(), "", "", "");
    // Only the first fields 0, 1 and 2 mean something. Any other line is skipped without an error,
    // so remarks need no special mark.
    grammarRow("only ignored lines", QByteArray("; remark\n\n   \nx,TITLE,a\n3\n"), "", "", "");
    grammarRow("no tab lines", QByteArray("1\n2,TITLE,A\n1\n2,TITLE,B\n"), "", "", "[] title=A | [] title=B");
    grammarRow("attribute before any item creates item 1", QByteArray("2,TITLE,A\n2,DESCRIPTION,D\n1\n2,TITLE,B\n"), "",
        "", "[] title=A description=D | [] title=B");
    // The item is made before the key is looked at, so even a key that sets nothing leaves an
    // empty item behind.
    grammarRow("unknown key before any item creates item 1", QByteArray("2,COLOUR,red\n"), "", "", "[]");
    grammarRow("bare attribute line creates item 1", QByteArray("2\n"), "", "", "[]");
    // An item made by an attribute line gets no caption even though tab A is current. Tab A's
    // start was already fixed at 1, so this item still falls into its range.
    grammarRow(
        "attribute after tab line before its items", QByteArray("0,M,A\n2,TITLE,X\n1\n"), "A", "1", "[] title=X | [A]");
    // Attributes go to the last item, not to the current tab. B has no item yet, so the title
    // lands on A's item.
    grammarRow("attribute after tab line changes previous tab's last item",
        QByteArray("0,M,A\n1\n0,M,B\n2,TITLE,X\n1\n"), "A,B", "1|2", "[A] title=X | [B]");
    // A lower case s does give the single-item view, while for pictures it counts as a list; see
    // the rows in pictures_data.
    grammarRow("blanks around fields and lower s", QByteArray(" 0 , s ,  Big \n1\n"), "Big", "1S", "[Big]");
    grammarRow("other mode is a list", QByteArray("0,X,Other\n1\n0,m,Low\n"), "Other,Low", "1|2", "[Other]");
    // The first field is compared as text, not as a number: 00 is not 0. The item line after it
    // still works, only without a tab.
    grammarRow("two zeros ignored", QByteArray("00,M,T\n1\n"), "", "", "[]");
    grammarRow("signed digits ignored", QByteArray("+0,M,T\n-1\n+2,TITLE,x\n"), "", "", "");
    // Bytes up to 1F are trimmed at both ends of a field like blanks, but 7F stays. The literal is
    // split after \x1f and \x02 because the next characters, 2 and a, are hex digits and would be
    // drawn into the escape.
    grammarRow("control bytes trimmed",
        QByteArray("\t1\x01\n\x1f"
                   "2\t,\vtitle\f,\x02"
                   "a\x7f\n"),
        "", "", "[] title=a\x7f");
    grammarRow("keys in any case, later value stays", QByteArray("1\n2,title,first\n2, TiTlE ,second\n"), "", "",
        "[] title=second");
    grammarRow("value cut at first comma", QByteArray("1\n2,DESCRIPTION,Fast, small\n"), "", "", "[] description=Fast");
    // PARAMETERS is not among these keys; valuesForOneSystem_data covers it.
    grammarRow("every text key",
        QByteArray("1\n2,TITLE,t\n2,DESCRIPTION,d\n2,RTF,r.rtf\n2,SETUPEXE,s.sh\n2,MOREINFO,https://x\n"), "", "",
        "[] title=t description=d rtf=r.rtf setupexe=s.sh moreinfo=https://x");
    grammarRow("values keep case and inner blanks", QByteArray("1\n2,RTF,  Docs\\My File.RTF \t\n"), "", "",
        "[] rtf=Docs\\My File.RTF");
    // Two tabs with empty captions join to a single comma. The missing mode of the first tab makes
    // it a list, and the item keeps an empty title, which is not shown.
    grammarRow("missing fields read as empty", QByteArray("0\n1\n2,TITLE\n0,S\n"), ",", "1|2S", "[]");
    // An item line uses its first field only, so TITLE,x after the 1 does not set a title.
    grammarRow("fields after the third are not read", QByteArray("0,M,Cap,extra\n1,TITLE,x\n"), "Cap", "1", "[Cap]");
    grammarRow("empty first field ignored", QByteArray(",M,T\n,TITLE,x\n"), "", "", "");
    // Keys must match whole. Were PICTUREX taken for PICTURE, loading would stop with an error,
    // since gone.bmp does not exist.
    grammarRow("empty or unknown key sets nothing", QByteArray("1\n2,,x\n2,PICTUREX,gone.bmp\n"), "", "", "[]");
    // The mark becomes part of the first field, which then is no longer 0, so the tab is lost
    // while the item stays. The literal is split because the 0 would otherwise extend the last hex
    // escape.
    grammarRow("byte order mark makes first line ignored",
        QByteArray("\xef\xbb\xbf"
                   "0,M,Tools\n1\n"),
        "", "", "[]");
    // The title keeps the part before the zero byte, and the rest of the text, including tab B, is
    // dropped. The explicit length carries the literal past that zero byte.
    grammarRow("nul byte ends the catalogue", QByteArray("0,M,A\n1\n2,TITLE,ab\0cd\n0,M,B\n1\n", 29), "A", "1",
        "[A] title=ab");
    // A lone CR ends a line. B is the last line and has no items, so its start, 2, lies one past
    // the only item.
    grammarRow("cr only lines", QByteArray("0,M,A\r1\r2,TITLE,x\r0,S,B"), "A,B", "1|2S", "[A] title=x");
    grammarRow("last line without end", QByteArray("1\n2,TITLE,last"), "", "", "[] title=last");
    // Equal starts are how an empty tab shows: A begins at 1 and so does B.
    grammarRow("two tabs at start, first empty", QByteArray("0,M,A\n0,M,B\n1\n"), "A,B", "1|1", "[B]");
    grammarRow("last tab without items", QByteArray("0,M,A\n1\n0,M,B\n"), "A,B", "1|2", "[A]");
    // Items before the first tab belong to none, have empty captions and push A's start to 3.
    grammarRow("items before first tab", QByteArray("1\n1\n0,M,A\n1\n0,M,B\n1\n"), "A,B", "3|4", "[] | [] | [A] | [B]");
    // One Latin-1 byte and two UTF-8 letters in the same catalogue: neither is converted. The
    // expected text is built with fromLatin1 because a plain literal would be decoded as UTF-8.
    grammarRow("bytes kept as they are", QByteArray("0,M,Caf\xe9\n1\n2,TITLE,\xc3\xa9t\xc3\xa9\n"),
        QString::fromLatin1("Caf\xe9"), "1", QString::fromLatin1("[Caf\xe9] title=\xc3\xa9t\xc3\xa9"));
}

void tst_Catalogue::grammar()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, captions);
    QFETCH(QString, tabs);
    QFETCH(QString, items);
    Disc disc;
    Loaded loaded;
    load(disc, text, loaded);
    const TCatalogue &c = loaded.catalogue;
    QCOMPARE(loaded.error, QString());
    QCOMPARE(loaded.tabsAdded.join(','), captions);
    QCOMPARE(describeTabs(c), tabs);
    QCOMPARE(describeItems(c), items);
    // The callback has to run once for each tab counted, also when the caption is empty.
    QCOMPARE(c.tabcount, static_cast<int>(loaded.tabsAdded.size()));
    QCOMPARE(c.itemcount, static_cast<int>(c.items.size()));
    // The table has one slot more than there are tabs, because index 0 is not used for a tab.
    QCOMPARE(c.tabs.size(), std::size_t(c.tabcount) + 1);
    // Without a tab line the current caption stays empty; otherwise it follows the latest one.
    QCOMPARE(latin1(c.curtab), loaded.tabsAdded.isEmpty() ? QString() : loaded.tabsAdded.last());
}

// One row at twenty, one just past it and one far beyond, so that a table that grows only once
// would also be caught.
void tst_Catalogue::tabTableGrowsPastTwenty_data()
{
    QTest::addColumn<int>("tabCount");
    QTest::newRow("20 tabs") << 20;
    QTest::newRow("21 tabs") << 21;
    QTest::newRow("300 tabs") << 300;
}

void tst_Catalogue::tabTableGrowsPastTwenty()
{
    QFETCH(int, tabCount);
    // Tab k holds k items; odd tabs are single-item views.
    QByteArray text;
    // Uneven tab sizes make a wrong start visible. Tab k starts at 1 + k(k - 1) / 2, so tab 3
    // starts at 4, and 300 tabs hold 45150 items.
    for (int k = 1; k <= tabCount; ++k) {
        text += QByteArray("0,") + (k % 2 ? "S" : "M") + ",Tab " + QByteArray::number(k) + "\n";
        for (int i = 0; i < k; ++i)
            text += "1\n";
    }
    Disc disc;
    Loaded loaded;
    load(disc, text, loaded);
    const TCatalogue &c = loaded.catalogue;
    QCOMPARE(loaded.error, QString());
    QCOMPARE(c.tabcount, tabCount);
    QCOMPARE(loaded.tabsAdded.size(), tabCount);
    QCOMPARE(c.tabs.size(), std::size_t(tabCount) + 1);
    // Rebuilds the expected starts by adding up the tab sizes: 1, 2, 4, 7 and so on. After the
    // loop it is one more than the number of items.
    int start = 1;
    for (int k = 1; k <= tabCount; ++k) {
        QCOMPARE(c.tabs[std::size_t(k)].start, start);
        QCOMPARE(c.tabs[std::size_t(k)].single, k % 2 == 1);
        QCOMPARE(loaded.tabsAdded[k - 1], "Tab " + QString::number(k));
        start += k;
    }
    QCOMPARE(c.itemcount, start - 1);
    // item() counts from 0 while tab starts count from 1, so the last item is at itemcount - 1.
    QCOMPARE(c.item(c.itemcount - 1).tabcaption, "Tab " + std::to_string(tabCount));
}

void tst_Catalogue::pictures_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("items");
    // The source is 100 by 60 in the next few rows, so 48x48 means shrunk and 100x60 means left
    // alone.
    pictureRow("list tab shrinks", QByteArray("0,M,T\n1\n2,PICTURE,pics\\big.bmp\n"), "[T] pic=48x48");
    pictureRow("exact S keeps full size", QByteArray("0,S,T\n1\n2,PICTURE,pics\\big.bmp\n"), "[T] pic=100x60");
    pictureRow("S with blanks keeps full size", QByteArray("0, S ,T\n1\n2,PICTURE,pics\\big.bmp\n"), "[T] pic=100x60");
    // For pictures the mode must be a capital S after trimming. Together with the "lower s" row of
    // firstView_data this means such a tab shows single items with shrunk pictures.
    pictureRow("lower s shrinks", QByteArray("0,s,T\n1\n2,PICTURE,pics\\big.bmp\n"), "[T] pic=48x48");
    pictureRow("other mode shrinks", QByteArray("0,Q,T\n1\n2,PICTURE,pics\\big.bmp\n"), "[T] pic=48x48");
    pictureRow("no tab line shrinks", QByteArray("1\n2,PICTURE,pics\\big.bmp\n"), "[] pic=48x48");
    // The proportions are not kept: 120 by 10 becomes 48 by 48.
    pictureRow("wide picture stretched to square", QByteArray("1\n2,PICTURE,pics/wide.bmp\n"), "[] pic=48x48");
    // Key, folder and file name may differ in case from the disc, and backslashes work as
    // separators, also where the disc's file system is strict about both.
    pictureRow("name in another case", QByteArray("0,S,T\n1\n2, Picture ,  PICS\\BIG.BMP \n"), "[T] pic=100x60");
    pictureRow("second picture replaces first",
        QByteArray("0,S,T\n1\n2,PICTURE,pics\\big.bmp\n2,PICTURE,pics\\check.bmp\n"), "[T] pic=64x32");
    pictureRow("picture before any item creates item 1", QByteArray("2,PICTURE,pics\\check.bmp\n"), "[] pic=48x48");
    // The picture goes to A's item, yet it is shrunk because B's line was the latest to set the
    // mode.
    pictureRow("mode of latest tab line decides", QByteArray("0,S,A\n1\n0,M,B\n2,PICTURE,pics\\big.bmp\n1\n"),
        "[A] pic=48x48 | [B]");
    pictureRow("palette bitmap", QByteArray("0,S,T\n1\n2,PICTURE,pics\\pal.bmp\n"), "[T] pic=30x20");
    pictureRow("value cut at comma", QByteArray("0,S,T\n1\n2,PICTURE,pics\\check.bmp,ignored\n"), "[T] pic=64x32");
}

void tst_Catalogue::pictures()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, items);
    Disc disc;
    Loaded loaded;
    load(disc, text, loaded);
    QCOMPARE(loaded.error, QString());
    QCOMPARE(describeItems(loaded.catalogue), items);
}

// Checks the pixels, since the size alone would also be right for a small picture centred on a 48
// by 48 ground.
void tst_Catalogue::scaledPictureCoversWholeArea()
{
    Disc disc;
    Loaded loaded;
    load(disc, "1\n2,PICTURE,pics\\wide.bmp\n", loaded);
    QCOMPARE(loaded.error, QString());
    const QImage image = loaded.catalogue.item(0).picture->image();
    QCOMPARE(image.size(), QSize(48, 48));
    // Each axis is scaled on its own: red on the whole left half, blue on the right, top to bottom.
    for (int y : {0, 24, 47}) {
        // The columns 2 and 45 are well away from the colour change in the middle, so blending
        // there cannot affect the result. With kept proportions the picture would be only 4 rows
        // high and rows 0 and 47 would show something else.
        QCOMPARE(QColor(image.pixel(2, y)), QColor(Qt::red));
        QCOMPARE(QColor(image.pixel(45, y)), QColor(Qt::blue));
    }
}

// Under S the loader must neither scale nor convert; one indexed and one RGB picture are checked.
void tst_Catalogue::fullSizePictureIsExactCopy()
{
    Disc disc;
    Loaded loaded;
    load(disc, "0,S,T\n1\n2,PICTURE,pics\\pal.bmp\n1\n2,PICTURE,pics\\big.bmp\n", loaded);
    QCOMPARE(loaded.error, QString());
    const QImage indexed = loaded.catalogue.item(0).picture->image();
    QCOMPARE(indexed.format(), QImage::Format_Indexed8); // the palette is kept
    QImage expected(QString::fromStdString(disc.basepath() + "pics/pal.bmp"), "BMP");
    // Both sides are brought to one format so that only the colours are compared, not how the
    // pixels are stored.
    QCOMPARE(indexed.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    const QImage big = loaded.catalogue.item(1).picture->image();
    // Compared with the drawing itself instead of the file, so an error in reading the file cannot
    // hide on both sides.
    QCOMPARE(big.convertToFormat(QImage::Format_RGB32), twoColourImage(100, 60).convertToFormat(QImage::Format_RGB32));
}

// A file named by many items is decoded once for each size: the items share its pixels.
// Columns: for each item, the first item whose picture holds the same pixels.
void tst_Catalogue::fileNamedAgainSharesItsPicture_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<int>>("sharesWith");
    // The spelling of the name does not matter, only the file it leads to. The third item has its
    // own pixels, so the first holder it finds is itself, at index 2.
    QTest::newRow("list items, one file in two spellings, then another file")
        << QByteArray("0,M,T\n1\n2,PICTURE,pics\\big.bmp\n1\n2,PICTURE,PICS/Big.bmp\n1\n2,PICTURE,pics\\check.bmp\n")
        << QList<int> {0, 0, 2};
    QTest::newRow("large items") << QByteArray("0,S,T\n1\n2,PICTURE,pics\\big.bmp\n1\n2,PICTURE,pics\\big.bmp\n")
                                 << QList<int> {0, 0};
    // The middle item needs the shrunk version and gets its own pixels. The last one goes back to
    // those of item 0, so the full-size version must still be kept after the other size was made.
    QTest::newRow("large, list, large again") << QByteArray(
        "0,S,A\n1\n2,PICTURE,pics\\big.bmp\n0,M,B\n1\n2,PICTURE,pics\\big.bmp\n0,S,C\n1\n2,"
        "PICTURE,pics\\big.bmp\n") << QList<int> {0, 1, 0};
    QTest::newRow("lower s shrinks as a list does")
        << QByteArray("0,M,A\n1\n2,PICTURE,pics\\big.bmp\n0,s,B\n1\n2,PICTURE,pics\\big.bmp\n") << QList<int> {0, 0};
}

void tst_Catalogue::fileNamedAgainSharesItsPicture()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<int>, sharesWith);
    Disc disc;
    Loaded loaded;
    load(disc, text, loaded);
    QCOMPARE(loaded.error, QString());
    const TCatalogue &c = loaded.catalogue;
    QCOMPARE(c.itemcount, sharesWith.size());
    QList<int> found;
    for (int i = 0; i < c.itemcount; ++i) {
        // Comparing addresses shows sharing where comparing contents would not. constBits must be
        // used, because bits() would detach a shared image and give it a new address.
        const uchar *pixels = c.item(i).picture->image().constBits();
        int first = 0;
        // Needs no bound: it stops at item i at the latest, whose own pixels match.
        while (c.item(first).picture->image().constBits() != pixels)
            ++first;
        found << first;
    }
    QCOMPARE(found, sharesWith);
}

void tst_Catalogue::failureStopsAtItsLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error"); // %1 stands for basepath
    QTest::addColumn<QString>("captions");
    QTest::addColumn<QString>("items");

    // Added behind each failing line. If loading went on, the title, the tab Later or another item
    // would turn up in the results.
    const QByteArray after = "\n2,TITLE,after\n0,M,Later\n1\n";
    failureRow("missing picture", "0,M,A\n1\n2,TITLE,t\n2,PICTURE,gone.bmp" + after, "Cannot open file %1gone.bmp", "A",
        "[A] title=t");
    // The message has the path after lookup: the folder was found as pics and the backslash
    // turned, while the missing file keeps the catalogue's spelling.
    failureRow("missing picture, path as tried", "0,M,A\n1\n2,PICTURE,PICS\\Gone.BMP" + after,
        "Cannot open file %1pics/Gone.BMP", "A", "[A]");
    failureRow(
        "folder as picture", "0,M,A\n1\n2,PICTURE,folder.bmp" + after, "Cannot open file %1folder.bmp", "A", "[A]");
    // The blanks are trimmed away, so the path is the base path alone, and that folder cannot be
    // opened as a file.
    failureRow(
        "empty picture name is the disc folder", "0,M,A\n1\n2,PICTURE,  " + after, "Cannot open file %1", "A", "[A]");
    failureRow("png renamed bmp", "0,M,A\n1\n2,PICTURE,fake.bmp" + after, "Bitmap image is not valid", "A", "[A]");
    failureRow("text file as picture", "0,M,A\n1\n2,PICTURE,text.bmp" + after, "Bitmap image is not valid", "A", "[A]");
    // An empty file does open, so this fails in decoding, with the other message.
    failureRow(
        "empty file as picture", "0,M,A\n1\n2,PICTURE,empty.bmp" + after, "Bitmap image is not valid", "A", "[A]");
    failureRow("truncated bitmap", "0,M,A\n1\n2,PICTURE,short.bmp" + after, "Bitmap image is not valid", "A", "[A]");
    // The new picture takes the old one's place only once it has been decoded, so a bad file
    // leaves the item as it was.
    failureRow("item keeps earlier picture", "0,S,A\n1\n2,PICTURE,pics\\big.bmp\n2,PICTURE,fake.bmp" + after,
        "Bitmap image is not valid", "A", "[A] pic=100x60");
    failureRow("earlier tabs and items kept", "0,M,A\n1\n1\n0,S,B\n1\n2,TITLE,b\n2,PICTURE,gone.bmp" + after,
        "Cannot open file %1gone.bmp", "A,B", "[A] | [A] | [B] title=b");
    // Here too the item is made before the picture is opened, so it stays behind, empty.
    failureRow(
        "failing picture creates item 1 first", "2,PICTURE,gone.bmp" + after, "Cannot open file %1gone.bmp", "", "[]");
}

void tst_Catalogue::failureStopsAtItsLine()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QFETCH(QString, captions);
    QFETCH(QString, items);
    Disc disc;
    Loaded loaded;
    load(disc, text, loaded);
    // Each disc has its own folder, so the base path can only be filled in at run time. Rows
    // without %1 are left unchanged.
    QCOMPARE(loaded.error, error.replace("%1", QString::fromStdString(disc.basepath())));
    QCOMPARE(loaded.tabsAdded.join(','), captions);
    QCOMPARE(describeItems(loaded.catalogue), items);
    // The counts must agree with what is stored even when loading stopped in the middle.
    QCOMPARE(loaded.catalogue.itemcount, static_cast<int>(loaded.catalogue.items.size()));
    QCOMPARE(loaded.catalogue.tabcount, static_cast<int>(loaded.tabsAdded.size()));
}

void tst_Catalogue::unreadableCatalogue_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("folder") << "folder.bmp";
    QTest::newRow("missing") << "nothing.lis";
}

void tst_Catalogue::unreadableCatalogue()
{
    QFETCH(QString, name);
    Disc disc;
    TCatalogue catalogue;
    catalogue.basepath = disc.basepath();
    bool tabAdded = false;
    // The path is joined directly, without CataloguePath, so the loader meets the folder or the
    // missing file itself.
    const std::string path = disc.basepath() + name.toStdString();
    try {
        LoadCatalogue(catalogue, path, [&](const std::string &) { tabAdded = true; });
        // Without this line a load that wrongly succeeds would go on to the checks below and could
        // pass them.
        QFAIL("no error");
    } catch (const EFOpenError &error) {
        // Only this error type is caught; another one would leave the test and fail it.
        QCOMPARE(error.Message(), "Cannot open file " + path);
    }
    QCOMPARE(catalogue.notab, -1);
    QVERIFY(!tabAdded);
    QVERIFY(catalogue.items.empty());
}

void tst_Catalogue::catalogueNameIgnoresCase_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("found");
    QTest::newRow("exact") << "install.lis" << true;
    QTest::newRow("upper case") << "INSTALL.LIS" << true;
    QTest::newRow("mixed case") << "Install.Lis" << true;
    QTest::newRow("other name") << "install.lst" << false;
}

// When a file matches, CataloguePath must give its name as spelled on the disc. When none does, it
// still gives a path, with install.lis in lower case, and leaves the failure to whoever opens it.
void tst_Catalogue::catalogueNameIgnoresCase()
{
    QFETCH(QString, fileName);
    QFETCH(bool, found);
    Disc disc;
    disc.write(fileName, "0,M,Found\n");
    const std::string path = CataloguePath(disc.basepath());
    QCOMPARE(FileExists(path), found);
    QCOMPARE(QString::fromStdString(path),
        QString::fromStdString(disc.basepath()) + (found ? fileName : QString("install.lis")));
}

void tst_Catalogue::catalogueForTheReader_data()
{
    // The disc's files, the language install.lis is written in, the reader's languages in
    // order, and the file opened with its language.
    QTest::addColumn<QString>("files");
    QTest::addColumn<QString>("defaultLanguage");
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("language");
    const QString disc = "install.lis install.ja.lis install.de.lis install.pt-BR.lis install.zh-Hant.lis";
    // An empty default language counts as en, which is then reported for install.lis.
    QTest::newRow("no preference") << disc << ""
                                   << ""
                                   << "install.lis"
                                   << "en";
    QTest::newRow("exact") << disc << ""
                           << "ja"
                           << "install.ja.lis"
                           << "ja";
    // A region falls back to its bare language, and the answer names the catalogue's language, de,
    // not the reader's de-AT.
    QTest::newRow("language alone serves a region") << disc << ""
                                                    << "de-AT"
                                                    << "install.de.lis"
                                                    << "de";
    QTest::newRow("a region serves the language") << disc << ""
                                                  << "pt"
                                                  << "install.pt-BR.lis"
                                                  << "pt-BR";
    // The tags share only zh; the match rests on Taiwan being written in traditional script, Hant.
    QTest::newRow("Taiwan") << disc << ""
                            << "zh-TW"
                            << "install.zh-Hant.lis"
                            << "zh-Hant";
    QTest::newRow("no catalogue for the language") << disc << ""
                                                   << "ko"
                                                   << "install.lis"
                                                   << "en";
    // install.lis takes part as a catalogue in its own language, so en is served by it before de
    // is tried.
    QTest::newRow("the default language first") << disc << ""
                                                << "en de"
                                                << "install.lis"
                                                << "en";
    QTest::newRow("a later preference") << disc << ""
                                        << "ko de"
                                        << "install.de.lis"
                                        << "de";
    // With fr as the default language, fr-CA falls back to install.lis, and this first preference
    // wins over an exact match for the second.
    QTest::newRow("default language named") << disc << "fr"
                                            << "fr-CA de"
                                            << "install.lis"
                                            << "fr";
    QTest::newRow("default language not preferred") << disc << "fr"
                                                    << ""
                                                    << "install.lis"
                                                    << "fr";
    // Both path and language come back in the file's own spelling, hence JA in capitals.
    QTest::newRow("letter case of the file") << "install.lis INSTALL.JA.LIS"
                                             << ""
                                             << "ja-JP"
                                             << "INSTALL.JA.LIS"
                                             << "JA";
    // A single letter and a tag with an underscore do not count as languages, although the reader
    // asks for x and de-DE.
    QTest::newRow("not a language tag") << "install.lis install.x.lis install.de_DE.lis"
                                        << ""
                                        << "x de-DE"
                                        << "install.lis"
                                        << "en";
    // Writing x below it makes install.ja.lis a folder, which must not be chosen.
    QTest::newRow("a folder of that name") << "install.lis install.ja.lis/x"
                                           << ""
                                           << "ja"
                                           << "install.lis"
                                           << "en";
    QTest::newRow("no install.lis, the reader's") << "install.ja.lis"
                                                  << ""
                                                  << "ja"
                                                  << "install.ja.lis"
                                                  << "ja";
    // The answer is install.lis even though the disc has none: the choice does not report this,
    // opening the path will.
    QTest::newRow("no install.lis, none for the reader") << "install.ja.lis"
                                                         << ""
                                                         << "de"
                                                         << "install.lis"
                                                         << "en";
}

void tst_Catalogue::catalogueForTheReader()
{
    QFETCH(QString, files);
    QFETCH(QString, defaultLanguage);
    QFETCH(QString, preferred);
    QFETCH(QString, opened);
    QFETCH(QString, language);
    Disc disc;
    for (const QString &file : files.split(u' '))
        disc.write(file, "0,M,A\r\n");
    std::vector<std::string> tags;
    // Empty parts are skipped because splitting an empty string would give one empty tag instead
    // of an empty list.
    for (const QString &tag : preferred.split(u' ', Qt::SkipEmptyParts))
        tags.push_back(tag.toStdString());
    const CatalogueChoice choice = ChooseCatalogue(disc.basepath(), tags, defaultLanguage.toStdString());
    QCOMPARE(QString::fromStdString(choice.path), QString::fromStdString(disc.basepath()) + opened);
    QCOMPARE(QString::fromStdString(choice.language), language);
}

void tst_Catalogue::readsSystemKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("read"); // on Linux: the key, then k(nown) s(uffixed) a(pplies)
    QTest::newRow("plain") << "SETUPEXE"
                           << "SETUPEXE ka";
    QTest::newRow("new key") << "PARAMETERS"
                             << "PARAMETERS ka";
    QTest::newRow("this system") << "SETUPEXE.LINUX"
                                 << "SETUPEXE ksa";
    // A known key with a known suffix comes back without the suffix, whether or not it applies to
    // this system.
    QTest::newRow("the other system") << "PICTURE.WINDOWS"
                                      << "PICTURE ks";
    QTest::newRow("unknown suffix") << "SETUPEXE.MAC"
                                    << "SETUPEXE.MAC";
    QTest::newRow("suffix with more after it") << "SETUPEXE.LINUX64"
                                               << "SETUPEXE.LINUX64";
    // Only one suffix can be taken off. What would be left, RTF.WINDOWS, is not a known key, so
    // the whole text comes back with no flags.
    QTest::newRow("two suffixes") << "RTF.WINDOWS.LINUX"
                                  << "RTF.WINDOWS.LINUX";
    QTest::newRow("suffix alone") << ".LINUX"
                                  << ".LINUX";
    // The suffix is removed only from a known key; otherwise the key is returned unchanged and
    // does not count as suffixed.
    QTest::newRow("unknown key with a suffix") << "COLOUR.LINUX"
                                               << "COLOUR.LINUX";
    QTest::newRow("dot without a suffix") << "TITLE."
                                          << "TITLE.";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_Catalogue::readsSystemKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, read);
    const std::string upper = key.toStdString();
    const AttributeKey k = readAttributeKey(upper, DiscSystem::Linux);
    QString flags = QString(k.known ? "k" : "") + (k.suffixed ? "s" : "") + (k.applies ? "a" : "");
    QCOMPARE(QString::fromStdString(std::string(k.key)) + (flags.isEmpty() ? "" : " " + flags), read);
    // The same key for Windows differs only in whom a suffixed key applies to.
    const AttributeKey w = readAttributeKey(upper, DiscSystem::Windows);
    QCOMPARE(w.key, k.key);
    QCOMPARE(w.known, k.known);
    // A plain known key applies to both systems, a suffixed one to exactly one, and an unknown one
    // to neither. For SETUPEXE.LINUX, Linux says yes and so Windows must say no.
    QCOMPARE(w.applies, k.known && (!k.suffixed || !k.applies));
}

void tst_Catalogue::valuesForOneSystem_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("windows"); // items, then the error after " ! " when loading stops
    QTest::addColumn<QString>("linux");
    QTest::newRow("no suffixes: the same everywhere")
        << QByteArray("1\n2,SETUPEXE,s.exe\n2,PARAMETERS,/S\n") << "[] setupexe=s.exe parameters=/S"
        << "[] setupexe=s.exe parameters=/S";
    QTest::newRow("own value after the plain one")
        << QByteArray("1\n2,SETUPEXE,s.exe\n2,SETUPEXE.LINUX,s.sh\n") << "[] setupexe=s.exe"
        << "[] setupexe=s.sh";
    // On Linux the suffixed value wins although the plain one comes later. Windows skips the Linux
    // line, takes s.exe and then replaces it with w.msi.
    QTest::newRow("own value before the plain one stays")
        << QByteArray("1\n2,SETUPEXE.LINUX,s.sh\n2,SETUPEXE,s.exe\n2,setupexe.windows,w.msi\n") << "[] setupexe=w.msi"
        << "[] setupexe=s.sh";
    // Among values of the same rank the last one wins: b.rtf replaces a.rtf, and the plain c.rtf
    // cannot replace either on Linux.
    QTest::newRow("suffix in any case, later own value replaces")
        << QByteArray("1\n2,RTF.Linux,a.rtf\n2, rtf.LINUX ,b.rtf\n2,RTF,c.rtf\n") << "[] rtf=c.rtf"
        << "[] rtf=b.rtf";
    QTest::newRow("only for the other system: nothing")
        << QByteArray("1\n2,MOREINFO.WINDOWS,help.chm\n2,TITLE,t\n") << "[] title=t moreinfo=help.chm"
        << "[] title=t";
    QTest::newRow("unknown suffixes do nothing anywhere")
        << QByteArray("1\n2,SETUPEXE,s\n2,SETUPEXE.MAC,m\n2,SETUPEXE.LINUX64,l\n2,TITLE.,t\n") << "[] setupexe=s"
        << "[] setupexe=s";
    // What a suffixed line has locked is forgotten at the next item: on Windows the second item
    // takes the plain title although the first had one of its own.
    QTest::newRow("each item starts afresh")
        << QByteArray("1\n2,TITLE.WINDOWS,w\n1\n2,TITLE,plain\n") << "[] title=w | [] title=plain"
        << "[] | [] title=plain";
    QTest::newRow("parameters per system")
        << QByteArray("1\n2,SETUPEXE,s\n2,PARAMETERS,/q\n2,PARAMETERS.LINUX,--quiet \"a b\"\n")
        << "[] setupexe=s parameters=/q"
        << "[] setupexe=s parameters=--quiet \"a b\"";
    // A picture for the other system is not read at all: no cost, no error.
    QTest::newRow("other system's picture not read")
        << QByteArray("0,S,A\n1\n2,PICTURE.WINDOWS,text.bmp\n") << "[A] ! Bitmap image is not valid"
        << "[A]";
    // On Linux the picture is already settled, so gone.bmp is not opened and its absence does no
    // harm. Windows skips the first line and fails on the second.
    QTest::newRow("plain picture after this system's not read")
        << QByteArray("0,S,A\n1\n2,PICTURE.LINUX,pics\\check.bmp\n2,PICTURE,gone.bmp\n")
        << "[A] ! Cannot open file @gone.bmp"
        << "[A] pic=64x32";
    QTest::newRow("this system's picture replaces the plain one")
        << QByteArray("0,M,A\n1\n2,PICTURE,pics\\big.bmp\n2,PICTURE.linux,pics\\wide.bmp\n") << "[A] pic=48x48"
        << "[A] pic=48x48";
}

void tst_Catalogue::valuesForOneSystem()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, windows);
    QFETCH(QString, linux);
    // Each system gets a new disc and catalogue, so nothing from the Windows load can reach the
    // Linux one.
    for (const DiscSystem system : {DiscSystem::Windows, DiscSystem::Linux}) {
        Disc disc;
        Loaded loaded;
        load(disc, text, loaded, "install.lis", system);
        QString result = describeItems(loaded.catalogue);
        if (!loaded.error.isEmpty())
            result += " ! " + loaded.error.replace(QString::fromStdString(disc.basepath()), "@");
        QCOMPARE(result, system == DiscSystem::Windows ? windows : linux);
        // Any line for one system marks the catalogue, whichever system reads it.
        const QRegularExpression suffix("\\.(windows|linux)\\b", QRegularExpression::CaseInsensitiveOption);
        // The word boundary keeps LINUX64 from counting. The mark must also be set when loading
        // stops: in the row where PICTURE.WINDOWS names a text file, Windows fails on that very
        // line and the catalogue is still marked.
        QCOMPARE(loaded.catalogue.systemValues, QString::fromLatin1(text).contains(suffix));
    }
}

void tst_Catalogue::observerSeesEveryLineRead()
{
    struct Recorder : CatalogueObserver
    {
        QStringList lines;
        void lineRead(int lineNumber, const std::string &line) override
        {
            lines << QString::number(lineNumber) + ":" + QString::fromStdString(line);
        }
    } recorder;
    Disc disc;
    // Mixes the three line ends. CR LF has to count as one, or the numbers after it would be too
    // high; the empty second line is reported and counted as well.
    disc.write("install.lis", "0,M,A\r\n\r\n1\r2,PICTURE,gone.bmp\n2,TITLE,never\n");
    TCatalogue catalogue;
    catalogue.basepath = disc.basepath();
    // An empty caption callback is allowed, even though the text has a tab line.
    QVERIFY_THROWS_EXCEPTION(EFOpenError, LoadCatalogue(catalogue, CataloguePath(disc.basepath()), {}, &recorder));
    QCOMPARE(recorder.lines, QStringList({"1:0,M,A", "2:", "3:1", "4:2,PICTURE,gone.bmp"}));
}

void tst_Catalogue::loadingFromTextMatchesFile()
{
    const QByteArray text = "1\n0,S,A\n1\n2,TITLE,x\n2,PICTURE,pics\\check.bmp\n0,M,B\n1\n2,PICTURE,pics\\big.bmp\n";
    Disc disc;
    Loaded fromFile;
    load(disc, text, fromFile);
    // Its system is left as constructed, which makes no difference here because the text has no
    // suffixed keys.
    TCatalogue fromText;
    fromText.basepath = disc.basepath();
    QStringList captions;
    LoadCatalogueText(fromText, std::string_view(text.constData(), std::size_t(text.size())),
        [&](const std::string &caption) { captions << QString::fromStdString(caption); });
    QCOMPARE(fromFile.error, QString());
    QCOMPARE(captions, fromFile.tabsAdded);
    QCOMPARE(describeTabs(fromText), describeTabs(fromFile.catalogue));
    QCOMPARE(describeItems(fromText), describeItems(fromFile.catalogue));
    // A fixed result as well, because two loads that are wrong in the same way would still agree
    // with each other.
    QCOMPARE(describeItems(fromText), QString("[] | [A] title=x pic=64x32 | [B] pic=48x48"));
}

void tst_Catalogue::splitterKeepsTheRestAfterLoading_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("rest"); // what SplitNext gives after loading, field by field
    // A tab line takes three fields, so the fourth and fifth are left in the splitter.
    QTest::newRow("tab line") << QByteArray("1\n0,M,Tab,rest,more") << QByteArray("rest|more");
    QTest::newRow("attribute line, line end") << QByteArray("1\n2,TITLE,t,x,y\r\n") << QByteArray("x|y");
    // For an unknown key only two fields are taken, so the value red is still waiting.
    QTest::newRow("unknown key reads no value") << QByteArray("2,COLOR,red,x") << QByteArray("red|x");
    // The failing line was the last one split. Were the next line touched, late or B would show up
    // here.
    QTest::newRow("stopped at a missing picture")
        << QByteArray("1\n2,PICTURE,gone.bmp,x\n0,M,B,late") << QByteArray("x");
}

void tst_Catalogue::splitterKeepsTheRestAfterLoading()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, rest);
    Disc disc;
    TCatalogue catalogue;
    catalogue.basepath = disc.basepath();
    try {
        // The error of the row with the missing picture is expected and dropped; what counts is
        // the state of the splitter after it.
        LoadCatalogueText(catalogue, std::string_view(text.constData(), std::size_t(text.size())), {});
    } catch (const EFOpenError &) {}
    // The loaded lines are gone: the program-wide cursor must still hold the rest of the last line split.
    QByteArrayList fields;
    // Reading to the end also leaves the shared splitter empty for the tests that follow.
    while (!TMysplit::SplitDone())
        fields << QByteArray::fromStdString(TMysplit::SplitNext());
    QCOMPARE(fields.join('|'), rest);
    // Asking again after the end gives an empty string instead of failing.
    QCOMPARE(TMysplit::SplitNext(), std::string());
}

void tst_Catalogue::firstView_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("single");
    QTest::addColumn<int>("rows");
    // The first list ends where the second tab starts: 3 - 1 = 2 rows.
    QTest::newRow("example") << QByteArray("0,M,T\n1\n1\n0,S,F\n1\n") << false << 2;
    QTest::newRow("empty") << QByteArray() << false << 0;
    QTest::newRow("no tabs counts every item") << QByteArray("1\n1\n1\n") << false << 3;
    // With one tab there is no second start to subtract, so the count is that of the whole
    // catalogue, including the two items before the tab.
    QTest::newRow("one tab counts items before it") << QByteArray("1\n1\n0,M,A\n1\n") << false << 3;
    // With a second tab the count is the difference of the starts, 4 - 3 = 1, and the two leading
    // items drop out.
    QTest::newRow("two tabs skip items before the first") << QByteArray("1\n1\n0,M,A\n1\n0,M,B\n1\n1\n") << false << 1;
    QTest::newRow("first of two tabs empty") << QByteArray("0,M,A\n0,M,B\n1\n") << false << 0;
    // The row count is worked out in the same way for a single-item tab: 2 - 1 = 1.
    QTest::newRow("single first tab") << QByteArray("0,S,A\n1\n0,M,B\n") << true << 1;
    QTest::newRow("lower s first tab") << QByteArray("0,s,A\n1\n") << true << 1;
    QTest::newRow("single second tab only") << QByteArray("0,M,A\n1\n0,S,B\n1\n") << false << 1;
}

void tst_Catalogue::firstView()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, single);
    QFETCH(int, rows);
    Disc disc;
    Loaded loaded;
    load(disc, text, loaded);
    QCOMPARE(loaded.error, QString());
    QCOMPARE(FirstViewIsSingle(loaded.catalogue), single);
    QCOMPARE(FirstListRowCount(loaded.catalogue), rows);
}

void tst_Catalogue::itemLookupChecksIndex_data()
{
    QTest::addColumn<qint64>("index");
    QTest::addColumn<QString>("error");
    QTest::newRow("first") << qint64(0) << "";
    QTest::newRow("last") << qint64(1) << "";
    QTest::newRow("one past the end") << qint64(2) << "List index out of bounds (2)";
    QTest::newRow("no-item index") << qint64(-1) << "List index out of bounds (-1)";
    // Larger than 32 bits can hold. If the index were narrowed on the way, the message would show
    // 705032704 instead.
    QTest::newRow("far out") << qint64(5000000000) << "List index out of bounds (5000000000)";
}

void tst_Catalogue::itemLookupChecksIndex()
{
    QFETCH(qint64, index);
    QFETCH(QString, error);
    Disc disc;
    Loaded loaded;
    load(disc, "1\n2,TITLE,a\n1\n2,TITLE,b\n", loaded);
    // Handles both outcomes: a lookup that returns is right only if the row expects no error, and
    // one that throws must carry the expected text, so a throw for a valid index fails against the
    // empty string.
    try {
        const Titemrecord &item = loaded.catalogue.item(index);
        QVERIFY(error.isEmpty());
        QCOMPARE(item.title, index == 0 ? std::string("a") : std::string("b"));
    } catch (const EListError &e) {
        QCOMPARE(QString::fromStdString(e.Message()), error);
    }
}

// Supplies main and runs the slots. The moc file has to be included below because the class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(tst_Catalogue)
#include "tst_catalogue.moc"
