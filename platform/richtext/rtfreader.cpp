#include "platform/richtext/rtfreader.h"

#include "platform/richtext/codepages.h"
#include "platform/richtext/fontfamilies.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// RTF measures in twips (1/1440 inch); the document lays out in pixels at 96 per inch.
constexpr double kTwipsPerPixel = 15.0;
constexpr int kMaxTwips = 31680;                                // 22 inches, the largest page Word accepts
constexpr int kStructuralBlock = QTextFormat::UserProperty + 1; // see richtext.h
// Qt lays a table out whole and in more than linear time of its cells: a long table goes on
// in a fresh one after this many rows.
int rowsPerTable(int columns)
{
    return std::clamp(512 / std::max(columns, 1), 4, 100);
}
constexpr int kNoFont = std::numeric_limits<int>::min(); // no font number reaches it (parameters are clamped)
// The font families of a character format as one text: Qt hashes a format's QStringList
// properties by type alone, so without it every font would share one hash and finding a
// format among thousands would be quadratic.
constexpr int kFamiliesKey = QTextFormat::UserProperty + 2;

int clampTwips(int value)
{
    return std::clamp(value, -kMaxTwips, kMaxTwips);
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

const std::unordered_map<std::string_view, Kw> &keywords()
{
    static const std::unordered_map<std::string_view, Kw> table = {
        {"rtf", Kw::Rtf}, {"ansi", Kw::Ansi}, {"mac", Kw::Mac}, {"pc", Kw::Pc}, {"pca", Kw::Pca},
        {"ansicpg", Kw::Ansicpg}, {"deff", Kw::Deff}, {"uc", Kw::Uc}, {"u", Kw::U}, {"bin", Kw::Bin},
        {"deftab", Kw::Deftab}, {"upr", Kw::Upr}, {"ud", Kw::Ud},
        {"fonttbl", Kw::Fonttbl}, {"colortbl", Kw::Colortbl}, {"stylesheet", Kw::Stylesheet},
        {"field", Kw::Field}, {"fldinst", Kw::Fldinst}, {"fldrslt", Kw::Fldrslt}, {"pict", Kw::Pict},
        {"object", Kw::Object}, {"result", Kw::Result}, {"pntext", Kw::Pntext}, {"listtext", Kw::Listtext},
        {"pn", Kw::Pn}, {"pntxtb", Kw::Pntxtb}, {"pntxta", Kw::Pntxta}, {"shppict", Kw::Shppict},
        {"nonshppict", Kw::Nonshppict}, {"shp", Kw::Shp}, {"shpinst", Kw::Shpinst}, {"shprslt", Kw::Shprslt},
        {"shptxt", Kw::Shptxt}, {"sp", Kw::Sp}, {"sn", Kw::Sn}, {"sv", Kw::Sv},
        {"nesttableprops", Kw::Nesttableprops}, {"nonesttables", Kw::Nonesttables},
        // Destinations whose content is never shown, \* or not.
        {"info", Kw::SkippedDestination}, {"header", Kw::SkippedDestination},
        {"headerl", Kw::SkippedDestination}, {"headerr", Kw::SkippedDestination},
        {"headerf", Kw::SkippedDestination}, {"footer", Kw::SkippedDestination},
        {"footerl", Kw::SkippedDestination}, {"footerr", Kw::SkippedDestination},
        {"footerf", Kw::SkippedDestination}, {"footnote", Kw::SkippedDestination},
        {"annotation", Kw::SkippedDestination}, {"atnid", Kw::SkippedDestination},
        {"atnauthor", Kw::SkippedDestination}, {"atndate", Kw::SkippedDestination},
        {"atnref", Kw::SkippedDestination}, {"atntime", Kw::SkippedDestination},
        {"atnicn", Kw::SkippedDestination}, {"xe", Kw::SkippedDestination}, {"tc", Kw::SkippedDestination},
        {"tcn", Kw::SkippedDestination}, {"txe", Kw::SkippedDestination}, {"rxe", Kw::SkippedDestination},
        {"objdata", Kw::SkippedDestination}, {"objclass", Kw::SkippedDestination},
        {"private", Kw::SkippedDestination}, {"filetbl", Kw::SkippedDestination},
        {"revtbl", Kw::SkippedDestination}, {"listtable", Kw::SkippedDestination},
        {"listoverridetable", Kw::SkippedDestination}, {"pnseclvl", Kw::SkippedDestination},
        {"ftnsep", Kw::SkippedDestination}, {"ftnsepc", Kw::SkippedDestination},
        {"ftncn", Kw::SkippedDestination}, {"aftnsep", Kw::SkippedDestination},
        {"aftnsepc", Kw::SkippedDestination}, {"aftncn", Kw::SkippedDestination},
        {"background", Kw::SkippedDestination}, {"pgdsctbl", Kw::SkippedDestination},
        {"template", Kw::SkippedDestination}, {"fchars", Kw::SkippedDestination},
        {"lchars", Kw::SkippedDestination}, {"bkmkstart", Kw::SkippedDestination},
        {"bkmkend", Kw::SkippedDestination}, {"falt", Kw::SkippedDestination},
        {"panose", Kw::SkippedDestination}, {"picprop", Kw::SkippedDestination},
        {"blipuid", Kw::SkippedDestination}, {"do", Kw::SkippedDestination},
        {"comment", Kw::SkippedDestination}, {"generator", Kw::SkippedDestination},
        {"xmlnstbl", Kw::SkippedDestination}, {"rsidtbl", Kw::SkippedDestination},
        {"themedata", Kw::SkippedDestination}, {"colorschememapping", Kw::SkippedDestination},
        {"latentstyles", Kw::SkippedDestination}, {"datastore", Kw::SkippedDestination},
        {"docvar", Kw::SkippedDestination}, {"userprops", Kw::SkippedDestination},
        {"datafield", Kw::SkippedDestination}, {"formfield", Kw::SkippedDestination}, {"author", Kw::SkippedDestination},
        {"title", Kw::SkippedDestination}, {"subject", Kw::SkippedDestination},
        {"keywords", Kw::SkippedDestination}, {"operator", Kw::SkippedDestination},
        {"doccomm", Kw::SkippedDestination}, {"company", Kw::SkippedDestination},
        {"f", Kw::F}, {"fcharset", Kw::Fcharset}, {"cpg", Kw::Cpg}, {"fnil", Kw::Fnil},
        {"froman", Kw::Froman}, {"fswiss", Kw::Fswiss}, {"fmodern", Kw::Fmodern}, {"fscript", Kw::Fscript},
        {"fdecor", Kw::Fdecor}, {"ftech", Kw::Ftech},
        {"red", Kw::Red}, {"green", Kw::Green}, {"blue", Kw::Blue},
        {"s", Kw::S}, {"cs", Kw::Cs}, {"ds", Kw::Ds}, {"ts", Kw::Ts}, {"sbasedon", Kw::Sbasedon},
        {"plain", Kw::Plain}, {"fs", Kw::Fs}, {"b", Kw::B}, {"i", Kw::I}, {"ul", Kw::Ul}, {"ulw", Kw::Ulw},
        {"uld", Kw::Uld}, {"uldash", Kw::Uldash}, {"uldashd", Kw::Uldashd}, {"uldashdd", Kw::Uldashdd},
        {"uldb", Kw::Uldb}, {"ulth", Kw::Ulth}, {"ulwave", Kw::Ulwave}, {"ulnone", Kw::Ulnone},
        {"strike", Kw::Strike}, {"striked", Kw::Striked}, {"cf", Kw::Cf}, {"cb", Kw::Cb},
        {"highlight", Kw::Highlight}, {"chcbpat", Kw::Chcbpat}, {"super", Kw::Super}, {"sub", Kw::Sub},
        {"nosupersub", Kw::Nosupersub}, {"up", Kw::Up}, {"dn", Kw::Dn}, {"caps", Kw::Caps},
        {"scaps", Kw::Scaps}, {"v", Kw::V},
        {"pard", Kw::Pard}, {"ql", Kw::Ql}, {"qr", Kw::Qr}, {"qc", Kw::Qc}, {"qj", Kw::Qj}, {"qd", Kw::Qd},
        {"li", Kw::Li}, {"ri", Kw::Ri}, {"fi", Kw::Fi}, {"lin", Kw::Lin}, {"rin", Kw::Rin}, {"sb", Kw::Sb},
        {"sa", Kw::Sa}, {"sl", Kw::Sl}, {"slmult", Kw::Slmult}, {"tx", Kw::Tx}, {"tqr", Kw::Tqr},
        {"tqc", Kw::Tqc}, {"tqdec", Kw::Tqdec}, {"intbl", Kw::Intbl}, {"itap", Kw::Itap},
        {"cbpat", Kw::Cbpat}, {"rtlpar", Kw::Rtlpar}, {"ltrpar", Kw::Ltrpar},
        {"pnlvl", Kw::Pnlvl}, {"pnlvlblt", Kw::Pnlvlblt}, {"pnlvlbody", Kw::Pnlvlbody},
        {"pnlvlcont", Kw::Pnlvlcont}, {"pndec", Kw::Pndec}, {"pnucltr", Kw::Pnucltr},
        {"pnlcltr", Kw::Pnlcltr}, {"pnucrm", Kw::Pnucrm}, {"pnlcrm", Kw::Pnlcrm}, {"pnstart", Kw::Pnstart},
        {"pnf", Kw::Pnf},
        {"par", Kw::Par}, {"line", Kw::Line}, {"tab", Kw::Tab}, {"page", Kw::Page}, {"sect", Kw::Sect},
        {"lquote", Kw::Lquote}, {"rquote", Kw::Rquote}, {"ldblquote", Kw::Ldblquote},
        {"rdblquote", Kw::Rdblquote}, {"bullet", Kw::Bullet}, {"endash", Kw::Endash},
        {"emdash", Kw::Emdash}, {"enspace", Kw::Enspace}, {"emspace", Kw::Emspace},
        {"qmspace", Kw::Qmspace}, {"zwj", Kw::Zwj}, {"zwnj", Kw::Zwnj}, {"ltrmark", Kw::Ltrmark},
        {"rtlmark", Kw::Rtlmark}, {"softline", Kw::Softline}, {"cell", Kw::Cell}, {"nestcell", Kw::Nestcell},
        {"row", Kw::Row}, {"nestrow", Kw::Nestrow},
        {"trowd", Kw::Trowd}, {"cellx", Kw::Cellx}, {"trgaph", Kw::Trgaph}, {"trleft", Kw::Trleft},
        {"trql", Kw::Trql}, {"trqr", Kw::Trqr}, {"trqc", Kw::Trqc}, {"clbrdrt", Kw::Clbrdrt},
        {"clbrdrl", Kw::Clbrdrl}, {"clbrdrb", Kw::Clbrdrb}, {"clbrdrr", Kw::Clbrdrr},
        {"trbrdrt", Kw::Trbrdrt}, {"trbrdrl", Kw::Trbrdrl}, {"trbrdrb", Kw::Trbrdrb},
        {"trbrdrr", Kw::Trbrdrr}, {"trbrdrh", Kw::Trbrdrh}, {"trbrdrv", Kw::Trbrdrv},
        {"brdrt", Kw::Brdrt}, {"brdrl", Kw::Brdrl}, {"brdrb", Kw::Brdrb}, {"brdrr", Kw::Brdrr},
        {"box", Kw::Box}, {"brdrs", Kw::Brdrs}, {"brdrth", Kw::Brdrth}, {"brdrdb", Kw::Brdrdb},
        {"brdrdot", Kw::Brdrdot}, {"brdrdash", Kw::Brdrdash}, {"brdrhair", Kw::Brdrhair},
        {"brdrw", Kw::Brdrw}, {"brdrcf", Kw::Brdrcf}, {"brdrnone", Kw::Brdrnone}, {"brdrnil", Kw::Brdrnone},
        {"clcbpat", Kw::Clcbpat}, {"clmgf", Kw::Clmgf}, {"clmrg", Kw::Clmrg}, {"clvmgf", Kw::Clvmgf},
        {"clvmrg", Kw::Clvmrg},
        {"pngblip", Kw::Pngblip}, {"jpegblip", Kw::Jpegblip}, {"emfblip", Kw::Emfblip},
        {"wmetafile", Kw::Wmetafile}, {"macpict", Kw::Macpict}, {"pmmetafile", Kw::Pmmetafile},
        {"dibitmap", Kw::Dibitmap}, {"wbitmap", Kw::Wbitmap}, {"picw", Kw::Picw}, {"pich", Kw::Pich},
        {"picwgoal", Kw::Picwgoal}, {"pichgoal", Kw::Pichgoal}, {"picscalex", Kw::Picscalex},
        {"picscaley", Kw::Picscaley}, {"wbmbitspixel", Kw::Wbmbitspixel}, {"wbmwidthbytes", Kw::Wbmwidthbytes},
    };
    return table;
}

// clang-format on

Kw lookup(std::string_view word)
{
    const auto &table = keywords();
    const auto it = table.find(word);
    return it == table.end() ? Kw::Unknown : it->second;
}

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
    Qt::Alignment alignment = Qt::AlignLeft;
    int left = 0;
    int right = 0;
    int firstLine = 0;
    int before = 0;
    int after = 0;
    int lineSpacing = 0;
    bool lineMultiple = false;
    int shading = 0;
    bool rightToLeft = false;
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

    // control words
    void controlWord(Kw kw, int param, bool hasParam, bool ignorable);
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

bool isCounted(NumberKind kind);

bool isSymbolPage(int codePage)
{
    return codePage == CodePages::Symbol || codePage == CodePages::Wingdings;
}

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Paragraph and character properties, the ones a style can carry.
bool isFormatting(Kw kw)
{
    return kw == Kw::F || (kw >= Kw::Fs && kw <= Kw::V) || (kw >= Kw::Ql && kw <= Kw::Tqdec) || kw == Kw::Cbpat
        || kw == Kw::Rtlpar || kw == Kw::Ltrpar;
}

Reader::Reader(const QByteArray &bytes, QTextDocument *document, QString *textOut)
    : m_data(bytes.constData())
    , m_size(bytes.size())
    , m_document(document)
    , m_plain(textOut)
{}

// Where text goes when the reader builds no document: the current cell, or the text itself.
QString &Reader::textTarget()
{
    return textTargetBelow(m_tables.size());
}

// The text target outside the table at index table (the cell of the one around it).
QString &Reader::textTargetBelow(std::size_t table)
{
    if (table == 0)
        return *m_plain;
    TableCtx &ctx = m_tables[table - 1];
    return ctx.text.cell(ctx.row, std::min(ctx.column, ctx.text.columns - 1));
}

void Reader::note(RtfError error, qsizetype offset)
{
    if (m_result.error == RtfError::None)
        m_result = {error, offset};
}

RtfResult Reader::run()
{
    if (building()) {
        m_document->clear();
        m_document->setUndoRedoEnabled(false);
        m_cursor = QTextCursor(m_document);
    } else {
        m_plain->clear();
        m_plain->reserve(m_size / 2); // text is most of a plain document, and takes two bytes a character
    }
    if (m_size < 5 || std::string_view(m_data, 5) != "{\\rtf") {
        note(RtfError::NotRtf, 0);
        return m_result;
    }
    m_states.reserve(RtfLimits::MaxDepth + 1);
    // One edit for the whole document: Qt then lays out nothing and recounts frames once.
    m_cursor.beginEditBlock();
    bool started = false;
    while (m_pos < m_size && !m_stopped) {
        if (overLimits()) {
            m_stopped = true;
            break;
        }
        const char c = m_data[m_pos];
        if (c == '{') {
            if (started && m_states.empty())
                break;
            ++m_pos;
            started = true;
            openGroup();
        } else if (c == '}') {
            ++m_pos;
            closeGroup();
            if (m_states.empty())
                break;
        } else if (c == '\\') {
            readControl();
        } else if (static_cast<unsigned char>(c) < ' ' && c != '\t') {
            ++m_pos; // line ends and other control bytes are not text
        } else {
            readText();
        }
    }
    if (m_stopped)
        note(RtfError::TooLarge, m_pos);
    if (!m_states.empty()) {
        note(RtfError::UnbalancedGroups, m_size); // truncated: show what was read
        while (!m_states.empty())
            closeGroup();
    }
    if (m_stopped)
        appendMoreMarker();
    for (qsizetype i = m_pos; i < m_size && !m_stopped; ++i) {
        if (static_cast<unsigned char>(m_data[i]) > ' ') {
            note(RtfError::UnbalancedGroups, i); // something after the document's last "}"
            break;
        }
    }
    m_cursor.endEditBlock();
    if (!building() && m_plain->endsWith(QLatin1Char('\n')))
        m_plain->chop(1);
    return m_result;
}

// ---------------------------------------------------------------------------------- tokens

void Reader::readControl()
{
    ++m_pos; // the backslash
    if (m_pos >= m_size)
        return;
    const char c = m_data[m_pos];
    if (!isAlpha(c)) {
        ++m_pos;
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            while (digits < 2 && m_pos < m_size && hexValue(m_data[m_pos]) >= 0) {
                value = value * 16 + hexValue(m_data[m_pos]);
                ++m_pos;
                ++digits;
            }
            m_ignorable = false;
            if (digits == 0)
                return;
            if (m_skip > 0) {
                --m_skip;
                return;
            }
            const char byte = static_cast<char>(value);
            textBytes(&byte, 1);
            return;
        }
        if (c == '*') {
            m_ignorable = true;
            return;
        }
        m_ignorable = false;
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        controlSymbol(c);
        return;
    }

    const qsizetype wordStart = m_pos;
    while (m_pos < m_size && isAlpha(m_data[m_pos]))
        ++m_pos;
    const qsizetype wordLength = m_pos - wordStart;
    bool tooLong = wordLength > RtfLimits::MaxWordLength;

    bool hasParam = false;
    bool negative = false;
    qint64 value = 0;
    int digits = 0;
    if (m_pos + 1 < m_size && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    while (m_pos < m_size && isDigit(m_data[m_pos])) {
        if (digits < RtfLimits::MaxParameterDigits)
            value = value * 10 + (m_data[m_pos] - '0');
        ++digits;
        ++m_pos;
        hasParam = true;
    }
    if (digits > RtfLimits::MaxParameterDigits)
        tooLong = true;
    if (tooLong)
        note(RtfError::WordTooLong, wordStart - 1);
    if (m_pos < m_size && m_data[m_pos] == ' ')
        ++m_pos;
    value = std::min<qint64>(value, 2147483647);
    const int param = static_cast<int>(negative ? -value : value);

    const bool ignorable = m_ignorable;
    m_ignorable = false;
    const Kw kw
        = tooLong ? Kw::Unknown : lookup(std::string_view(m_data + wordStart, static_cast<std::size_t>(wordLength)));

    if (kw == Kw::Bin) {
        qint64 length = hasParam ? std::max(param, 0) : 0;
        if (length > m_size - m_pos) {
            note(RtfError::BinTooLarge, wordStart - 1);
            length = m_size - m_pos;
        }
        if (m_skip > 0)
            --m_skip;
        else if (state().dest == Dest::Picture)
            m_picture.data.append(m_data + m_pos, static_cast<qsizetype>(length));
        m_pos += static_cast<qsizetype>(length);
        return;
    }
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    controlWord(kw, param, hasParam, ignorable);
}

void Reader::readText()
{
    m_ignorable = false;
    const qsizetype start = m_pos;
    while (m_pos < m_size) {
        const char c = m_data[m_pos];
        if (c == '\\' || c == '{' || c == '}' || (static_cast<unsigned char>(c) < ' ' && c != '\t'))
            break;
        ++m_pos;
    }
    qsizetype from = start;
    if (m_skip > 0) {
        const qsizetype skipped = std::min<qsizetype>(m_skip, m_pos - from);
        from += skipped;
        m_skip -= static_cast<int>(skipped);
    }
    if (from < m_pos)
        textBytes(m_data + from, m_pos - from);
}

// Skips to the "}" that closes the group whose "{" came last, honouring \bin data and escaped
// braces. Returns false when the input ends first.
bool Reader::skipBalanced()
{
    int depth = 1;
    while (m_pos < m_size) {
        const char c = m_data[m_pos++];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                return true;
        } else if (c == '\\' && m_pos < m_size) {
            if (!isAlpha(m_data[m_pos])) {
                ++m_pos;
                continue;
            }
            const qsizetype wordStart = m_pos;
            while (m_pos < m_size && isAlpha(m_data[m_pos]))
                ++m_pos;
            if (std::string_view(m_data + wordStart, static_cast<std::size_t>(m_pos - wordStart)) != "bin")
                continue;
            qint64 length = 0;
            int digits = 0;
            while (m_pos < m_size && isDigit(m_data[m_pos])) {
                if (digits++ < RtfLimits::MaxParameterDigits)
                    length = length * 10 + (m_data[m_pos] - '0');
                ++m_pos;
            }
            if (m_pos < m_size && m_data[m_pos] == ' ')
                ++m_pos;
            m_pos += static_cast<qsizetype>(std::min<qint64>(length, m_size - m_pos));
        }
    }
    return false;
}

