// Writes the benchmarks' generated document: rtfsample SIZE OUT.rtf OUT.html
#include "bench/rtfsample.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: rtfsample BYTES OUT.rtf OUT.html\n");
        return 2;
    }
    // A size that is not a number reads as 0, which gives a document with no paragraphs.
    const auto documents = sampleDocuments(std::atoll(argv[1]));
    QFile rtf(QString::fromLocal8Bit(argv[2]));
    QFile html(QString::fromLocal8Bit(argv[3]));
    // Both files are opened before either is written; if the second fails, the first is left
    // empty.
    if (!rtf.open(QIODevice::WriteOnly) || !html.open(QIODevice::WriteOnly))
        return 1;
    rtf.write(documents.first);
    html.write(documents.second);
    return 0;
}
