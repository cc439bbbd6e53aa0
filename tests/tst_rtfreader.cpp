// The RTF reader: text (structure, code pages, Unicode, special characters, destinations,
// lists, fields), character and paragraph formats, tables, pictures, and malformed or
// hostile input, read back from the QTextDocument it builds; plus the corpus documents.

#include "platform/richtext/codepages.h"
#include "platform/richtext/richtext.h"
#include "platform/richtext/rtfreader.h"
#include "tests/hostiledocuments.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

namespace {

// The body is joined straight onto \deff0, so a body that opens with text needs a leading space: "
// a" gives "\deff0 a", where the space ends the control word and is swallowed. Without it the
// letters or digits would become part of the word or of its number.
QByteArray rtf(const QByteArray &body)
{
    return "{\\rtf1\\ansi\\deff0" + body + "}";
}

// Reads into a fresh document that is dropped on return, so this suits checks of text and error
// alone. Tests that look at formats, tables or images keep their own QTextDocument. The result is
// copied out only when the caller passes a pointer.
QString textOf(const QByteArray &bytes, RtfResult *result = nullptr)
{
    QTextDocument document;
    const RtfResult r = readRtf(bytes, document);
    if (result)
        *result = r;
    return documentText(document);
}

// The character format of the first character of the first occurrence of word.
QTextCharFormat formatOf(const QTextDocument &document, const QString &word)
{
    // QTextDocument::find ignores case here and also matches inside longer words, so a test's
    // search word must not occur earlier in the document, not even as part of another word.
    QTextCursor cursor = document.find(word);
    if (cursor.isNull())
        return QTextCharFormat();
    // QTextCursor::charFormat() gives the format of the character before the cursor. The cursor
    // therefore goes one past the start of the match; left at the start, it could report the
    // format of the text in front of the word.
    cursor.setPosition(cursor.selectionStart() + 1);
    return cursor.charFormat();
}

// The font family as the document names it: the last of the format's families (an installed
// stand-in for a family the system lacks comes before it).
QString writtenFamily(const QTextCharFormat &format)
{
    // A format that names no font has no families property, which turns into an empty list and
    // then a null string. Rows that expect no font at all rely on this.
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.last();
}

// Looks at the direct children of the root frame, so a table nested in a cell is not found.
// Returns nullptr when the document has no table at its top level, which tableRowsGrowAndEnd
// counts as zero columns.
QTextTable *firstTable(const QTextDocument &document)
{
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    }
    return nullptr;
}

// The image formats of the document, in order.
QList<QTextImageFormat> imagesOf(const QTextDocument &document)
{
    // One entry is added for each fragment. A fragment is a run of neighbouring characters with
    // equal format, so two equal images side by side would count as one; the hostile pictures all
    // differ in width and stay apart.
    QList<QTextImageFormat> images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                images << format.toImageFormat();
        }
    }
    // Images inside tables live in blocks reached through the frames.
    if (images.isEmpty()) {
        // A cursor can be made on a non-const document only, hence the cast; the cursor just moves
        // and reads. It steps over a character first and then asks for the format, because
        // charFormat() looks backwards from the position.
        QTextCursor cursor(const_cast<QTextDocument *>(&document));
        while (!cursor.atEnd()) {
            cursor.movePosition(QTextCursor::NextCharacter);
            if (cursor.charFormat().isImageFormat())
                images << cursor.charFormat().toImageFormat();
        }
    }
    return images;
}

// RTF picture data is hexadecimal text unless \bin announces raw bytes, so the encoded image can
// follow the picture's control words directly.
QByteArray hex(const QByteArray &bytes)
{
    return bytes.toHex();
}

// Encodes in memory, so the picture tests need no files. The buffer writes into the local array,
// which is why the array is declared first and outlives it.
QByteArray imageBytes(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Width and height differ, so swapped dimensions show. The single blue pixel in the top left
// corner, on red, shows a picture that is upside down, mirrored or has red and blue exchanged;
// pictures() compares that corner and the opposite one.
QImage sampleImage()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    image.setPixel(0, 0, qRgb(0, 0, 255));
    return image;
}

} // namespace

// Qt Test runs the private slots as tests. A slot named with _data fills a table first, and the
// slot of the same name then runs once for each row, fetching the columns by name with QFETCH.
class tst_RtfReader : public QObject
{
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void codePages_data();
    void codePages();
    void characterFormats_data();
    void characterFormats();
    void paragraphFormats_data();
    void paragraphFormats();
    void symbolFontTextTakesTheDocumentFont_data();
    void symbolFontTextTakesTheDocumentFont();
    void bulletTabReachesTheLeftIndent_data();
    void bulletTabReachesTheLeftIndent();
    void hyperlinkFieldsBecomeAnchors_data();
    void hyperlinkFieldsBecomeAnchors();
    void tablesKeepCellsWidthsAndBorders();
    void tablesMergeCells();
    void nestedTablesGoInsideCells();
    void longTablesGoOnInFreshTables();
    void spaceBeforeShowsBelowTables_data();
    void spaceBeforeShowsBelowTables();
    void tableRowsGrowAndEnd_data();
    void tableRowsGrowAndEnd();
    void pictures_data();
    void pictures();
    void metafilesGetPlaceholderOfGoalSize();
    void textAloneIsTheDocumentsText_data();
    void textAloneIsTheDocumentsText();
    void malformedInputShowsWhatWasRead_data();
    void malformedInputShowsWhatWasRead();
    void hostileInputIsBounded_data();
    void hostileInputIsBounded();
    void layoutWorkIsBounded_data();
    void layoutWorkIsBounded();
    void plainTextAndErrors_data();
    void plainTextAndErrors();
    void corpusDocumentsDecodeAsTheirProjectsExpect_data();
    void corpusDocumentsDecodeAsTheirProjectsExpect();
    void everyCorpusDocumentLoads();
};

// Each row is a body for rtf() and the text documentText() must give for it. Backslashes are
// doubled for C++, so "\\par" is the control word \par and "\\\\" is RTF's escaped backslash.
void tst_RtfReader::text_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("groups") << QByteArray(" a{b}{{c}}d") << QStringLiteral("abcd");
    // Line ends in the source only wrap the file. "a\r\nb\nc" must read as one word; a real break
    // needs \par, \line or a backslash in front of the line end, as in a later row.
    QTest::newRow("line ends are not text") << QByteArray(" a\r\nb\nc") << QStringLiteral("abc");
    QTest::newRow("escaped symbols") << QByteArray(" \\{\\}\\\\") << QStringLiteral("{}\\");
    // Exactly one space after a control word belongs to the word. Of the two spaces here the first
    // ends \b and the second is text, so the result starts with a space.
    QTest::newRow("control word delimiter space") << QByteArray("\\b  two") << QStringLiteral(" two");
    // \par ends a paragraph, so two in a row leave an empty one, seen as two newlines. The last
    // paragraph needs no \par of its own to be shown.
    QTest::newRow("paragraphs") << QByteArray(" one\\par two\\par\\par three") << QStringLiteral("one\ntwo\n\nthree");
    QTest::newRow("page and section breaks") << QByteArray(" a\\page b\\sect c") << QStringLiteral("a\nb\nc");
    QTest::newRow("backslash line end is a paragraph") << QByteArray(" a\\\nb") << QStringLiteral("a\nb");
    // documentText() gives a newline for \line as well as for \par, so these rows cannot tell a
    // break inside a paragraph from a new paragraph.
    QTest::newRow("tab and line") << QByteArray(" a\\tab b\\line c") << QStringLiteral("a\tb\nc");
    QTest::newRow("quotes dashes bullet")
        << QByteArray("\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\endash\\emdash")
        << QStringLiteral("\u2018\u2019\u201c\u201d\u2022\u2013\u2014");
    QTest::newRow("spaces and hyphens") << QByteArray(" a\\~b\\-c\\_d\\enspace\\emspace")
                                        << QStringLiteral("a\u00a0b\u00adc\u2011d\u2002\u2003");
    QTest::newRow("unicode with fallback") << QByteArray("\\u8364?x") << QStringLiteral("\u20acx");
    // A hex escape counts as one fallback character although it is four bytes long. Skipping a
    // single byte would leave "'93" in the text.
    QTest::newRow("unicode fallback is a hex byte") << QByteArray("\\u8220\\'93x") << QStringLiteral("\u201cx");
    QTest::newRow("uc2 skips two") << QByteArray("\\uc2\\u8364 ab c") << QStringLiteral("\u20ac c");
    QTest::newRow("uc0 skips none") << QByteArray("\\uc0\\u8364 x") << QStringLiteral("\u20acx");
    QTest::newRow("uc is scoped to its group") << QByteArray("{\\uc0 }\\u8364?x") << QStringLiteral("\u20acx");
    // Three fallback characters are due but the group ends after one. The skipping has to stop at
    // the brace; carried on, it would eat "bc".
    QTest::newRow("group end stops skipping") << QByteArray("{\\uc3\\u8364 a}bc") << QStringLiteral("\u20acbc");
    QTest::newRow("negative unicode") << QByteArray("\\u-200?") << QStringLiteral("\uff38");
    QTest::newRow("surrogate pair") << QByteArray("\\u-10179?\\u-8452?") << QString::fromUcs4(U"\U0001F6FC");
    // A high surrogate with no low one after it becomes U+FFFD, so the document never holds half a
    // character.
    QTest::newRow("lone surrogate is replaced") << QByteArray("\\u-10179?x") << QStringLiteral("\ufffdx");
    // These code points have a meaning of their own in a QTextDocument: U+FFFC (65532) stands for
    // an embedded object and U+2029 (8233) for a block end. The first is replaced by U+FFFD, so
    // text cannot pose as an image, and the second acts as a paragraph break.
    QTest::newRow("structure characters are replaced")
        << QByteArray("\\u65532?\\u8233?a") << QStringLiteral("\ufffd\na");
    // The \* mark says that a reader that does not know the word must drop the whole group, nested
    // groups included. The next row shows the contrast: an unknown word without the mark is
    // dropped alone and the text after it stays.
    QTest::newRow("unknown optional destination")
        << QByteArray("{\\*\\unknownthing hidden {nested}}shown") << QStringLiteral("shown");
    QTest::newRow("unknown plain word is ignored") << QByteArray("\\foobar12 x") << QStringLiteral("x");
    QTest::newRow("tables of the document are not text")
        << QByteArray("{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{\\s0 Normal;}}x")
        << QStringLiteral("x");
    QTest::newRow("info header footer footnote annotation") << QByteArray(
        "{\\info{\\title T}{\\author A}}{\\header H}{\\footerl F}a{\\footnote N}b"
        "{\\*\\atnid X}{\\*\\annotation Y}c") << QStringLiteral("abc");
    // \v follows group scope as bold does, and \v0 switches it off within a group. A \line inside
    // hidden text is hidden too, so no break is left between "a" and "b".
    QTest::newRow("hidden text") << QByteArray(" a{\\v hidden\\line}b\\v c\\v0 d") << QStringLiteral("abd");
    // The five bytes after the space are "a}}{b", so the next brace closes the group and only "c"
    // is text. Parsing the data as RTF would close groups too early.
    QTest::newRow("bin data may hold braces") << QByteArray("{\\*\\blob\\bin5 a}}{b}c") << QStringLiteral("c");
    // \pntext and \listtext carry the number or bullet already written out. It is shown as it
    // stands, with its tab.
    QTest::newRow("pntext as written") << QByteArray("{\\pntext 1.\\tab}Item") << QStringLiteral("1.\tItem");
    QTest::newRow("listtext as written") << QByteArray("{\\listtext \\uc0\\u8226\\tab}Item")
                                         << QStringLiteral("\u2022\tItem");
    // With no \pntext the reader makes the number itself: it starts at 3, adds the text of \pntxta
    // and a tab, and counts up at each \par. \pard ends the list, so "C" gets no number.
    QTest::newRow("pn numbers without pntext")
        << QByteArray("{\\*\\pn\\pnlvlbody\\pndec\\pnstart3{\\pntxta .}}A\\par B\\par\\pard C")
        << QStringLiteral("3.\tA\n4.\tB\nC");
    // The first paragraph brings its own "1.", so none is generated for it, but it still counts.
    // The second paragraph therefore gets 2 and not a second 1.
    QTest::newRow("pn numbering counts a pntext paragraph")
        << QByteArray("{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}A\\par B")
        << QStringLiteral("1.\tA\n2.\tB");
    // Roman numerals start at 4, giving IV. Letters run past z by doubling, so number 27 is "aa".
    // The second list has no \pntxta, hence nothing between the letters and the tab.
    QTest::newRow("pn roman and letters") << QByteArray(
        "{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart4{\\pntxta )}}A\\par\\pard{\\*\\pn\\pnlvlbody\\pnlcltr\\pnstart27}B")
                                          << QStringLiteral("IV)\tA\naa\tB");
    // Continuation paragraphs get neither number nor tab, and the \pard in front of them does not
    // restart the count: "C" is number 2, not 1 and not 4.
    QTest::newRow("pn continuation goes on in the list without a number") << QByteArray(
        "{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}A\\par\\pard{\\*\\pn \\pnlvlcont\\ilvl0\\ls1\\pndec }B\\par"
        "\\pard{\\*\\pn \\pnlvlcont\\pnucltr }B2\\par\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}C")
                                                                          << QStringLiteral("1.\tA\nB\nB2\n2.\tC");
    QTest::newRow("pn bullet in symbol font")
        << QByteArray("{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}A")
        << QStringLiteral("\u2022\tA");
    QTest::newRow("upr shows the unicode part")
        << QByteArray("{\\upr{ansi}{\\*\\ud{unicode}}}") << QStringLiteral("unicode");
    QTest::newRow("object shows its result")
        << QByteArray("{\\object{\\*\\objdata 0102}{\\result shown}}") << QStringLiteral("shown");
    QTest::newRow("field result without link")
        << QByteArray("{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}") << QStringLiteral("7");
    // A shape's own text wins, and the \shprslt written for old readers is then left out, or the
    // content would appear twice. The next row has nothing to show in the shape itself and falls
    // back to that result.
    QTest::newRow("shape text") << QByteArray(
        "{\\shp{\\*\\shpinst{\\sp{\\sn x}{\\sv 1}}{\\shptxt inside}}{\\shprslt fallback}}")
                                << QStringLiteral("inside");
    QTest::newRow("shape result when nothing else")
        << QByteArray("{\\shp{\\*\\shpinst{\\sp{\\sn x}{\\sv 1}}}{\\shprslt fallback}}") << QStringLiteral("fallback");
    QTest::newRow("raw tab") << QByteArray(" a\tb") << QStringLiteral("a\tb");
}

