#pragma once
// The insides of the RTF reader (rtfreader.h), private to its files: the control words and
// their kinds, the group state, the character, paragraph, table and picture properties, and
// the Reader class, whose members are defined by concern in rtftokens.cpp (the tokenizer),
// rtfkeywords.cpp (the keyword table), rtfdispatch.cpp (control words to their handlers),
// rtftext.cpp (text runs and paragraphs), rtfformats.cpp (character and paragraph formats,
// fonts and styles), rtftables.cpp, rtfpictures.cpp, rtflists.cpp (numbering and fields) and
// rtfreader.cpp (the run over a document).

#include "platform/richtext/codepages.h"
#include "platform/richtext/rtfreader.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QTextCursor>
#include <QTextFormat>
#include <QTextOption>
#include <QTextTable>

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

class QTextDocument;

namespace RtfPrivate {

// RTF measures in twips (1/1440 inch); the document lays out in pixels at 96 per inch.
inline constexpr double kTwipsPerPixel = 15.0;
inline constexpr int kMaxTwips = 31680;                                // 22 inches, the largest page Word accepts
inline constexpr int kStructuralBlock = QTextFormat::UserProperty + 1; // see richtext.h
inline constexpr int kNoFont = std::numeric_limits<int>::min(); // no font number reaches it (parameters are clamped)
// The font families of a character format as one text: Qt hashes a format's QStringList
// properties by type alone, so without it every font would share one hash and finding a
// format among thousands would be quadratic.
inline constexpr int kFamiliesKey = QTextFormat::UserProperty + 2;

inline int clampTwips(int value)
{
    return std::clamp(value, -kMaxTwips, kMaxTwips);
}

// Qt lays a table out whole and in more than linear time of its cells: a long table goes on
// in a fresh one after this many rows.
inline int rowsPerTable(int columns)
{
    return std::clamp(512 / std::max(columns, 1), 4, 100);
}

// clang-format off
enum class Kw {
    Unknown,
    // document
    Rtf, Ansi, Mac, Pc, Pca, Ansicpg, Deff, Uc, U, Bin, Deftab, Upr, Ud,
    // destinations
    Fonttbl, Colortbl, Stylesheet, Field, Fldinst, Fldrslt, Pict, Object, Result, Pntext, Listtext,
    Pn, Pntxtb, Pntxta, Shppict, Nonshppict, Shp, Shpinst, Shprslt, Shptxt, Sp, Sn, Sv,
    Nesttableprops, Nonesttables, SkippedDestination,
    // font table
    F, Fcharset, Cpg, Fnil, Froman, Fswiss, Fmodern, Fscript, Fdecor, Ftech,
    // colour table
    Red, Green, Blue,
    // style sheet
    S, Cs, Ds, Ts, Sbasedon,
    // characters
    Plain, Fs, B, I, Ul, Ulw, Uld, Uldash, Uldashd, Uldashdd, Uldb, Ulth, Ulwave, Ulnone,
    Strike, Striked, Cf, Cb, Highlight, Chcbpat, Super, Sub, Nosupersub, Up, Dn, Caps, Scaps, V,
    // paragraphs
    Pard, Ql, Qr, Qc, Qj, Qd, Li, Ri, Fi, Lin, Rin, Sb, Sa, Sl, Slmult, Tx, Tqr, Tqc, Tqdec,
    Intbl, Itap, Cbpat, Rtlpar, Ltrpar,
    // paragraph numbering
    Pnlvl, Pnlvlblt, Pnlvlbody, Pnlvlcont, Pndec, Pnucltr, Pnlcltr, Pnucrm, Pnlcrm, Pnstart, Pnf,
    // special characters and breaks
    Par, Line, Tab, Page, Sect, Lquote, Rquote, Ldblquote, Rdblquote, Bullet, Endash, Emdash,
    Enspace, Emspace, Qmspace, Zwj, Zwnj, Ltrmark, Rtlmark, Softline, Cell, Nestcell, Row, Nestrow,
    // tables
    Trowd, Cellx, Trgaph, Trleft, Trql, Trqr, Trqc, Clbrdrt, Clbrdrl, Clbrdrb, Clbrdrr, Trbrdrt,
    Trbrdrl, Trbrdrb, Trbrdrr, Trbrdrh, Trbrdrv, Brdrt, Brdrl, Brdrb, Brdrr, Box, Brdrs, Brdrth,
    Brdrdb, Brdrdot, Brdrdash, Brdrhair, Brdrw, Brdrcf, Brdrnone, Clcbpat, Clmgf, Clmrg, Clvmgf,
    Clvmrg,
    // pictures
    Pngblip, Jpegblip, Emfblip, Wmetafile, Macpict, Pmmetafile, Dibitmap, Wbitmap, Picw, Pich,
    Picwgoal, Pichgoal, Picscalex, Picscaley, Wbmbitspixel, Wbmwidthbytes,
};

// What a control word is, as the keyword table records it.
enum class KwKind : quint8
{
    Flag,        // a switch without a parameter (\pard, \qc, \super)
    Toggle,      // on, or off with the parameter 0 (\b, \i0, \ul)
    Value,       // takes a parameter (\fs24, \cf2, \li720)
    Destination, // begins a group whose text is for something else (\fonttbl, \pict, \field)
    Symbol,      // stands for one character (\bullet, \emdash, \tab)
    TableWord,   // defines a table's row or cells (\trowd, \cellx, \clbrdrt)
};

// One entry of the keyword table.
struct Keyword
{
    Kw word = Kw::Unknown;
    KwKind kind = KwKind::Flag;
    bool styled = false;    // a property a style can carry (character and paragraph formats)
    char32_t character = 0; // what a Symbol stands for
};

// The table's entry for a control word's letters; unknownKeyword() when it has none.
const Keyword &lookup(std::string_view word);
const Keyword &unknownKeyword();

// What the text of a group is for.
enum class Dest : quint8
{
    Body, // shown
    Drop, // not shown; control words still count (shape properties, nested table rows)
    FontTable,
    ColorTable,
    StyleSheet,
    FieldInst, // a field's instruction, kept for hyperlinks
    Picture,   // hex or binary picture data
    Numbering, // a \pn group: numbering settings of the paragraph
    NumberingBefore,
    NumberingAfter,
};

enum Underline : quint8
{
    NoUnderline,
    SingleLine,
    DottedLine,
    DashedLine,
    DashDotLine,
    DashDotDotLine,
    WaveLine
};

enum Vertical : quint8
{
    Baseline,
    Superscript,
    Subscript
};

struct CharProps
{
    int font = -1;
    int halfPoints = 24;
    int foreground = 0; // colour table index; 0 is "automatic"
    int background = 0;
    quint8 underline = NoUnderline;
    quint8 vertical = Baseline;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool caps = false;
    bool smallCaps = false;
    bool hidden = false;
    QString href; // inside a hyperlink field's result; \plain keeps it