void Reader::skipGroupRest()
{
    if (m_states.size() <= 1)
        return; // never the document itself
    if (skipBalanced())
        closeGroup();
}

void Reader::openGroup()
{
    m_ignorable = false;
    m_skip = 0;
    if (m_states.size() >= static_cast<std::size_t>(RtfLimits::MaxDepth)) {
        note(RtfError::TooDeep, m_pos - 1);
        skipBalanced();
        return;
    }
    if (m_states.empty()) {
        m_states.emplace_back();
        return;
    }
    State child = m_states.back();
    child.styleEntry = false;
    child.pictureGroup = false;
    m_states.push_back(std::move(child));
    if (state().dest == Dest::StyleSheet && static_cast<int>(m_states.size()) == m_styleSheetDepth + 1) {
        state().styleEntry = true;
        m_styleEntry = Style();
        m_styleNumber = 0;
        m_styleKind = 0;
    }
    m_propsDirty = true;
}

void Reader::closeGroup()
{
    m_skip = 0;
    m_ignorable = false;
    if (m_states.empty()) {
        note(RtfError::UnbalancedGroups, m_pos - 1);
        return;
    }
    State &closing = state();
    const int depth = static_cast<int>(m_states.size());
    if (closing.dest == Dest::FontTable && (depth == m_fontTableDepth + 1 || depth == m_fontTableDepth))
        finishFontEntry();
    if (closing.styleEntry)
        finishStyleEntry();
    if (m_states.size() == 1) {
        finishDocument();
        m_states.pop_back();
        return;
    }
    State &parent = m_states[m_states.size() - 2];
    if (closing.dest == Dest::Numbering || closing.dest == Dest::NumberingBefore
        || closing.dest == Dest::NumberingAfter)
        parent.para.numbering = closing.para.numbering;
    if (depth == m_fontTableDepth)
        m_fontTableDepth = -1;
    if (depth == m_styleSheetDepth)
        m_styleSheetDepth = -1;
    const bool picture = closing.pictureGroup;
    const bool pictureShown = closing.pictureShown;
    m_states.pop_back();
    m_propsDirty = true;
    if (picture)
        finishPicture(pictureShown);
}

// ----------------------------------------------------------------------------- control words