// The error is compared too: none of these inputs is malformed, so unknown words and skipped
// destinations must not be reported as problems.
void tst_RtfReader::text()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    RtfResult result;
    QCOMPARE(textOf(rtf(body), &result), expected);
    QCOMPARE(result.error, RtfError::None);
}

// The rows hold whole documents and not bodies, because several of them need a header other than
// the one rtf() writes.
void tst_RtfReader::codePages_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // 0x80 and 0x93 are the euro sign and a quotation mark in Windows-1252 but control characters
    // in Latin-1, so this row tells the two apart; 0xE9 alone would not.
    QTest::newRow("default windows-1252") << rtf(" \\'e9\\'80\\'93") << QStringLiteral("\u00e9\u20ac\u201c");
    QTest::newRow("raw 8-bit bytes") << rtf(" caf\xe9") << QStringLiteral("caf\u00e9");
    QTest::newRow("ansicpg1251") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}")
                                 << QStringLiteral("\u0410\u0431");
    QTest::newRow("ansicpg0 is 1252") << QByteArray("{\\rtf1\\ansi\\ansicpg0 \\'e9}") << QStringLiteral("\u00e9");
    QTest::newRow("mac roman") << QByteArray("{\\rtf1\\mac \\'8e\\'a5}") << QStringLiteral("\u00e9\u2022");
    QTest::newRow("pc code page 437") << QByteArray("{\\rtf1\\pc \\'82\\'f1}") << QStringLiteral("\u00e9\u00b1");
    // 0x9D is a capital O with stroke in code page 850 and a yen sign in 437, so the row proves
    // that \pca is not read as \pc.
    QTest::newRow("pca code page 850") << QByteArray("{\\rtf1\\pca \\'9d}") << QStringLiteral("\u00d8");
    // The current font's \fcharset overrides the document's page: 204 is Cyrillic, 161 Greek, 238
    // Central European and 0 Western. Each byte is decoded with the font in force where it stands.
    QTest::newRow("charset per font") << rtf(
        "{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset204 B;}{\\f2\\fcharset161 C;}{\\f3\\fcharset238 D;}}"
        "\\f1\\'c0\\f2\\'c1\\f3\\'9a\\f0\\'e9")
                                      << QStringLiteral("\u0410\u0391\u0161\u00e9");
    QTest::newRow("cpg per font") << rtf("{\\fonttbl{\\f0\\cpg1253 A;}}\\f0\\'e1") << QStringLiteral("\u03b1");
    QTest::newRow("thai 874") << rtf("{\\fonttbl{\\f0\\fcharset222 A;}}\\f0\\'a1") << QStringLiteral("\u0e01");
    // Two hex escapes make one character here. The lead byte has to be held until its trail byte
    // arrives; decoded one by one, the bytes would give the wrong characters.
    QTest::newRow("shift-jis 932") << rtf("{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0\\'82\\'a0\\'82\\'a2")
                                   << QStringLiteral("\u3042\u3044");
    // The trail byte of this character is 0x5C, the backslash, which RTF writes as an escaped
    // symbol and not as a hex escape. The pending lead byte 0x95 must join with it, or a stray
    // backslash would show.
    QTest::newRow("shift-jis trail byte escaped")
        << rtf("{\\fonttbl{\\f0\\fcharset128 M;}}\\f0\\'95\\\\") << QStringLiteral("\u8868");
    QTest::newRow("gbk 936") << rtf("{\\fonttbl{\\f0\\fcharset134 S;}}\\f0\\'c4\\'e3\\'ba\\'c3")
                             << QStringLiteral("\u4f60\u597d");
    QTest::newRow("korean 949") << rtf("{\\fonttbl{\\f0\\fcharset129 G;}}\\f0\\'b0\\'a1") << QStringLiteral("\uac00");
    QTest::newRow("big5 950") << rtf("{\\fonttbl{\\f0\\fcharset136 M;}}\\f0\\'a4\\'a4") << QStringLiteral("\u4e2d");
    // One byte, 0xC0, is read three times: Cyrillic, Western in the inner group, and Cyrillic
    // again once that group closes. Bytes gathered under one font must be decoded before the font
    // changes.
    QTest::newRow("font switch between bytes")
        << rtf("{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset0 B;}}\\f0\\'c0{\\f1\\'c0}\\'c0")
        << QStringLiteral("\u0410\u00c0\u0410");
    // Symbol has an encoding of its own: the letters a, b and p are alpha, beta and pi, and 0xB3
    // and 0xA5 are mathematical signs. The text must hold the real characters and not the bytes.
    QTest::newRow("symbol font") << rtf("{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}{\\f1 abp\\'b3\\'a5}")
                                 << QStringLiteral("\u03b1\u03b2\u03c0\u2265\u221e");
    QTest::newRow("symbol by name without charset")
        << rtf("{\\fonttbl{\\f1 Symbol;}}{\\f1 \\'b7}") << QStringLiteral("\u2022");
    // -3913 is 0xF0B7 as an unsigned 16-bit number: the private use range at 0xF000 plus the
    // symbol font's byte 0xB7. It has to give the same bullet as the plain byte in the row before.
    QTest::newRow("symbol private use") << rtf("{\\fonttbl{\\f1\\fcharset2 Symbol;}}{\\f1\\u-3913 ?}")
                                        << QStringLiteral("\u2022");
    QTest::newRow("wingdings bullets") << rtf("{\\fonttbl{\\f1\\fcharset2 Wingdings;}}{\\f1\\'a7\\'fc}")
                                       << QStringLiteral("\u25aa\u2713");
    // The font's name is itself written in double-byte escapes. It must be taken as a name up to
    // the semicolon, with none of it left over in the text.
    QTest::newRow("font name in its code page")
        << rtf("{\\fonttbl{\\f0\\fcharset128 \\'82\\'6c\\'82\\'72 Mincho;}}\\f0 x") << QStringLiteral("x");
    // Numbers that are no code page read as the document's page, as Word reads them.
    QTest::newRow("ansicpg that is no code page keeps the document's")
        << QByteArray("{\\rtf1\\mac\\ansicpg99999 \\'8e{\\ansicpg1251\\ansicpg4242 \\'c0}}")
        << QStringLiteral("\u00e9\u0410");
    QTest::newRow("cpg that is no code page keeps the charset's or the document's")
        << rtf("{\\fonttbl{\\f0\\fcharset204\\cpg77777 A;}{\\f1\\cpg1200 B;}}\\f0\\'c0\\f1\\'e9")
        << QStringLiteral("\u0410\u00e9");
    // A document decodes in at most MaxPages pages besides Windows-1252 (the fonts' names are
    // decoded in theirs): the next one reads as Windows-1252, the first ones go on in their own.
    const int pages[] = {1253, 1250, 1254, 1255, 1256, 1257, 1258, 874, 437, 850, 852, 855, 857, 866, 869, 10000, 1251};
    // The list must be exactly one longer than the limit, so that the last entry, font 16 with
    // page 1251, is the one refused. If MaxPages changes, the build stops here until the list is
    // adapted.
    static_assert(std::size(pages) == CodePages::MaxPages + 1);
    QByteArray fonts;
    for (std::size_t i = 0; i < std::size(pages); ++i)
        fonts += "{\\f" + QByteArray::number(qulonglong(i)) + "\\cpg" + QByteArray::number(pages[i]) + " F;}";
    // Font 16 comes too late, so its 0xC0 gives the Windows-1252 letter A with grave and not a
    // Cyrillic one. Font 0 was among the first and still decodes 0xE1 as the Greek alpha.
    QTest::newRow("pages past the bound read as windows-1252")
        << rtf("{\\fonttbl" + fonts + "}\\f16\\'c0\\f0\\'e1") << QStringLiteral("\u00c0\u03b1");
}

void tst_RtfReader::codePages()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(textOf(bytes), expected);
}

