// A disc's own branding as the launcher reads it from autorun-branding: each piece taken or
// left out on its own (missing, damaged or oversized files, addresses that are no web or mail
// address, names outside the folder or linked out of it), the index found in any letter case,
// and what is said about each line left out; each file read once, and all of them within the
// branding's bounds.

#include "launcher/branding.h"

#include "tests/testdisc.h"

#include <QTest>

namespace {

// The files a row's disc holds beside its index.
constexpr int Pictures = 1;   // red.bmp 468 x 60, blue.bmp 200 x 50, logo.bmp 32 x 32
// Each constant is a bit of its own, so a row can ask for several sets at once: Pictures |
// AboutRtf is 3, and writeFiles tests the bits one by one.
constexpr int AboutRtf = 2;   // about.rtf
constexpr int AboutPlain = 4; // about.txt
constexpr int NotBitmap = 8;  // fake.bmp (a PNG named .bmp)
constexpr int Binary = 16;    // binary.txt (not RTF, holds a NUL)

// The folder must end in a slash, since the names are joined straight onto it. A failing QVERIFY
// in here leaves this helper alone: the failure is recorded, but the calling test goes on.
void writeFiles(TestDisc &disc, int files, const QString &folder = QStringLiteral("autorun-branding/"))
{
    if (files & Pictures) {
        // The sizes matter to other tests: 468 is the width indexInAnyLetterCase looks for, and
        // filesReadWithinTheirBound needs red.bmp above 16 KB and logo.bmp below it.
        disc.bitmap(folder + "red.bmp", QSize(468, 60), Qt::red);
        disc.bitmap(folder + "blue.bmp", QSize(200, 50), Qt::blue);
        disc.bitmap(folder + "logo.bmp", QSize(32, 32), Qt::green);
    }
    if (files & AboutRtf)
        disc.write(folder + "about.rtf", "{\\rtf1\\ansi Our disc\\par}");
    if (files & AboutPlain)
        disc.write(folder + "about.txt", "Our disc\r\nVersion 2\r\n");
    if (files & NotBitmap) {
        QImage image = filled(4, 4, Qt::red);
        // The explicit "PNG" overrides the suffix, so the name promises a bitmap while the content
        // is none.
        QVERIFY(image.save(disc.filePath(folder + "fake.bmp"), "PNG"));
    }
    // The length is given because a QByteArray made from a plain literal would stop at the NUL: 4
    // + 1 + 4 = 9 bytes.
    if (files & Binary)
        disc.write(folder + "binary.txt", QByteArray("text\0more", 9));
}

} // namespace

// Most tests build a temporary disc, write an index and the files it names, call ReadDiscBranding
// once and compare both what was taken and the line numbers of what was left out. The problem
// lines count from 1, and 0 stands for the index as a whole. Slots ending in _data supply the rows
// for the slot of the same name without that ending.
class tst_Branding : public QObject
{
    Q_OBJECT
private slots:
    void piecesTakenOrLeftOut_data();
    void piecesTakenOrLeftOut();
    void noIndexIsNoBranding();
    void indexInAnyLetterCase();
    void oversizedIndexLeavesEverythingBuiltIn();
    void bannerLinesAreBounded_data();
    void bannerLinesAreBounded();
    void eachFileReadOnce();
    void filesReadWithinTheirBound();
    void picturesKeptWithinTheirBound();
    void addresses_data();
    void addresses();
    void aboutTextPerLanguage_data();
    void aboutTextPerLanguage();
    void linksLeadingOutOfTheFolderAreNotRead_data();
    void linksLeadingOutOfTheFolderAreNotRead();
};

