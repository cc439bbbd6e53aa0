// The author's preview: one PNG of the launcher window per tab (and on request per list row),
// at the chosen size, and the About box; the same pictures each time; nothing started, errors
// collected instead of shown. A disc's own branding drawn: its banner strip with each picture,
// its About box.

#include "checker/preview.h"
#include "platform/text/random.h"
#include "platform/text/system.h"
#include "tests/testdisc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

class tst_Preview : public QObject
{
    Q_OBJECT
private slots:
    void shouldWriteOnePictureForEachTabAtTheWindowSize();
    void shouldCollectTheErrorsTheWindowWouldShow();
    void shouldDrawEveryItemOfEachListWhenAsked();
    void shouldDrawTheSamePagesEachTime();
    void shouldDrawTheDiscsOwnBranding();
    void shouldDrawWhatEachSystemShows();
};

void tst_Preview::shouldWriteOnePictureForEachTabAtTheWindowSize()
{
    QTemporaryDir out;
    const PreviewResult result
        = WritePreview(AUTORUN_SOURCE_DIR "/examples/demo", out.filePath(QStringLiteral("pages")), QSize(900, 600));
    QVERIFY(result.ok);
    QCOMPARE(result.files.size(), 4 + 1); // four tabs on the demo disc, then the About box
    QVERIFY(result.errors.isEmpty());
    for (int tab = 1; tab <= 4; ++tab) {
        const QString path = out.filePath(QStringLiteral("pages/tab-%1.png").arg(tab, 2, 10, QLatin1Char('0')));
        QCOMPARE(result.files.at(tab - 1), path);
        const QImage page(path);
        QCOMPARE(page.size(), QSize(900, 600));
    }
    const QImage about(out.filePath(QStringLiteral("pages/about.png")));
    QVERIFY(!about.isNull());
    QCOMPARE(about.size(), QSize(345, 262));
    // Different tabs show different pages.
    QVERIFY(QImage(result.files.at(0)) != QImage(result.files.at(1)));
}

void tst_Preview::shouldCollectTheErrorsTheWindowWouldShow()
{
    QTemporaryDir disc;
    QFile catalogue(disc.filePath(QStringLiteral("install.lis")));
    QVERIFY(catalogue.open(QIODevice::WriteOnly));
    catalogue.write("0,M,Tools\n1\n2,DESCRIPTION,A\n0,M,Empty\n");
    catalogue.close();
    const PreviewResult result
        = WritePreview(disc.path().toStdString(), disc.filePath(QStringLiteral("out")), QSize(640, 480));
    QVERIFY(result.ok);
    QCOMPARE(result.files.size(), 2 + 1);
    QCOMPARE(result.errors, QStringList {QStringLiteral("List index out of bounds (1)")});
}

void tst_Preview::shouldDrawEveryItemOfEachListWhenAsked()
{
    QTemporaryDir out;
    const PreviewResult result = WritePreview(
        AUTORUN_SOURCE_DIR "/examples/demo", out.filePath(QStringLiteral("pages")), QSize(900, 600), true);
    QVERIFY(result.ok);
    QVERIFY(result.errors.isEmpty());
    // The demo's tabs: a list of 4, one item shown large, a list of 3, a list of 2.
    QStringList names;
    for (const QString &file : result.files)
        names << QFileInfo(file).fileName();
    QCOMPARE(names,
        QStringList({"tab-01.png", "tab-01-row-02.png", "tab-01-row-03.png", "tab-01-row-04.png", "tab-02.png",
            "tab-03.png", "tab-03-row-02.png", "tab-03-row-03.png", "tab-04.png", "tab-04-row-02.png", "about.png"}));
    // Each row shows its own item: the selection and the document change from page to page.
    for (int page = 1; page < 4; ++page)
        QVERIFY2(QImage(result.files.at(page)) != QImage(result.files.at(page - 1)), qPrintable(names.at(page)));
}