void Reader::controlSymbol(char symbol)
{
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        textBytes(&symbol, 1);
        break;
    case '~':
        textChar(0x00A0);
        break;
    case '-':
        textChar(0x00AD);
        break;
    case '_':
        textChar(0x2011);
        break;
    case '\t':
        textChar('\t');
        break;
    case '\n':
    case '\r':
        if (state().dest == Dest::Body)
            endParagraph();
        break;
    default:
        break; // \: (index subentry), \| (formula) and unknown symbols show nothing
    }
}

void Reader::controlWord(Kw kw, int param, bool hasParam, bool ignorable)
{
    State &s = state();
    switch (s.dest) {
    case Dest::FontTable:
        m_pageFont = kNoFont;
        switch (kw) {
        case Kw::F:
            finishFontEntry();
            m_fontEntry = param;
            m_fonts[param] = FontInfo();
            return;
        case Kw::Fcharset:
            if (m_fontEntry >= 0 && m_fonts[m_fontEntry].codePage == 0)
                m_fonts[m_fontEntry].codePage = CodePages::forCharset(param);
            return;
        case Kw::Cpg:
            if (m_fontEntry >= 0 && param > 0)
                m_fonts[m_fontEntry].codePage = param;
            return;
        case Kw::Froman:
        case Kw::Fswiss:
        case Kw::Fmodern:
        case Kw::Fscript:
        case Kw::Fdecor:
        case Kw::Ftech:
            if (m_fontEntry >= 0) {
                static const QFont::StyleHint hints[] = {QFont::Serif, QFont::SansSerif, QFont::TypeWriter,
                    QFont::Cursive, QFont::Decorative, QFont::AnyStyle};
                m_fonts[m_fontEntry].hint = hints[static_cast<int>(kw) - static_cast<int>(Kw::Froman)];
            }
            return;
        case Kw::U:
            return;
        default:
            if (ignorable || kw == Kw::SkippedDestination)
                skipGroupRest();
            return;
        }
    case Dest::ColorTable:
        if (kw == Kw::Red)
            m_red = std::clamp(param, 0, 255);
        else if (kw == Kw::Green)
            m_green = std::clamp(param, 0, 255);
        else if (kw == Kw::Blue)
            m_blue = std::clamp(param, 0, 255);
        else if (ignorable)
            skipGroupRest();
        return;
    case Dest::StyleSheet:
        switch (kw) {
        case Kw::S:
            m_styleKind = 0;
            m_styleNumber = param;
            return;
        case Kw::Cs:
            m_styleKind = 1;
            m_styleNumber = param;
            return;
        case Kw::Ds:
        case Kw::Ts:
            m_styleKind = 2;
            m_styleNumber = param;
            return;
        case Kw::Sbasedon:
            m_styleEntry.basedOn = param;
            return;
        default:
            if (kw == Kw::SkippedDestination || (ignorable && !isFormatting(kw))) {
                skipGroupRest();
            } else if (isFormatting(kw) && m_styleEntry.props.size() < 64) {
                m_styleEntry.props.push_back({kw, param, hasParam});
            }
            return;
        }
    case Dest::Picture:
        if (ignorable || kw == Kw::SkippedDestination)
            skipGroupRest();
        else
            pictureWord(kw, param);
        return;
    case Dest::Numbering:
        if (ignorable || kw == Kw::SkippedDestination)
            skipGroupRest();
        else
            numberingWord(kw, param);
        return;
    case Dest::NumberingBefore:
    case Dest::NumberingAfter:
        if (ignorable || kw == Kw::SkippedDestination)
            skipGroupRest();
        break; // only characters below matter
    case Dest::Body:
    case Dest::Drop:
    case Dest::FieldInst:
        if (destinationWord(kw))
            return;
        if (ignorable) {
            skipGroupRest(); // an optional destination we do not know
            return;
        }
        break;
    }

    State &t = state();
    const bool body = t.dest == Dest::Body;
    switch (kw) {
    case Kw::Par:
    case Kw::Page:
    case Kw::Sect:
        if (body)
            endParagraph();
        return;
    case Kw::Line:
    case Kw::Softline:
        textChar(0x2028);
        return;
    case Kw::Tab:
        textChar('\t');
        return;
    case Kw::Lquote:
        textChar(0x2018);
        return;
    case Kw::Rquote:
        textChar(0x2019);
        return;
    case Kw::Ldblquote:
        textChar(0x201C);
        return;
    case Kw::Rdblquote:
        textChar(0x201D);
        return;
    case Kw::Bullet:
        textChar(0x2022);
        return;
    case Kw::Endash:
        textChar(0x2013);
        return;
    case Kw::Emdash:
        textChar(0x2014);
        return;
    case Kw::Enspace:
        textChar(0x2002);
        return;
    case Kw::Emspace:
        textChar(0x2003);
        return;
    case Kw::Qmspace:
        textChar(0x2005);
        return;
    case Kw::Zwj:
        textChar(0x200D);
        return;
    case Kw::Zwnj:
        textChar(0x200C);
        return;
    case Kw::Ltrmark:
        textChar(0x200E);
        return;
    case Kw::Rtlmark:
        textChar(0x200F);
        return;
    case Kw::U: {
        int code = param;
        if (code < 0)
            code += 65536;
        if (code >= 0 && code <= 0x10FFFF)
            textChar(static_cast<char32_t>(code));
        m_skip = t.unicodeSkip;
        return;
    }
    case Kw::Uc:
        t.unicodeSkip = std::clamp(param, 0, 64);
        return;
    default:
        break;
    }
    if (t.dest == Dest::NumberingBefore || t.dest == Dest::NumberingAfter)
        return;

    switch (kw) {
    case Kw::Cell:
        if (body)
            endCell(1);
        return;
    case Kw::Nestcell:
        if (body)
            endCell(2);
        return;
    case Kw::Row:
        if (body)
            endRow(1);
        return;
    case Kw::Nestrow:
        if (body || t.nestedRowProps)
            endRow(std::max(2, tableLevel(t.para)));
        return;
    case Kw::Ansi:
        m_docCodePage = 1252;
        return;
    case Kw::Mac:
        m_docCodePage = 10000;
        return;
    case Kw::Pc:
        m_docCodePage = 437;
        return;
    case Kw::Pca:
        m_docCodePage = 850;
        return;
    case Kw::Ansicpg:
        m_docCodePage = param > 0 ? param : 1252;
        return;
    case Kw::Deff:
        m_defaultFont = param;
        m_propsDirty = true;
        return;
    case Kw::Deftab:
        if (param > 0 && building()) {
            QTextOption option = m_document->defaultTextOption();
            option.setTabStopDistance(std::min(param, kMaxTwips) / kTwipsPerPixel);
            m_document->setDefaultTextOption(option);
        }
        return;
    case Kw::S:
        applyStyle(false, param, 0);
        return;
    case Kw::Cs:
        applyStyle(true, param, 0);
        return;
    case Kw::Pntext:
    case Kw::Listtext:
        m_paraHasNumber = true;
        t.numberText = true;
        return;
    default:
        break;
    }
    if (kw >= Kw::Trowd && kw <= Kw::Clvmrg) {
        tableWord(kw, param, hasParam);
        return;
    }
    applyProp(t, kw, param, hasParam);
}

// Words that start a destination or change what the group's text is for.
bool Reader::destinationWord(Kw kw)
{
    State &s = state();
    switch (kw) {
    case Kw::SkippedDestination:
    case Kw::Nonshppict:
    case Kw::Nonesttables:
        skipGroupRest();
        return true;
    case Kw::Fonttbl:
        s.dest = Dest::FontTable;
        m_fontTableDepth = static_cast<int>(m_states.size());
        m_fontEntry = -1;
        m_fontName.clear();
        return true;
    case Kw::Colortbl:
        s.dest = Dest::ColorTable;
        m_colors.clear();
        m_formats.clear(); // formats made so far name colours of the old table
        m_blockValid = false;
        m_red = m_green = m_blue = -1;
        return true;
    case Kw::Stylesheet:
        s.dest = Dest::StyleSheet;
        m_styleSheetDepth = static_cast<int>(m_states.size());
        return true;
    case Kw::Field:
        m_fields.emplace_back();
        s.field = static_cast<int>(m_fields.size()) - 1;
        return true;
    case Kw::Fldinst:
        if (s.field < 0)
            skipGroupRest();
        else
            s.dest = Dest::FieldInst;
        return true;
    case Kw::Fldrslt:
        if (s.dest == Dest::FieldInst)
            s.dest = Dest::Drop;
        if (s.field >= 0) {
            const QString href = hyperlinkTarget(m_fields[static_cast<std::size_t>(s.field)]);
            if (!href.isEmpty()) {
                s.chars.href = href;
                m_propsDirty = true;
            }
        }
        return true;
    case Kw::Pict:
        if (s.dest == Dest::FieldInst || m_states.size() <= 1) {
            skipGroupRest();
            return true;
        }
        s.pictureShown = s.dest == Dest::Body || (s.dest == Dest::Drop && s.shapeInstance);
        if (s.pictureShown && s.shapeInstance)
            m_shapeShown = true;
        s.pictureGroup = true;
        s.dest = Dest::Picture;
        m_picture = Picture();
        return true;
    case Kw::Object:
        s.resume = s.dest;
        s.dest = Dest::Drop;
        return true;
    case Kw::Result:
        s.dest = s.resume;
        return true;
    case Kw::Pn:
        if (s.dest != Dest::Body) {
            skipGroupRest();
            return true;
        }
        s.dest = Dest::Numbering;
        s.para.numbering = Numbering();
        return true;
    case Kw::Shppict:
    case Kw::Sp:
    case Kw::Sn:
    case Kw::Sv:
        return true;
    case Kw::Shp:
        m_shapeShown = false;
        return true;
    case Kw::Shpinst:
        s.resume = s.dest;
        s.dest = Dest::Drop;
        s.shapeInstance = true;
        return true;
    case Kw::Shptxt:
        if (s.shapeInstance) {
            s.dest = s.resume;
            m_shapeShown = true;
        }
        return true;
    case Kw::Shprslt:
        if (m_shapeShown)
            skipGroupRest();
        return true;
    case Kw::Nesttableprops:
        // Row properties of a nested table, ending with \nestrow. Some writers put the
        // nested cells' text in here too, so the text is kept.
        s.nestedRowProps = true;
        return true;
    case Kw::Upr:
        s.resume = s.dest;
        s.dest = Dest::Drop;
        return true;
    case Kw::Ud:
        s.dest = s.resume;
        return true;
    default:
        return false;
    }
}