// Each row gives an index, the files beside it and the expected outcome. A piece that can't be
// used must not disturb the others, so the rows mix good and bad lines and name the exact lines
// reported.
void tst_Branding::piecesTakenOrLeftOut_data()
{
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<int>("files");
    // File and address are joined by one space here, however many stood between them in the index.
    QTest::addColumn<QStringList>("banner"); // "file address", in order
    QTest::addColumn<QString>("aboutText");  // the file taken, or empty
    QTest::addColumn<QString>("aboutUrl");
    QTest::addColumn<QString>("aboutPicture");
    // Blank lines and comments count towards the numbers, so a reported line can be found in the
    // file as written.
    QTest::addColumn<QList<int>>("problemLines"); // the lines said to be left out

    const QByteArray all = "# our brand\r\n"
                           "banner = red.bmp https://example.com/red\r\n"
                           "Banner=blue.bmp   MAILTO:sales@example.com\r\n"
                           "about-text = about.rtf\r\n"
                           "about-url = http://example.com/\r\n"
                           "about-picture = logo.bmp\r\n";
    QTest::newRow("every piece") << all << (Pictures | AboutRtf)
                                 << QStringList {"red.bmp https://example.com/red", "blue.bmp MAILTO:sales@example.com"}
                                 << "about.rtf"
                                 << "http://example.com/"
                                 << "logo.bmp" << QList<int> {};
    QTest::newRow("plain About text, LF line ends")
        << QByteArray("about-text = about.txt\n\nabout-url = https://example.com/\n") << AboutPlain << QStringList {}
        << "about.txt"
        << "https://example.com/"
        << "" << QList<int> {};
    QTest::newRow("files missing: each piece left out") << all << 0 << QStringList {} << ""
                                                        << "http://example.com/"
                                                        << "" << QList<int> {2, 3, 4, 6};
    QTest::newRow("one picture damaged: the others drawn")
        << QByteArray("banner = fake.bmp https://example.com/a\nbanner = red.bmp https://example.com/b\n")
        << (Pictures | NotBitmap) << QStringList {"red.bmp https://example.com/b"} << ""
        << ""
        << "" << QList<int> {1};
    QTest::newRow("names outside the folder, no address, other schemes")
        << QByteArray("banner = ../../etc/x.bmp https://example.com/\nbanner = red.bmp\nbanner = blue.bmp file:///etc/"
                      "passwd\nbanner = red.bmp  javascript:alert(1)\n")
        << Pictures << QStringList {} << ""
        << ""
        << "" << QList<int> {1, 2, 3, 4};
    // The file exists and can be read, but it lacks the RTF start and holds a NUL, so it counts as
    // neither kind of text.
    QTest::newRow("About text neither RTF nor plain text")
        << QByteArray("about-text = binary.txt\n") << Binary << QStringList {} << ""
        << ""
        << "" << QList<int> {1};
    QTest::newRow("About picture not a bitmap") << QByteArray("about-picture = fake.bmp\nabout-picture = logo.bmp\n")
                                                << (Pictures | NotBitmap) << QStringList {} << ""
                                                << ""
                                                << "" << QList<int> {1, 2};
    QTest::newRow("About address not an address")
        << QByteArray("about-url = www.example.com\nabout-url = https://example.com/\n") << 0 << QStringList {} << ""
        << ""
        << "" << QList<int> {1, 2};
    QTest::newRow("unknown keys and lines without =")
        << QByteArray("colour = red\nbanner red.bmp https://example.com/\n\n   \n# about-url = x\n") << Pictures
        << QStringList {} << ""
        << ""
        << "" << QList<int> {1, 2};
    // The length is needed to carry the NUL into the file: 30 bytes of address line, the NUL, then
    // 14 bytes more make 45. Were the rest read, its second about-url would show up as a problem.
    QTest::newRow("NUL ends the index") << QByteArray("about-url = https://a.example/\0about-url = x\n", 45) << 0
                                        << QStringList {} << ""
                                        << "https://a.example/"
                                        << "" << QList<int> {};
}