// The property column names the getter that characterFormats() reads from the first letter of
// "word". Each body therefore has to contain that word, in the state to be checked.
void tst_RtfReader::characterFormats_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");
    const QByteArray fonts
        = "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}{\\f2\\fmodern Courier New;}}";
    // The table opens with an empty entry, the automatic colour at index 0. Index 1 is therefore
    // red and index 2 blue.
    const QByteArray colors = "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
    QTest::newRow("font family") << fonts + "\\f1 word"
                                 << "family" << QVariant(QStringLiteral("Times New Roman"));
    // No \f is given, so the font comes from the \deff0 that rtf() writes.
    QTest::newRow("default font") << fonts + " word"
                                  << "family" << QVariant(QStringLiteral("Arial"));
    QTest::newRow("font family hint") << fonts + "\\f2 word"
                                      << "hint" << QVariant(int(QFont::TypeWriter));
    QTest::newRow("default size 12") << fonts + " word"
                                     << "points" << QVariant(12.0);
    // \fs counts half points, so 36 is 18 points. With no \fs at all the size is 12 points, as the
    // row before expects.
    QTest::newRow("size in half points") << fonts + "\\fs36 word"
                                         << "points" << QVariant(18.0);
    // The size is cut to 1638 points, which is \fs3276, and the text is still shown.
    QTest::newRow("absurd size is bounded") << fonts + "\\fs999999 word"
                                            << "points" << QVariant(1638.0);
    QTest::newRow("bold") << QByteArray("\\b word") << "weight" << QVariant(int(QFont::Bold));
    QTest::newRow("bold off") << QByteArray("\\b\\b0 word") << "weight" << QVariant(int(QFont::Normal));
    QTest::newRow("bold ends with group") << QByteArray("{\\b x}word") << "weight" << QVariant(int(QFont::Normal));
    QTest::newRow("italic") << QByteArray("\\i word") << "italic" << QVariant(true);
    QTest::newRow("underline") << QByteArray("\\ul word") << "underline"
                               << QVariant(int(QTextCharFormat::SingleUnderline));
    QTest::newRow("underline words") << QByteArray("\\ulw word") << "underline"
                                     << QVariant(int(QTextCharFormat::SingleUnderline));
    QTest::newRow("underline dotted") << QByteArray("\\uld word") << "underline"
                                      << QVariant(int(QTextCharFormat::DotLine));
    QTest::newRow("underline dashed") << QByteArray("\\uldash word") << "underline"
                                      << QVariant(int(QTextCharFormat::DashUnderline));
    QTest::newRow("underline wave") << QByteArray("\\ulwave word") << "underline"
                                    << QVariant(int(QTextCharFormat::WaveUnderline));
    QTest::newRow("underline none") << QByteArray("\\ul\\ulnone word") << "underline"
                                    << QVariant(int(QTextCharFormat::NoUnderline));
    QTest::newRow("strike") << QByteArray("\\strike word") << "strike" << QVariant(true);
    QTest::newRow("foreground") << colors + "\\cf2 word"
                                << "foreground" << QVariant(QStringLiteral("#0000ff"));
    // An empty string stands for no brush at all. \cf0 has to clear the colour, leaving the text
    // to the view's own, and not set black. A number beyond the table does the same.
    QTest::newRow("automatic colour") << colors + "\\cf2\\cf0 word"
                                      << "foreground" << QVariant(QString());
    QTest::newRow("colour beyond table") << colors + "\\cf9 word"
                                         << "foreground" << QVariant(QString());
    QTest::newRow("highlight") << colors + "\\highlight1 word"
                               << "background" << QVariant(QStringLiteral("#ff0000"));
    QTest::newRow("character shading") << colors + "\\chcbpat2 word"
                                       << "background" << QVariant(QStringLiteral("#0000ff"));
    QTest::newRow("superscript") << QByteArray("\\super word") << "vertical"
                                 << QVariant(int(QTextCharFormat::AlignSuperScript));
    QTest::newRow("subscript") << QByteArray("\\sub word") << "vertical"
                               << QVariant(int(QTextCharFormat::AlignSubScript));
    QTest::newRow("nosupersub") << QByteArray("\\sub\\nosupersub word") << "vertical"
                                << QVariant(int(QTextCharFormat::AlignNormal));
    QTest::newRow("raised") << QByteArray("\\up6 word") << "vertical"
                            << QVariant(int(QTextCharFormat::AlignSuperScript));
    QTest::newRow("caps") << QByteArray("\\caps word") << "caps" << QVariant(int(QFont::AllUppercase));
    QTest::newRow("small caps") << QByteArray("\\scaps word") << "caps" << QVariant(int(QFont::SmallCaps));
    // rtf() opens one group itself, so one brace fewer reaches exactly the limit and the braces
    // that follow in the rows go past it.
    const QByteArray pastDepthLimit(RtfLimits::MaxDepth - 1, '{'); // inside the document's group: the deepest
    // \i is set in the deepest group that counts. The groups opened after it lie past the limit,
    // but their ends must still undo their own \b: "word" is italic from its own group and not
    // bold from its neighbours.
    QTest::newRow("past the depth limit, the deepest group's format") << pastDepthLimit + "\\i{\\b x}{{\\b y}} word"
                                                                      << "italic" << QVariant(true);
    QTest::newRow("past the depth limit, a group's format ends with it") << pastDepthLimit + "\\i{\\b x}{{\\b y}} word"
                                                                         << "weight" << QVariant(int(QFont::Normal));
    QTest::newRow("plain resets") << QByteArray("\\b\\i\\fs40\\plain word") << "points" << QVariant(12.0);
    QTest::newRow("plain resets weight") << QByteArray("\\b\\plain word") << "weight" << QVariant(int(QFont::Normal));
    // The style stands before the colour table, so its \cf1 refers to a table not yet read. The
    // row checks the weight, which must come through whatever the order.
    QTest::newRow("character style") << "{\\stylesheet{\\*\\cs15\\additive\\b\\cf1 Strong;}}" + colors + "{\\cs15 word}"
                                     << "weight" << QVariant(int(QFont::Bold));
    QTest::newRow("paragraph style characters")
        << QByteArray("{\\stylesheet{\\s1\\fs40\\b heading 1;}}\\pard\\s1 word") << "points" << QVariant(20.0);
    // A style starts from what its \sbasedon style sets and then adds its own. Italic is found in
    // style 1 alone, so this fails if the base is not followed.
    QTest::newRow("style based on another")
        << QByteArray("{\\stylesheet{\\s1\\i Base;}{\\s2\\sbasedon1\\b Derived;}}\\s2 word") << "italic"
        << QVariant(true);
    // Following the base of this style leads back to the style itself. The reader must stop there
    // and still apply the style's own bold.
    QTest::newRow("style based on itself")
        << QByteArray("{\\stylesheet{\\s1\\sbasedon1\\b Loop;}}\\s1 word") << "weight" << QVariant(int(QFont::Bold));
}

void tst_RtfReader::characterFormats()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);
    QTextDocument document;
    readRtf(rtf(body), document);
    const QTextCharFormat f = formatOf(document, QStringLiteral("word"));
    // Checked first, because a default format from formatOf() would otherwise satisfy rows that
    // expect an unset value, such as no colour. The document's text is printed to show what was
    // read instead.
    QVERIFY2(f.isValid(), qPrintable(documentText(document)));
    // Stays an invalid variant if a row names a property the chain does not know, so a misspelt
    // name fails the comparison and does not pass unnoticed. A weight of 0 means that none is set
    // and counts as normal.
    QVariant actual;
    if (property == "family")
        actual = writtenFamily(f);
    else if (property == "hint")
        actual = int(f.fontStyleHint());
    else if (property == "points")
        actual = f.fontPointSize();
    else if (property == "weight")
        actual = f.fontWeight() == 0 ? int(QFont::Normal) : f.fontWeight();
    else if (property == "italic")
        actual = f.fontItalic();
    else if (property == "underline")
        actual = int(f.underlineStyle());
    else if (property == "strike")
        actual = f.fontStrikeOut();
    else if (property == "foreground")
        actual = f.foreground().style() == Qt::NoBrush ? QString() : f.foreground().color().name();
    else if (property == "background")
        actual = f.background().style() == Qt::NoBrush ? QString() : f.background().color().name();
    else if (property == "vertical")
        actual = int(f.verticalAlignment());
    else if (property == "caps")
        actual = int(f.fontCapitalization());
    QCOMPARE(actual, expected);
}

// clang-format off
void tst_RtfReader::paragraphFormats_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("centred") << QByteArray("\\qc a") << 0 << "alignment" << QVariant(int(Qt::AlignHCenter));
    QTest::newRow("right") << QByteArray("\\qr a") << 0 << "alignment" << QVariant(int(Qt::AlignRight));
    QTest::newRow("justified") << QByteArray("\\qj a") << 0 << "alignment" << QVariant(int(Qt::AlignJustify));
    QTest::newRow("kept across par") << QByteArray("\\qc a\\par b") << 1 << "alignment"
                                     << QVariant(int(Qt::AlignHCenter));
    // After \pard the alignment is not left but unset, reported here as 0. The side then follows
    // from the paragraph's direction, which the "side" rows further down depend on.
    QTest::newRow("pard resets to none of its own") << QByteArray("\\qc a\\par\\pard b") << 1 << "alignment"
                                                << QVariant(0);
    // Paragraph properties belong to the whole paragraph and are taken at its end, so a \qr after
    // the text still aligns that text.
    QTest::newRow("set at paragraph end")
        << QByteArray(" a\\qr\\par b") << 0 << "alignment" << QVariant(int(Qt::AlignRight));
    QTest::newRow("left indent") << QByteArray("\\li720 a") << 0 << "left" << QVariant(48.0);
    QTest::newRow("right indent") << QByteArray("\\ri1440 a") << 0 << "right" << QVariant(96.0);
    QTest::newRow("hanging first line") << QByteArray("\\li720\\fi-360 a") << 0 << "indent" << QVariant(-24.0);
    // A first line indent of -720 with no left indent would start the line outside the page, so it
    // is cut to 0. With \li720 in the row above there is room and -360 stays, as -24 pixels.
    QTest::newRow("first line not left of page") << QByteArray("\\fi-720 a") << 0 << "indent" << QVariant(0.0);
    QTest::newRow("space before") << QByteArray("\\sb240 a") << 0 << "before" << QVariant(16.0);
    QTest::newRow("space after") << QByteArray("\\sa120 a") << 0 << "after" << QVariant(8.0);
    // The result is written as Qt's line height type and value. With \slmult1 the number counts in
    // 240ths of a line: 360 / 240 is 1.5, so type 1 (proportional) with 150.
    QTest::newRow("line spacing multiple")
        << QByteArray("\\sl360\\slmult1 a") << 0 << "line" << QVariant(QStringLiteral("1:150"));
    // Without the multiple flag the number is a height in twips, 300 / 15 = 20 pixels. A positive
    // one is a minimum (type 3); a negative one, in the next row, is an exact height (type 2).
    QTest::newRow("line spacing at least")
        << QByteArray("\\sl300\\slmult0 a") << 0 << "line" << QVariant(QStringLiteral("3:20"));
    QTest::newRow("line spacing exactly")
        << QByteArray("\\sl-300 a") << 0 << "line" << QVariant(QStringLiteral("2:20"));
    // Each stop is written as position and Qt tab type, 0 for left and 1 for right. \tqr applies
    // to the \tx after it and not to the one before.
    QTest::newRow("tab stops") << QByteArray("\\tx720\\tqr\\tx2880 a") << 0 << "tabs"
                               << QVariant(QStringLiteral("48:0 192:1"));
    // RTF measures stops from the page margin and Qt from where the line starts, so the indent is
    // taken off: (1440 - 720) / 15 = 48 and (2160 - 720) / 15 = 96.
    QTest::newRow("tab stops from the page margin")
        << QByteArray("\\li720\\tx1440\\tx2160 a") << 0 << "tabs" << QVariant(QStringLiteral("48:0 96:0"));
    QTest::newRow("tab stops left of the line are dropped")
        << QByteArray("\\li1440\\tx720\\tx2160 a") << 0 << "tabs" << QVariant(QStringLiteral("48:0"));
    // In a hanging paragraph the left indent serves as a stop of its own. The first line starts at
    // 720 - 360 = 360 twips, and the indent lies 360 twips further on, which is 24 pixels.
    QTest::newRow("hanging indent is a tab stop")
        << QByteArray("\\fi-360\\li720 a") << 0 << "tabs" << QVariant(QStringLiteral("24:0"));
    // The line starts at 1440 - 720 = 720 twips. The stops are then (1080 - 720) / 15 = 24, the
    // indent itself at 48 and (2880 - 720) / 15 = 144, in rising order although the file names
    // 2880 first.
    QTest::newRow("hanging indent among tab stops")
        << QByteArray("\\fi-720\\li1440\\tqr\\tx2880\\tx1080 a") << 0 << "tabs"
        << QVariant(QStringLiteral("24:0 48:0 144:1"));
    // The file's own stop falls on the left indent, so a single stop has to come out and not two
    // at the same place.
    QTest::newRow("hanging indent at a tab stop")
        << QByteArray("\\fi-360\\li720\\tx720 a") << 0 << "tabs" << QVariant(QStringLiteral("24:0"));
    QTest::newRow("paragraph shading") << QByteArray("{\\colortbl;\\red0\\green128\\blue0;}\\cbpat1 a") << 0
                                       << "background" << QVariant(QStringLiteral("#008000"));
    QTest::newRow("paragraph style") << QByteArray("{\\stylesheet{\\s3\\qc\\li1440 Centre;}}\\s3 a") << 0 << "left"
                                     << QVariant(96.0);
    QTest::newRow("right to left") << QByteArray("\\rtlpar a") << 0 << "direction" << QVariant(int(Qt::RightToLeft));
    QTest::newRow("ltrpar goes back") << QByteArray("\\rtlpar a\\par\\ltrpar b") << 1 << "direction"
                                      << QVariant(int(Qt::LeftToRight));
    // The direction is left on automatic, not set to left-to-right. Hebrew text without \rtlpar,
    // in a later row, lands on the right for this reason.
    QTest::newRow("pard leaves the direction to the text") << QByteArray("\\rtlpar a\\par\\pard b") << 1 << "direction"
                                                           << QVariant(int(Qt::LayoutDirectionAuto));
    // Where the line's text lands in the page, as the reader sees it (Word's rules: a
    // right-to-left paragraph starts at the right; \ql and \qr name a side of the page).
    QTest::newRow("plain paragraph: left") << QByteArray("a") << 0 << "side" << QVariant("left");
    QTest::newRow("rtlpar: right") << QByteArray("\\rtlpar a") << 0 << "side" << QVariant("right");
    QTest::newRow("rtlpar with rtlch runs: right")
        << QByteArray("\\rtlpar\\rtlch a\\ltrch b") << 0 << "side" << QVariant("right");
    // Left and right are sides of the page even in a right-to-left paragraph, whereas Qt mirrors a
    // plain left alignment there. \ql must therefore not end up on the right.
    QTest::newRow("rtlpar ql: left") << QByteArray("\\rtlpar\\ql a") << 0 << "side" << QVariant("left");
    QTest::newRow("rtlpar qr: right") << QByteArray("\\rtlpar\\qr a") << 0 << "side" << QVariant("right");
    QTest::newRow("rtlpar qc: centre") << QByteArray("\\rtlpar\\qc a") << 0 << "side" << QVariant("centre");
    QTest::newRow("ltrpar after rtlpar: left") << QByteArray("\\rtlpar a\\par\\ltrpar b") << 1 << "side"
                                               << QVariant("left");
    QTest::newRow("rtlpar in a paragraph style: right")
        << QByteArray("{\\stylesheet{\\s2\\rtlpar Arabic;}}\\s2 a") << 0 << "side" << QVariant("right");
    QTest::newRow("Hebrew text without rtlpar: right")
        << QByteArray("\\u1513?\\u1500?\\u1493?\\u1501?") << 0 << "side" << QVariant("right");
    QTest::newRow("qr: right") << QByteArray("\\qr a") << 0 << "side" << QVariant("right");
}
// clang-format on

