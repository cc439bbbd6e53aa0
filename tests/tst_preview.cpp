// The author's preview: one PNG of the launcher window per tab, at the chosen size, and the
// About box; nothing started, errors collected instead of shown.

#include "checker/preview.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

class tst_Preview : public QObject
{
    Q_OBJECT
private slots:
    void shouldWriteOnePictureForEachTabAtTheWindowSize();
    void shouldCollectTheErrorsTheWindowWouldShow();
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

QTEST_MAIN(tst_Preview)
#include "tst_preview.moc"