// Runs one row: writes the index and files, reads the branding once and compares the pieces in
// index order. The lists are compared whole, so an extra banner or an unexpected report fails as
// surely as a missing one.
void tst_Branding::piecesTakenOrLeftOut()
{
    QFETCH(QByteArray, index);
    QFETCH(int, files);
    QFETCH(QStringList, banner);
    QFETCH(QString, aboutText);
    QFETCH(QString, aboutUrl);
    QFETCH(QString, aboutPicture);
    QFETCH(QList<int>, problemLines);
    TestDisc disc;
    disc.write("autorun-branding/branding.txt", index);
    writeFiles(disc, files);

    const DiscBranding branding = ReadDiscBranding(disc.basepath());
    // The branding counts as present as soon as there is an index, even in the rows where no piece
    // of it could be used.
    QVERIFY(branding.present);
    QStringList taken;
    // A banner entry must come with a decoded picture; a line whose picture failed may not leave
    // an empty entry behind.
    for (const BrandingBanner &entry : branding.banner) {
        taken << QString::fromStdString(entry.file + " " + entry.address);
        QVERIFY(!entry.picture.Empty());
    }
    QCOMPARE(taken, banner);
    QCOMPARE(QString::fromStdString(branding.aboutTextFile), aboutText);
    QCOMPARE(QString::fromStdString(branding.aboutAddress), aboutUrl);
    QCOMPARE(QString::fromStdString(branding.aboutPictureFile), aboutPicture);
    // Name and picture go together: the picture is empty exactly when no file name was taken.
    QCOMPARE(branding.aboutPicture.Empty(), aboutPicture.isEmpty());
    if (aboutText == "about.rtf")
        QVERIFY(branding.aboutText.startsWith("{\\rtf1"));
    QList<int> lines;
    // The messages' wording is left open here, but a report without any text would tell the user
    // nothing.
    for (const BrandingProblem &problem : branding.problems) {
        lines << problem.line;
        QVERIFY(!problem.message.empty());
    }
    QCOMPARE(lines, problemLines);
}

// Without an index nothing is reported either: the missing file is no mistake of the disc's, and
// the launcher keeps its built-in look.
void tst_Branding::noIndexIsNoBranding()
{
    TestDisc disc;
    writeFiles(disc, Pictures); // a folder of pictures without an index says nothing
    const DiscBranding branding = ReadDiscBranding(disc.basepath());
    QVERIFY(!branding.present);
    QVERIFY(branding.banner.empty());
    QVERIFY(branding.problems.empty());
}

void tst_Branding::indexInAnyLetterCase()
{
    TestDisc disc;
    disc.write("AUTORUN-BRANDING/Branding.TXT", "banner = RED.BMP https://example.com/\n");
    writeFiles(disc, Pictures, "AUTORUN-BRANDING/");
    const DiscBranding branding = ReadDiscBranding(disc.basepath());
    // The size is compared first because a failing QCOMPARE leaves the test, so the access to
    // entry 0 below can't run past the end.
    QCOMPARE(branding.banner.size(), std::size_t(1));
    // The width shows which picture was opened: 468 belongs to red.bmp, while blue.bmp is 200
    // wide.
    QCOMPARE(branding.banner[0].picture.Width(), 468);
}

// An index over the limit is refused whole, not cut off at the limit and read that far.
void tst_Branding::oversizedIndexLeavesEverythingBuiltIn()
{
    TestDisc disc;
    // The good line comes first, so reading just the beginning of the file would take it and fail
    // the test. The padding is a run of #, a comment, which leaves the size as the one thing
    // wrong: 33 bytes over the limit.
    QByteArray index = "about-url = https://example.com/\n";
    index += QByteArray(kBrandingIndexLimit, '#');
    disc.write("autorun-branding/branding.txt", index);
    const DiscBranding branding = ReadDiscBranding(disc.basepath());
    QVERIFY(branding.present);
    QVERIFY(branding.aboutAddress.empty());
    QCOMPARE(branding.problems.size(), std::size_t(1));
    QCOMPARE(branding.problems[0].line, 0);
}

// The row's line is repeated up to the limit; "taken" is how many of those repeats become banners.
void tst_Branding::bannerLinesAreBounded_data()
{
    QTest::addColumn<QByteArray>("line"); // the first kBrandingBannerLimit lines
    QTest::addColumn<std::size_t>("taken");
    QTest::newRow("pictures taken") << QByteArray("banner = blue.bmp https://example.com/") << kBrandingBannerLimit;
    // The lines left out count too: an index can't make the reader try more files than that.
    QTest::newRow("pictures left out") << QByteArray("banner = gone.bmp https://example.com/") << std::size_t(0);
    // The line has an address but no file name. It is malformed, yet it uses up a place like the
    // others.
    QTest::newRow("lines that name no picture") << QByteArray("banner = https://example.com/") << std::size_t(0);
}