void tst_RtfReader::paragraphFormats()
{
    QFETCH(QByteArray, body);
    QFETCH(int, block);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);
    QTextDocument document;
    readRtf(rtf(body), document);
    const QTextBlock b = document.findBlockByNumber(block);
    QVERIFY(b.isValid());
    const QTextBlockFormat f = b.blockFormat();
    QVariant actual;
    // AlignAbsolute is part of Qt's horizontal mask, so it is taken out to compare the bare side.
    // Asking hasProperty() first keeps an unset alignment apart from an explicit left one.
    if (property == "alignment")
        actual = f.hasProperty(QTextFormat::BlockAlignment)
            ? int(f.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute)
            : 0;
    else if (property == "side") {
        // Without a fixed width a line would be no wider than it needs, and its text would touch
        // both edges. At 400 pixels a single letter has a clear side.
        document.setTextWidth(400);
        document.size(); // lays the document out
        const QTextLine line = b.layout()->lineAt(0);
        const QRectF text = line.naturalTextRect();
        // Compares the text's own rectangle with the space the line has, allowing 2 pixels for
        // glyph edges. The left edge is tested first, so a line that fills the width would count
        // as left.
        actual = text.left() < line.x() + 2 ? "left" : text.right() > line.x() + line.width() - 2 ? "right" : "centre";
    } else if (property == "left")
        actual = f.leftMargin();
    else if (property == "right")
        actual = f.rightMargin();
    else if (property == "indent")
        actual = f.textIndent();
    else if (property == "before")
        actual = f.topMargin();
    else if (property == "after")
        actual = f.bottomMargin();
    else if (property == "line")
        actual = QStringLiteral("%1:%2").arg(f.lineHeightType()).arg(f.lineHeight());
    else if (property == "tabs") {
        QStringList tabs;
        for (const QTextOption::Tab &tab : f.tabPositions())
            tabs << QStringLiteral("%1:%2").arg(tab.position).arg(int(tab.type));
        actual = tabs.join(QLatin1Char(' '));
    } else if (property == "background")
        actual = f.background().color().name();
    else if (property == "direction")
        actual = int(f.layoutDirection());
    QCOMPARE(actual, expected);
}

// A symbol font's bytes are decoded to real characters; left in that font they could show
// as nothing. They take the document's default font (none when that is a symbol font too).
// clang-format off
void tst_RtfReader::symbolFontTextTakesTheDocumentFont_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("family");
    const QByteArray fonts = "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fcharset2 Symbol;}{\\f2\\fcharset2 Wingdings;}}";
    QTest::newRow("wordpad bullet") << rtf(fonts
        + "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720\\f0 A\\par")
                                    << QStringLiteral("\u2022") << QStringLiteral("Arial");
    QTest::newRow("pn bullet without pntext")
        << rtf(fonts + "{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'B7}}A") << QStringLiteral("\u2022")
        << QStringLiteral("Arial");
    // The list text picks the symbol font after a \plain of its own, so the font has to be
    // replaced where the character is inserted and not where the paragraph is set up.
    QTest::newRow("word listtext bullet")
        << rtf(fonts + "{\\listtext\\pard\\plain\\f1\\fs20 \\'b7\\tab}A") << QStringLiteral("\u2022")
        << QStringLiteral("Arial");
    QTest::newRow("private use character") << rtf(fonts + "{\\f1\\u-3913 ?}") << QStringLiteral("\u2022")
                                           << QStringLiteral("Arial");
    QTest::newRow("greek letter") << rtf(fonts + "{\\f1 a}") << QStringLiteral("\u03b1") << QStringLiteral("Arial");
    QTest::newRow("wingdings mark") << rtf(fonts + "{\\f2\\'fc}") << QStringLiteral("\u2713")
                                    << QStringLiteral("Arial");
    QTest::newRow("symbol font by name") << rtf("{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}{\\f1 \\'b7}")
                                         << QStringLiteral("\u2022") << QStringLiteral("Arial");
    // The default font is the symbol font here, so there is no readable font to fall back on. The
    // character gets no family, and writtenFamily() gives an empty string.
    QTest::newRow("symbol default font")
        << QByteArray("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f1\\fcharset2 Symbol;}} \\'b7}") << QStringLiteral("\u2022")
        << QString();
}
// clang-format on

void tst_RtfReader::symbolFontTextTakesTheDocumentFont()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, character);
    QFETCH(QString, family);
    QTextDocument document;
    readRtf(bytes, document);
    // The character is looked for first, so that a wrong decoding fails with the text printed and
    // does not show up as a font mismatch.
    QVERIFY2(documentText(document).contains(character), qPrintable(documentText(document)));
    const QTextCharFormat format = formatOf(document, character);
    QVERIFY(format.isValid());
    QCOMPARE(writtenFamily(format), family);
}

// A hanging-indent list (Word, WordPad): the text after the bullet's tab starts at the left
// indent, where the paragraph's other lines start.
// clang-format off
void tst_RtfReader::bulletTabReachesTheLeftIndent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<double>("left"); // pixels
    const QByteArray fonts = "{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}";
    QTest::newRow("wordpad") << rtf(fonts
        + "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720\\f0 Item\\par")
                             << 48.0;
    // The list text contains a \pard of its own. It must not disturb the indents set after the
    // group, and the \tx1080 that repeats the left indent must not become a second stop.
    QTest::newRow("word") << rtf(fonts + "{\\listtext\\pard\\plain\\f1 \\'b7\\tab}\\pard\\fi-360\\li1080\\tx1080 Item\\par")
                          << 72.0;
    QTest::newRow("numbered") << rtf("{\\pntext 10.\\tab}\\fi-720\\li720 Item\\par") << 48.0;
    QTest::newRow("pn number without pntext")
        << rtf("{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}\\fi-360\\li360 Item\\par") << 24.0;
}
// clang-format on

void tst_RtfReader::bulletTabReachesTheLeftIndent()
{
    QFETCH(QByteArray, bytes);
    QFETCH(double, left);
    QTextDocument document;
    // Qt leaves a margin around a document by default, which would shift the positions compared
    // below. At 0 they are measured from the page edge and can be compared with the indent.
    document.setDocumentMargin(0);
    document.setTextWidth(600);
    readRtf(bytes, document);
    const QTextBlock block = document.begin();
    QVERIFY2(block.text().endsWith(QStringLiteral("\tItem")), qPrintable(block.text()));
    QCOMPARE(block.blockFormat().leftMargin(), left);
    document.documentLayout()->documentSize(); // lays the document out
    const QTextLine line = block.layout()->lineAt(0);
    QVERIFY(line.isValid());
    // Guards the last check: if the hanging indent were lost, the first line would start at the
    // left indent and there would be no bullet in front of it to test.
    QVERIFY(line.x() < left); // the bullet hangs to the left
    // Asks where the letter after the tab really lands. The stop list may look right and this
    // still fail if the tab jumped to another stop.
    QCOMPARE(line.cursorToX(block.text().indexOf(QStringLiteral("Item"))), left);
}

// The instruction goes through two readings. "\\\\l" in C++ is \\l in the file, an escaped
// backslash, which leaves the field switch \l; a bare \l would be taken as a control word.
void tst_RtfReader::hyperlinkFieldsBecomeAnchors_data()
{
    QTest::addColumn<QByteArray>("instruction");
    QTest::addColumn<QString>("href");
    QTest::newRow("quoted address") << QByteArray("HYPERLINK \"http://example.org/a b\"")
                                    << QStringLiteral("http://example.org/a b");
    QTest::newRow("bare address") << QByteArray("HYPERLINK http://example.org/")
                                  << QStringLiteral("http://example.org/");
    QTest::newRow("lower case keyword") << QByteArray(" hyperlink \"x.htm\" ") << QStringLiteral("x.htm");
    QTest::newRow("location only") << QByteArray("HYPERLINK \\\\l \"top\"") << QStringLiteral("#top");
    // The target of \l becomes the fragment after "#". Without an address, in the row above, the
    // link is the fragment alone.
    QTest::newRow("address and location")
        << QByteArray("HYPERLINK \"file.htm\" \\\\l \"sec\"") << QStringLiteral("file.htm#sec");
    QTest::newRow("tooltip ignored") << QByteArray("HYPERLINK \"a.htm\" \\\\o \"tip\"") << QStringLiteral("a.htm");
    // Four backslashes in the file are two after RTF's escapes, and two are one after the quoting
    // of field instructions, so the path ends up with a single backslash.
    QTest::newRow("backslashes in path") << QByteArray("HYPERLINK \"docs\\\\\\\\read me.txt\"")
                                         << QStringLiteral("docs\\read me.txt");
    // Formatting can split the instruction over several groups. Their text has to be joined before
    // it is parsed, and the \b among them must not matter to the link.
    QTest::newRow("instruction in groups")
        << QByteArray("{\\b HYPERLINK }{\"mailto:a@b.c\"}") << QStringLiteral("mailto:a@b.c");
    QTest::newRow("unicode address") << QByteArray("HYPERLINK \"http://x.org/\\u1078?\"")
                                     << QStringLiteral("http://x.org/\u0436");
}

