// The branding autorun-pack writes: options refused with the option and the file named, the
// "PICTURE=ADDRESS" split, and what is written read back by the launcher's own reader, in
// place of the branding folder the disc folder had.

#include "checker/packbranding.h"
#include "launcher/branding.h"

#include "tests/testdisc.h"

#include <QTest>

// Drives the packer's branding functions from the option text to the written folder. Three of the
// four tests take their cases from a table slot. One test covers the banner split, one the check
// of options against real files, one a full write and read back, and one the plain text taken from
// the About file. The class has no fields: a test that needs files makes its own TestDisc folders,
// so no test depends on another having run.
class tst_PackBranding : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its table by name: the "_data" slot runs first, then the test once
    // per row. Rename both together, or the QFETCH calls find no data.
    void bannerOption_data();
    void bannerOption();
    void refusals_data();
    void refusals();
    void writtenBrandingReadsBack();
    void aboutTextForTheKitsFonts_data();
    void aboutTextForTheKitsFonts();
};

void tst_PackBranding::bannerOption_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("address");
    QTest::newRow("picture and address") << "a.bmp=https://x.example/" << true << "a.bmp"
                                         << "https://x.example/";
    // The split is at the first "=", as later ones belong to the address. Splitting at the last
    // would give the address "2" here.
    QTest::newRow("address with a query") << "a.bmp=https://x.example/?a=1&b=2" << true << "a.bmp"
                                          << "https://x.example/?a=1&b=2";
    QTest::newRow("no address") << "a.bmp" << false << ""
                                << "";
    // An "=" alone is not enough: both sides of it must hold something. The last two columns only
    // fill the row when parsing is to fail, as the test does not compare them then.
    QTest::newRow("empty address") << "a.bmp=" << false << ""
                                   << "";
    QTest::newRow("no picture") << "=https://x.example/" << false << ""
                                << "";
}

void tst_PackBranding::bannerOption()
{
    QFETCH(QString, value);
    QFETCH(bool, parsed);
    QFETCH(QString, picture);
    QFETCH(QString, address);
    BrandingOptions::Banner banner;
    QCOMPARE(parseBannerOption(value.toStdString(), banner), parsed);
    if (parsed) {
        QCOMPARE(QString::fromStdString(banner.picture), picture);
        QCOMPARE(QString::fromStdString(banner.address), address);
    }
}

void tst_PackBranding::refusals_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("file");  // in the test's folder
    QTest::addColumn<QString>("value"); // an address, or empty
    // A "%1" here stands for the full path of the row's file, which is known only once refusals()
    // has made the folder.
    QTest::addColumn<QString>("error"); // what the message says; empty for none
    QTest::newRow("good banner") << "banner"
                                 << "good.bmp"
                                 << "https://x.example/"
                                 << "";
    QTest::newRow("banner not a bitmap") << "banner"
                                         << "about.txt"
                                         << "https://x.example/"
                                         << "the picture %1 is not a Windows bitmap";
    // refusals() never creates gone.bmp, so this row tells a missing picture from one that is
    // there but unreadable as a bitmap.
    QTest::newRow("banner missing") << "banner"
                                    << "gone.bmp"
                                    << "https://x.example/"
                                    << "the picture %1 is missing";
    // The picture is good in this row and the next, so the refusal can come only from the address.
    QTest::newRow("banner address a program") << "banner"
                                              << "good.bmp"
                                              << "/usr/bin/xterm"
                                              << "\"/usr/bin/xterm\" is not a web or mail address";
    QTest::newRow("banner address with a blank") << "banner"
                                                 << "good.bmp"
                                                 << "https://x.example/a b"
                                                 << "holds a space";
    QTest::newRow("good About text") << "about-text"
                                     << "about.txt"
                                     << ""
                                     << "";
    QTest::newRow("About text binary") << "about-text"
                                       << "binary.txt"
                                       << ""
                                       << "--about-text %1: the file is neither an RTF document nor plain text";
    // The path exists, but a folder counts as a missing file.
    QTest::newRow("About text a folder") << "about-text"
                                         << "folder"
                                         << ""
                                         << "--about-text %1: the file is missing";
    QTest::newRow("good About address") << "about-url"
                                        << ""
                                        << "mailto:a@x.example"
                                        << "";
    QTest::newRow("About address javascript") << "about-url"
                                              << ""
                                              << "javascript:alert(1)"
                                              << "--about-url: \"javascript:alert(1)\" is not a web or mail address";
    QTest::newRow("About picture not a bitmap") << "about-picture"
                                                << "binary.txt"
                                                << ""
                                                << "--about-picture %1: the picture is not a Windows bitmap";
}

void tst_PackBranding::refusals()
{
    QFETCH(QString, option);
    QFETCH(QString, file);
    QFETCH(QString, value);
    QFETCH(QString, error);
    TestDisc disc;
    disc.bitmap("good.bmp", QSize(10, 10), Qt::red);
    disc.write("about.txt", "Our disc\n");
    // The length is given because the text holds a zero byte. Without it the array would end at
    // "a" and pass as plain text.
    disc.write("binary.txt", QByteArray("a\0b", 3));
    QVERIFY(QDir().mkpath(disc.filePath("folder")));
    const std::string path = file.isEmpty() ? std::string() : disc.path(file);
    BrandingOptions options;
    // One option is set per row, so a message can only be about that one. Any name not listed
    // falls to the About picture, so a new option needs its own branch.
    if (option == "banner")
        options.banner.push_back({path, value.toStdString()});
    else if (option == "about-text")
        options.aboutText = path;
    else if (option == "about-url")
        options.aboutUrl = value.toStdString();
    else
        options.aboutPicture = path;
    const QString message = QString::fromStdString(checkBranding(options));
    // This case needs an exact comparison: every message contains the empty string, so the check
    // below would pass on any refusal.
    if (error.isEmpty()) {
        QCOMPARE(message, QString());
        return;
    }
    const QString expected = error.contains("%1") ? error.arg(QString::fromStdString(path)) : error;
    QVERIFY2(message.contains(expected), qPrintable(message));
    // The banner rows leave the prefix out of their error column, so it is checked here. It
    // repeats the whole value, picture and address. The other refused options have their prefix in
    // the table.
    if (option == "banner")
        QVERIFY2(
            message.startsWith("--banner " + QString::fromStdString(path) + "=" + value + ": "), qPrintable(message));
}

