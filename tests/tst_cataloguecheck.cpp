// The disc author's checker over small broken disc folders: each must give its finding, on
// its line, and the exit status the launcher's behaviour calls for.

#include "cataloguecheck.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void writeBitmap(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path, "BMP"));
}

void writePng(const QString &path)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(path, "PNG"));
}

QString describe(const CheckReport &report)
{
    QStringList lines;
    for (const Finding &finding : report.findings)
        lines << QString::fromStdString(std::to_string(finding.line) + " " + finding.code + " " + finding.message);
    return lines.join('\n');
}

bool has(const CheckReport &report, int line, const QString &code)
{
    for (const Finding &finding : report.findings) {
        if (finding.line == line && QString::fromStdString(finding.code) == code)
            return true;
    }
    return false;
}

} // namespace

class tst_CatalogueCheck : public QObject
{
    Q_OBJECT
private slots:
    void brokenDiscGivesFindingAndStatus_data();
    void brokenDiscGivesFindingAndStatus();
    void cleanDiscHasNoWarnings();
    void missingCatalogueIsStatus2();
    void jsonLinesAreValidJson();
    void demoDiscLoadsWhole();
};

// clang-format off
void tst_CatalogueCheck::brokenDiscGivesFindingAndStatus_data()
{
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<QString>("extra"); // what else the folder holds, see below
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("status");

    const QByteArray ok = "0,M,Tools\n1\n2,TITLE,A\n2,RTF,a.rtf\n";
    QTest::newRow("remark") << QByteArray("; remark\n") + ok << "" << 1 << "remark" << 0;
    QTest::newRow("two zeros") << QByteArray("00,M,X\n") + ok << "" << 1 << "ignored-line" << 0;
    QTest::newRow("signed digit") << ok + "+1\n" << "" << 5 << "ignored-line" << 0;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + ok << "" << 1 << "byte-order-mark" << 0;
    QTest::newRow("nul byte") << ok + QByteArray("2,DESCRIPTION,x\0y\n1\n", 20) << "" << 5 << "nul-byte" << 0;
    QTest::newRow("unknown key") << ok + "2,COLOR,red\n" << "" << 5 << "unknown-key" << 0;
    QTest::newRow("value cut") << ok + "2,DESCRIPTION,Fast, small\n" << "" << 5 << "value-cut" << 0;
    QTest::newRow("attribute before item") << QByteArray("2,TITLE,A\n0,M,T\n1\n2,RTF,a.rtf\n") << "" << 1
                                           << "attribute-before-item" << 0;
    QTest::newRow("attribute after tab") << ok + "0,M,Second\n2,TITLE,B\n1\n2,RTF,a.rtf\n" << "" << 6
                                         << "attribute-after-tab" << 0;
    QTest::newRow("empty middle tab") << QByteArray("0,M,Empty\n") + ok << "" << 1 << "empty-tab" << 0;
    QTest::newRow("empty last tab") << ok + "0,M,Empty\n" << "" << 5 << "empty-last-tab" << 1;
    QTest::newRow("no items") << QByteArray("; nothing\n") << "" << 0 << "no-items" << 1;
    QTest::newRow("items before two tabs") << QByteArray("1\n2,RTF,a.rtf\n") + ok + "0,M,B\n1\n2,RTF,a.rtf\n" << ""
                                           << 1 << "item-before-tab" << 0;
    QTest::newRow("items before one tab") << QByteArray("1\n2,RTF,a.rtf\n") + ok << "" << 1 << "item-before-tab" << 0;
    QTest::newRow("lower-case s") << QByteArray("0,s,Big\n1\n2,RTF,a.rtf\n") << "" << 1 << "lower-case-s" << 0;
    QTest::newRow("unknown mode") << QByteArray("0,X,Odd\n1\n2,RTF,a.rtf\n") << "" << 1 << "unknown-mode" << 0;
    QTest::newRow("missing picture stops loading") << ok + "2,PICTURE,none.bmp\n1\n" << "" << 5 << "loading-stops" << 1;
    QTest::newRow("png renamed bmp") << ok + "2,PICTURE,fake.bmp\n" << "png:fake.bmp" << 5 << "loading-stops" << 1;
    QTest::newRow("picture case differs") << ok + "2,PICTURE,Pics\\Logo.BMP\n" << "bmp:pics/logo.bmp" << 5
                                          << "letter-case" << 0;
    QTest::newRow("missing document") << QByteArray("0,M,T\n1\n2,RTF,gone.rtf\n") << "" << 3 << "missing-document"
                                      << 1;
    QTest::newRow("document not rtf") << QByteArray("0,M,T\n1\n2,RTF,a.txt\n") << "text:a.txt" << 3 << "not-rtf" << 0;
    QTest::newRow("document with nul") << QByteArray("0,M,T\n1\n2,RTF,a.bin\n") << "nul:a.bin" << 3 << "not-text" << 1;
    QTest::newRow("rtf unbalanced") << QByteArray("0,M,T\n1\n2,RTF,b.rtf\n") << "badrtf:b.rtf" << 3 << "rtf-problem"
                                    << 0;
    QTest::newRow("missing setup") << ok + "2,SETUPEXE,setup.exe\n" << "" << 5 << "missing-setup" << 0;
    QTest::newRow("setup not executable") << ok + "2,SETUPEXE,setup.exe\n" << "text:setup.exe" << 5
                                          << "setup-not-executable" << 0;
    QTest::newRow("script without exec bit") << ok + "2,SETUPEXE,setup.sh\n" << "script:setup.sh" << 5
                                             << "setup-interpreter" << 0;
    QTest::newRow("secure web address") << ok + "2,MOREINFO,https://example.com/\n" << "" << 5
                                        << "secure-web-address" << 0;
    QTest::newRow("web address any case") << ok + "2,MOREINFO,hTtP://example.com/\n" << "" << 5 << "web-address" << 0;
    QTest::newRow("mail address is a file") << ok + "2,MOREINFO,mailto:sales@example.com\n" << "" << 5
                                            << "missing-moreinfo" << 0;
    QTest::newRow("local document") << ok + "2,MOREINFO,docs\\readme.txt\n" << "text:docs/readme.txt" << 5
                                    << "local-document" << 0;
}
// clang-format on