void tst_RtfReader::hyperlinkFieldsBecomeAnchors()
{
    QFETCH(QByteArray, instruction);
    QFETCH(QString, href);
    QTextDocument document;
    // One document holds two links: the row's own, whose result sets bold but no colour, and a
    // fixed one whose result sets green. Plain words before, between and after them show that a
    // link ends with its field.
    readRtf(rtf("{\\colortbl;\\red0\\green128\\blue0;}see {\\field{\\*\\fldinst " + instruction
                + "}{\\fldrslt {\\b here}}} and {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt\\cf1 green}} plain"),
        document);
    QCOMPARE(documentText(document), QStringLiteral("see here and green plain"));
    const QTextCharFormat link = formatOf(document, QStringLiteral("here"));
    QVERIFY(link.isAnchor());
    QCOMPARE(link.anchorHref(), href);
    QCOMPARE(link.fontWeight(), int(QFont::Bold));
    // The result text names no colour and no underline, so both come from the reader. The bold
    // checked just above shows that this look is added to the author's formatting and does not
    // replace it.
    QCOMPARE(link.foreground().color(), QColor(0, 0, 255)); // links look like links
    QCOMPARE(link.underlineStyle(), QTextCharFormat::SingleUnderline);
    QCOMPARE(formatOf(document, QStringLiteral("green")).foreground().color(),
        QColor(0, 128, 0)); // the author's colour stays
    QVERIFY(!formatOf(document, QStringLiteral("plain")).isAnchor());
    QVERIFY(!formatOf(document, QStringLiteral("see")).isAnchor());
}

void tst_RtfReader::tablesKeepCellsWidthsAndBorders()
{
    // \cellx gives the right edge of a cell, so the widths are 1440 / 15 = 96 and (4320 - 1440) /
    // 15 = 192 pixels. Border words apply to the side named last before them, and all cell words
    // to the next \cellx.
    const QByteArray row = "\\trowd\\trgaph108\\trqc{\\colortbl;\\red255\\green255\\blue0;}"
                           "\\clbrdrt\\brdrs\\brdrw30\\clbrdrb\\brdrs\\clcbpat1\\cellx1440"
                           "\\clbrdrl\\brdrdb\\clbrdrr\\brdrnone\\cellx4320";
    QTextDocument document;
    RtfResult result;
    result = readRtf(rtf(" before\\par" + row + "\\pard\\intbl A\\cell\\pard\\intbl B1\\par B2\\cell\\row" + row
                         + "\\intbl C\\cell D\\cell\\row\\pard after"),
        document);
    QCOMPARE(result.error, RtfError::None);
    // Cells of a row are joined by tabs, and rows and paragraphs by newlines, so "B2" on a line of
    // its own is the second paragraph of its cell and not a new row.
    QCOMPARE(documentText(document), QStringLiteral("before\nA\tB1\nB2\nC\tD\nafter"));
    QTextTable *table = firstTable(document);
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 2);
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 2);
    QCOMPARE(widths.at(0), QTextLength(QTextLength::FixedLength, 96));
    QCOMPARE(widths.at(1), QTextLength(QTextLength::FixedLength, 192));
    QCOMPARE(table->format().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The borders are set cell by cell; a border on the table as well would draw lines that the
    // file does not ask for. The padding below it is \trgaph, 108 twips.
    QCOMPARE(table->format().border(), 0.0);
    QCOMPARE(table->format().cellPadding(), 108 / 15.0);
    const QTextTableCellFormat first = table->cellAt(0, 0).format().toTableCellFormat();
    // \brdrw30 is 30 / 15 = 2 pixels. The bottom border names a style but no width and gets 1
    // pixel; a side that the row does not mention gets 0.
    QCOMPARE(first.topBorder(), 2.0);
    QCOMPARE(first.topBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    QCOMPARE(first.bottomBorder(), 1.0);
    QCOMPARE(first.leftBorder(), 0.0);
    QCOMPARE(first.background().color(), QColor(255, 255, 0));
    // Taken from the second row, to show that its repeated definition is applied as well. The
    // \brdrnone on the right gives no border, though the side itself is named.
    const QTextTableCellFormat second = table->cellAt(1, 1).format().toTableCellFormat();
    QCOMPARE(second.leftBorderStyle(), QTextFrameFormat::BorderStyle_Double);
    QCOMPARE(second.rightBorder(), 0.0);
    QCOMPARE(second.topBorder(), 0.0);
    // the paragraphs around the table are not in it
    QCOMPARE(document.findBlockByNumber(0).text(), QStringLiteral("before"));
    // Text after the table has to lie outside it. A cursor left in the last cell would give the
    // same words in another place.
    QVERIFY(!QTextCursor(document.lastBlock()).currentTable());
    QCOMPARE(document.lastBlock().text(), QStringLiteral("after"));
}

void tst_RtfReader::tablesMergeCells()
{
    QTextDocument document;
    // \clmgf starts a merge across and \clmrg joins the cell to its left; \clvmgf and \clvmrg do
    // the same downwards. The file still writes a \cell for the merged cells, and those must not
    // turn into extra columns.
    readRtf(rtf("\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\clvmgf\\cellx3000\\intbl AB\\cell\\cell V\\cell\\row"
                "\\trowd\\cellx1000\\cellx2000\\clvmrg\\cellx3000\\intbl C\\cell D\\cell\\cell\\row"),
        document);
    QTextTable *table = firstTable(document);
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 3);
    QCOMPARE(table->cellAt(0, 0).columnSpan(), 2);
    QCOMPARE(table->cellAt(0, 2).rowSpan(), 2);
    // Cells covered by a span at the end of a row leave neither tab nor line: the second row ends
    // at "D" although the table has three columns.
    QCOMPARE(documentText(document), QStringLiteral("AB\tV\nC\tD"));
}

void tst_RtfReader::nestedTablesGoInsideCells()
{
    QTextDocument document;
    // The inner row's definition arrives after its cells, in \nesttableprops, so the reader has to
    // keep the cells until \nestrow. The \nonesttables group is for readers without nested tables,
    // and its text must not show.
    readRtf(rtf("\\trowd\\cellx5000\\pard\\intbl outer\\par"
                "\\pard\\intbl\\itap2 inner1\\nestcell "
                "inner2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}"
                "{\\nonesttables fallback}\\pard\\intbl\\itap1 end\\cell\\row\\pard after"),
        document);
    QTextTable *outer = firstTable(document);
    QVERIFY(outer);
    QCOMPARE(outer->rows(), 1);
    QCOMPARE(outer->columns(), 1);
    const QTextTableCell cell = outer->cellAt(0, 0);
    QTextTable *inner = nullptr;
    // The inner table is a child frame of the outer cell, which firstTable() does not look into,
    // so it is found by walking the cell's content.
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame()))
            inner = table;
    }
    QVERIFY(inner);
    QCOMPARE(inner->rows(), 1);
    QCOMPARE(inner->columns(), 2);
    QCOMPARE(inner->format().columnWidthConstraints().value(1), QTextLength(QTextLength::FixedLength, 1000 / 15.0));
    // The inner table stands on lines of its own between the paragraphs of the outer cell, and the
    // text before and after it keeps its order.
    QCOMPARE(documentText(document), QStringLiteral("outer\ninner1\tinner2\nend\nafter"));
}

// A table of 250 rows comes out as three tables below each other. The text must read as if there
// were one, with no row lost, doubled or set apart by an empty line where one table ends and the
// next begins.
void tst_RtfReader::longTablesGoOnInFreshTables()
{
    QByteArray body;
    QString expected;
    for (int row = 0; row < 250; ++row) {
        body += "\\trowd\\clbrdrb\\brdrs\\cellx1500\\cellx3000\\intbl r" + QByteArray::number(row)
            + "\\cell x\\cell\\row\n";
        expected += QStringLiteral("r%1\tx\n").arg(row);
    }
    QTextDocument document;
    readRtf(rtf(body + "\\pard after"), document);
    QCOMPARE(documentText(document), expected + QStringLiteral("after"));
    QList<QTextTable *> tables;
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            tables << table;
    }
    QCOMPARE(tables.size(), 3);
    QCOMPARE(tables.at(0)->rows() + tables.at(1)->rows() + tables.at(2)->rows(), 250);
    // The later tables have no definition of their own to read at their start, so each one is
    // checked for columns and widths. The last row is checked for its bottom border, which must
    // not vanish where a table is cut.
    for (QTextTable *table : tables) {
        QCOMPARE(table->columns(), 2);
        QCOMPARE(table->format().columnWidthConstraints().value(1), QTextLength(QTextLength::FixedLength, 100));
        QCOMPARE(table->cellAt(table->rows() - 1, 0).format().toTableCellFormat().bottomBorder(), 1.0);
    }
}

namespace {

// The top of the laid-out block that holds word.
double blockTop(const QByteArray &bytes, const QString &word)
{
    QTextDocument document;
    document.setTextWidth(600);
    readRtf(bytes, document);
    document.documentLayout()->documentSize();
    const QTextBlock block = document.find(word).block();
    return block.isValid() ? block.layout()->position().y() : -1;
}

} // namespace

// Space before a paragraph right below a table shows, as it does below a paragraph.
void tst_RtfReader::spaceBeforeShowsBelowTables_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("space");
    QTest::addColumn<double>("pixels");
    const QByteArray table = "\\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\row";
    // An inner table inside the outer cell, with the outer row defined after its cells. The
    // paragraph that follows comes after two tables ending at once.
    const QByteArray nested = "\\pard\\intbl\\itap2 X\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}"
                              "\\intbl\\itap1 Y\\cell\\trowd\\cellx3000\\row";
    QTest::newRow("space before") << table << QByteArray("\\sb480") << 32.0;
    // Space after a paragraph lies below it and must not move its own top, so 240 / 15 = 16 pixels
    // are expected and not 24.
    QTest::newRow("space before and after") << table << QByteArray("\\sb240\\sa120") << 16.0;
    QTest::newRow("below a nested table") << nested << QByteArray("\\sb240") << 16.0;
    QTest::newRow("none") << table << QByteArray("\\sb0") << 0.0;
}

void tst_RtfReader::spaceBeforeShowsBelowTables()
{
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, space);
    QFETCH(double, pixels);
    const QByteArray spaced = rtf(table + "\\pard" + space + " After\\par");
    const QByteArray plain = rtf(table + "\\pard After\\par");
    // The space has to come from layout. An empty paragraph put in to push the text down would
    // pass the position check and fail here.
    QCOMPARE(textOf(spaced), textOf(plain));
    // Both documents hold the same table, so its height cancels out and what remains is the space
    // alone, whatever fonts the system has.
    QCOMPARE(blockTop(spaced, QStringLiteral("After")) - blockTop(plain, QStringLiteral("After")), pixels);
}

// A column count of 0 stands for no table at all.
void tst_RtfReader::tableRowsGrowAndEnd_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("columns");
    // The row defines one cell and brings three. The table grows to hold them, so no cell's text
    // is dropped.
    QTest::newRow("more cells than defined")
        << QByteArray("\\trowd\\cellx1000\\intbl a\\cell b\\cell c\\cell\\row") << QStringLiteral("a\tb\tc") << 3;
    QTest::newRow("row defined after its cells")
        << QByteArray("\\intbl a\\cell b\\cell\\trowd\\cellx1000\\cellx2000\\row") << QStringLiteral("a\tb") << 2;
    // Cells that are defined but never written still exist: the text keeps a tab for each, and the
    // table has three columns.
    QTest::newRow("defined but empty cells")
        << QByteArray("\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a\\cell\\row") << QStringLiteral("a\t\t") << 3;
    QTest::newRow("table ends at a plain paragraph")
        << QByteArray("\\trowd\\cellx1000\\intbl a\\cell\\row\\pard b\\par c") << QStringLiteral("a\nb\nc") << 1;
    QTest::newRow("cells without intbl") << QByteArray(" a\\cell b\\cell\\row") << QStringLiteral("a\nb") << 1;
    // The \pard in the list text clears \intbl inside its group. Once the group closes the
    // paragraph counts as being in the table again, so number and text share one cell.
    QTest::newRow("pard inside a list text")
        << QByteArray("\\trowd\\cellx1000\\pard\\intbl{\\pntext\\pard\\plain 1.\\tab}a\\cell\\row")
        << QStringLiteral("1.\ta") << 1;
    QTest::newRow("row without cells") << QByteArray("\\trowd\\cellx1000\\row x") << QStringLiteral("x") << 0;
    // There is no \row, so the cells are put into a table at the end of the input. The text after
    // the last \cell becomes a second column beyond the one defined.
    QTest::newRow("unfinished table") << QByteArray("\\trowd\\cellx1000\\intbl a\\cell b") << QStringLiteral("a\tb")
                                      << 2;
}