void Reader::applyProp(State &s, Kw kw, int param, bool hasParam)
{
    const bool on = !hasParam || param != 0;
    CharProps &c = s.chars;
    ParaProps &p = s.para;
    switch (kw) {
    case Kw::Plain: {
        CharProps plain;
        plain.href = c.href;
        c = plain;
        break;
    }
    case Kw::F:
        c.font = param;
        break;
    case Kw::Fs:
        c.halfPoints = hasParam ? std::clamp(param, 2, 3276) : 24;
        break;
    case Kw::B:
        c.bold = on;
        break;
    case Kw::I:
        c.italic = on;
        break;
    case Kw::Ul:
    case Kw::Ulw:
    case Kw::Uldb:
    case Kw::Ulth:
        c.underline = on ? SingleLine : NoUnderline;
        break;
    case Kw::Uld:
        c.underline = on ? DottedLine : NoUnderline;
        break;
    case Kw::Uldash:
        c.underline = on ? DashedLine : NoUnderline;
        break;
    case Kw::Uldashd:
        c.underline = on ? DashDotLine : NoUnderline;
        break;
    case Kw::Uldashdd:
        c.underline = on ? DashDotDotLine : NoUnderline;
        break;
    case Kw::Ulwave:
        c.underline = on ? WaveLine : NoUnderline;
        break;
    case Kw::Ulnone:
        c.underline = NoUnderline;
        break;
    case Kw::Strike:
    case Kw::Striked:
        c.strike = on;
        break;
    case Kw::Cf:
        c.foreground = std::max(param, 0);
        break;
    case Kw::Cb:
    case Kw::Highlight:
    case Kw::Chcbpat:
        c.background = std::max(param, 0);
        break;
    case Kw::Super:
        c.vertical = Superscript;
        break;
    case Kw::Sub:
        c.vertical = Subscript;
        break;
    case Kw::Nosupersub:
        c.vertical = Baseline;
        break;
    case Kw::Up:
        c.vertical = param > 0 ? Superscript : Baseline;
        break;
    case Kw::Dn:
        c.vertical = param > 0 ? Subscript : Baseline;
        break;
    case Kw::Caps:
        c.caps = on;
        break;
    case Kw::Scaps:
        c.smallCaps = on;
        break;
    case Kw::V:
        c.hidden = on;
        break;
    case Kw::Pard: {
        // Word writes \pard inside a list text; the paragraph stays in its table.
        const bool inTable = p.inTable;
        const int nesting = p.nesting;
        p = ParaProps();
        if (s.numberText) {
            p.inTable = inTable;
            p.nesting = nesting;
        }
        return;
    }
    case Kw::Ql:
        p.alignment = Qt::AlignLeft;
        return;
    case Kw::Qr:
        p.alignment = Qt::AlignRight;
        return;
    case Kw::Qc:
        p.alignment = Qt::AlignHCenter;
        return;
    case Kw::Qj:
    case Kw::Qd:
        p.alignment = Qt::AlignJustify;
        return;
    case Kw::Li:
    case Kw::Lin:
        p.left = clampTwips(param);
        return;
    case Kw::Ri:
    case Kw::Rin:
        p.right = clampTwips(param);
        return;
    case Kw::Fi:
        p.firstLine = clampTwips(param);
        return;
    case Kw::Sb:
        p.before = std::clamp(param, 0, kMaxTwips);
        return;
    case Kw::Sa:
        p.after = std::clamp(param, 0, kMaxTwips);
        return;
    case Kw::Sl:
        p.lineSpacing = clampTwips(param);
        return;
    case Kw::Slmult:
        p.lineMultiple = on;
        return;
    case Kw::Tqr:
        p.nextTabType = QTextOption::RightTab;
        return;
    case Kw::Tqc:
        p.nextTabType = QTextOption::CenterTab;
        return;
    case Kw::Tqdec:
        p.nextTabType = QTextOption::DelimiterTab;
        return;
    case Kw::Tx:
        if (p.tabs.size() < RtfLimits::MaxTabStops) {
            const QChar delimiter = p.nextTabType == QTextOption::DelimiterTab ? QLatin1Char('.') : QChar();
            p.tabs.append(QTextOption::Tab(std::clamp(param, 0, kMaxTwips) / kTwipsPerPixel, p.nextTabType, delimiter));
        }
        p.nextTabType = QTextOption::LeftTab;
        return;
    case Kw::Intbl:
        p.inTable = on;
        return;
    case Kw::Itap:
        p.nesting = std::clamp(param, 0, RtfLimits::MaxTableNesting + 1);
        return;
    case Kw::Cbpat:
        p.shading = std::max(param, 0);
        return;
    case Kw::Rtlpar:
        p.rightToLeft = true;
        return;
    case Kw::Ltrpar:
        p.rightToLeft = false;
        return;
    default:
        return;
    }
    if (&s == &state())
        m_propsDirty = true;
}

void Reader::applyStyle(bool character, int number, int depth)
{
    const QHash<int, Style> &styles = character ? m_charStyles : m_paraStyles;
    const auto it = styles.constFind(number);
    if (it == styles.constEnd())
        return;
    if (it->basedOn >= 0 && it->basedOn != number && depth < 8)
        applyStyle(character, it->basedOn, depth + 1);
    for (const StyleProp &prop : it->props)
        applyProp(state(), prop.kw, prop.param, prop.hasParam);
}

void Reader::numberingWord(Kw kw, int param)
{
    Numbering &n = state().para.numbering;
    switch (kw) {
    case Kw::Pnlvl:
        n.level = std::clamp(param, 1, 9) - 1;
        break;
    case Kw::Pnlvlblt:
        n.kind = NumberKind::Bullet;
        break;
    case Kw::Pnlvlbody:
        if (n.kind == NumberKind::None)
            n.kind = NumberKind::Decimal;
        break;
    case Kw::Pnlvlcont:
        n.kind = NumberKind::Continue;
        break;
    case Kw::Pndec:
        if (n.kind != NumberKind::Bullet)
            n.kind = NumberKind::Decimal;
        break;
    case Kw::Pnucltr:
        if (n.kind != NumberKind::Bullet)
            n.kind = NumberKind::UpperLetter;
        break;
    case Kw::Pnlcltr:
        if (n.kind != NumberKind::Bullet)
            n.kind = NumberKind::LowerLetter;
        break;
    case Kw::Pnucrm:
        if (n.kind != NumberKind::Bullet)
            n.kind = NumberKind::UpperRoman;
        break;
    case Kw::Pnlcrm:
        if (n.kind != NumberKind::Bullet)
            n.kind = NumberKind::LowerRoman;
        break;
    case Kw::Pnstart:
        n.start = std::clamp(param, 0, 32767);
        break;
    case Kw::Pnf:
        n.font = param;
        state().chars.font = param; // the texts before and after are in this font
        break;
    case Kw::Pntxtb:
        n.before.clear();
        state().dest = Dest::NumberingBefore;
        break;
    case Kw::Pntxta:
        n.after.clear();
        state().dest = Dest::NumberingAfter;
        break;
    default:
        break;
    }
}

BorderDef *Reader::borderTarget()
{
    RowDef &def = m_rowDefs[m_defLevel];
    if (m_borderTarget == BorderTarget::Cell)
        return &def.pending.borders[m_borderSide];
    if (m_borderTarget == BorderTarget::Row)
        return &def.rowBorders[m_borderSide];
    return nullptr;
}

void Reader::tableWord(Kw kw, int param, bool hasParam)
{
    if (kw == Kw::Trowd) {
        m_defLevel = state().nestedRowProps ? std::clamp(tableLevel(state().para), 2, RtfLimits::MaxTableNesting) : 1;
        m_rowDefs[m_defLevel] = RowDef();
        m_borderTarget = BorderTarget::None;
        return;
    }
    RowDef &def = m_rowDefs[m_defLevel];
    switch (kw) {
    case Kw::Cellx:
        def.pending.right = clampTwips(param);
        if (def.cells.size() < static_cast<std::size_t>(RtfLimits::MaxColumns))
            def.cells.push_back(def.pending);
        else
            note(RtfError::TableTooLarge, m_pos);
        def.pending = CellDef();
        m_borderTarget = BorderTarget::None;
        return;
    case Kw::Trgaph:
        def.gap = std::clamp(param, 0, 1440);
        return;
    case Kw::Trleft:
        def.left = clampTwips(param);
        return;
    case Kw::Trql:
        def.alignment = Qt::AlignLeft;
        return;
    case Kw::Trqr:
        def.alignment = Qt::AlignRight;
        return;
    case Kw::Trqc:
        def.alignment = Qt::AlignHCenter;
        return;
    case Kw::Clbrdrt:
        m_borderTarget = BorderTarget::Cell;
        m_borderSide = Top;
        return;
    case Kw::Clbrdrl:
        m_borderTarget = BorderTarget::Cell;
        m_borderSide = Left;
        return;
    case Kw::Clbrdrb:
        m_borderTarget = BorderTarget::Cell;
        m_borderSide = Bottom;
        return;
    case Kw::Clbrdrr:
        m_borderTarget = BorderTarget::Cell;
        m_borderSide = Right;
        return;
    case Kw::Trbrdrt:
        m_borderTarget = BorderTarget::Row;
        m_borderSide = Top;
        return;
    case Kw::Trbrdrl:
        m_borderTarget = BorderTarget::Row;
        m_borderSide = Left;
        return;
    case Kw::Trbrdrb:
        m_borderTarget = BorderTarget::Row;
        m_borderSide = Bottom;
        return;
    case Kw::Trbrdrr:
        m_borderTarget = BorderTarget::Row;
        m_borderSide = Right;
        return;
    case Kw::Trbrdrh:
        m_borderTarget = BorderTarget::Row;
        m_borderSide = InsideH;
        return;
    case Kw::Trbrdrv:
        m_borderTarget = BorderTarget::Row;
        m_borderSide = InsideV;
        return;
    case Kw::Brdrt:
    case Kw::Brdrl:
    case Kw::Brdrb:
    case Kw::Brdrr:
    case Kw::Box:
        m_borderTarget = BorderTarget::Paragraph; // paragraph borders are not drawn
        return;
    case Kw::Clcbpat:
        def.pending.shading = std::max(param, 0);
        return;
    case Kw::Clmgf:
        def.pending.mergeFirst = true;
        return;
    case Kw::Clmrg:
        def.pending.merged = true;
        return;
    case Kw::Clvmgf:
        def.pending.vMergeFirst = true;
        return;
    case Kw::Clvmrg:
        def.pending.vMerged = true;
        return;
    default:
        break;
    }
    BorderDef *border = borderTarget();
    if (!border)
        return;
    border->set = true;
    switch (kw) {
    case Kw::Brdrs:
        border->style = QTextFrameFormat::BorderStyle_Solid;
        border->width = std::max(border->width, 1);
        break;
    case Kw::Brdrth:
        border->style = QTextFrameFormat::BorderStyle_Solid;
        border->width = std::max(border->width, 2);
        break;
    case Kw::Brdrdb:
        border->style = QTextFrameFormat::BorderStyle_Double;
        border->width = std::max(border->width, 3);
        break;
    case Kw::Brdrdot:
        border->style = QTextFrameFormat::BorderStyle_Dotted;
        border->width = std::max(border->width, 1);
        break;
    case Kw::Brdrdash:
        border->style = QTextFrameFormat::BorderStyle_Dashed;
        border->width = std::max(border->width, 1);
        break;
    case Kw::Brdrhair:
        border->style = QTextFrameFormat::BorderStyle_Solid;
        border->width = 1;
        break;
    case Kw::Brdrw:
        if (hasParam)
            border->width = std::clamp(static_cast<int>(param / kTwipsPerPixel + 0.5), 1, 20);
        break;
    case Kw::Brdrcf:
        border->color = std::max(param, 0);
        break;
    case Kw::Brdrnone:
        border->width = 0;
        border->style = QTextFrameFormat::BorderStyle_None;
        break;
    default:
        break;
    }
}

void Reader::pictureWord(Kw kw, int param)
{
    Picture &p = m_picture;
    switch (kw) {
    case Kw::Pngblip:
        p.kind = PictureKind::Png;
        break;
    case Kw::Jpegblip:
        p.kind = PictureKind::Jpeg;
        break;
    case Kw::Emfblip:
    case Kw::Wmetafile:
    case Kw::Macpict:
    case Kw::Pmmetafile:
        p.kind = PictureKind::Metafile;
        break;
    case Kw::Dibitmap:
        p.kind = PictureKind::Dib;
        break;
    case Kw::Wbitmap:
        p.kind = PictureKind::DeviceBitmap;
        break;
    case Kw::Picw:
        p.width = std::clamp(param, 0, 1 << 20);
        break;
    case Kw::Pich:
        p.height = std::clamp(param, 0, 1 << 20);
        break;
    case Kw::Picwgoal:
        p.goalWidth = std::clamp(param, 0, kMaxTwips);
        break;
    case Kw::Pichgoal:
        p.goalHeight = std::clamp(param, 0, kMaxTwips);
        break;
    case Kw::Picscalex:
        p.scaleX = param > 0 ? std::min(param, 1000) : 100;
        break;
    case Kw::Picscaley:
        p.scaleY = param > 0 ? std::min(param, 1000) : 100;
        break;
    case Kw::Wbmbitspixel:
        p.bitsPerPixel = std::clamp(param, 1, 32);
        break;
    case Kw::Wbmwidthbytes:
        p.widthBytes = std::clamp(param, 0, 1 << 20);
        break;
    default:
        break;
    }
}