void tst_PackBranding::writtenBrandingReadsBack()
{
    // The pictures and text come from one folder and the branding is written into another. The
    // three widths, 468, 200 and 32, differ so that a mix-up shows when they are read back.
    TestDisc source;
    source.bitmap("offer.bmp", QSize(468, 60), Qt::red);
    source.bitmap("help.bmp", QSize(200, 40), Qt::blue);
    source.bitmap("logo.bmp", QSize(32, 32), Qt::green);
    source.write("about.rtf", "{\\rtf1 Our disc\\par}");
    TestDisc tree;
    // The old folder differs in letter case from the one written and holds a file the new one
    // lacks, so a merge of the two would show.
    tree.write("Autorun-Branding/branding.txt", "about-url = https://old.example/\n");
    tree.write("Autorun-Branding/old.bmp", "old");
    BrandingOptions options;
    // The upper-case scheme must pass the check and come back as it was typed.
    options.banner = {{source.path("offer.bmp"), "https://x.example/offer"}, {source.path("help.bmp"), "MAILTO:h@x"}};
    options.aboutText = source.path("about.rtf");
    options.aboutUrl = "https://x.example/";
    options.aboutPicture = source.path("logo.bmp");
    QCOMPARE(checkBranding(options), std::string());
    std::vector<std::string> log;
    writeBranding(options, tree.path(), &log);

    // The folder the disc folder had is gone, whatever its letter case.
    QCOMPARE(QDir(tree.filePath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList {"autorun-branding"});
    // Files get fixed names whatever they were called, so logo.bmp becomes about.bmp, and banners
    // are numbered from 01 in option order. entryList sorts by name, which sets the order expected
    // here.
    QCOMPARE(QDir(tree.filePath("autorun-branding")).entryList(QDir::Files),
        (QStringList {"about.bmp", "about.rtf", "banner-01.bmp", "banner-02.bmp", "branding.txt"}));
    QCOMPARE(log.size(), std::size_t(1));
    QVERIFY2(QString::fromStdString(log[0]).contains("in place of SOURCE's own"), log[0].c_str());

    const DiscBranding read = ReadDiscBranding(tree.basepath());
    QVERIFY(read.problems.empty());
    QCOMPARE(read.banner.size(), std::size_t(2));
    QCOMPARE(read.banner[0].address, std::string("https://x.example/offer"));
    QCOMPARE(read.banner[0].picture.Width(), 468);
    QCOMPARE(read.banner[1].address, std::string("MAILTO:h@x"));
    QCOMPARE(read.banner[1].picture.Width(), 200);
    QCOMPARE(read.aboutText, QByteArray("{\\rtf1 Our disc\\par}"));
    QCOMPARE(read.aboutAddress, std::string("https://x.example/"));
    QCOMPARE(read.aboutPicture.Width(), 32);

    // Without branding options nothing is written, and the disc folder's own stays.
    TestDisc untouched;
    untouched.write("autorun-branding/branding.txt", "about-url = https://own.example/\n");
    // The log pointer may be null.
    writeBranding(BrandingOptions(), untouched.path(), nullptr);
    QCOMPARE(ReadDiscBranding(untouched.basepath()).aboutAddress, std::string("https://own.example/"));
}

void tst_PackBranding::aboutTextForTheKitsFonts_data()
{
    QTest::addColumn<QByteArray>("bytes"); // the About text file; empty: no --about-text
    QTest::addColumn<QString>("text");
    // Each character takes two escaped bytes in the code page the header names, so the four
    // escapes must give two characters.
    QTest::newRow("RTF") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b\\par}")
                         << QString::fromUtf8("\u65e5\u672c");
    QTest::newRow("plain UTF-8") << QByteArray("\xe6\x97\xa5\xe6\x9c\xac") << QString::fromUtf8("\u65e5\u672c");
    // Bytes that are not text give an empty result here; the refusal with a message is
    // checkBranding()'s part.
    QTest::newRow("binary") << QByteArray("a\0b", 3) << QString();
    QTest::newRow("none") << QByteArray() << QString();
}

void tst_PackBranding::aboutTextForTheKitsFonts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    TestDisc disc;
    BrandingOptions options;
    // Empty bytes leave the option unset, so this table cannot stand for an About file that exists
    // but is empty.
    if (!bytes.isEmpty()) {
        disc.write("about", bytes);
        options.aboutText = disc.path("about");
    }
    // Trimmed because the closing \par of the RTF row may leave a line end after the text.
    QCOMPARE(brandingAboutText(options).trimmed(), text);
}

// The class is declared in a .cpp file, so its moc output has to be included here, after the
// declaration.
QTEST_MAIN(tst_PackBranding)
#include "tst_packbranding.moc"