void tst_RtfReader::tableRowsGrowAndEnd()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QFETCH(int, columns);
    QTextDocument document;
    readRtf(rtf(body), document);
    QCOMPARE(documentText(document), expected);
    QTextTable *table = firstTable(document);
    QCOMPARE(table ? table->columns() : 0, columns);
}

// The display size is what the page shows, in pixels, and the image size is what was decoded. They
// differ when the file names a goal size in twips or a scale.
void tst_RtfReader::pictures_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QSizeF>("displaySize");
    QTest::addColumn<QSize>("imageSize");
    const QImage image = sampleImage();
    const QByteArray png = imageBytes(image, "PNG");
    const QByteArray bmp = imageBytes(image, "BMP");
    QTest::newRow("png with goal size") << "\\pngblip\\picw4\\pich3\\picwgoal600\\pichgoal450 " + hex(png)
                                        << QSizeF(40, 30) << QSize(4, 3);
    QTest::newRow("png natural size") << "\\pngblip " + hex(png) << QSizeF(4, 3) << QSize(4, 3);
    // The goal of 600 by 450 twips is 40 by 30 pixels. Scaled by 50 and 200 percent it becomes 20
    // by 60; the stored image stays 4 by 3.
    QTest::newRow("png scaled") << "\\pngblip\\picwgoal600\\pichgoal450\\picscalex50\\picscaley200 " + hex(png)
                                << QSizeF(20, 60) << QSize(4, 3);
    // The byte count must match the data exactly, and one space ends the number. The raw PNG may
    // contain braces and backslashes, so the reader must not parse it.
    QTest::newRow("png as binary") << "\\pngblip\\bin" + QByteArray::number(png.size()) + " " + png << QSizeF(4, 3)
                                   << QSize(4, 3);
    // Blanks and line ends may stand between the hex digits. The second insert counts the two
    // characters of the first, so both fall inside the data.
    QTest::newRow("hex split by line ends")
        << "\\pngblip\r\n" + hex(png).insert(10, "\r\n").insert(30, " ") << QSizeF(4, 3) << QSize(4, 3);
    QTest::newRow("jpeg") << "\\jpegblip\\picwgoal60\\pichgoal45 " + hex(imageBytes(image, "JPEG")) << QSizeF(4, 3)
                          << QSize(4, 3);
    // A BMP file starts with a 14-byte file header that a \dibitmap leaves out. Cutting it off
    // gives the data as RTF carries it, starting at the bitmap's info header.
    QTest::newRow("dib without file header")
        << "\\dibitmap0\\picw4\\pich3 " + hex(bmp.mid(14)) << QSizeF(4, 3) << QSize(4, 3);
    // 1 bit per pixel, rows padded to two bytes: first row white from x=0..3, second black.
    QTest::newRow("device-dependent bitmap") << QByteArray(
        "\\wbitmap0\\picw4\\pich3\\wbmbitspixel1\\wbmplanes1\\wbmwidthbytes2 "
        "f0000000f000") << QSizeF(4, 3) << QSize(4, 3);
    // The picture is the same as in the other rows; pictures() recognises this row by its name and
    // wraps it in a shape, as the value of the pib property.
    QTest::newRow("picture in shape") << "\\pngblip " + hex(png) << QSizeF(4, 3) << QSize(4, 3);
}

void tst_RtfReader::pictures()
{
    QFETCH(QByteArray, picture);
    QFETCH(QSizeF, displaySize);
    QFETCH(QSize, imageSize);
    QByteArray body = " a{\\pict" + picture + "}b";
    // The shape also brings a metafile as its fallback result. Finding exactly one image below
    // proves that the fallback is left out when the shape's own picture was read.
    if (QByteArray(QTest::currentDataTag()) == "picture in shape")
        body = " a{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict" + picture
            + "}}}}{\\shprslt{\\pict\\wmetafile8 00}}}b";
    QTextDocument document;
    RtfResult result;
    result = readRtf(rtf(body), document);
    QCOMPARE(result.error, RtfError::None);
    QCOMPARE(documentText(document), QStringLiteral("ab"));
    const QList<QTextImageFormat> images = imagesOf(document);
    QCOMPARE(images.size(), 1);
    QCOMPARE(QSizeF(images.at(0).width(), images.at(0).height()), displaySize);
    // The image format holds a name, and the document keeps the pixels as a resource under it. A
    // name with no resource gives a null image, and the size check fails.
    const QImage shown = document.resource(QTextDocument::ImageResource, QUrl(images.at(0).name())).value<QImage>();
    QCOMPARE(shown.size(), imageSize);
    // In the bitmap rows a set bit is white: "f0" fills the first four pixels of the first and
    // third rows, and the second row is zero. JPEG is lossy, so its row is checked for size alone.
    if (QByteArray(QTest::currentDataTag()) == "device-dependent bitmap") {
        QCOMPARE(shown.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(shown.pixel(3, 1), qRgb(0, 0, 0));
        QCOMPARE(shown.pixel(0, 2), qRgb(255, 255, 255));
    } else if (QByteArray(QTest::currentDataTag()) != "jpeg") {
        QCOMPARE(shown.pixel(0, 0), qRgb(0, 0, 255));
        QCOMPARE(shown.pixel(3, 2), qRgb(255, 0, 0));
    }
}

void tst_RtfReader::metafilesGetPlaceholderOfGoalSize()
{
    QTextDocument document;
    RtfResult result;
    // Four pictures give three images: the \nonshppict copy repeats the one in \shppict and is
    // skipped. The next has no goal, so its \picw and \pich count, in hundredths of a millimetre.
    // The broken PNG gets a placeholder too.
    result = readRtf(rtf("{\\*\\shppict{\\pict\\emfblip\\picwgoal1500\\pichgoal750 0102030405}}"
                         "{\\nonshppict{\\pict\\wmetafile8\\picwgoal1500\\pichgoal750 0102}}"
                         "{\\pict\\wmetafile8\\picw2540\\pich1270 0102}{\\pict\\pngblip 00112233}"),
        document);
    QCOMPARE(result.error, RtfError::BadPicture); // the last one is not a PNG
    QCOMPARE(documentText(document), QString());  // never the picture data as text
    const QList<QTextImageFormat> images = imagesOf(document);
    QCOMPARE(images.size(), 3);
    QCOMPARE(QSizeF(images.at(0).width(), images.at(0).height()), QSizeF(100, 50));
    QCOMPARE(QSizeF(images.at(1).width(), images.at(1).height()), QSizeF(96, 48)); // 25.4 mm by 12.7 mm
    const QImage box = document.resource(QTextDocument::ImageResource, QUrl(images.at(0).name())).value<QImage>();
    // The goal of 1500 by 750 twips is 100 by 50 pixels, and the placeholder is drawn at that
    // size, so its frame is not stretched.
    QCOMPARE(box.size(), QSize(100, 50));
    QVERIFY(box.pixel(0, 0) != box.pixel(50, 25)); // a frame around a filled box
}

// readRtfText: the same reader without a document gives the text documentText() gives for
// the document readRtf builds, for each way the reader shapes a document's text.
// clang-format off
void tst_RtfReader::textAloneIsTheDocumentsText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    const QByteArray row2 = "\\trowd\\cellx1000\\cellx2000\\intbl ";
    // The first three columns are one merged cell and the fourth stands alone. vfirst starts a
    // merge downwards in the first column, and vnext continues it.
    const QByteArray hmerge = "\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\clmrg\\cellx3000\\cellx4000\\intbl ";
    const QByteArray vfirst = "\\trowd\\clvmgf\\cellx1000\\cellx2000\\intbl ";
    const QByteArray vnext = "\\trowd\\clvmrg\\cellx1000\\cellx2000\\intbl ";
    // A \par at the very end does not add an empty last line. The empty paragraph in the middle
    // does count.
    QTest::newRow("paragraphs and breaks") << rtf(" one\\par two\\line three\\tab 3\\par\\par four\\par")
                                           << QStringLiteral("one\ntwo\nthree\t3\n\nfour");
    QTest::newRow("hidden text and numbering") << rtf(
        "{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}A{\\v hidden}\\par B\\par\\pard C")
                                               << QStringLiteral("1.\tA\n2.\tB\nC");
    // A paragraph with nothing but a picture is still a paragraph, so it leaves an empty line. A
    // picture between letters leaves no trace.
    QTest::newRow("pictures are no text")
        << rtf(" a{\\pict\\wmetafile8 00}b\\par{\\pict\\wmetafile8\\picwgoal100\\pichgoal100 00}\\par c")
        << QStringLiteral("ab\n\nc");
    QTest::newRow("capitals") << rtf(
        "{\\stylesheet{\\s1\\caps Heading;}}{\\caps Caps \\u233?t\\'e9} non {\\scaps Small}{\\caps x\\caps0 y}\\par"
        "\\pard\\s1 styled\\par\\pard\\caps{\\*\\pn\\pnlvlbody\\pnlcltr{\\pntxta )}}item")
                              << QStringLiteral("CAPS \u00c9T\u00c9 non SmallXy\nSTYLED\nA)\tITEM");
    const QByteArray deepOpen(RtfLimits::MaxDepth + 100, '{');
    const QByteArray deepClose(RtfLimits::MaxDepth + 100, '}');
    // Past the depth limit the reader must still know what a group is for: the HTML tag, the link
    // address and the picture data stay out of the text, while the letters around them are kept in
    // order.
    QTest::newRow("groups past the depth limit keep their text") << rtf(
        " a" + deepOpen + "{\\*\\htmltag64 <p>}\\htmlrtf {\\htmlrtf0 b{\\b c}"
        "{\\field{\\*\\fldinst{HYPERLINK \"http://example.com/\"}}{\\fldrslt d}}"
        "{\\*\\shppict{\\pict\\pngblip{\\*\\blipuid 0123}00ff}}e\\par f" + deepClose + " g")
                                                                << QStringLiteral("abcde\nf g");
    QTest::newRow("table") << rtf(" before\\par" + row2 + "a\\par b\\line c\\cell d\\cell\\row\\pard after")
                           << QStringLiteral("before\na\nb\nc\td\nafter");
    // The second \row follows no cells and makes a row of empty ones after the last definition.
    // The text therefore has three rows of two cells each.
    QTest::newRow("table first, empty cells and rows")
        << rtf(row2 + "\\cell\\cell\\row\\row\\intbl x\\cell\\row") << QStringLiteral("\t\n\t\nx\t");
    QTest::newRow("two tables") << rtf(row2 + "a\\cell\\row\\pard\\par" + row2 + "b\\cell\\row")
                                << QStringLiteral("a\t\n\nb\t");
    // The first row grows the table to three columns, so the second row, defined with two, also
    // ends up with three: one tab more than its definition suggests.
    QTest::newRow("more cells than defined")
        << rtf("\\trowd\\cellx1000\\intbl a\\cell b\\cell c\\cell\\row" + row2 + "d\\cell\\row")
        << QStringLiteral("a\tb\tc\nd\t\t");
    QTest::newRow("nested table") << rtf(
        "\\trowd\\cellx3000\\pard\\intbl outer\\par\\intbl\\itap2 x\\nestcell y\\nestcell"
        "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}\\intbl\\itap1 after\\cell\\row done")
                                  << QStringLiteral("outer\nx\ty\nafter\ndone");
    // "x" is already written when \intbl puts its paragraph into the table. The whole paragraph
    // moves into the cell, and the finished one before it stays outside.
    QTest::newRow("paragraph moved into its cell")
        << rtf(" before\\par x\\intbl y\\cell\\trowd\\cellx1000\\row") << QStringLiteral("before\nxy");
    QTest::newRow("truncated table") << rtf("\\trowd\\cellx1000\\intbl a\\cell b") << QStringLiteral("a\tb");
    // The contents of cells merged across are joined by spaces, so "b c d" share a line. In the
    // next row two empty cells in front leave a single space before "d".
    QTest::newRow("merged across") << rtf(hmerge + "a\\par b\\cell c\\cell d\\cell e\\cell\\row")
                                   << QStringLiteral("a\nb c d\te");
    QTest::newRow("merged across from empty cells")
        << rtf(hmerge + "\\cell \\cell d\\par f\\cell e\\cell\\row") << QStringLiteral(" d\nf\te");
    // Text of cells merged downwards gathers in the top cell, a line for each, and an empty cell
    // adds none. The rows below keep a tab for the covered place, so their second cell stays in
    // its column.
    QTest::newRow("merged down") << rtf(vfirst + "a\\par a2\\cell b\\cell\\row" + vnext + "c\\cell d\\cell\\row"
                                        + vnext + "\\cell x\\cell\\row" + vnext + "e\\cell y\\cell\\row")
                                 << QStringLiteral("a\na2\nc\ne\tb\n\td\n\tx\n\ty");
    QTest::newRow("merged down from an empty cell")
        << rtf(vfirst + "\\cell b\\cell\\row" + vnext + "c\\cell d\\cell\\row") << QStringLiteral("\nc\tb\n\td");
    // The second row asks to join the cell above while also starting a merge across. The downward
    // merge does not take place here, so both rows keep their own text.
    QTest::newRow("merged across, then not down") << rtf(
        "\\trowd\\clmgf\\clvmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000\\intbl a\\cell b\\cell x\\cell\\row"
        "\\trowd\\clmgf\\clvmrg\\cellx1000\\clmrg\\clvmrg\\cellx2000\\cellx3000\\intbl c\\cell d\\cell y\\cell\\row")
                                                  << QStringLiteral("a b\tx\nc d\ty");
    // A \row outside a table makes no table and does not break the line: "a" and "b" stay one
    // word.
    QTest::newRow("row end outside a table")
        << QByteArray("{\\rtf1\\ansi a\\row b\\par c\\row\\trowd\\cellx1000\\intbl d\\cell\\row e\\row"
                      "{\\pard x\\intbl y\\cell\\trowd\\cellx100\\row}}")
        << QStringLiteral("ab\nc\nd\ne\nxy");
    // The paragraph begun by "a" is not moved whole: "a" stays in front of the table, and the text
    // after the \row goes into the cell.
    QTest::newRow("paragraph goes on, then moves into a cell")
        << QByteArray("{\\rtf1\\ansi a\\row x\\intbl y\\cell\\trowd\\cellx100\\row\\pard z\\row"
                      "\\trowd\\cellx100\\intbl w\\cell\\row}")
        << QStringLiteral("a\nxy\nz\nw");
    // 230 rows, enough for the document to be split into several tables. readRtfText() has to give
    // the same text, with no trace of where the document was cut.
    QByteArray longTable;
    QString longText;
    for (int i = 0; i < 230; ++i) {
        longTable += row2 + QByteArray::number(i) + "\\cell\\cell\\row";
        longText += QString::number(i) + QStringLiteral("\t\n");
    }
    longText.chop(1);
    QTest::newRow("long table") << rtf(longTable) << longText;
}
// clang-format on

