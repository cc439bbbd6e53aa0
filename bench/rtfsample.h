#pragma once
// A generated document for the reader's benchmarks, as RTF and as the equivalent HTML: text
// from a fixed word list with a formatting change every few words (bold, italic, underline,
// colour, size, font), paragraphs with alignment and indents, and a small table every
// twenty paragraphs. Deterministic for a given size.

#include <QByteArray>

#include <utility>

/// RTF first, HTML second; the RTF is at least minimumBytes long.
std::pair<QByteArray, QByteArray> sampleDocuments(qsizetype minimumBytes);