// -------------------------------------------------------------------------------------- text

int Reader::codePageOf(int font) const
{
    if (font < 0)
        font = m_defaultFont;
    if (font == m_pageFont && m_docCodePage == m_pageDocument)
        return m_page;
    m_pageFont = font;
    m_pageDocument = m_docCodePage;
    m_page = fontCodePage(font);
    return m_page;
}

int Reader::fontCodePage(int font) const
{
    const auto it = m_fonts.constFind(font);
    if (it != m_fonts.constEnd() && it->codePage != 0)
        return it->codePage;
    return m_docCodePage;
}

// Makes the body ready for text in the current group's formatting.
void Reader::bodyPrepare()
{
    if (!m_paraStarted)
        beginParagraph(tableLevel(state().para));
    if (m_propsDirty) {
        if (!(state().chars == m_runProps)) {
            flushText();
            m_runProps = state().chars;
        }
        m_propsDirty = false;
    }
}

void Reader::textBytes(const char *data, qsizetype length)
{
    State &s = state();
    switch (s.dest) {
    case Dest::Body: {
        if (s.chars.hidden)
            return;
        bodyPrepare();
        const int codePage = codePageOf(state().chars.font);
        if (codePage != m_bytesCodePage && !m_bytes.isEmpty())
            decodePending();
        m_bytesCodePage = codePage;
        m_bytes.append(data, length);
        return;
    }
    case Dest::FieldInst:
        if (s.field >= 0)
            m_codePages.decode(
                QByteArrayView(data, length), codePageOf(s.chars.font), m_fields[static_cast<std::size_t>(s.field)]);
        return;
    case Dest::FontTable:
        for (qsizetype i = 0; i < length; ++i) {
            if (data[i] == ';')
                finishFontEntry();
            else if (m_fontEntry >= 0 && m_fontName.size() < 256)
                m_fontName.append(data[i]);
        }
        return;
    case Dest::ColorTable:
        for (qsizetype i = 0; i < length; ++i) {
            if (data[i] != ';')
                continue;
            const bool automatic = m_red < 0 && m_green < 0 && m_blue < 0;
            m_colors.push_back(
                automatic ? QColor() : QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0)));
            m_red = m_green = m_blue = -1;
            m_formats.clear();
            m_blockValid = false;
        }
        return;
    case Dest::Picture:
        for (qsizetype i = 0; i < length; ++i) {
            const int nibble = hexValue(data[i]);
            if (nibble < 0)
                continue;
            if (m_picture.nibble < 0) {
                m_picture.nibble = nibble;
            } else {
                m_picture.data.append(static_cast<char>(m_picture.nibble * 16 + nibble));
                m_picture.nibble = -1;
            }
        }
        return;
    case Dest::NumberingBefore:
    case Dest::NumberingAfter: {
        QString &text = s.dest == Dest::NumberingBefore ? s.para.numbering.before : s.para.numbering.after;
        if (text.size() < 32)
            m_codePages.decode(QByteArrayView(data, std::min<qsizetype>(length, 32)), codePageOf(s.chars.font), text);
        return;
    }
    case Dest::StyleSheet:
    case Dest::Numbering:
    case Dest::Drop:
        return;
    }
}

void Reader::textChar(char32_t c)
{
    State &s = state();
    // Symbol fonts reached through \u use the private-use mirror of their glyph numbers.
    if (c >= 0xF020 && c <= 0xF0FF) {
        const int codePage = codePageOf(s.chars.font);
        if (isSymbolPage(codePage)) {
            const char byte = static_cast<char>(c - 0xF000);
            QString mapped;
            m_codePages.decode(QByteArrayView(&byte, 1), codePage, mapped);
            c = mapped.at(0).unicode();
        }
    }
    QString *target = nullptr;
    switch (s.dest) {
    case Dest::Body:
        if (s.chars.hidden)
            return;
        bodyPrepare();
        decodePending();
        target = &m_text;
        break;
    case Dest::FieldInst:
        if (s.field >= 0)
            target = &m_fields[static_cast<std::size_t>(s.field)];
        break;
    case Dest::NumberingBefore:
        target = &s.para.numbering.before;
        break;
    case Dest::NumberingAfter:
        target = &s.para.numbering.after;
        break;
    default:
        break;
    }
    if (!target)
        return;
    if (c > 0xFFFF) {
        const char32_t ucs4[1] = {c};
        target->append(QString::fromUcs4(ucs4, 1));
    } else {
        target->append(QChar(static_cast<char16_t>(c)));
    }
}

void Reader::decodePending()
{
    if (m_bytes.isEmpty())
        return;
    m_codePages.decode(m_bytes, m_bytesCodePage, m_text);
    m_bytes.resize(0); // keeps the buffer for the next run
}

// Characters that would change the document's structure or are not text become harmless:
// control characters go, the paragraph separator becomes a line break (a line end when
// lineEnds is set, for text without a document), the object and frame markers and lone
// surrogates become U+FFFD.
void sanitize(QString &text, bool lineEnds = false)
{
    const qsizetype n = text.size();
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
    qsizetype first = 0; // most text needs nothing: find the first character that does
    while (first < n) {
        const char16_t c = chars[first];
        if ((c < 0x20 && c != '\t') || c == 0x2028 || c == 0x2029 || c >= 0xD800)
            break;
        ++first;
    }
    if (first == n)
        return;
    QChar *begin = text.data();
    QChar *out = begin + first;
    for (qsizetype i = first; i < n; ++i) {
        char16_t c = begin[i].unicode();
        if (c < 0x20 && c != '\t')
            continue;
        if (c == 0x2029 || c == 0x2028)
            c = lineEnds ? u'\n' : u'\u2028';
        else if (c == 0xFFFC || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFE || c == 0xFFFF)
            c = 0xFFFD;
        else if (QChar::isHighSurrogate(c)) {
            if (i + 1 < n && QChar::isLowSurrogate(begin[i + 1].unicode())) {
                *out++ = QChar(c);
                c = begin[++i].unicode();
            } else {
                c = 0xFFFD;
            }
        } else if (QChar::isLowSurrogate(c)) {
            c = 0xFFFD;
        }
        *out++ = QChar(c);
    }
    text.truncate(out - begin);
}

void Reader::flushText()
{
    decodePending();
    if (m_text.isEmpty())
        return;
    if (!m_stopped) {
        sanitize(m_text, !building());
        writeText(m_text);
    }
    m_text.resize(0);
}

namespace {

// A place where Qt may break a line: after blanks and dashes, and between the characters of
// the scripts written without spaces (from U+2E80 on).
bool breaksWord(char16_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '-' || c == 0x2028 || c == 0x200B
        || (c >= 0x2E80 && !QChar::isSurrogate(c));
}

} // namespace

// Adds a run of text to the document within the limits of the layout's work (rtfreader.h):
// break opportunities in long words, new blocks for long paragraphs, and the end of the
// document once its estimated height passes the limit.
void Reader::writeText(const QString &text)
{
    const LineEstimate line = lineEstimate(m_runProps, state().para);
    const double room = RtfLimits::MaxHeight - m_height
        - std::accumulate(m_tables.begin(), m_tables.end(), 0.0,
            [](double sum, const TableCtx &t) { return sum + std::max(t.rowHeight, t.cellHeight); });
    double lines = 0;
    const qsizetype n = text.size();
    QString piece;
    piece.reserve(std::min<qsizetype>(n, RtfLimits::MaxParagraphCharacters) + 64);
    auto write = [&] {
        if (piece.isEmpty())
            return;
        if (building())
            m_cursor.insertText(piece, charFormat(m_runProps));
        else
            textTarget() += piece;
        piece.resize(0);
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (!QChar::isLowSurrogate(c)) {
            if (lines * line.height > room) {
                m_stopped = true;
                break;
            }
            // Many tabs go on in a new block at a line break, or at the limit when none comes.
            const bool lineBreak = c == '\n' || c == 0x2028;
            if (lineBreak && m_blockTabs >= RtfLimits::MaxParagraphTabs / 4) {
                write();
                continueBlock();
                lines += 1;
                continue;
            }
            if (m_blockCharacters >= RtfLimits::MaxParagraphCharacters || m_blockTabs >= RtfLimits::MaxParagraphTabs) {
                write();
                continueBlock();
            }
            if (breaksWord(c)) {
                m_wordCharacters = 0;
            } else if (++m_wordCharacters > RtfLimits::MaxWordCharacters) {
                piece += QChar(0x200B);
                m_wordCharacters = 1;
            }
            ++m_blockCharacters;
            if (c == '\t')
                ++m_blockTabs;
            lines += c == '\n' || c == 0x2028 ? 1 : 1 / line.characters;
        }
        piece += QChar(c);
    }
    write();
    heightTarget() += lines * line.height;
}

// The paragraph goes on in a new block with the same formats.
void Reader::continueBlock()
{
    if (building()) {
        m_cursor.setBlockFormat(blockFormat(state().para));
        m_cursor.insertBlock();
    } else {
        textTarget() += QLatin1Char('\n');
    }
    m_blockCharacters = 0;
    m_blockTabs = 0;
    m_wordCharacters = 0;
    countBlock();
}

LineEstimate Reader::lineEstimate(const CharProps &chars, const ParaProps &para) const
{
    const double size = chars.halfPoints * 2 / 3.0; // pixels at 96 per inch
    double height = size * 1.25;
    if (para.lineSpacing > 0 && para.lineMultiple)
        height *= std::clamp(para.lineSpacing / 240.0, 0.5, 5.0);
    else if (para.lineSpacing > 0)
        height = std::max(height, para.lineSpacing / kTwipsPerPixel);
    else if (para.lineSpacing < 0)
        height = -para.lineSpacing / kTwipsPerPixel;
    double width = RtfLimits::LayoutWidth
        - (std::max(para.left, 0) + std::max(para.right, 0) + std::max(para.firstLine, 0)) / kTwipsPerPixel;
    if (!m_tables.empty()) {
        const TableCtx &table = m_tables.back();
        width /= std::max(building() ? table.table->columns() : table.text.columns, 1);
    }
    return {std::max(height, 1.0), std::max(std::floor(width / size), 1.0)};
}

// Where the estimated height of what is written now adds up: the current cell or the document.
double &Reader::heightTarget()
{
    return m_tables.empty() ? m_height : m_tables.back().cellHeight;
}

bool Reader::overLimits() const
{
    double height = m_height;
    for (const TableCtx &table : m_tables)
        height += std::max(table.rowHeight, table.cellHeight);
    return height > RtfLimits::MaxHeight || m_blocks >= RtfLimits::MaxParagraphs || m_cells > RtfLimits::MaxCells;
}

// A block ends: its margins and the height of an empty line count.
void Reader::countBlock()
{
    const ParaProps &para = state().para;
    heightTarget() += (para.before + para.after) / kTwipsPerPixel + lineEstimate(state().chars, para).height;
    ++m_blocks;
}

void Reader::appendMoreMarker()
{
    if (!building()) {
        if (!m_plain->isEmpty() && !m_plain->endsWith(QLatin1Char('\n')))
            *m_plain += QLatin1Char('\n');
        *m_plain += moreMarker() + QLatin1Char('\n');
        return;
    }
    m_cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setFontItalic(true);
    m_cursor.insertBlock(QTextBlockFormat(), format);
    m_cursor.insertText(moreMarker(), format);
}