// Fills the allowed number of banner lines with the row's line, then adds one that would be good
// by itself, so that it can be refused for nothing but the count.
void tst_Branding::bannerLinesAreBounded()
{
    QFETCH(QByteArray, line);
    QFETCH(std::size_t, taken);
    TestDisc disc;
    writeFiles(disc, Pictures);
    QByteArray index;
    for (std::size_t i = 0; i < kBrandingBannerLimit; ++i)
        index += line + "\n";
    index += "banner = red.bmp https://example.com/last\n";
    disc.write("autorun-branding/branding.txt", index);
    const DiscBranding branding = ReadDiscBranding(disc.basepath());
    QCOMPARE(branding.banner.size(), taken);
    QVERIFY(!branding.problems.empty());
    // The last report must be about the extra line, which stands right after the repeated ones.
    QCOMPARE(branding.problems.back().line, int(kBrandingBannerLimit) + 1);
    // With pictures taken, the extra line is the sole problem. With none taken, each repeated line
    // is reported as well, which makes the limit plus one.
    QCOMPARE(branding.problems.size(), taken == 0 ? kBrandingBannerLimit + 1 : std::size_t(1));
}

// Lines naming one file, in whatever letter case, share one reading of it: one decoded picture.
void tst_Branding::eachFileReadOnce()
{
    TestDisc disc;
    writeFiles(disc, Pictures);
    disc.write("autorun-branding/branding.txt",
        "banner = red.bmp https://example.com/1\n"
        "banner = RED.bmp https://example.com/2\n"
        "banner = blue.bmp https://example.com/3\n"
        "banner = Red.Bmp https://example.com/4\n"
        "about-picture = red.BMP\n");
    const DiscBranding branding = ReadDiscBranding(disc.basepath());
    QCOMPARE(branding.banner.size(), std::size_t(4));
    // Copies of a QImage that share their pixels have the same cache key, while decoding the file
    // again would give a new one. Equal keys therefore prove a single reading, which comparing
    // pixels could not.
    const qint64 red = branding.banner[0].picture.image().cacheKey();
    QCOMPARE(branding.banner[1].picture.image().cacheKey(), red);
    QCOMPARE(branding.banner[3].picture.image().cacheKey(), red);
    QCOMPARE(branding.aboutPicture.image().cacheKey(), red);
    // The counter-check: another file must have another key, or the comparisons above would prove
    // nothing.
    QVERIFY(branding.banner[2].picture.image().cacheKey() != red);
    QVERIFY(branding.problems.empty());
}

// The files the index names are read within kBrandingReadLimit bytes together: a file past
// what is left is left out unread, a smaller one after it still fits. A file's bytes count once.
void tst_Branding::filesReadWithinTheirBound()
{
    TestDisc disc;
    writeFiles(disc, Pictures);
    // The file is made by resizing alone, so it consists of zero bytes and lacks a bitmap's "BM"
    // start. It uses up the bound when read and still yields no picture.
    QFile big(disc.filePath("autorun-branding/big.bmp")); // no bitmap: read in full, then left out
    QVERIFY(big.open(QIODevice::WriteOnly));
    // This is what big.bmp leaves of the bound: 16,384 bytes.
    const qint64 left = 16 * 1024; // room for logo.bmp (32 x 32), not for red.bmp (468 x 60)
    QVERIFY(big.resize(kBrandingReadLimit - left));
    big.close();
    // These two checks guard the setup. Should the fixture's bitmaps change size, the test stops
    // here and not with a puzzling count further down.
    QVERIFY(QFileInfo(disc.filePath("autorun-branding/logo.bmp")).size() < left);
    QVERIFY(QFileInfo(disc.filePath("autorun-branding/red.bmp")).size() > left);
    disc.write("autorun-branding/branding.txt",
        "banner = big.bmp https://example.com/1\n"
        "banner = big.bmp https://example.com/2\n"
        "banner = red.bmp https://example.com/3\n"
        "banner = logo.bmp https://example.com/4\n"
        "banner = logo.bmp https://example.com/5\n");
    const DiscBranding branding = ReadDiscBranding(disc.basepath());
    QCOMPARE(branding.banner.size(), std::size_t(2));
    QCOMPARE(branding.banner[0].file, std::string("logo.bmp"));
    QCOMPARE(branding.banner[1].address, std::string("https://example.com/5"));
    QCOMPARE(branding.problems.size(), std::size_t(3));
    QCOMPARE(branding.problems[2].line, 3);
    // The message has to name the bound, which sets this case apart from a damaged or missing
    // picture.
    QVERIFY2(branding.problems[2].message.find("64 MB") != std::string::npos, branding.problems[2].message.c_str());
}