    bool operator==(const CharProps &) const = default;
};

enum class NumberKind : quint8
{
    None,
    Bullet,
    Decimal,
    UpperLetter,
    LowerLetter,
    UpperRoman,
    LowerRoman,
    Continue
};

struct Numbering
{
    NumberKind kind = NumberKind::None;
    int level = 0;
    int start = 1;
    int font = -1;
    QString before;
    QString after;

    bool operator==(const Numbering &) const = default;
};

struct ParaProps
{
    // None until \ql, \qr, \qc or \qj: the paragraph then starts at its leading side, which
    // its direction (\rtlpar, \ltrpar) or, without one, the pane that shows it decides.
    // \ql and \qr name a side of the page whatever the direction (Word's rule).
    Qt::Alignment alignment;
    int left = 0;
    int right = 0;
    int firstLine = 0;
    int before = 0;
    int after = 0;
    int lineSpacing = 0;
    bool lineMultiple = false;
    int shading = 0;
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto; // \rtlpar, \ltrpar
    bool inTable = false;
    int nesting = -1; // \itap; -1 when not given
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    QList<QTextOption::Tab> tabs;
    Numbering numbering;

    bool operator==(const ParaProps &) const = default;
};

struct State
{
    Dest dest = Dest::Body;
    Dest resume = Dest::Body;    // what \ud, \result and \shptxt return to inside wrappers
    int unicodeSkip = 1;         // \uc
    int field = -1;              // index into the reader's fields, inside \field
    bool styleEntry = false;     // this group is one entry of the style sheet
    bool pictureGroup = false;   // this group began a picture
    bool pictureShown = false;   // ... and the picture is part of the body
    bool shapeInstance = false;  // inside a shape's properties (\shpinst)
    bool nestedRowProps = false; // inside \nesttableprops
    bool numberText = false;     // inside \pntext or \listtext
    CharProps chars;
    ParaProps para;
};

struct FontInfo
{
    QString name;
    int codePage = 0; // 0: the document's
    QFont::StyleHint hint = QFont::AnyStyle;
    // The installed family shown for `name` when it is not installed (fontfamilies.h); looked
    // up when text first uses the font.
    QString standIn;
    bool standInKnown = false;
    bool shown = false; // text has been shown in it (RtfLimits::MaxFonts)
};

struct StyleProp
{
    Kw kw;
    int param;
    bool hasParam;
};

struct Style
{
    int basedOn = -1;
    std::vector<StyleProp> props;
};

struct BorderDef
{
    int width = 0; // pixels; 0: none
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_Solid;
    int color = 0;
    bool set = false;
};

enum Side
{
    Top,
    Left,
    Bottom,
    Right,
    InsideH,
    InsideV,
    SideCount
};

struct CellDef
{
    int right = 0;
    BorderDef borders[4];
    int shading = 0;
    bool mergeFirst = false;
    bool merged = false;
    bool vMergeFirst = false;
    bool vMerged = false;
};

struct RowDef
{
    std::vector<CellDef> cells;
    CellDef pending; // properties of the cell that the next \cellx closes
    BorderDef rowBorders[SideCount];
    int left = 0;
    int gap = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// A table's text when the reader builds no document: cells as documentText() gives them
// (each paragraph followed by a line end, nested tables as their rows), and merged cells as
// QTextTable::mergeCells leaves them.
struct TextGrid
{
    struct Cell
    {
        QString text;
        int rowSpan = 1;
        int columnSpan = 1;
        int ownerRow = -1; // the merged cell that covers this one; -1: none
        int ownerColumn = -1;
    };
    int columns = 1;
    std::vector<std::vector<Cell>> cells {1};