QColor Reader::color(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_colors.size())
        return QColor();
    return m_colors[static_cast<std::size_t>(index)];
}

QTextCharFormat Reader::charFormat(const CharProps &props)
{
    for (auto it = m_formats.begin(); it != m_formats.end(); ++it) {
        if (it->first == props) {
            std::rotate(m_formats.begin(), it, it + 1);
            return m_formats.front().second;
        }
    }
    QTextCharFormat f;
    const int font = props.font >= 0 ? props.font : m_defaultFont;
    auto it = m_fonts.constFind(font);
    // Text in a symbol font has been decoded to real characters (U+2022 for its bullet):
    // shown in that font it would find glyphs at the wrong places or none, so it takes the
    // document's default font.
    if (it != m_fonts.constEnd() && isSymbolPage(it->codePage))
        it = font == m_defaultFont ? m_fonts.constEnd() : m_fonts.constFind(m_defaultFont);
    if (it != m_fonts.constEnd() && isSymbolPage(it->codePage))
        it = m_fonts.constEnd();
    // Every font costs the layout a look-up of its own: past the limit, text takes the
    // default font.
    if (it != m_fonts.constEnd() && !it->shown && m_fontsShown >= RtfLimits::MaxFonts)
        it = it.key() == m_defaultFont ? m_fonts.constEnd() : m_fonts.constFind(m_defaultFont);
    if (it != m_fonts.constEnd() && !it->shown && m_fontsShown >= RtfLimits::MaxFonts)
        it = m_fonts.constEnd();
    if (it != m_fonts.constEnd() && !it->name.isEmpty()) {
        // A family the system lacks is preceded by its installed stand-in: Qt then takes the
        // stand-in straight away instead of searching its fallbacks, where the style hint
        // would win over the stand-in. The family as written always comes last.
        FontInfo &info = m_fonts[it.key()];
        if (!info.shown) {
            info.shown = true;
            ++m_fontsShown;
        }
        if (!info.standInKnown && m_standInLookupsLeft > 0) {
            --m_standInLookupsLeft;
            info.standIn = installedFamilyFor(info.name);
            info.standInKnown = true;
        }
        QStringList families {info.name};
        if (!info.standIn.isEmpty() && info.standIn.compare(info.name, Qt::CaseInsensitive) != 0)
            families.prepend(info.standIn);
        f.setFontFamilies(families);
        f.setProperty(kFamiliesKey, families.join(QLatin1Char(',')));
        if (info.hint != QFont::AnyStyle)
            f.setFontStyleHint(info.hint);
    }
    f.setFontPointSize(props.halfPoints / 2.0);
    if (props.bold)
        f.setFontWeight(QFont::Bold);
    if (props.italic)
        f.setFontItalic(true);
    static const QTextCharFormat::UnderlineStyle underlines[] = {QTextCharFormat::NoUnderline,
        QTextCharFormat::SingleUnderline, QTextCharFormat::DotLine, QTextCharFormat::DashUnderline,
        QTextCharFormat::DashDotLine, QTextCharFormat::DashDotDotLine, QTextCharFormat::WaveUnderline};
    if (props.underline != NoUnderline)
        f.setUnderlineStyle(underlines[props.underline]);
    if (props.strike)
        f.setFontStrikeOut(true);
    if (props.caps)
        f.setFontCapitalization(QFont::AllUppercase);
    else if (props.smallCaps)
        f.setFontCapitalization(QFont::SmallCaps);
    const QColor foreground = color(props.foreground);
    if (foreground.isValid())
        f.setForeground(foreground);
    const QColor background = color(props.background);
    if (background.isValid())
        f.setBackground(background);
    if (props.vertical == Superscript)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (props.vertical == Subscript)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (!props.href.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(props.href);
        if (!foreground.isValid())
            f.setForeground(QColor(0, 0, 255));
        if (props.underline == NoUnderline)
            f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    }
    constexpr std::size_t kFormats = 8;
    if (m_formats.size() == kFormats)
        m_formats.pop_back();
    m_formats.emplace(m_formats.begin(), props, f);
    return f;
}