void tst_RtfReader::textAloneIsTheDocumentsText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QTextDocument document;
    const RtfResult built = readRtf(bytes, document);
    QCOMPARE(documentText(document), expected);
    // The output starts with other text, so a reader that appended to it, or left it alone when
    // there is nothing to say, would fail.
    QString text = QStringLiteral("replaced");
    const RtfResult alone = readRtfText(bytes, text);
    QCOMPARE(text, expected);
    // Both ways of reading have to agree on the error and not just on the text, so that a caller
    // may use either one to judge a document.
    QCOMPARE(alone.error, built.error); // (pictures are not decoded: no BadPicture)
}

// clang-format off
void tst_RtfReader::malformedInputShowsWhatWasRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("offset"); // where the problem starts: the end of the input for what is cut off
    // The offset is the length of the input, 17 bytes, because the missing braces show up at the
    // end. Everything read up to there is kept, also text in the group left open.
    QTest::newRow("truncated")
        << QByteArray("{\\rtf1 abc{\\b def") << QStringLiteral("abcdef") << int(RtfError::UnbalancedGroups) << 17;
    QTest::newRow("truncated in control word")
        << QByteArray("{\\rtf1 abc\\pa") << QStringLiteral("abc") << int(RtfError::UnbalancedGroups) << 13;
    QTest::newRow("truncated after backslash")
        << QByteArray("{\\rtf1 abc\\") << QStringLiteral("abc") << int(RtfError::UnbalancedGroups) << 11;
    // Half a hex escape gives no character. The expected value is "abc": the control character in
    // the literal is taken out again.
    QTest::newRow("truncated hex")
        << QByteArray("{\\rtf1 abc\\'e") << QStringLiteral("abc\u000e").remove(QChar(0x0e))
        << int(RtfError::UnbalancedGroups) << 13;
    QTest::newRow("truncated picture")
        << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e47") << QStringLiteral("a") << int(RtfError::UnbalancedGroups)
        << 31;
    // The first closing brace ends the document at byte 8. The next byte is where the problem
    // starts, and nothing from there on is read as text.
    QTest::newRow("extra closing brace") // at the second "}"
        << QByteArray("{\\rtf1 a}}b") << QStringLiteral("a") << int(RtfError::UnbalancedGroups) << 9;
    QTest::newRow("text after the end")
        << QByteArray("{\\rtf1 a}xyz") << QStringLiteral("a") << int(RtfError::UnbalancedGroups) << 9;
    QTest::newRow("two documents joined: the first one shows") // at the second one's "{"
        << QByteArray("{\\rtf1 one}\r\n{\\rtf1 two}") << QStringLiteral("one") << int(RtfError::UnbalancedGroups) << 13;
    // Line ends and NUL bytes after the last brace are no error. The length is given because the
    // literal ends in a NUL that the array would otherwise leave out.
    QTest::newRow("blanks after the end")
        << QByteArray("{\\rtf1 a}\r\n\0", 12) << QStringLiteral("a") << int(RtfError::None) << 0;
    // The announced 99 bytes do not exist, so the rest of the input cannot be told apart from data
    // and is dropped. The offset names the control word, not the end.
    QTest::newRow("bin beyond the end") // at the "\bin" word
        << QByteArray("{\\rtf1 a\\bin99 xy}") << QStringLiteral("a") << int(RtfError::BinTooLarge) << 8;
    QTest::newRow("negative bin")
        << QByteArray("{\\rtf1 a\\bin-5 b}") << QStringLiteral("ab") << int(RtfError::None) << 0;
    // The escape alone is dropped and the letters after it are read as ordinary text, without an
    // error.
    QTest::newRow("hex without digits")
        << QByteArray("{\\rtf1 a\\'zz}") << QStringLiteral("azz") << int(RtfError::None) << 0;
    QTest::newRow("nul bytes inside")
        << QByteArray("{\\rtf1 a\0b}", 11) << QStringLiteral("ab") << int(RtfError::None) << 0;
    // The word is skipped as a whole, so its letters do not spill into the text, and reading goes
    // on with "x". The next row does the same for a number with too many digits.
    QTest::newRow("long control word") // at its backslash
        << QByteArray("{\\rtf1 \\") + QByteArray(40, 'a') + " x}" << QStringLiteral("x") << int(RtfError::WordTooLong)
        << 7;
    QTest::newRow("long parameter")
        << QByteArray("{\\rtf1 \\fs123456789012345 x}") << QStringLiteral("x") << int(RtfError::WordTooLong) << 7;
    // \pict in the document's own group does not open a picture, or it would swallow the rest of
    // the document as data. \fonttbl in the next row does take what follows it.
    QTest::newRow("pict at document level")
        << QByteArray("{\\rtf1\\pict\\pngblip x}") << QStringLiteral("x") << int(RtfError::None) << 0;
    QTest::newRow("fonttbl at document level")
        << QByteArray("{\\rtf1\\fonttbl\\f0 A;}") << QString() << int(RtfError::None) << 0;
}
// clang-format on

void tst_RtfReader::malformedInputShowsWhatWasRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QFETCH(int, error);
    QFETCH(int, offset);
    RtfResult result;
    QCOMPARE(textOf(bytes, &result), expected);
    QCOMPARE(int(result.error), error);
    QCOMPARE(result.offset, qsizetype(offset));
}

// The check column names what hostileInputIsBounded() looks at besides the error: "text" followed
// by the exact text expected, or one of three special checks.
void tst_RtfReader::hostileInputIsBounded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("check");
    QByteArray deep = "{\\rtf1 a";
    for (int i = 0; i < 100000; ++i)
        deep += "{x";
    // The groups are never closed either, yet the error is TooDeep: the first problem met is the
    // one reported.
    QTest::newRow("very deep groups") << deep << int(RtfError::TooDeep) << "every x";
    // Ten groups more than the limit, all closed. Each brace must still be matched, or the closing
    // ones would end the document early and "b" would be lost.
    QByteArray deepClosed = "{\\rtf1 a" + QByteArray(RtfLimits::MaxDepth + 10, '{') + "deep"
        + QByteArray(RtfLimits::MaxDepth + 10, '}') + "b}";
    QTest::newRow("groups past the depth limit are read flat") << deepClosed << int(RtfError::TooDeep) << "text adeepb";
    QByteArray wide = "{\\rtf1\\trowd";
    for (int i = 1; i <= 200; ++i)
        wide += "\\cellx" + QByteArray::number(i * 10);
    wide += "\\intbl";
    for (int i = 0; i < 200; ++i)
        wide += " c\\cell";
    wide += "\\row}";
    QTest::newRow("too many columns") << wide << int(RtfError::TableTooLarge) << "columns 64";
    QByteArray nested = "{\\rtf1\\intbl\\itap30 x\\nestcell}";
    QTest::newRow("too deep table nesting") << nested << int(RtfError::TableTooLarge) << "text x";
    QByteArray pictures = "{\\rtf1";
    // 60 placeholders of about 1000 by 1000 pixels would need some 60 million pixels. The widths
    // differ by one pixel each, so the images are told apart and can be counted.
    for (int i = 0; i < 60; ++i)
        pictures += "{\\pict\\wmetafile8\\picwgoal" + QByteArray::number(15000 + i * 15) + "\\pichgoal15000 00}";
    pictures += "}";
    QTest::newRow("picture pixels are budgeted") << pictures << int(RtfError::None) << "pixels";
    // Applying a style with 10,000 words 10,000 times would mean 100 million steps from a file of
    // some tens of kilobytes. The row expects the text to come through without an error.
    QByteArray styles = "{\\rtf1{\\stylesheet{\\s1";
    for (int i = 0; i < 10000; ++i)
        styles += "\\b";
    styles += " big;}}";
    for (int i = 0; i < 10000; ++i)
        styles += "\\s1";
    styles += " x}";
    QTest::newRow("style replay is bounded") << styles << int(RtfError::None) << "text x";
}

void tst_RtfReader::hostileInputIsBounded()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, error);
    QFETCH(QString, check);
    QTextDocument document;
    const RtfResult result = readRtf(bytes, document);
    QCOMPARE(int(result.error), error);
    const QString text = documentText(document);
    if (check == "every x") {
        QVERIFY(text.startsWith(QLatin1Char('a')));
        // All 100,000 letters must be there: text past the depth limit is kept, not cut off.
        QCOMPARE(text.count(QLatin1Char('x')), 100000);
    } else if (check.startsWith("text ")) {
        QCOMPARE(text, check.mid(5));
    } else if (check == "columns 64") {
        QTextTable *table = firstTable(document);
        QVERIFY(table);
        QCOMPARE(table->columns(), RtfLimits::MaxColumns);
        QCOMPARE(text.count(QLatin1Char('c')), 200); // the extra cells' text is kept, in the last cell
    } else if (check == "pixels") {
        qint64 pixels = 0;
        const QList<QTextImageFormat> images = imagesOf(document);
        QCOMPARE(images.size(), 60);
        for (const QTextImageFormat &image : images) {
            const QImage shown = document.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
            pixels += qint64(shown.width()) * shown.height();
            // The distance from the first element is the image's index, and the file makes each
            // picture one pixel wider than the one before. The display size stays as the file
            // asks, even where the stored image is smaller.
            QCOMPARE(image.width(), 1000.0 + (&image - images.data()));
        }
        QVERIFY(pixels <= RtfLimits::MaxDocumentPixels);
    }
}

