// Painting the launcher's list: a full screen of rows of a 10,000-item tab, one frame per
// scroll step, drawn by the window's own DrawGrid1DrawCell into an offscreen image.

#include "launcher/Unit1.h"
#include "platform/app/application.h"
#include "platform/text/bytes.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Ten thousand items on one tab, written to a temporary folder and loaded into a launcher form;
// every item names the same 96x96 picture.
struct TenThousandItems
{
    TenThousandItems()
    {
        QImage picture(96, 96, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        picture.save(dir.filePath("p.bmp"), "BMP");
        QByteArray lines = "0,M,Everything\n";
        for (int i = 0; i < 10000; ++i)
            lines += "1\n2,DESCRIPTION,Product number " + QByteArray::number(i)
                + " - a description long enough to be cut at the cell's edge\n2,PICTURE,p.bmp\n";
        QFile file(dir.filePath("install.lis"));
        file.open(QIODevice::WriteOnly);
        file.write(lines);
        file.close();
        // Set before the form is made, because the form loads the catalogue beside the executable
        // named here.
        Application().setExeName(fromQString(dir.filePath("autorun")));
        form = std::make_unique<TForm1>();
        // Nothing here shows the form, so its size and layout are settled by hand before the
        // viewport is measured.
        form->resize(1280, 1024);
        form->alignLayout()->realign();
    }
    // Declared before form, so it is destroyed after it and the folder outlives the form.
    QTemporaryDir dir;
    std::unique_ptr<TForm1> form;
};

void BM_GridPaintWhileScrolling(benchmark::State &state)
{
    // Static, since the library may call this function several times while it settles the
    // iteration count.
    static TenThousandItems disc;
    TDrawGrid *grid = disc.form->DrawGrid1;
    QWidget *viewport = grid->viewport();
    QImage frame(viewport->size(), QImage::Format_RGB32);
    int top = 0;
    for (auto _ : state) {
        grid->setTopRow(top);
        // Runs from 0 to 9979, then back to 0.
        top = (top + 1) % 9980;
        viewport->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["rows"] = grid->metrics().visibleRows(viewport->height(), 0, grid->RowCount());
    state.counters["viewport_h"] = viewport->height();
}
BENCHMARK(BM_GridPaintWhileScrolling)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