QTextBlockFormat Reader::blockFormat(const ParaProps &p)
{
    if (m_blockValid && p == m_blockProps)
        return m_block;
    QTextBlockFormat f;
    f.setAlignment(p.alignment);
    const double left = std::max(p.left, 0) / kTwipsPerPixel;
    double indent = p.firstLine / kTwipsPerPixel;
    if (left + indent < 0)
        indent = -left;
    f.setLeftMargin(left);
    f.setRightMargin(std::max(p.right, 0) / kTwipsPerPixel);
    f.setTextIndent(indent);
    f.setTopMargin(p.before / kTwipsPerPixel);
    f.setBottomMargin(p.after / kTwipsPerPixel);
    if (p.lineSpacing > 0 && p.lineMultiple)
        f.setLineHeight(std::clamp(p.lineSpacing * 100.0 / 240.0, 50.0, 500.0), QTextBlockFormat::ProportionalHeight);
    else if (p.lineSpacing > 0)
        f.setLineHeight(p.lineSpacing / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
    else if (p.lineSpacing < 0)
        f.setLineHeight(-p.lineSpacing / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
    // RTF measures tab stops from the page's left margin, Qt from where the line starts; the
    // first line's start is the one that counts (list bullets and tabular lines). In a hanging
    // indent the left indent is a stop of its own: the text after a bullet's tab lines up
    // with the paragraph's other lines.
    const double lineStart = left + indent;
    QList<QTextOption::Tab> tabs;
    bool hangingStop = indent < 0;
    for (const QTextOption::Tab &tab : p.tabs) {
        const double position = tab.position - lineStart;
        if (position <= 0)
            continue;
        if (qFuzzyCompare(position, -indent))
            hangingStop = false;
        tabs.append(QTextOption::Tab(position, tab.type, tab.delimiter));
    }
    if (hangingStop)
        tabs.append(QTextOption::Tab(-indent, QTextOption::LeftTab));
    std::stable_sort(tabs.begin(), tabs.end(),
        [](const QTextOption::Tab &a, const QTextOption::Tab &b) { return a.position < b.position; });
    if (!tabs.isEmpty())
        f.setTabPositions(tabs);
    const QColor shading = color(p.shading);
    if (p.shading > 0 && shading.isValid())
        f.setBackground(shading);
    if (p.rightToLeft)
        f.setLayoutDirection(Qt::RightToLeft);
    m_block = f;
    m_blockProps = p;
    m_blockValid = true;
    return f;
}

// ---------------------------------------------------------------------- paragraphs and tables

int Reader::tableLevel(const ParaProps &p)
{
    if (!p.inTable)
        return 0;
    int level = p.nesting > 0 ? p.nesting : 1;
    if (level > RtfLimits::MaxTableNesting) {
        note(RtfError::TableTooLarge, m_pos);
        level = RtfLimits::MaxTableNesting;
    }
    return level;
}

void Reader::beginParagraph(int level)
{
    m_paraStarted = true;
    syncTables(level);
    // Qt applies a block's top margin only below another block, never right below a table:
    // a paragraph with space before keeps the structural block after the table above it.
    if (m_afterTable && !m_blockPending && state().para.before > 0)
        m_blockPending = true;
    m_afterTable = false;
    if (m_blockPending) {
        if (building())
            m_cursor.insertBlock();
        m_blockPending = false;
    } else if (m_lineEndPending) {
        textTarget().chop(1); // the paragraph goes on in the block of the one before
    }
    m_lineEndPending = false;
    m_blockCharacters = 0;
    m_blockTabs = 0;
    m_wordCharacters = 0;
    m_paraStart = building() ? m_cursor.position() : textTarget().size();
    insertNumber();
}

// Gives the paragraph that ends its formats: the block's, and the characters' for the
// height of an empty line.
void Reader::finishBlock()
{
    flushText();
    countBlock();
    if (building()) {
        m_cursor.setBlockFormat(blockFormat(state().para));
        CharProps props = state().chars;
        props.href.clear();
        m_cursor.setBlockCharFormat(charFormat(props));
    } else {
        textTarget() += QLatin1Char('\n');
        m_lineEndPending = true;
    }
    // A paragraph numbered by its own \pntext still counts for the ones that follow.
    const Numbering &n = state().para.numbering;
    if (isCounted(n.kind) && !m_paraNumbered)
        nextNumber(n);
    m_lastParaNumbered = n.kind != NumberKind::None;
    m_paraStarted = false;
    m_paraHasNumber = false;
    m_paraNumbered = false;
}

void Reader::endParagraph()
{
    if (!m_paraStarted)
        beginParagraph(tableLevel(state().para));
    finishBlock();
    m_blockPending = true;
}

void Reader::endCell(int minimumLevel)
{
    const int level = std::max(tableLevel(state().para), minimumLevel);
    if (!m_paraStarted)
        beginParagraph(level);
    else if (static_cast<int>(m_tables.size()) != level) {
        // The paragraph began outside this table level (no \intbl or \itap): its text
        // belongs in the cell that it ends.
        flushText();
        if (building()) {
            QTextCursor paragraph = m_cursor;
            paragraph.setPosition(m_paraStart, QTextCursor::KeepAnchor);
            const QTextDocumentFragment fragment = paragraph.selection();
            paragraph.removeSelectedText();
            syncTables(level);
            m_cursor.insertFragment(fragment);
        } else {
            QString &from = textTarget();
            const QString paragraph = from.mid(m_paraStart);
            from.truncate(m_paraStart);
            syncTables(level);
            textTarget() += paragraph;
        }
    }
    finishBlock();
    TableCtx &ctx = m_tables.back();
    ctx.rowHeight = std::max(ctx.rowHeight, ctx.cellHeight);
    ctx.cellHeight = 0;
    ++ctx.column;
    ctx.inCell = false;
    m_blockPending = false;
}

void Reader::endRow(int level)
{
    level = std::min(level, RtfLimits::MaxTableNesting);
    if (m_paraStarted)
        finishBlock();
    if (static_cast<int>(m_tables.size()) < level)
        return; // a row without cells
    while (static_cast<int>(m_tables.size()) > level)
        closeTable();
    TableCtx &ctx = m_tables.back();
    applyRowDef(ctx, m_rowDefs[level]);
    (m_tables.size() > 1 ? m_tables[m_tables.size() - 2].cellHeight : m_height)
        += std::max(ctx.rowHeight, ctx.cellHeight);
    ctx.rowHeight = ctx.cellHeight = 0;
    ++ctx.row;
    ctx.column = 0;
    ctx.inCell = false;
    m_blockPending = false;
}

void Reader::syncTables(int level)
{
    while (static_cast<int>(m_tables.size()) > level)
        closeTable();
    while (static_cast<int>(m_tables.size()) < level) {
        if (!m_tables.empty())
            enterCell(m_tables.back());
        openTable();
    }
    if (level > 0)
        enterCell(m_tables.back());
}

// Marks the current block as one that only holds the document's structure together (before
// a table at the start of a frame, after a table): it takes no height until text comes in.
void Reader::markStructural()
{
    if (!building())
        return;
    QTextBlockFormat format;
    format.setProperty(kStructuralBlock, true);
    format.setLineHeight(0, QTextBlockFormat::FixedHeight);
    m_cursor.setBlockFormat(format);
    QTextCharFormat chars;
    chars.setFontPointSize(1);
    m_cursor.setBlockCharFormat(chars);
}

void Reader::openTable()
{
    flushText();
    const int level = static_cast<int>(m_tables.size()) + 1;
    const RowDef &def = m_rowDefs[level];
    const int columns = std::clamp(static_cast<int>(def.cells.size()), 1, RtfLimits::MaxColumns);
    if (!building()) {
        // A table starts below the block where the cursor is (a leftover of a paragraph that
        // moved into a cell, or nothing).
        QString &before = textTarget();
        if (!before.isEmpty() && !before.endsWith(QLatin1Char('\n')))
            before += QLatin1Char('\n');
        m_lineEndPending = false;
        TableCtx ctx;
        ctx.level = level;
        ctx.text.columns = columns;
        ctx.verticalStart.assign(static_cast<std::size_t>(columns), -1);
        m_tables.push_back(std::move(ctx));
        m_blockPending = false;
        return;
    }
    if (!m_blockPending && m_cursor.block().length() <= 1)
        markStructural();
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(def.gap > 0 ? def.gap / kTwipsPerPixel : 2);
    format.setAlignment(def.alignment);
    if (def.left > 0)
        format.setLeftMargin(def.left / kTwipsPerPixel);
    TableCtx ctx;
    ctx.table = m_cursor.insertTable(1, columns, format);
    ctx.level = level;
    ctx.verticalStart.assign(static_cast<std::size_t>(columns), -1);
    m_tables.push_back(ctx);
    m_blockPending = false;
}

void Reader::closeTable()
{
    flushText();
    {
        const TableCtx &ctx = m_tables.back();
        (m_tables.size() > 1 ? m_tables[m_tables.size() - 2].cellHeight : m_height)
            += std::max(ctx.rowHeight, ctx.cellHeight);
    }
    if (!building()) {
        m_lineEndPending = false;
        m_tables.back().text.appendTo(textTargetBelow(m_tables.size() - 1));
        m_tables.pop_back();
        m_blockPending = false;
        m_afterTable = true;
        return;
    }
    QTextTable *table = m_tables.back().table;
    m_tables.pop_back();
    m_cursor.setPosition(table->lastPosition() + 1);
    markStructural();
    m_blockPending = false;
    m_afterTable = true;
}

void Reader::enterCell(TableCtx &ctx)
{
    m_afterTable = false;
    if (ctx.inCell)
        return;
    ++m_cells;
    if (!building()) {
        enterTextCell(ctx);
        return;
    }
    const int columns = ctx.table->columns();
    if (ctx.column >= columns) {
        if (ctx.column < RtfLimits::MaxColumns) {
            ctx.table->appendColumns(ctx.column - columns + 1);
            ctx.verticalStart.resize(static_cast<std::size_t>(ctx.column + 1), -1);
        } else {
            note(RtfError::TableTooLarge, m_pos);
            ctx.column = columns - 1;
        }
    }
    if (ctx.row >= ctx.table->rows()) {
        if (ctx.row >= rowsPerTable(columns)) {
            // Qt recounts a table's whole grid for every row added: a long table goes on in
            // a fresh QTextTable of the same format, right below, to keep reading linear.
            const QTextTableFormat format = ctx.table->format();
            const int columns = ctx.table->columns();
            m_cursor.setPosition(ctx.table->lastPosition() + 1);
            markStructural();
            ctx.table = m_cursor.insertTable(1, columns, format);
            ctx.row = 0;
            std::fill(ctx.verticalStart.begin(), ctx.verticalStart.end(), -1);
        } else {
            ctx.table->appendRows(ctx.row - ctx.table->rows() + 1);
        }
    }
    const QTextTableCell cell = ctx.table->cellAt(ctx.row, ctx.column);
    m_cursor = cell.lastCursorPosition();
    m_blockPending = cell.firstPosition() != cell.lastPosition();
    ctx.inCell = true;
}

// enterCell() of a table that is text only: the same grid, rows and fresh tables.
void Reader::enterTextCell(TableCtx &ctx)
{
    m_lineEndPending = false;
    TextGrid &grid = ctx.text;
    if (ctx.column >= grid.columns) {
        if (ctx.column < RtfLimits::MaxColumns) {
            grid.columns = ctx.column + 1;
            ctx.verticalStart.resize(static_cast<std::size_t>(ctx.column + 1), -1);
        } else {
            note(RtfError::TableTooLarge, m_pos);
            ctx.column = grid.columns - 1;
        }
    }
    if (ctx.row >= grid.rows() && ctx.row >= rowsPerTable(grid.columns)) {
        const std::size_t index = static_cast<std::size_t>(&ctx - m_tables.data());
        grid.appendTo(textTargetBelow(index));
        const int columns = grid.columns;
        grid = TextGrid();
        grid.columns = columns;
        ctx.row = 0;
        std::fill(ctx.verticalStart.begin(), ctx.verticalStart.end(), -1);
    }
    m_blockPending = !grid.cell(ctx.row, ctx.column).isEmpty();
    ctx.inCell = true;
}

QTextTableCellFormat Reader::cellFormat(const CellDef &cell, const RowDef &def, int column, int columns) const
{
    QTextTableCellFormat f;
    for (int side = Top; side <= Right; ++side) {
        BorderDef border = cell.borders[side];
        if (!border.set) {
            if (side == Top)
                border = def.rowBorders[Top].set ? def.rowBorders[Top] : def.rowBorders[InsideH];
            else if (side == Bottom)
                border = def.rowBorders[Bottom].set ? def.rowBorders[Bottom] : def.rowBorders[InsideH];
            else if (side == Left)
                border = column == 0 ? def.rowBorders[Left] : def.rowBorders[InsideV];
            else
                border = column == columns - 1 ? def.rowBorders[Right] : def.rowBorders[InsideV];
        }
        if (border.width <= 0)
            continue;
        const QColor c = color(border.color);
        const QBrush brush(c.isValid() ? c : QColor(Qt::black));
        switch (side) {
        case Top:
            f.setTopBorder(border.width);
            f.setTopBorderStyle(border.style);
            f.setTopBorderBrush(brush);
            break;
        case Left:
            f.setLeftBorder(border.width);
            f.setLeftBorderStyle(border.style);
            f.setLeftBorderBrush(brush);
            break;
        case Bottom:
            f.setBottomBorder(border.width);
            f.setBottomBorderStyle(border.style);
            f.setBottomBorderBrush(brush);
            break;
        default:
            f.setRightBorder(border.width);
            f.setRightBorderStyle(border.style);
            f.setRightBorderBrush(brush);
            break;
        }
    }
    const QColor shading = color(cell.shading);
    if (cell.shading > 0 && shading.isValid())
        f.setBackground(shading);
    return f;
}

namespace {

// Joins the cells of `row` that the row definition merges: across (\clmgf, \clmrg) and down
// from the row where a vertical merge started (\clvmgf, \clvmrg), through
// merge(row, column, rows, columns).
template <typename Merge>
void mergeDefinedCells(TableCtx &ctx, const RowDef &def, int row, int columns, Merge merge)
{
    for (int c = 0; c < columns; ++c) {
        const CellDef &cell = def.cells[static_cast<std::size_t>(c)];
        if (cell.mergeFirst) {
            int span = 1;
            while (c + span < columns && def.cells[static_cast<std::size_t>(c + span)].merged)
                ++span;
            if (span > 1)
                merge(row, c, 1, span);
        }
        int &start = ctx.verticalStart[static_cast<std::size_t>(c)];
        if (cell.vMergeFirst) {
            start = row;
        } else if (cell.vMerged && start >= 0) {
            merge(start, c, row - start + 1, 1);
        } else {
            start = -1;
        }
    }
}

} // namespace

void Reader::applyRowDef(TableCtx &ctx, const RowDef &def)
{
    if (!building()) {
        applyTextRowDef(ctx, def);
        return;
    }
    QTextTable *table = ctx.table;
    const int defined = static_cast<int>(def.cells.size());
    if (defined > table->columns()) {
        table->appendColumns(defined - table->columns());
        ctx.verticalStart.resize(static_cast<std::size_t>(defined), -1);
    }
    const int columns = std::min(defined, table->columns());
    const int row = ctx.row;
    if (row >= table->rows())
        return;
    for (int c = 0; c < columns; ++c) {
        QTextTableCell cell = table->cellAt(row, c);
        if (cell.isValid() && cell.row() == row && cell.column() == c)
            cell.setFormat(cellFormat(def.cells[static_cast<std::size_t>(c)], def, c, defined));
    }
    if (ctx.widthColumns < columns) {
        QTextTableFormat format = table->format();
        QList<QTextLength> widths = format.columnWidthConstraints();
        widths.resize(table->columns(), QTextLength());
        for (int c = ctx.widthColumns; c < columns; ++c) {
            const int leftEdge = c == 0 ? def.left : def.cells[static_cast<std::size_t>(c - 1)].right;
            const int width = def.cells[static_cast<std::size_t>(c)].right - leftEdge;
            widths[c] = width > 0 ? QTextLength(QTextLength::FixedLength, width / kTwipsPerPixel) : QTextLength();
        }
        format.setColumnWidthConstraints(widths);
        table->setFormat(format);
        ctx.widthColumns = columns;
    }
    mergeDefinedCells(
        ctx, def, row, columns, [table](int r, int c, int rows, int cols) { table->mergeCells(r, c, rows, cols); });
}

// applyRowDef() of a table that is text only: its columns and merged cells.
void Reader::applyTextRowDef(TableCtx &ctx, const RowDef &def)
{
    TextGrid &grid = ctx.text;
    const int defined = static_cast<int>(def.cells.size());
    if (defined > grid.columns) {
        grid.columns = defined;
        ctx.verticalStart.resize(static_cast<std::size_t>(defined), -1);
    }
    const int columns = std::min(defined, grid.columns);
    const int row = ctx.row;
    if (row >= grid.rows())
        return;
    mergeDefinedCells(
        ctx, def, row, columns, [&grid](int r, int c, int rows, int cols) { grid.merge(r, c, rows, cols); });
}

void Reader::finishDocument()
{
    flushText();
    if (m_paraStarted) {
        if (building())
            m_cursor.setBlockFormat(blockFormat(state().para));
        else
            textTarget() += QLatin1Char('\n');
        m_paraStarted = false;
    }
    while (!m_tables.empty())
        closeTable();
}

// ---------------------------------------------------------- numbering, fields and pictures

QString romanNumber(int value, bool upper)
{
    static const struct
    {
        int value;
        const char *text;
    } parts[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"}, {40, "xl"},
        {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
    QString text;
    value = std::clamp(value, 1, 3999);
    for (const auto &part : parts) {
        while (value >= part.value) {
            text += QLatin1String(part.text);
            value -= part.value;
        }
    }
    return upper ? text.toUpper() : text;
}

QString letterNumber(int value, bool upper)
{
    QString text;
    value = std::max(value, 1);
    while (value > 0) {
        --value;
        text.prepend(QChar((upper ? 'A' : 'a') + value % 26));
        value /= 26;
    }
    return text;
}

bool isCounted(NumberKind kind)
{
    return kind != NumberKind::None && kind != NumberKind::Continue && kind != NumberKind::Bullet;
}

// Advances the counters for a numbered paragraph and gives its number. A list starts again
// after a paragraph without numbering; a level starts again below a higher one.
int Reader::nextNumber(const Numbering &n)
{
    const int level = std::clamp(n.level, 0, 9);
    if (!m_lastParaNumbered)
        std::fill(std::begin(m_counters), std::end(m_counters), 0);
    if (!(m_levelNumbering[level] == n)) {
        m_counters[level] = 0; // another list at this level
        m_levelNumbering[level] = n;
    }
    int &counter = m_counters[level];
    counter = counter == 0 ? n.start : std::min(counter + 1, 1 << 30);
    const int number = counter;
    std::fill(std::begin(m_counters) + level + 1, std::end(m_counters), 0);
    return number;
}

// \pn numbering of a paragraph that brings no \pntext of its own.
void Reader::insertNumber()
{
    const Numbering &n = state().para.numbering;
    if (n.kind == NumberKind::None || n.kind == NumberKind::Continue || m_paraHasNumber || state().chars.hidden)
        return;
    QString text = n.before;
    if (n.kind == NumberKind::Bullet) {
        if (text.isEmpty())
            text = QString(QChar(0x2022));
    } else {
        const int counter = nextNumber(n);
        switch (n.kind) {
        case NumberKind::UpperLetter:
            text += letterNumber(counter, true);
            break;
        case NumberKind::LowerLetter:
            text += letterNumber(counter, false);
            break;
        case NumberKind::UpperRoman:
            text += romanNumber(counter, true);
            break;
        case NumberKind::LowerRoman:
            text += romanNumber(counter, false);
            break;
        default:
            text += QString::number(counter);
            break;
        }
    }
    text += n.after;
    text += QLatin1Char('\t');
    sanitize(text, !building());
    CharProps props = state().chars;
    if (n.font >= 0)
        props.font = n.font;
    flushText();
    if (building())
        m_cursor.insertText(text, charFormat(props));
    else
        textTarget() += text;
    m_paraHasNumber = true;
    m_paraNumbered = true;
}

// The target of a HYPERLINK field instruction: its address, with "#" and the \l location
// when one is given. Empty for other fields.
QString Reader::hyperlinkTarget(const QString &instruction)
{
    const QString s = instruction.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto skipSpaces = [&] {
        while (i < n && s.at(i).isSpace())
            ++i;
    };
    auto readArgument = [&] {
        QString arg;
        if (s.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n && s.at(i) != QLatin1Char('"')) {
                if (s.at(i) == QLatin1Char('\\') && i + 1 < n
                    && (s.at(i + 1) == QLatin1Char('"') || s.at(i + 1) == QLatin1Char('\\')))
                    ++i;
                arg += s.at(i++);
            }
            ++i;
        } else {
            while (i < n && !s.at(i).isSpace())
                arg += s.at(i++);
        }
        return arg;
    };
    skipSpaces();
    if (i >= n || readArgument().compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return QString();
    QString address;
    QString location;
    enum
    {
        Address,
        Location,
        Ignored
    } next
        = Address;
    for (;;) {
        skipSpaces();
        if (i >= n)
            break;
        if (s.at(i) == QLatin1Char('\\') && i + 1 < n) {
            const QChar option = s.at(i + 1).toLower();
            i += 2;
            next = option == QLatin1Char('l')                                ? Location
                : (option == QLatin1Char('o') || option == QLatin1Char('t')) ? Ignored
                                                                             : next;
            continue;
        }
        const QString arg = readArgument();
        if (next == Location)
            location = arg;
        else if (next == Address && address.isEmpty())
            address = arg;
        next = Address;
    }
    if (!location.isEmpty())
        return address + QLatin1Char('#') + location;
    return address;
}

quint32 le32(const QByteArray &data, qsizetype at)
{
    if (at < 0 || at + 4 > data.size())
        return 0;
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<quint32>(p[3]) << 24);
}

quint16 le16(const QByteArray &data, qsizetype at)
{
    if (at < 0 || at + 2 > data.size())
        return 0;
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData() + at);
    return static_cast<quint16>(p[0] | (p[1] << 8));
}

bool Reader::reservePixels(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0 || width > RtfLimits::MaxPictureSide || height > RtfLimits::MaxPictureSide)
        return false;
    const qint64 pixels = width * height;
    if (pixels > RtfLimits::MaxPicturePixels || m_pixels + pixels > RtfLimits::MaxDocumentPixels)
        return false;
    m_pixels += pixels;
    return true;
}

QImage Reader::decodePicture(bool &failed)
{
    failed = true;
    Picture &p = m_picture;
    QByteArray data = p.data;
    const char *format = nullptr;
    switch (p.kind) {
    case PictureKind::Png:
        format = "png";
        break;
    case PictureKind::Jpeg:
        format = "jpeg";
        break;
    case PictureKind::Dib: {
        // A DIB is a bitmap file without its 14-byte file header: put one in front.
        const quint32 headerSize = le32(data, 0);
        if (headerSize < 12 || headerSize > 1024 || headerSize >= static_cast<quint32>(data.size()))
            return QImage();
        const int bits = headerSize == 12 ? le16(data, 10) : le16(data, 14);
        const quint32 compression = headerSize >= 40 ? le32(data, 16) : 0;
        quint32 colors = headerSize >= 40 ? le32(data, 32) : 0;
        if (colors == 0 && bits <= 8)
            colors = 1u << bits;
        colors = std::min<quint32>(colors, 256);
        quint32 masks = 0;
        if (headerSize == 40 && (compression == 3 || compression == 6))
            masks = compression == 3 ? 12 : 16;
        const quint32 offset = 14 + headerSize + masks + colors * (headerSize == 12 ? 3 : 4);
        QByteArray file("BM");
        const quint32 fields[3] = {static_cast<quint32>(14 + data.size()), 0, offset};
        for (quint32 v : fields) {
            for (int b = 0; b < 4; ++b)
                file.append(static_cast<char>((v >> (8 * b)) & 0xFF));
        }
        data = file + data;
        format = "bmp";
        break;
    }
    case PictureKind::DeviceBitmap: {
        const int width = p.width;
        const int height = p.height;
        const int bits = p.bitsPerPixel;
        if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
            return QImage();
        const qint64 stride = p.widthBytes > 0 ? p.widthBytes : ((static_cast<qint64>(width) * bits + 15) / 16) * 2;
        if (stride * 8 < static_cast<qint64>(width) * bits || stride * height > data.size())
            return QImage();
        if (!reservePixels(width, height))
            return QImage();
        QImage image(width, height, QImage::Format_RGB32);
        if (image.isNull())
            return QImage();
        const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
        for (int y = 0; y < height; ++y) {
            const unsigned char *line = bytes + stride * y;
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                switch (bits) {
                case 1:
                    out[x] = (line[x / 8] >> (7 - x % 8)) & 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                    break;
                case 4: {
                    const int v = ((line[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F) * 17;
                    out[x] = qRgb(v, v, v);
                    break;
                }
                case 8:
                    out[x] = qRgb(line[x], line[x], line[x]);
                    break;
                case 24:
                    out[x] = qRgb(line[3 * x + 2], line[3 * x + 1], line[3 * x]);
                    break;
                default:
                    out[x] = qRgb(line[4 * x + 2], line[4 * x + 1], line[4 * x]);
                    break;
                }
            }
        }
        failed = false;
        return image;
    }
    default:
        return QImage();
    }
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid() || !reservePixels(size.width(), size.height()))
        return QImage();
    QImage image = reader.read();
    if (image.isNull() || image.width() != size.width() || image.height() != size.height())
        return QImage();
    failed = false;
    return image;
}

// A grey box standing for a picture we cannot draw; one image per size.
QString Reader::placeholder(int width, int height)
{
    const quint64 key = (static_cast<quint64>(width) << 32) | static_cast<quint32>(height);
    const auto it = m_placeholders.constFind(key);
    if (it != m_placeholders.constEnd())
        return *it;
    QImage image;
    if (static_cast<qint64>(width) * height <= 1024 * 1024 && reservePixels(width, height)) {
        image = QImage(width, height, QImage::Format_RGB32);
        image.fill(qRgb(0xE8, 0xE8, 0xE8));
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, 0, qRgb(0x80, 0x80, 0x80));
            image.setPixel(x, height - 1, qRgb(0x80, 0x80, 0x80));
        }
        for (int y = 0; y < height; ++y) {
            image.setPixel(0, y, qRgb(0x80, 0x80, 0x80));
            image.setPixel(width - 1, y, qRgb(0x80, 0x80, 0x80));
        }
    } else {
        image = QImage(1, 1, QImage::Format_RGB32); // scaled up by the layout
        image.fill(qRgb(0xE8, 0xE8, 0xE8));
    }
    const QString name = QStringLiteral("rtfpicture:placeholder-%1x%2").arg(width).arg(height);
    m_document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    m_placeholders.insert(key, name);
    return name;
}

