// Reading rich text into a QTextDocument: our RTF reader beside Qt's own HTML import of the
// same content. A generated 2 MB document (bench/rtfsample.h) and the largest corpus files
// (their HTML counterpart is Qt's own HTML export of what our reader built). Beside them, the
// same reader making the text alone (readRtfText), the path of text extraction.

#include "bench/rtfsample.h"
#include "platform/richtext/rtfreader.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Each pass reads into a new document, so building and destroying the QTextDocument is part of the
// time, as it is in setHtmlInto.
void readRtfInto(benchmark::State &state, const QByteArray &rtf)
{
    for (auto _ : state) {
        QTextDocument document;
        readRtf(rtf, document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * rtf.size());
}

void readRtfTextOnly(benchmark::State &state, const QByteArray &rtf)
{
    for (auto _ : state) {
        QString text;
        readRtfText(rtf, text);
        benchmark::DoNotOptimize(text.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * rtf.size());
}

void setHtmlInto(benchmark::State &state, const QString &html)
{
    for (auto _ : state) {
        QTextDocument document;
        document.setHtml(html);
        benchmark::DoNotOptimize(document.characterCount());
    }
    // Counts the HTML as UTF-8 bytes, not as QString's UTF-16 units. Each rate is relative to its
    // own input's size, so RTF and HTML of the same content compare by time rather than by bytes
    // per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * html.toUtf8().size());
}

// Built on first use and shared by the three generated benchmarks; the RTF is at least 2,097,152
// bytes, and the HTML has whatever size the same content takes.
const std::pair<QByteArray, QByteArray> &sample()
{
    static const std::pair<QByteArray, QByteArray> documents = sampleDocuments(2 * 1024 * 1024);
    return documents;
}

void BM_ReadRtf_Generated2MB(benchmark::State &state)
{
    readRtfInto(state, sample().first);
}

void BM_SetHtml_Generated2MB(benchmark::State &state)
{
    setHtmlInto(state, QString::fromUtf8(sample().second));
}

void BM_ReadRtfText_Generated2MB(benchmark::State &state)
{
    readRtfTextOnly(state, sample().first);
}

BENCHMARK(BM_ReadRtf_Generated2MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRtfText_Generated2MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetHtml_Generated2MB)->Unit(benchmark::kMillisecond);

// Registers three benchmarks for each of the largest corpus files. Without the corpus folder it
// adds nothing, and the generated benchmarks still run.
void registerCorpus()
{
    QDir dir(QStringLiteral(AUTORUN_CORPUS_DIR "/rtf"));
    if (!dir.exists())
        return;
    QList<QFileInfo> files;
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &folder : folders) {
        QDir sub(dir.filePath(folder));
        // Finds files one and two folders below rtf; those directly in rtf or deeper down are not
        // picked up.
        for (const QString &subfolder : sub.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            files += QDir(sub.filePath(subfolder)).entryInfoList({QStringLiteral("*.rtf")}, QDir::Files);
        files += sub.entryInfoList({QStringLiteral("*.rtf")}, QDir::Files);
    }
    std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) { return a.size() > b.size(); });
    // Takes the five largest, or fewer if there are not that many. A file that cannot be opened is
    // skipped without a sixth taking its place.
    for (const QFileInfo &info : files.mid(0, 5)) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray rtf = file.readAll();
        // The HTML is made once here, at registration, so the export is not timed.
        QTextDocument document;
        readRtf(rtf, document);
        const QString html = document.toHtml();
        const std::string name = info.fileName().toStdString();
        // The lambdas run after this function has returned, so they capture by value; Qt's
        // implicit sharing keeps those copies cheap.
        benchmark::RegisterBenchmark(("BM_ReadRtf_Corpus/" + name).c_str(), [rtf](benchmark::State &state) {
            readRtfInto(state, rtf);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_SetHtml_Corpus/" + name).c_str(), [html](benchmark::State &state) {
            setHtmlInto(state, html);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_ReadRtfText_Corpus/" + name).c_str(), [rtf](benchmark::State &state) {
            readRtfTextOnly(state, rtf);
        })->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Must precede RunSpecifiedBenchmarks, which runs only what is registered by then.
    registerCorpus();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