// Pictures are kept in memory within kBrandingKeptLimit bytes together: each picture below is
// 3072 x 3072 pixels of 24 bits, 27 MB on the disc and 36 MB in memory (4 bytes a pixel).
void tst_Branding::picturesKeptWithinTheirBound()
{
    // A row takes 3072 x 3 = 9216 bytes, a multiple of 4, so the bitmap needs no padding at the
    // row ends and the data size is plain width x 3 x height.
    const int side = 3072;
    QByteArray bitmap;
    // Appends the low bytes of a value, lowest first, as bitmap headers store them: put(40, 4)
    // gives 28 00 00 00 in hex, put(24, 2) gives 18 00.
    const auto put = [&bitmap](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bitmap += char((value >> (8 * i)) & 0xFF);
    };
    // The pixels start right after the 14-byte file header and the 40-byte info header, at byte
    // 54, as 24-bit pixels need no palette in between.
    const quint32 offset = 14 + 40;
    const quint32 data = side * 3 * side;
    bitmap += "BM";
    for (const quint32 field : {offset + data, 0u, offset}) // file size, reserved, where the pixels start
        put(field, 4);
    put(40, 4); // the header: its size, width, height, planes, bits, no compression, data size
    put(side, 4);
    put(side, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    // After the data size come the horizontal and vertical resolution and two palette counts,
    // which are 0 without a palette.
    for (const quint32 field : {data, 2835u, 2835u, 0u, 0u})
        put(field, 4);
    bitmap += QByteArray(qsizetype(data), '\0');
    TestDisc disc;
    // The two files have equal bytes but different names, so they are read, decoded and counted
    // separately.
    disc.write("autorun-branding/one.bmp", bitmap);
    disc.write("autorun-branding/two.bmp", bitmap);
    // Confirms that the memory bound is the one being tested: two pictures take 72 MB decoded,
    // which is over it, while the 54 MB read from the disc stay within the reading bound.
    QVERIFY(qint64(side) * side * 4 * 2 > kBrandingKeptLimit && qint64(data) * 2 < kBrandingReadLimit);
    disc.write("autorun-branding/branding.txt",
        "banner = one.bmp https://example.com/1\n"
        "banner = two.bmp https://example.com/2\n"
        "banner = one.bmp https://example.com/3\n");
    const DiscBranding branding = ReadDiscBranding(disc.basepath());
    QCOMPARE(branding.banner.size(), std::size_t(2));
    QCOMPARE(branding.banner[0].picture.Width(), side);
    QCOMPARE(branding.banner[1].address, std::string("https://example.com/3"));
    QCOMPARE(branding.problems.size(), std::size_t(1));
    QCOMPARE(branding.problems[0].line, 2);
}

// The rows ask for a language in the forms a catalogue may have: the same tag as the index, a
// region of it, and another letter case.
void tst_Branding::aboutTextPerLanguage_data()
{
    // The language of the catalogue shown, and the About text its readers see ("" for the built-in).
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("its own language") << "de"
                                      << "Unsere Scheibe";
    // No line names de-AT, so the text for de serves.
    QTest::newRow("a region of it") << "de-AT"
                                    << "Unsere Scheibe";
    // The index has this text under pt-BR, so a language without a region also finds a text given
    // for one of its regions.
    QTest::newRow("tag in other letter case") << "PT"
                                              << "Nosso disco";
    // Where no line matches, the plain about-text line is the fallback, ahead of the launcher's
    // built-in text.
    QTest::newRow("no text for it: the disc's own") << "ja"
                                                    << "Our disc";
    QTest::newRow("English: the disc's own") << "en"
                                             << "Our disc";
}

// Each row reads the same index and asks aboutTextFor for its own language, so the three problems
// must turn up whatever language is shown.
void tst_Branding::aboutTextPerLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    TestDisc disc;
    disc.write("autorun-branding/about.txt", "Our disc");
    disc.write("autorun-branding/about-de.txt", "Unsere Scheibe");
    disc.write("autorun-branding/about-pt.txt", "Nosso disco");
    disc.write("autorun-branding/branding.txt",
        "about-text = about.txt\n"
        "about-text.de = about-de.txt\n"
        "About-Text.pt-BR = about-pt.txt\n"
        "about-text.de = about.txt\n"
        "about-text.x!y = about.txt\n"
        "about-text.fr = missing.txt\n");
    const DiscBranding branding = ReadDiscBranding(disc.basepath());
    const QByteArray *shown = aboutTextFor(branding, language.toStdString());
    // A null result means that the built-in text holds. It has to be ruled out before the pointer
    // is followed on the next line.
    QVERIFY(shown);
    QCOMPARE(QString::fromUtf8(*shown), text);
    // The second German line, the line that names no language and the missing file are said.
    QCOMPARE(int(branding.problems.size()), 3);
    QCOMPARE(branding.problems[0].line, 4);
    QCOMPARE(branding.problems[1].line, 5);
    QCOMPARE(branding.problems[2].line, 6);
    // Without any About text of the disc's, the built-in one holds.
    QVERIFY(!aboutTextFor(DiscBranding(), language.toStdString()));
}