    int rows() const { return static_cast<int>(cells.size()); }
    Cell &at(int row, int column)
    {
        if (row >= rows())
            cells.resize(static_cast<std::size_t>(row) + 1);
        auto &line = cells[static_cast<std::size_t>(row)];
        if (column >= static_cast<int>(line.size()))
            line.resize(static_cast<std::size_t>(column) + 1);
        return line[static_cast<std::size_t>(column)];
    }
    // The cell that shows at a place of the grid: its own, or the merged cell covering it.
    std::pair<int, int> owner(int row, int column)
    {
        const Cell &cell = at(row, column);
        return cell.ownerRow < 0 ? std::pair(row, column) : std::pair(cell.ownerRow, cell.ownerColumn);
    }
    QString &cell(int row, int column)
    {
        const auto [r, c] = owner(row, column);
        return at(r, c).text;
    }
    // What QTextTable::mergeCells does to the text: nothing when the cells cannot merge; else
    // the covered cells' non-empty content goes to the end of the first cell, a row's cells
    // joined by spaces and each row starting a paragraph.
    void merge(int row, int column, int rowSpan, int columnSpan)
    {
        if (owner(row, column) != std::pair(row, column))
            return;
        Cell &first = at(row, column);
        rowSpan = std::min(rowSpan, rows() - row);
        columnSpan = std::min(columnSpan, columns - column);
        if (rowSpan < first.rowSpan || columnSpan < first.columnSpan)
            return;
        for (int r = row; r < row + rowSpan; ++r) {
            if (column > 0 && owner(r, column) == owner(r, column - 1))
                return;
            if (column + columnSpan < columns && owner(r, column + columnSpan) == owner(r, column + columnSpan - 1))
                return;
        }
        for (int c = column; c < column + columnSpan; ++c) {
            if (row > 0 && owner(row, c) == owner(row - 1, c))
                return;
            if (row + rowSpan < rows() && owner(row + rowSpan, c) == owner(row + rowSpan - 1, c))
                return;
        }
        for (int r = row; r < row + rowSpan; ++r)
            at(r, column + columnSpan - 1); // the whole rectangle exists: no cell moves below
        auto content = [](const QString &text) { return text.endsWith(QLatin1Char('\n')) ? text.chopped(1) : text; };
        QString merged = content(at(row, column).text);
        bool rowHasText = true;
        bool needsParagraph = columnSpan == at(row, column).columnSpan;
        const int oldRowSpan = at(row, column).rowSpan;
        const int oldColumnSpan = at(row, column).columnSpan;
        for (int r = row; r < row + rowSpan; ++r) {
            const int firstColumn = r < row + oldRowSpan ? column + oldColumnSpan : column;
            for (int c = firstColumn; c < column + columnSpan; ++c) {
                const auto [ownerRow, ownerColumn] = owner(r, c);
                if (ownerRow == row && ownerColumn == column)
                    continue;
                const QString text = content(at(ownerRow, ownerColumn).text);
                at(ownerRow, ownerColumn).text.clear();
                const int coveredRows = at(ownerRow, ownerColumn).rowSpan;
                const int coveredColumns = at(ownerRow, ownerColumn).columnSpan;
                for (int i = ownerRow; i < ownerRow + coveredRows; ++i) {
                    for (int j = ownerColumn; j < ownerColumn + coveredColumns; ++j) {
                        at(i, j).ownerRow = row;
                        at(i, j).ownerColumn = column;
                    }
                }
                if (text.isEmpty())
                    continue;
                if (needsParagraph)
                    merged += QLatin1Char('\n');
                else if (rowHasText)
                    merged += QLatin1Char(' ');
                merged += text;
                needsParagraph = false;
                rowHasText = true;
            }
            if (rowHasText) {
                needsParagraph = true;
                rowHasText = false;
            }
        }
        Cell &origin = at(row, column);
        origin.ownerRow = origin.ownerColumn = -1;
        origin.rowSpan = rowSpan;
        origin.columnSpan = columnSpan;
        origin.text = merged + QLatin1Char('\n');
    }
    // The rows as documentText() gives a table: cells separated by tabs, each row ending.
    void appendTo(QString &out)
    {
        for (int r = 0; r < rows(); ++r) {
            for (int c = 0; c < columns; ++c) {
                if (owner(r, c) != std::pair(r, c))
                    continue;
                if (c > 0)
                    out += QLatin1Char('\t');
                const QString &text = at(r, c).text;
                qsizetype n = text.size();
                while (n > 0 && text.at(n - 1) == QLatin1Char('\n'))
                    --n;
                out += QStringView(text).first(n);
            }
            out += QLatin1Char('\n');
        }
    }
};

struct TableCtx
{
    QTextTable *table = nullptr;
    TextGrid text; // when building no document
    int level = 1;
    int row = 0;
    int column = 0;
    bool inCell = false;
    int widthColumns = 0;           // columns whose width is already set
    std::vector<int> verticalStart; // per column: first row of a vertical merge, -1 when none
    double cellHeight = 0;          // estimated height of the current cell, of its row so far
    double rowHeight = 0;
};

// What a line of text takes in the layout, estimated: its height in pixels, and the
// characters that surely fit on it.
struct LineEstimate
{
    double height;
    double characters;
};

enum class PictureKind
{
    None,
    Png,
    Jpeg,
    Dib,
    DeviceBitmap,
    Metafile
};

struct Picture
{
    PictureKind kind = PictureKind::None;
    int width = 0; // \picw, \pich: pixels for bitmaps, hundredths of millimetres for metafiles
    int height = 0;
    int goalWidth = 0; // twips
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
    int bitsPerPixel = 1;
    int widthBytes = 0;
    QByteArray data;
    int nibble = -1; // pending high half of a hex byte
};

enum class BorderTarget
{
    None,
    Cell,
    Row,
    Paragraph
};

class Reader
{
public:
    // Builds the document; without one, only the text (textOut) is made.
    Reader(const QByteArray &bytes, QTextDocument *document, QString *textOut = nullptr);
    RtfResult run();

private:
    // tokens
    void note(RtfError error, qsizetype offset);
    void readControl();
    void readText();
    bool skipBalanced();
    void skipGroupRest();
    void openGroup();
    void closeGroup();
    void closeOverflowGroup();