void tst_Preview::shouldDrawTheSamePagesEachTime()
{
    // Two previews whose random draws differ (the banner once picked its picture by the clock).
    RandSeed(0);
    const int first = Random(2);
    unsigned other = 0;
    for (int draw = first; draw == first; draw = Random(2))
        RandSeed(++other);
    QTemporaryDir out;
    QList<QImage> pages;
    for (const unsigned clock : {0u, other}) {
        setRandomClock([clock] { return clock; });
        const QString dir = out.filePath(QString::number(clock));
        const PreviewResult result = WritePreview(AUTORUN_SOURCE_DIR "/examples/demo", dir, QSize(900, 600));
        QVERIFY(result.ok);
        pages << QImage(result.files.at(0));
    }
    setRandomClock(nullptr);
    QCOMPARE(pages.at(0), pages.at(1));
}

void tst_Preview::shouldDrawTheDiscsOwnBranding()
{
    TestDisc disc;
    disc.catalogue("0,M,Tools\n1\n2,DESCRIPTION,A\n");
    disc.write("autorun-branding/branding.txt",
        "banner = red.bmp https://example.com/red\nbanner = blue.bmp https://example.com/blue\n"
        "about-text = about.txt\nabout-picture = logo.bmp\n");
    disc.bitmap("autorun-branding/red.bmp", QSize(468, 60), Qt::red);
    disc.bitmap("autorun-branding/blue.bmp", QSize(468, 60), Qt::blue);
    disc.bitmap("autorun-branding/logo.bmp", QSize(40, 30), Qt::yellow);
    disc.write("autorun-branding/about.txt", "Our own disc\n");
    QTemporaryDir out;
    const PreviewResult result = WritePreview(disc.path(), out.path(), QSize(800, 600));
    QVERIFY(result.ok);
    QStringList names;
    for (const QString &file : result.files)
        names << QFileInfo(file).fileName();
    QCOMPARE(names, (QStringList {"tab-01.png", "banner-01.png", "banner-02.png", "about.png"}));
    // Each strip shows its picture in its middle; the window's page the first.
    const QImage first(out.filePath("banner-01.png"));
    const QImage second(out.filePath("banner-02.png"));
    QCOMPARE(first.pixelColor(first.width() / 2, 30), QColor(Qt::red));
    QCOMPARE(second.pixelColor(second.width() / 2, 30), QColor(Qt::blue));
    const QImage window(out.filePath("tab-01.png"));
    bool red = false;
    for (int y = window.height() - 100; y < window.height() && !red; ++y)
        red = window.pixelColor(window.width() - 200, y) == QColor(Qt::red);
    QVERIFY(red);
    // The About box with the disc's picture in place of the program's icon.
    const QImage about(out.filePath("about.png"));
    QCOMPARE(about.pixelColor(5 + 20, 5 + 15), QColor(Qt::yellow));
}

// A picture given for each system: the preview for each draws that system's.
void tst_Preview::shouldDrawWhatEachSystemShows()
{
    TestDisc disc;
    disc.catalogue("0,S,Big\n1\n2,TITLE,A\n2,PICTURE.WINDOWS,red.bmp\n2,picture.linux,blue.bmp\n");
    // Colours nothing else in the window has.
    const QColor red(201, 31, 47);
    const QColor blue(37, 61, 173);
    disc.bitmap("red.bmp", QSize(120, 80), red);
    disc.bitmap("blue.bmp", QSize(120, 80), blue);
    const auto shows = [](const QImage &image, const QColor &colour) {
        for (int y = 0; y < image.height(); y += 4) {
            for (int x = 0; x < image.width(); x += 4) {
                if (image.pixelColor(x, y) == colour)
                    return true;
            }
        }
        return false;
    };
    QTemporaryDir out;
    for (const DiscSystem system : {DiscSystem::Windows, DiscSystem::Linux}) {
        requestCatalogueSystem(system);
        const QString dir = out.filePath(QString::fromLatin1(systemKeyName(system)));
        const PreviewResult result = WritePreview(disc.path(), dir, QSize(800, 600));
        QVERIFY(result.ok);
        QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join(u'\n')));
        const QImage page(QDir(dir).filePath("tab-01.png"));
        const bool windows = system == DiscSystem::Windows;
        QCOMPARE(shows(page, red), windows);
        QCOMPARE(shows(page, blue), !windows);
    }
    requestCatalogueSystem(thisSystem());
}

QTEST_MAIN(tst_Preview)
#include "tst_preview.moc"
