// Catalogue loading speed, each figure beside a baseline measured in the same binary
// (on a shared machine run with --benchmark_repetitions=10 and compare the "_median" rows):
//  - parsing a generated text-only catalogue of 10,000 items in 200 tabs (MB/s), against a loop
//    that only counts the same buffer's lines. Goal: at least a third of the baseline's rate.
//  - loading a catalogue whose 1,000 items each name a distinct 256x256 24-bit bitmap, scaled to
//    48x48 (pictures/s), against decoding the same files with QImage alone. Goal: at most 1.3
//    times the baseline's time.

#include "launcher/catalogue.h"
#include "platform/text/errors.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kTextTabs = 200;
constexpr int kTextItems = 10000;
constexpr int kPictures = 1000;

std::string textCatalogue()
{
    std::string text;
    int item = 0;
    for (int tab = 1; tab <= kTextTabs; ++tab) {
        text += "0," + std::string(tab % 5 == 0 ? "S" : "M") + ",Tab number " + std::to_string(tab) + "\r\n";
        for (int i = 0; i < kTextItems / kTextTabs; ++i) {
            const std::string n = std::to_string(++item);
            text += "1\r\n";
            text += "2,TITLE,Product " + n + " for disc users\r\n";
            text += "2,DESCRIPTION,  A short description of product " + n + " that fits beside its picture\r\n";
            text += "2,RTF,docs\\product" + n + ".rtf\r\n";
            text += "2,SETUPEXE,setup\\product" + n + "\\setup.exe\r\n";
            text += "2,MOREINFO,https://example.com/products/" + n + "\r\n";
            text += "; remark line\r\n";
        }
    }
    return text;
}

const std::string &sharedText()
{
    static const std::string text = textCatalogue();
    return text;
}

// Lines as the catalogue's reader cuts them (CR LF, CR or LF), with nothing else done.
void BM_CountLinesBaseline(benchmark::State &state)
{
    const std::string &text = sharedText();
    for (auto _ : state) {
        std::size_t lines = 0;
        const char *p = text.data();
        const char *const end = p + text.size();
        while (p < end) {
            if (*p == '\r') {
                ++lines;
                if (p + 1 < end && p[1] == '\n')
                    ++p;
            } else if (*p == '\n') {
                ++lines;
            }
            ++p;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_CountLinesBaseline);

void BM_ParseTextCatalogue(benchmark::State &state)
{
    const std::string &text = sharedText();
    for (auto _ : state) {
        TCatalogue catalogue;
        catalogue.basepath = "/nonexistent/";
        int tabs = 0;
        LoadCatalogueText(catalogue, text, [&tabs](const std::string &) { ++tabs; });
        if (catalogue.itemcount != kTextItems || tabs != kTextTabs)
            state.SkipWithError("catalogue not read in full");
        benchmark::DoNotOptimize(catalogue.items.data());
        // A catalogue lives as long as the program: releasing it is not part of loading.
        state.PauseTiming();
        catalogue = TCatalogue();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ParseTextCatalogue);

// A disc of 1,000 distinct 256x256 24-bit bitmaps and a catalogue naming each, made once.
struct PictureDisc
{
    std::unique_ptr<QTemporaryDir> dir;
    std::string basepath;
    std::vector<QString> files;

    PictureDisc()
    {
        // Kept in memory when possible, so the figures measure decoding rather than the disk.
        const QString shm = QStringLiteral("/dev/shm");
        dir = QDir(shm).exists() ? std::make_unique<QTemporaryDir>(shm + "/bench_catalogue-XXXXXX")
                                 : std::make_unique<QTemporaryDir>();
        basepath = dir->path().toStdString() + "/";
        QDir(dir->path()).mkdir("pics");
        std::string text = "0,M,Pictures\n";
        QImage image(256, 256, QImage::Format_RGB888);
        for (int i = 0; i < kPictures; ++i) {
            for (int y = 0; y < 256; ++y) {
                uchar *line = image.scanLine(y);
                for (int x = 0; x < 256; ++x) {
                    line[3 * x] = uchar(x + i);
                    line[3 * x + 1] = uchar(y * 3 + i * 7);
                    line[3 * x + 2] = uchar((x ^ y) + i * 13);
                }
            }
            const QString name = QString("pics/item%1.bmp").arg(i, 4, 10, QChar('0'));
            files.push_back(dir->filePath(name));
            image.save(files.back(), "BMP");
            text += "1\n2,TITLE,Item " + std::to_string(i) + "\n2,PICTURE,pics\\item"
                + QString("%1").arg(i, 4, 10, QChar('0')).toStdString() + ".bmp\n";
        }
        QFile catalogue(dir->filePath("install.lis"));
        catalogue.open(QIODevice::WriteOnly);
        catalogue.write(text.data(), qint64(text.size()));
    }
};

PictureDisc &pictureDisc()
{
    static PictureDisc disc;
    return disc;
}

void BM_DecodePicturesBaseline(benchmark::State &state)
{
    PictureDisc &disc = pictureDisc();
    for (auto _ : state) {
        for (const QString &file : disc.files) {
            QImage image(file, "BMP");
            if (image.width() != 256)
                state.SkipWithError("bitmap not decoded");
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kPictures);
}
BENCHMARK(BM_DecodePicturesBaseline)->Unit(benchmark::kMillisecond);

void BM_LoadPictureCatalogue(benchmark::State &state)
{
    PictureDisc &disc = pictureDisc();
    for (auto _ : state) {
        TCatalogue catalogue;
        catalogue.basepath = disc.basepath;
        try {
            LoadCatalogue(catalogue, CataloguePath(disc.basepath), {});
        } catch (const Exception &error) {
            state.SkipWithError(error.what());
        }
        if (catalogue.itemcount != kPictures || !catalogue.items.back()->picture
            || catalogue.items.back()->picture->Width() != 48)
            state.SkipWithError("pictures not loaded");
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kPictures);
}
BENCHMARK(BM_LoadPictureCatalogue)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