// The check on its own, without a disc: http, https and mailto pass in either letter case, while
// other schemes, paths, bare file names and the empty text do not.
void tst_Branding::addresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("taken");
    QTest::newRow("http") << "http://example.com/" << true;
    QTest::newRow("HTTPS in capitals") << "HTTPS://EXAMPLE.COM/" << true;
    QTest::newRow("mailto") << "mailto:a@example.com" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("a program") << "/usr/bin/xterm" << false;
    QTest::newRow("a disc file") << "setup.exe" << false;
    QTest::newRow("ftp") << "ftp://example.com/" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_Branding::addresses()
{
    QFETCH(QString, address);
    QFETCH(bool, taken);
    QCOMPARE(isBrandingAddress(address.toStdString()), taken);
}

// The main function runs the slots declared in the class, so it doesn't matter that two of them
// are defined further down. The .moc include is needed because a class with Q_OBJECT is declared
// in a .cpp file.
QTEST_MAIN(tst_Branding)
#include "tst_branding.moc"

// clang-format off
void tst_Branding::linksLeadingOutOfTheFolderAreNotRead_data()
{
    // Each link: "name in the disc -> target", the target "@..." in a folder off the disc,
    // otherwise in the disc's own folder.
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QByteArray>("index"); // empty: the index is one of the links
    QTest::addColumn<QString>("aboutText");
    QTest::addColumn<int>("bannerPictures");
    QTest::addColumn<QList<int>>("problemLines");
    // The index for the row whose links stay within the folder: both names must work there, the
    // second through a link into a subfolder.
    const QByteArray both = "about-text = about.rtf\nbanner = red.bmp https://a.example/\n";
    QTest::newRow("About text linked to a file elsewhere")
        << QStringList {"autorun-branding/about.rtf -> @secret.rtf"} << QByteArray("about-text = about.rtf\n")
        << "" << 0 << QList<int> {1};
    QTest::newRow("picture linked to a file elsewhere")
        << QStringList {"autorun-branding/red.bmp -> @red.bmp"} << QByteArray("banner = red.bmp https://a.example/\n")
        << "" << 0 << QList<int> {1};
    // The link is a folder here, and the name more/secret.rtf looks as if it lay within the
    // branding folder. Where it really leads shows only once the link is resolved.
    QTest::newRow("a name through a linked folder")
        << QStringList {"autorun-branding/more -> @"} << QByteArray("about-text = more/secret.rtf\n")
        << "" << 0 << QList<int> {1};
    QTest::newRow("the index linked to a file elsewhere")
        << QStringList {"autorun-branding/branding.txt -> @branding.txt"} << QByteArray()
        << "" << 0 << QList<int> {0};
    // The branding folder itself is the link, so the index and everything beside it lie off the
    // disc.
    QTest::newRow("the folder linked to a folder elsewhere")
        << QStringList {"autorun-branding -> @"} << QByteArray()
        << "" << 0 << QList<int> {0};
    // Links as such are allowed. The name kept is the one in the index, about.rtf, not the
    // real.rtf it leads to.
    QTest::newRow("links within the folder are followed")
        << QStringList {"autorun-branding/about.rtf -> autorun-branding/real.rtf",
                        "autorun-branding/red.bmp -> autorun-branding/pics/red.bmp"}
        << both << "about.rtf" << 1 << QList<int> {};
}
// clang-format on