void Reader::finishPicture(bool shown)
{
    if (!shown || state().chars.hidden)
        return;
    const Picture &p = m_picture;
    if (p.kind == PictureKind::None || m_stopped)
        return;
    // Its height as far as known without decoding it, the same with a document or without.
    double known = p.goalHeight > 0 ? p.goalHeight / kTwipsPerPixel : p.height > 0 ? p.height : 32;
    if (p.kind == PictureKind::Metafile && p.goalHeight <= 0 && p.height > 0)
        known = p.height * 96.0 / 2540.0;
    known = std::clamp(known * p.scaleY / 100.0, 1.0, 4000.0);
    if (!building()) {
        bodyPrepare(); // a picture is no text, but its paragraph is there
        heightTarget() += known;
        return;
    }
    bool failed = true;
    const QImage image = p.kind == PictureKind::Metafile ? QImage() : decodePicture(failed);
    if (failed && p.kind != PictureKind::Metafile)
        note(RtfError::BadPicture, m_pos);

    double width = 0;
    double height = 0;
    if (p.goalWidth > 0 && p.goalHeight > 0) {
        width = p.goalWidth / kTwipsPerPixel;
        height = p.goalHeight / kTwipsPerPixel;
    } else if (!image.isNull()) {
        width = image.width();
        height = image.height();
    } else if (p.width > 0 && p.height > 0) {
        // metafile extents are in hundredths of a millimetre
        const bool metric = p.kind == PictureKind::Metafile;
        width = metric ? p.width * 96.0 / 2540.0 : p.width;
        height = metric ? p.height * 96.0 / 2540.0 : p.height;
    } else {
        width = height = 32;
    }
    width = std::clamp(width * p.scaleX / 100.0, 1.0, 4000.0);
    height = std::clamp(height * p.scaleY / 100.0, 1.0, 4000.0);

    QString name;
    if (image.isNull()) {
        name = placeholder(static_cast<int>(width + 0.5), static_cast<int>(height + 0.5));
    } else {
        name = QStringLiteral("rtfpicture:%1").arg(++m_pictureCount);
        m_document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    }

    // The picture's group has ended: it takes the formatting and paragraph around it.
    bodyPrepare();
    flushText();
    heightTarget() += known;
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
    if (!state().chars.href.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(state().chars.href);
    }
    m_cursor.insertImage(format);
}

void Reader::finishFontEntry()
{
    if (m_fontEntry < 0)
        return;
    m_pageFont = kNoFont;
    FontInfo &font = m_fonts[m_fontEntry];
    QString name;
    m_codePages.decode(
        m_fontName, font.codePage != 0 && font.codePage != CodePages::Symbol ? font.codePage : m_docCodePage, name);
    name = name.trimmed();
    if (!name.isEmpty())
        font.name = name;
    if (font.name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0)
        font.codePage = CodePages::Symbol;
    else if (font.codePage == CodePages::Symbol
        && (font.name.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive)
            || font.name.startsWith(QLatin1String("Webdings"), Qt::CaseInsensitive)))
        font.codePage = CodePages::Wingdings;
    m_fontName.clear();
    m_fontEntry = -1;
    m_formats.clear();
}

void Reader::finishStyleEntry()
{
    if (m_styleKind == 0)
        m_paraStyles.insert(m_styleNumber, m_styleEntry);
    else if (m_styleKind == 1)
        m_charStyles.insert(m_styleNumber, m_styleEntry);
    m_styleEntry = Style();
}

} // namespace

QString moreMarker()
{
    return QStringLiteral("[The rest of this document is too long to show here.]");
}

RtfResult readRtf(const QByteArray &bytes, QTextDocument &document)
{
    Reader reader(bytes, &document);
    return reader.run();
}

RtfResult readRtfText(const QByteArray &bytes, QString &text)
{
    Reader reader(bytes, nullptr, &text);
    return reader.run();
}
