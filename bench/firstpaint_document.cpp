// The rich-text pane on one document, as the window shows it: the time from the start of
// loading to the first painted page, then the longest time the event loop did not answer while
// the rest of the document was laid out (watched for a few seconds).
//   firstpaint_document NAME|FILE [SECONDS]
//   firstpaint_document --write NAME FILE
// NAME is one of the generated hostile documents (tests/hostiledocuments.h; "list" prints
// them); anything else is read as a file. --write saves a generated document as FILE. Prints one line:
//   name bytes load_ms first_paint_ms longest_stall_ms laid_out_height_px first_paint_cpu_ms
// first_paint_cpu_ms is the processor time this process spent from the start of loading to the
// first paint: on a busy machine it says what the document costs, where the wall time also
// counts the waits for a processor.
// bench/documents.sh runs it over every generated document.

#include "platform/controls/richedit.h"
#include "tests/hostiledocuments.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

qint64 processorMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

class PaintWatch : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool paint = event->type() == QEvent::Paint;
        const bool handled = QObject::eventFilter(watched, event);
        if (paint && painted < 0) {
            painted = clock.elapsed();
            paintedCpu = processorMilliseconds() - startCpu;
        }
        return handled;
    }
    QElapsedTimer clock;
    qint64 painted = -1;
    qint64 startCpu = 0;
    qint64 paintedCpu = -1;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: firstpaint_document NAME|FILE [SECONDS]\n");
        return 2;
    }
    const bool write = argc == 4 && QByteArray(argv[1]) == "--write";
    const QString wanted = QString::fromLocal8Bit(argv[write ? 2 : 1]);
    const double seconds = argc > 2 ? QByteArray(argv[2]).toDouble() : 3.0;
    QByteArray bytes;
    bool found = false;
    for (const auto &document : HostileDocuments::all()) {
        if (wanted == QLatin1String("list"))
            std::printf("%s\n", document.name);
        if (wanted == QLatin1String(document.name)) {
            bytes = document.bytes;
            found = true;
        }
    }
    if (wanted == QLatin1String("list"))
        return 0;
    if (write) {
        QFile out(QString::fromLocal8Bit(argv[3]));
        return found && out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() ? 0 : 1;
    }
    if (!found) {
        QFile file(wanted);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "firstpaint_document: cannot open %s\n", argv[1]);
            return 1;
        }
        bytes = file.readAll();
    }

    TRichEdit pane;
    pane.resize(700, 500);
    PaintWatch watch;
    pane.viewport()->installEventFilter(&watch);
    watch.clock.start();
    watch.startCpu = processorMilliseconds();
    try {
        pane.Lines().LoadFromStream(bytes);
    } catch (...) {
        std::fprintf(stderr, "firstpaint_document: the document did not load\n");
    }
    const qint64 loaded = watch.clock.elapsed();
    pane.show();

    // The event loop answers a timer every few milliseconds unless something holds it.
    qint64 last = -1;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = watch.clock.elapsed();
        if (last >= 0)
            longest = std::max(longest, now - last);
        last = now;
        if (watch.painted >= 0 && now - watch.painted > seconds * 1000)
            app.quit();
    });
    tick.start();
    app.exec();
    // Lays out whatever is left, to report the height the scroll bar covers.
    const qint64 height = static_cast<qint64>(pane.document()->documentLayout()->documentSize().height());
    std::printf("%s %lld %lld %lld %lld %lld %lld\n", argv[1], static_cast<long long>(bytes.size()),
        static_cast<long long>(loaded), static_cast<long long>(watch.painted), static_cast<long long>(longest),
        static_cast<long long>(height), static_cast<long long>(watch.paintedCpu));
    return 0;
}