void tst_CatalogueCheck::brokenDiscGivesFindingAndStatus()
{
    QFETCH(QByteArray, catalogue);
    QFETCH(QString, extra);
    QFETCH(int, line);
    QFETCH(QString, code);
    QFETCH(int, status);

    QTemporaryDir disc;
    QVERIFY(disc.isValid());
    writeFile(disc.filePath("install.lis"), catalogue);
    writeFile(disc.filePath("a.rtf"), "{\\rtf1\\ansi Hello\\par}");
    if (!extra.isEmpty()) {
        const QString kind = extra.section(':', 0, 0);
        const QString path = disc.filePath(extra.section(':', 1));
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (kind == "png")
            writePng(path);
        else if (kind == "bmp")
            writeBitmap(path);
        else if (kind == "text")
            writeFile(path, "plain words\n");
        else if (kind == "nul")
            writeFile(path, QByteArray("ab\0cd", 5));
        else if (kind == "badrtf")
            writeFile(path, "{\\rtf1\\ansi {\\b open");
        else if (kind == "script")
            writeFile(path, "#!/bin/sh\necho hi\n");
    }

    const CheckReport report = CheckCatalogue(disc.path().toStdString());
    QVERIFY2(has(report, line, code), qPrintable(describe(report)));
    QCOMPARE(report.exitStatus(), status);
}

void tst_CatalogueCheck::cleanDiscHasNoWarnings()
{
    QTemporaryDir disc;
    writeFile(disc.filePath("install.lis"),
        "0,M,Tools\n1\n2,TITLE,A\n2,PICTURE,a.bmp\n2,RTF,a.rtf\n"
        "0,S,Big\n1\n2,TITLE,B\n2,PICTURE,b.bmp\n2,RTF,a.rtf\n");
    writeFile(disc.filePath("a.rtf"), "{\\rtf1\\ansi Hello\\par}");
    writeBitmap(disc.filePath("a.bmp"));
    writeBitmap(disc.filePath("b.bmp"));
    const CheckReport report = CheckCatalogue(disc.path().toStdString());
    for (const Finding &finding : report.findings)
        QVERIFY2(finding.severity == Severity::Note, qPrintable(describe(report)));
    QCOMPARE(report.exitStatus(), 0);
}

void tst_CatalogueCheck::missingCatalogueIsStatus2()
{
    QTemporaryDir disc;
    const CheckReport report = CheckCatalogue(disc.path().toStdString());
    QVERIFY(has(report, 0, "no-catalogue"));
    QCOMPARE(report.exitStatus(), 2);
}

void tst_CatalogueCheck::jsonLinesAreValidJson()
{
    const Finding finding {7, Severity::Warning, "value-cut", "quote \" back\\slash tab\t \xc3\xa9"};
    const QByteArray line = QByteArray::fromStdString(formatFindingJson(finding));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(document.object().value("line").toInt(), 7);
    QCOMPARE(document.object().value("severity").toString(), QStringLiteral("warning"));
    QCOMPARE(document.object().value("message").toString(), QStringLiteral("quote \" back\\slash tab\t \u00e9"));
}

void tst_CatalogueCheck::demoDiscLoadsWhole()
{
    const CheckReport report = CheckCatalogue(AUTORUN_SOURCE_DIR "/examples/demo");
    QCOMPARE(report.exitStatus(), 0);
}

QTEST_MAIN(tst_CatalogueCheck)
#include "tst_cataloguecheck.moc"