    // control words
    void controlWord(const Keyword &word, int param, bool hasParam, bool ignorable);
    void controlSymbol(char symbol);
    bool destinationWord(Kw kw);
    void applyProp(State &state, Kw kw, int param, bool hasParam);
    void applyStyle(bool character, int number, int depth);
    void tableWord(Kw kw, int param, bool hasParam);
    void pictureWord(Kw kw, int param);
    void numberingWord(Kw kw, int param);

    // text
    void textBytes(const char *data, qsizetype length);
    void writeText(const QString &text);
    void continueBlock();
    void textChar(char32_t c);
    void bodyPrepare();
    int codePageOf(int font) const;
    int fontCodePage(int font) const;
    void decodePending();
    void flushText();
    QTextCharFormat charFormat(const CharProps &props);
    QTextBlockFormat blockFormat(const ParaProps &props);

    // the limits of the layout's work
    LineEstimate lineEstimate(const CharProps &chars, const ParaProps &para) const;
    double &heightTarget();
    bool overLimits() const;
    void countBlock();
    void appendMoreMarker();

    // paragraphs and tables
    int tableLevel(const ParaProps &props);
    void beginParagraph(int level);
    void finishBlock();
    void endParagraph();
    void endCell(int minimumLevel);
    void endRow(int level);
    void syncTables(int level);
    void markStructural();
    void openTable();
    void closeTable();
    void enterCell(TableCtx &ctx);
    void enterTextCell(TableCtx &ctx);
    void applyRowDef(TableCtx &ctx, const RowDef &def);
    void applyTextRowDef(TableCtx &ctx, const RowDef &def);
    QTextTableCellFormat cellFormat(const CellDef &cell, const RowDef &def, int column, int columns) const;
    BorderDef *borderTarget();
    QColor color(int index) const;
    void finishDocument();

