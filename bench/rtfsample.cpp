/*
 * Builds one pseudo-random document in two notations at once, appending each piece to the RTF and
 * its counterpart to the HTML. Every random choice is drawn once and used for both, so the two
 * stay in step. The RTF's size alone decides when to stop.
 */
#include "bench/rtfsample.h"

namespace {

const char *const kWords[]
    = {"disc", "install", "product", "setup", "the", "a", "program", "runs", "from", "folder", "with", "picture", "and",
        "document", "more", "information", "about", "version", "release", "notes", "reader", "text"};

struct Style
{
    const char *rtfOn;
    const char *rtfOff;
    const char *htmlOn;
    const char *htmlOff;
};

// The RTF and HTML values match: \cf2 is the second colour after the empty default entry, blue,
// and \fs counts half points, so \fs32 is 16pt and \fs24 returns to the 12pt body size.
const Style kStyles[] = {
    {"\\b ", "\\b0 ", "<b>", "</b>"},
    {"\\i ", "\\i0 ", "<i>", "</i>"},
    {"\\ul ", "\\ulnone ", "<u>", "</u>"},
    {"\\cf2 ", "\\cf0 ", "<span style=\"color:#0000ff\">", "</span>"},
    {"\\fs32 ", "\\fs24 ", "<span style=\"font-size:16pt\">", "</span>"},
    {"\\f1 ", "\\f0 ", "<span style=\"font-family:'Times New Roman'\">", "</span>"},
};

} // namespace

std::pair<QByteArray, QByteArray> sampleDocuments(qsizetype minimumBytes)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                     "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\f0\\fs24\n";
    QByteArray html = "<html><body style=\"font-family:Arial; font-size:12pt\">\n";
    unsigned seed = 12345;
    // A linear congruential generator, relying on unsigned wrap-around. It returns bits 16 to 30
    // (0 to 32767), as the low bits of such a generator repeat quickly; the fixed seed makes every
    // run alike.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    int paragraph = 0;
    // Checked between blocks only, so the last paragraph or table is always completed and the
    // result may run past the minimum.
    while (rtf.size() < minimumBytes) {
        ++paragraph;
        if (paragraph % 20 == 0) {
            rtf += "\\pard\\par\n";
            html += "<table border=\"1\" cellspacing=\"0\">\n";
            for (int row = 0; row < 3; ++row) {
                rtf += "\\trowd\\trgaph108\\clbrdrb\\brdrs\\cellx2000\\clbrdrb\\brdrs\\cellx4000\\clbrdrb\\brdrs\\cellx"
                       "6000\n";
                html += "<tr>";
                for (int cell = 0; cell < 3; ++cell) {
                    // 22 is the number of entries in kWords, as 6 below is that of kStyles; change
                    // them together.
                    const QByteArray word = kWords[next() % 22];
                    rtf += "\\pard\\intbl " + word + " " + QByteArray::number(row * 3 + cell) + "\\cell\n";
                    html += "<td width=\"133\">" + word + " " + QByteArray::number(row * 3 + cell) + "</td>";
                }
                rtf += "\\row\n";
                html += "</tr>\n";
            }
            html += "</table>\n";
            continue;
        }
        const int align = paragraph % 4;
        static const char *const rtfAlign[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
        static const char *const htmlAlign[] = {"left", "center", "right", "justify"};
        // RTF measures in twips, 1440 to the inch, and HTML in pixels at 96 to the inch: paragraph
        // 5 is centred with \li720, which is 48px, and \sa120 is 8px.
        rtf += QByteArray("\\pard") + rtfAlign[align] + "\\li" + QByteArray::number((paragraph % 3) * 360) + "\\sa120 ";
        html += QByteArray("<p align=\"") + htmlAlign[align]
            + "\" style=\"margin-left:" + QByteArray::number((paragraph % 3) * 24) + "px; margin-bottom:8px\">";
        const int words = 40 + static_cast<int>(next() % 60);
        for (int w = 0; w < words; ++w) {
            const QByteArray word = kWords[next() % 22];
            // Words 1, 5, 9 and so on are styled, so a 40-word paragraph has 10 style changes.
            if (w % 4 == 1) {
                const Style &style = kStyles[next() % 6];
                // The space ending each control word is a delimiter and not text; the space
                // between words is added below.
                rtf += QByteArray(style.rtfOn) + word + style.rtfOff;
                html += QByteArray(style.htmlOn) + word + style.htmlOff;
            } else {
                rtf += word;
                html += word;
            }
            rtf += ' ';
            html += ' ';
        }
        rtf += "\\par\n";
        html += "</p>\n";
    }
    rtf += "}";
    html += "</body></html>\n";
    return {rtf, html};
}