// Documents that once froze the window: what they give the layout stays within the limits,
// a document cut at them ends with the marker, and laid out at the narrowest width the pane
// uses it stays far below the height where Qt's layout stops answering (2^23 pixels).
void tst_RtfReader::layoutWorkIsBounded_data()
{
    using namespace HostileDocuments;
    // cut says whether the text must end with the marker for more content, and layOut whether the
    // document is also laid out and measured. The generators take a size and build the input in
    // memory.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("layOut");
    // clang-format off
    QTest::newRow("largest spacing, empty paragraphs") << spacedEmptyParagraphs(2000) << true  << true;
    QTest::newRow("largest spacing, letters")          << spacedLetters(4000)         << true  << true;
    QTest::newRow("largest font size")                 << sizedText(3276, 24000)      << true  << true;
    QTest::newRow("font size beyond Word's")           << sizedText(32767, 40000)     << true  << true;
    QTest::newRow("140,000 tab stops")                 << tabStops(140000)            << false << true;
    QTest::newRow("30,000 tabs at set stops")          << tabCharacters(64, 30000)    << false << true;
    QTest::newRow("one long word")                     << oneRtfWord(200000)          << false << true;
    QTest::newRow("60,000 paragraphs")                 << rtfParagraphs(60000)        << true  << true;
    QTest::newRow("100,000 fonts in the table")        << fontTable(100000, false)    << false << true;
    QTest::newRow("2,000 fonts each used")             << fontTable(2000, true)       << false << true;
    QTest::newRow("12,800 table cells")                << table(200, 64)              << true  << false;
    QTest::newRow("plain: 60,000 empty lines")         << plainLines(60000)           << true  << true;
    QTest::newRow("plain: one long word")              << plainWord(300000)           << false << true;
    QTest::newRow("plain: one long line of words")     << repeated("word ", 20000)    << false << true;
    // The counterpart to the other rows: an everyday document must pass through the same limits
    // uncut. The call names its namespace because this file has an rtf() of its own.
    QTest::newRow("ordinary document")
        << HostileDocuments::rtf("\\pard\\sb120\\fs28 Title\\par\\pard\\tx720 " + repeated("Some words of text.\\tab ", 200) + "\\par")
        << false << true;
    // clang-format on
}

void tst_RtfReader::layoutWorkIsBounded()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, cut);
    QFETCH(bool, layOut);
    QTextDocument document;
    QCOMPARE(loadRichText(bytes, document), RichTextError::None);
    const QString text = documentText(document);
    QCOMPARE(text.endsWith(moreMarker()), cut);
    // For RTF the text reader has to stop at the same place as the one that builds a document,
    // marker included, and report TooLarge exactly when something was cut. Plain text does not go
    // through that reader.
    if (isRtf(bytes)) {
        QString alone;
        const RtfResult result = readRtfText(bytes, alone);
        QCOMPARE(alone, text);
        QCOMPARE(result.error == RtfError::TooLarge, cut);
    }
    QVERIFY(document.blockCount() <= RtfLimits::MaxParagraphs + 2);
    QSet<QString> families;
    int cells = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        QVERIFY(line.size() <= RtfLimits::MaxParagraphCharacters * 2);
        QVERIFY(line.count(QLatin1Char('\t')) <= RtfLimits::MaxParagraphTabs);
        // Counts the characters since the last place where a line can break: white space, a zero
        // width space or a hyphen. A long word passes if break points stand in it often enough.
        int word = 0;
        for (const QChar c : line) {
            word = c.isSpace() || c == QChar(0x200B) || c == QLatin1Char('-') ? 0 : word + 1;
            QVERIFY(word <= RtfLimits::MaxWordCharacters);
        }
        // Collects the distinct family lists in use, each joined to one string. What counts is the
        // number of fonts the text really uses and not the length of the font table.
        for (auto it = block.begin(); !it.atEnd(); ++it)
            families.insert(it.fragment().charFormat().fontFamilies().toStringList().join(QLatin1Char(',')));
    }
    // Adds up grid positions, rows times columns, for the tables at the top level, so a long table
    // that was split into several is counted as a whole.
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            cells += table->rows() * table->columns();
    }
    QVERIFY(families.size() <= RtfLimits::MaxFonts + 1);
    QVERIFY(cells <= RtfLimits::MaxCells + RtfLimits::MaxColumns);
    if (layOut) {
        document.setTextWidth(RtfLimits::LayoutWidth);
        // Half of the height at which layout stops working, 4,194,304 pixels, leaves a margin for
        // other fonts. The height is printed on failure, to show how far off it was.
        QVERIFY2(document.documentLayout()->documentSize().height() < (1 << 23) / 2,
            qPrintable(QString::number(document.documentLayout()->documentSize().height())));
    }
}

void tst_RtfReader::plainTextAndErrors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");
    QTest::newRow("rtf") << QByteArray("{\\rtf1 x}") << true << QStringLiteral("x");
    QTest::newRow("text") << QByteArray("line 1\r\nline 2") << true << QStringLiteral("line 1\nline 2");
    // The opening brace is what makes a file RTF. Without it, or with a character in front of it,
    // the bytes are shown as plain text, control words and all.
    QTest::newRow("rtf word without group") << QByteArray("\\rtf1 x") << true << QStringLiteral("\\rtf1 x");
    QTest::newRow("junk before the group") << QByteArray("/{\\rtf1 x}") << true << QStringLiteral("/{\\rtf1 x}");
    QTest::newRow("empty") << QByteArray() << true << QString();
    // A NUL means that the input is not text, so loading fails. The same byte inside RTF is
    // skipped, as a row of the malformed inputs shows.
    QTest::newRow("nul in text") << QByteArray("a\0b", 3) << false << QString();
}

void tst_RtfReader::plainTextAndErrors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QString, expected);
    QTextDocument document;
    // Filled beforehand to see both outcomes: success has to replace the old content, also with
    // nothing for empty input, and a failure has to leave it untouched.
    document.setPlainText(QStringLiteral("before"));
    const RichTextError error = loadRichText(bytes, document);
    QCOMPARE(error == RichTextError::None, ok);
    QCOMPARE(documentText(document), ok ? expected : QStringLiteral("before"));
}

static QString corpusDir()
{
    // The macro comes from the build and must be a string literal, as QStringLiteral needs one.
    // The file names in the rows are relative to this directory.
    return QStringLiteral(AUTORUN_CORPUS_DIR) + QStringLiteral("/rtf");
}

void tst_RtfReader::corpusDocumentsDecodeAsTheirProjectsExpect_data()
{
    // An empty value switches a check off: contains is then true for any text, and absent and link
    // are tested only when they hold something.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("contains");
    QTest::addColumn<QString>("absent");
    QTest::addColumn<QString>("link");
    // The expectations LibreOffice's own tests assert for these documents.
    QTest::newRow("shift-jis pairs") << "libreoffice/rtfimport/fdo45543.rtf" << QStringLiteral("この文書は")
                                     << QString() << QString();
    QTest::newRow("pc code page") << "libreoffice/rtfimport/fdo85889-pc.rtf" << QStringLiteral("±≥≤") << QString()
                                  << QString();
    QTest::newRow("mac roman") << "libreoffice/rtfimport/fdo85889-mac.rtf" << QStringLiteral("ÒÚÛ") << QString()
                               << QString();
    QTest::newRow("superscript registered")
        << "libreoffice/rtfimport/fdo47326.rtf" << QStringLiteral("Windows®XP: Cartes:") << QString() << QString();
    QTest::newRow("bin data skipped") << "libreoffice/rtfimport/bin-skipping.rtf" << QStringLiteral("text")
                                      << QStringLiteral("MUST NOT IMPORT") << QString();
    QTest::newRow("hyperlink") << "libreoffice/rtfexport/hyperlink.rtf" << QStringLiteral("Helloworld!") << QString()
                               << QStringLiteral("http://en.wikipedia.org/wiki/World");
    QTest::newRow("hidden line breaks") << "libreoffice/rtfexport/hidden-linebreaks.rtf"
                                        << QStringLiteral("Lorem ipsum dolor sit amet") << QStringLiteral("\n\n\n")
                                        << QString();
    QTest::newRow("page header not in body")
        << "libreoffice/rtfexport/fdo45394.rtf" << QString() << QStringLiteral("ПК РИК") << QString();
    QTest::newRow("footnote not in body")
        << "libreoffice/rtfimport/fdo45182.rtf" << QStringLiteral("a") << QStringLiteral("živností") << QString();
}

void tst_RtfReader::corpusDocumentsDecodeAsTheirProjectsExpect()
{
    QFETCH(QString, file);
    QFETCH(QString, contains);
    QFETCH(QString, absent);
    QFETCH(QString, link);
    QFile f(corpusDir() + QLatin1Char('/') + file);
    // The corpus is optional, so a missing file skips the row and does not fail it. A file that
    // exists but cannot be opened is a failure.
    if (!f.exists())
        QSKIP("the RTF corpus is not present (AUTORUN_CORPUS_DIR)");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QTextDocument document;
    QCOMPARE(loadRichText(f.readAll(), document), RichTextError::None);
    const QString text = documentText(document);
    QVERIFY2(text.contains(contains), qPrintable(text));
    if (!absent.isEmpty())
        QVERIFY2(!text.contains(absent), qPrintable(text));
    if (!link.isEmpty()) {
        // The search matches inside words, so "world" is found within "Helloworld!". This checks
        // that the link starts in the middle of the word and that its first half is not part of
        // it.
        const QTextCharFormat f = formatOf(document, QStringLiteral("world"));
        QCOMPARE(f.anchorHref(), link);
        QVERIFY(!formatOf(document, QStringLiteral("Hello")).isAnchor());
    }
}

void tst_RtfReader::everyCorpusDocumentLoads()
{
    QDirIterator it(corpusDir(), {QStringLiteral("*.rtf")}, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QTextDocument document;
        QVERIFY2(loadRichText(bytes, document) == RichTextError::None, qPrintable(path));
        // A document of more than 40 bytes has to show some text, so a reader that gives up early
        // is noticed. Files with "image" in their path are let off, as they may hold nothing but
        // pictures.
        if (isRtf(bytes) && bytes.size() > 40)
            QVERIFY2(
                !documentText(document).trimmed().isEmpty() || path.contains(QLatin1String("image")), qPrintable(path));
        // Compares the two ways of reading on real documents, where table and list structures meet
        // in combinations that the rows above do not spell out.
        if (isRtf(bytes)) { // the text alone is the document's text
            QString text;
            readRtfText(bytes, text);
            QVERIFY2(text == documentText(document), qPrintable(path));
        }
        ++count;
    }
    // No files at all means that the corpus is absent, and the test is skipped. Once there are
    // some, fewer than 100 count as a failure, so a corpus that is only partly there does not pass
    // as complete.
    if (count == 0)
        QSKIP("the RTF corpus is not present (AUTORUN_CORPUS_DIR)");
    QVERIFY(count >= 100);
}

int main(int argc, char **argv)
{
    // Fonts and images need a GUI application; the offscreen platform serves.
    QGuiApplication app(argc, argv);
    // The application object is made first and outlives the tests, since fonts and text layout
    // depend on it. The value of qExec() becomes the exit status, which is 0 when no test failed.
    tst_RtfReader test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rtfreader.moc"