    // numbering, fields, pictures, tables of the document
    void insertNumber();
    int nextNumber(const Numbering &numbering);
    static QString hyperlinkTarget(const QString &instruction);
    void finishPicture(bool shown);
    QImage decodePicture(bool &failed);
    bool reservePixels(qint64 width, qint64 height);
    QString placeholder(int width, int height);
    void finishFontEntry();
    void finishStyleEntry();

    State &state() { return m_states.back(); }
    bool building() const { return m_document != nullptr; }
    QString &textTarget();
    QString &textTargetBelow(std::size_t table);

    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    QTextDocument *m_document; // null: the text alone goes to m_plain
    QTextCursor m_cursor;
    QString *m_plain;
    RtfResult m_result;
    std::vector<State> m_states;
    CodePages m_codePages;
    bool m_ignorable = false; // the last token was \*

    // Groups past RtfLimits::MaxDepth take no memory of their own: they are read as part of
    // the deepest group, in one state they share (rtftokens.cpp).
    qsizetype m_overflow = 0;        // such groups open
    qsizetype m_overflowChanged = 0; // the deepest of them whose words may have changed the state; 0: none
    State m_overflowBase;            // the deepest group's state when the first of them opened

    int m_docCodePage = 1252;
    // the last answer of codePageOf(); the font table's changes forget it (m_pageFont = kNoFont)
    mutable int m_pageFont = kNoFont;
    mutable int m_pageDocument = 0;
    mutable int m_page = 0;
    int m_defaultFont = -1;
    int m_skip = 0; // fallback characters of \u still to skip