void tst_Branding::linksLeadingOutOfTheFolderAreNotRead()
{
    QFETCH(QStringList, links);
    QFETCH(QByteArray, index);
    QFETCH(QString, aboutText);
    QFETCH(int, bannerPictures);
    QFETCH(QList<int>, problemLines);
    // Elsewhere on the machine: files a disc must not show.
    TestDisc elsewhere;
    // This index is valid and its files exist, so following the link to it would give an About
    // text and a banner, and the comparisons below would fail.
    const QByteArray outsideIndex = "about-text = secret.rtf\nbanner = red.bmp https://a.example/\n";
    elsewhere.write("secret.rtf", "{\\rtf1\\ansi private\\par}");
    elsewhere.write("branding.txt", outsideIndex);
    elsewhere.bitmap("red.bmp", QSize(20, 10), Qt::red);
    TestDisc disc;
    // Writing these files also creates the branding folder, which has to exist before links can be
    // put into it.
    disc.write("autorun-branding/real.rtf", "{\\rtf1\\ansi Our disc\\par}");
    disc.bitmap("autorun-branding/pics/red.bmp", QSize(20, 10), Qt::red);
    // In the rows without an index the link takes that name or the whole folder; QFile::link fails
    // when a file of the name is already there.
    if (!index.isEmpty())
        disc.write("autorun-branding/branding.txt", index);
    for (const QString &link : links) {
        const QString name = link.section(" -> ", 0, 0);
        const QString target = link.section(" -> ", 1);
        // A leading @ picks the outside folder and is cut off; "@" alone is that folder itself.
        // Other targets are paths on the disc.
        const QString path = target.startsWith('@') ? elsewhere.filePath(target.mid(1)) : disc.filePath(target);
        // The folder was filled above, so it has to go before a link can take its name.
        if (name == "autorun-branding")
            QVERIFY(QDir(disc.filePath(name)).removeRecursively());
        QVERIFY2(QFile::link(path, disc.filePath(name)), qPrintable(name));
    }

    const DiscBranding branding = ReadDiscBranding(disc.basepath());
    // A refused index still counts as present; otherwise its problem would look like a disc
    // without branding.
    QVERIFY(branding.present);
    QCOMPARE(QString::fromStdString(branding.aboutTextFile), aboutText);
    // The word stands in the outside RTF file alone, so finding it would mean that file had been
    // read.
    QVERIFY(!branding.aboutText.contains("private"));
    QCOMPARE(int(branding.banner.size()), bannerPictures);
    QList<int> lines;
    for (const BrandingProblem &problem : branding.problems) {
        lines << problem.line;
        // The message must mention the link, which shows that the line was refused for leading
        // outside and not because the file could not be found.
        QVERIFY2(QString::fromStdString(problem.message).contains("link"), problem.message.c_str());
    }
    QCOMPARE(lines, problemLines);
}