    // the pending run of text
    QByteArray m_bytes;
    int m_bytesCodePage = 1252;
    QString m_text;
    CharProps m_runProps;
    bool m_propsDirty = true;
    // the formats made last, most recent first: text often goes back and forth between a few
    std::vector<std::pair<CharProps, QTextCharFormat>> m_formats;
    ParaProps m_blockProps;
    QTextBlockFormat m_block;
    bool m_blockValid = false;

    // the paragraph
    bool m_paraStarted = false;
    int m_paraStart = 0;         // where the paragraph's text begins
    bool m_blockPending = false; // the next paragraph needs a new block
    bool m_afterTable = false;   // the cursor is in the structural block right after a table
    // Without a document: the text ends with the line end of a paragraph whose block the
    // next paragraph may go on in (when no new block is due); moving to another cell or
    // beside a table ends that block for good.
    bool m_lineEndPending = false;
    bool m_paraHasNumber = false;
    bool m_paraNumbered = false;
    bool m_lastParaNumbered = false;
    int m_counters[10] = {};
    Numbering m_levelNumbering[10];

    // tables
    std::vector<TableCtx> m_tables;
    RowDef m_rowDefs[RtfLimits::MaxTableNesting + 1];
    int m_defLevel = 1;
    BorderTarget m_borderTarget = BorderTarget::None;
    int m_borderSide = Top;

    // tables of the document
    QHash<int, FontInfo> m_fonts;
    // Fonts whose stand-in may still be looked up: each look-up asks fontconfig, so a document
    // naming thousands of fonts cannot make reading it slow.
    int m_standInLookupsLeft = 32;
    int m_fontsShown = 0;
    int m_fontTableDepth = -1;
    int m_fontEntry = -1;
    QByteArray m_fontName;
    std::vector<QColor> m_colors;
    int m_red = -1;
    int m_green = -1;
    int m_blue = -1;
    QHash<int, Style> m_paraStyles;
    QHash<int, Style> m_charStyles;
    int m_styleSheetDepth = -1;
    Style m_styleEntry;
    int m_styleNumber = 0;
    int m_styleKind = 0; // 0 paragraph, 1 character, 2 other (section, table)
    std::vector<QString> m_fields;

    // pictures
    Picture m_picture;
    int m_pictureCount = 0;
    qint64 m_pixels = 0;
    QHash<quint64, QString> m_placeholders;
    bool m_shapeShown = false;

    // the limits of the layout's work (RtfLimits)
    double m_height = 0; // estimated, outside tables (the open tables keep their own)
    int m_blocks = 0;
    int m_cells = 0;
    int m_blockCharacters = 0;
    int m_blockTabs = 0;
    int m_wordCharacters = 0;
    bool m_stopped = false; // the document ends here; what follows is left out
};

inline bool isSymbolPage(int codePage)
{
    return codePage == CodePages::Symbol || codePage == CodePages::Wingdings;
}

inline bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Whether a paragraph's numbering counts (bullets and continued lists do not).
bool isCounted(NumberKind kind);
// Takes out what a document's text must not hold; with lineEnds, paragraph ends become line ends.
void sanitize(QString &text, bool lineEnds = false);

} // namespace RtfPrivate
