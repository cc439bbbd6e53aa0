// The control words the reader knows, each with its kind (LibreOffice's RTF tokenizer keeps
// the same kinds): dispatch asks the kind, never the order of the Kw enumeration.

#include "platform/richtext/rtfreader_p.h"

#include <unordered_map>

namespace RtfPrivate {

namespace {

// Maps the text of a control word, without its backslash and number, to a Keyword: its Kw value,
// its kind, whether it is marked as styled and, for some words, the character it stands for.
// lookup() asks the table that keywords() builds on first use, and a word not found there yields
// the shared kUnknown entry, so a caller gets a valid Keyword either way. Nothing changes the
// table once it is built, so look-ups share no mutable state and need no order of calls. Several
// words may share one Kw value when they are to be treated alike.
constexpr KwKind Flag = KwKind::Flag;
constexpr KwKind Toggle = KwKind::Toggle;
// Words whose number carries the meaning, such as \fs24 or \li720. What a missing number means is
// settled where the word is handled: applyProp() takes a bare \fs as 24 half points.
constexpr KwKind Value = KwKind::Value;
// Words that say what the text of their group is for. By RTF's rules a reader ignores an unknown
// word but still reads its group's text, unless \* stands before it. A destination whose text must
// stay out of the document therefore has to be listed even if nothing is done with it, and
// SkippedDestination serves for all of those. To make use of such a group, give its word a Kw
// value of its own.
constexpr KwKind Destination = KwKind::Destination;
// Words that stand for one character, given as the fourth member of their entry; each entry of
// this kind has one, and entries of other kinds have none. For example, \emdash is U+2014. \line
// and \softline both give U+2028, which Qt lays out as a line break inside the paragraph, whereas
// \par is a Flag and has no character. The kind has nothing to do with the Symbol font's code
// page.
constexpr KwKind Symbol = KwKind::Symbol;
// Words that describe rows, cells and their borders. Some take a number (\cellx, \brdrw) and some
// do not (\trowd, \clmgf), so this kind says nothing about the number. applyProp() has no case for
// them. The words that end a cell or row (\cell, \row, \nestcell, \nestrow) are Flags, and \intbl
// and \itap are paragraph properties, so none of these belong here.
constexpr KwKind TableWord = KwKind::TableWord;
// Third member of an entry. Each word marked with it has a case in applyProp(), through which
// applyStyle() replays a style; a newly marked word needs a case there too, or it falls into the
// default and does nothing. \plain, \pard, \intbl and \itap have cases but no mark: replayed from
// a style, \plain or \pard would wipe out the formatting its base had just set.
constexpr bool Styled = true;

// clang-format off
const std::unordered_map<std::string_view, Keyword> &keywords()
{
    // Built once, on the first call, even if several threads make it together. The keys are views
    // of string literals, which live as long as the program, so a key made from a temporary string
    // must not be added. Matching is exact and case-sensitive. If a word were listed twice, the
    // first entry would count and the second would be silently ignored. Members left out take
    // Keyword's defaults. \brdrnil shares Brdrnone with \brdrnone, so both words act the same.
    static const std::unordered_map<std::string_view, Keyword> table = {
        {"rtf", {Kw::Rtf, Value}}, {"ansi", {Kw::Ansi, Flag}}, {"mac", {Kw::Mac, Flag}}, {"pc", {Kw::Pc, Flag}},
        {"pca", {Kw::Pca, Flag}}, {"ansicpg", {Kw::Ansicpg, Value}}, {"deff", {Kw::Deff, Value}},
        {"uc", {Kw::Uc, Value}}, {"u", {Kw::U, Value}}, {"bin", {Kw::Bin, Value}}, {"deftab", {Kw::Deftab, Value}},
        {"upr", {Kw::Upr, Destination}}, {"ud", {Kw::Ud, Destination}}, {"fonttbl", {Kw::Fonttbl, Destination}},
        {"colortbl", {Kw::Colortbl, Destination}}, {"stylesheet", {Kw::Stylesheet, Destination}},
        {"field", {Kw::Field, Destination}}, {"fldinst", {Kw::Fldinst, Destination}},
        {"fldrslt", {Kw::Fldrslt, Destination}}, {"pict", {Kw::Pict, Destination}},
        {"object", {Kw::Object, Destination}}, {"result", {Kw::Result, Destination}},
        {"pntext", {Kw::Pntext, Destination}}, {"listtext", {Kw::Listtext, Destination}},
        {"pn", {Kw::Pn, Destination}}, {"pntxtb", {Kw::Pntxtb, Destination}}, {"pntxta", {Kw::Pntxta, Destination}},
        {"shppict", {Kw::Shppict, Destination}}, {"nonshppict", {Kw::Nonshppict, Destination}},
        {"shp", {Kw::Shp, Destination}}, {"shpinst", {Kw::Shpinst, Destination}},
        {"shprslt", {Kw::Shprslt, Destination}}, {"shptxt", {Kw::Shptxt, Destination}}, {"sp", {Kw::Sp, Destination}},
        {"sn", {Kw::Sn, Destination}}, {"sv", {Kw::Sv, Destination}},
        {"nesttableprops", {Kw::Nesttableprops, Destination}}, {"nonesttables", {Kw::Nonesttables, Destination}},
        // Destinations whose content is never shown, \* or not.
        {"info", {Kw::SkippedDestination, Destination}}, {"header", {Kw::SkippedDestination, Destination}},
        {"headerl", {Kw::SkippedDestination, Destination}}, {"headerr", {Kw::SkippedDestination, Destination}},
        {"headerf", {Kw::SkippedDestination, Destination}}, {"footer", {Kw::SkippedDestination, Destination}},
        {"footerl", {Kw::SkippedDestination, Destination}}, {"footerr", {Kw::SkippedDestination, Destination}},
        {"footerf", {Kw::SkippedDestination, Destination}}, {"footnote", {Kw::SkippedDestination, Destination}},
        {"annotation", {Kw::SkippedDestination, Destination}}, {"atnid", {Kw::SkippedDestination, Destination}},
        {"atnauthor", {Kw::SkippedDestination, Destination}}, {"atndate", {Kw::SkippedDestination, Destination}},
        {"atnref", {Kw::SkippedDestination, Destination}}, {"atntime", {Kw::SkippedDestination, Destination}},
        {"atnicn", {Kw::SkippedDestination, Destination}}, {"xe", {Kw::SkippedDestination, Destination}},
        {"tc", {Kw::SkippedDestination, Destination}}, {"tcn", {Kw::SkippedDestination, Destination}},
        {"txe", {Kw::SkippedDestination, Destination}}, {"rxe", {Kw::SkippedDestination, Destination}},
        {"objdata", {Kw::SkippedDestination, Destination}}, {"objclass", {Kw::SkippedDestination, Destination}},
        {"private", {Kw::SkippedDestination, Destination}}, {"filetbl", {Kw::SkippedDestination, Destination}},
        {"revtbl", {Kw::SkippedDestination, Destination}}, {"listtable", {Kw::SkippedDestination, Destination}},
        {"listoverridetable", {Kw::SkippedDestination, Destination}},
        {"pnseclvl", {Kw::SkippedDestination, Destination}}, {"ftnsep", {Kw::SkippedDestination, Destination}},
        {"ftnsepc", {Kw::SkippedDestination, Destination}}, {"ftncn", {Kw::SkippedDestination, Destination}},
        {"aftnsep", {Kw::SkippedDestination, Destination}}, {"aftnsepc", {Kw::SkippedDestination, Destination}},
        {"aftncn", {Kw::SkippedDestination, Destination}}, {"background", {Kw::SkippedDestination, Destination}},
        {"pgdsctbl", {Kw::SkippedDestination, Destination}}, {"template", {Kw::SkippedDestination, Destination}},
        {"fchars", {Kw::SkippedDestination, Destination}}, {"lchars", {Kw::SkippedDestination, Destination}},
        {"bkmkstart", {Kw::SkippedDestination, Destination}}, {"bkmkend", {Kw::SkippedDestination, Destination}},
        {"falt", {Kw::SkippedDestination, Destination}}, {"panose", {Kw::SkippedDestination, Destination}},
        {"picprop", {Kw::SkippedDestination, Destination}}, {"blipuid", {Kw::SkippedDestination, Destination}},
        {"do", {Kw::SkippedDestination, Destination}}, {"comment", {Kw::SkippedDestination, Destination}},
        {"generator", {Kw::SkippedDestination, Destination}}, {"xmlnstbl", {Kw::SkippedDestination, Destination}},
        {"rsidtbl", {Kw::SkippedDestination, Destination}}, {"themedata", {Kw::SkippedDestination, Destination}},
        {"colorschememapping", {Kw::SkippedDestination, Destination}},
        {"latentstyles", {Kw::SkippedDestination, Destination}}, {"datastore", {Kw::SkippedDestination, Destination}},
        {"docvar", {Kw::SkippedDestination, Destination}}, {"userprops", {Kw::SkippedDestination, Destination}},
        {"datafield", {Kw::SkippedDestination, Destination}}, {"formfield", {Kw::SkippedDestination, Destination}},
        {"author", {Kw::SkippedDestination, Destination}}, {"title", {Kw::SkippedDestination, Destination}},
        {"subject", {Kw::SkippedDestination, Destination}}, {"keywords", {Kw::SkippedDestination, Destination}},
        {"operator", {Kw::SkippedDestination, Destination}}, {"doccomm", {Kw::SkippedDestination, Destination}},
        {"company", {Kw::SkippedDestination, Destination}}, {"f", {Kw::F, Value, Styled}},
        {"fcharset", {Kw::Fcharset, Value}}, {"cpg", {Kw::Cpg, Value}}, {"fnil", {Kw::Fnil, Flag}},
        {"froman", {Kw::Froman, Flag}}, {"fswiss", {Kw::Fswiss, Flag}}, {"fmodern", {Kw::Fmodern, Flag}},
        {"fscript", {Kw::Fscript, Flag}}, {"fdecor", {Kw::Fdecor, Flag}}, {"ftech", {Kw::Ftech, Flag}},
        {"red", {Kw::Red, Value}}, {"green", {Kw::Green, Value}}, {"blue", {Kw::Blue, Value}}, {"s", {Kw::S, Value}},
        {"cs", {Kw::Cs, Value}}, {"ds", {Kw::Ds, Value}}, {"ts", {Kw::Ts, Value}},
        {"sbasedon", {Kw::Sbasedon, Value}}, {"plain", {Kw::Plain, Flag}}, {"fs", {Kw::Fs, Value, Styled}},
        {"b", {Kw::B, Toggle, Styled}}, {"i", {Kw::I, Toggle, Styled}}, {"ul", {Kw::Ul, Toggle, Styled}},
        {"ulw", {Kw::Ulw, Toggle, Styled}}, {"uld", {Kw::Uld, Toggle, Styled}},
        {"uldash", {Kw::Uldash, Toggle, Styled}}, {"uldashd", {Kw::Uldashd, Toggle, Styled}},
        {"uldashdd", {Kw::Uldashdd, Toggle, Styled}}, {"uldb", {Kw::Uldb, Toggle, Styled}},
        {"ulth", {Kw::Ulth, Toggle, Styled}}, {"ulwave", {Kw::Ulwave, Toggle, Styled}},
        {"ulnone", {Kw::Ulnone, Flag, Styled}}, {"strike", {Kw::Strike, Toggle, Styled}},
        {"striked", {Kw::Striked, Toggle, Styled}}, {"cf", {Kw::Cf, Value, Styled}}, {"cb", {Kw::Cb, Value, Styled}},
        {"highlight", {Kw::Highlight, Value, Styled}}, {"chcbpat", {Kw::Chcbpat, Value, Styled}},
        {"super", {Kw::Super, Flag, Styled}}, {"sub", {Kw::Sub, Flag, Styled}},
        {"nosupersub", {Kw::Nosupersub, Flag, Styled}}, {"up", {Kw::Up, Value, Styled}},
        {"dn", {Kw::Dn, Value, Styled}}, {"caps", {Kw::Caps, Toggle, Styled}}, {"scaps", {Kw::Scaps, Toggle, Styled}},
        {"v", {Kw::V, Toggle, Styled}}, {"pard", {Kw::Pard, Flag}}, {"ql", {Kw::Ql, Flag, Styled}},
        {"qr", {Kw::Qr, Flag, Styled}}, {"qc", {Kw::Qc, Flag, Styled}}, {"qj", {Kw::Qj, Flag, Styled}},
        {"qd", {Kw::Qd, Flag, Styled}}, {"li", {Kw::Li, Value, Styled}}, {"ri", {Kw::Ri, Value, Styled}},
        {"fi", {Kw::Fi, Value, Styled}}, {"lin", {Kw::Lin, Value, Styled}}, {"rin", {Kw::Rin, Value, Styled}},
        {"sb", {Kw::Sb, Value, Styled}}, {"sa", {Kw::Sa, Value, Styled}}, {"sl", {Kw::Sl, Value, Styled}},
        {"slmult", {Kw::Slmult, Toggle, Styled}}, {"tx", {Kw::Tx, Value, Styled}}, {"tqr", {Kw::Tqr, Flag, Styled}},
        {"tqc", {Kw::Tqc, Flag, Styled}}, {"tqdec", {Kw::Tqdec, Flag, Styled}}, {"intbl", {Kw::Intbl, Toggle}},
        {"itap", {Kw::Itap, Value}}, {"cbpat", {Kw::Cbpat, Value, Styled}}, {"rtlpar", {Kw::Rtlpar, Flag, Styled}},
        {"ltrpar", {Kw::Ltrpar, Flag, Styled}}, {"pnlvl", {Kw::Pnlvl, Value}}, {"pnlvlblt", {Kw::Pnlvlblt, Flag}},
        {"pnlvlbody", {Kw::Pnlvlbody, Flag}}, {"pnlvlcont", {Kw::Pnlvlcont, Flag}}, {"pndec", {Kw::Pndec, Flag}},
        {"pnucltr", {Kw::Pnucltr, Flag}}, {"pnlcltr", {Kw::Pnlcltr, Flag}}, {"pnucrm", {Kw::Pnucrm, Flag}},
        {"pnlcrm", {Kw::Pnlcrm, Flag}}, {"pnstart", {Kw::Pnstart, Value}}, {"pnf", {Kw::Pnf, Value}},
        {"par", {Kw::Par, Flag}}, {"line", {Kw::Line, Symbol, false, 0x2028}},
        {"tab", {Kw::Tab, Symbol, false, U'\t'}}, {"page", {Kw::Page, Flag}}, {"sect", {Kw::Sect, Flag}},
        {"lquote", {Kw::Lquote, Symbol, false, 0x2018}}, {"rquote", {Kw::Rquote, Symbol, false, 0x2019}},
        {"ldblquote", {Kw::Ldblquote, Symbol, false, 0x201C}}, {"rdblquote", {Kw::Rdblquote, Symbol, false, 0x201D}},
        {"bullet", {Kw::Bullet, Symbol, false, 0x2022}}, {"endash", {Kw::Endash, Symbol, false, 0x2013}},
        {"emdash", {Kw::Emdash, Symbol, false, 0x2014}}, {"enspace", {Kw::Enspace, Symbol, false, 0x2002}},
        {"emspace", {Kw::Emspace, Symbol, false, 0x2003}}, {"qmspace", {Kw::Qmspace, Symbol, false, 0x2005}},
        {"zwj", {Kw::Zwj, Symbol, false, 0x200D}}, {"zwnj", {Kw::Zwnj, Symbol, false, 0x200C}},
        {"ltrmark", {Kw::Ltrmark, Symbol, false, 0x200E}}, {"rtlmark", {Kw::Rtlmark, Symbol, false, 0x200F}},
        {"softline", {Kw::Softline, Symbol, false, 0x2028}}, {"cell", {Kw::Cell, Flag}},
        {"nestcell", {Kw::Nestcell, Flag}}, {"row", {Kw::Row, Flag}}, {"nestrow", {Kw::Nestrow, Flag}},
        {"trowd", {Kw::Trowd, TableWord}}, {"cellx", {Kw::Cellx, TableWord}}, {"trgaph", {Kw::Trgaph, TableWord}},
        {"trleft", {Kw::Trleft, TableWord}}, {"trql", {Kw::Trql, TableWord}}, {"trqr", {Kw::Trqr, TableWord}},
        {"trqc", {Kw::Trqc, TableWord}}, {"clbrdrt", {Kw::Clbrdrt, TableWord}}, {"clbrdrl", {Kw::Clbrdrl, TableWord}},
        {"clbrdrb", {Kw::Clbrdrb, TableWord}}, {"clbrdrr", {Kw::Clbrdrr, TableWord}},
        {"trbrdrt", {Kw::Trbrdrt, TableWord}}, {"trbrdrl", {Kw::Trbrdrl, TableWord}},
        {"trbrdrb", {Kw::Trbrdrb, TableWord}}, {"trbrdrr", {Kw::Trbrdrr, TableWord}},
        {"trbrdrh", {Kw::Trbrdrh, TableWord}}, {"trbrdrv", {Kw::Trbrdrv, TableWord}},
        {"brdrt", {Kw::Brdrt, TableWord}}, {"brdrl", {Kw::Brdrl, TableWord}}, {"brdrb", {Kw::Brdrb, TableWord}},
        {"brdrr", {Kw::Brdrr, TableWord}}, {"box", {Kw::Box, TableWord}}, {"brdrs", {Kw::Brdrs, TableWord}},
        {"brdrth", {Kw::Brdrth, TableWord}}, {"brdrdb", {Kw::Brdrdb, TableWord}},
        {"brdrdot", {Kw::Brdrdot, TableWord}}, {"brdrdash", {Kw::Brdrdash, TableWord}},
        {"brdrhair", {Kw::Brdrhair, TableWord}}, {"brdrw", {Kw::Brdrw, TableWord}},
        {"brdrcf", {Kw::Brdrcf, TableWord}}, {"brdrnone", {Kw::Brdrnone, TableWord}},
        {"brdrnil", {Kw::Brdrnone, TableWord}}, {"clcbpat", {Kw::Clcbpat, TableWord}},
        {"clmgf", {Kw::Clmgf, TableWord}}, {"clmrg", {Kw::Clmrg, TableWord}}, {"clvmgf", {Kw::Clvmgf, TableWord}},
        {"clvmrg", {Kw::Clvmrg, TableWord}}, {"pngblip", {Kw::Pngblip, Flag}}, {"jpegblip", {Kw::Jpegblip, Flag}},
        {"emfblip", {Kw::Emfblip, Flag}}, {"wmetafile", {Kw::Wmetafile, Value}}, {"macpict", {Kw::Macpict, Flag}},
        {"pmmetafile", {Kw::Pmmetafile, Value}}, {"dibitmap", {Kw::Dibitmap, Value}},
        {"wbitmap", {Kw::Wbitmap, Value}}, {"picw", {Kw::Picw, Value}}, {"pich", {Kw::Pich, Value}},
        {"picwgoal", {Kw::Picwgoal, Value}}, {"pichgoal", {Kw::Pichgoal, Value}},
        {"picscalex", {Kw::Picscalex, Value}}, {"picscaley", {Kw::Picscaley, Value}},
        {"wbmbitspixel", {Kw::Wbmbitspixel, Value}}, {"wbmwidthbytes", {Kw::Wbmwidthbytes, Value}},
    };
    // Handed out as const, so no insertion can move or replace entries that callers refer to.
    return table;
}
// clang-format on

const Keyword kUnknown {};

} // namespace

// The word must come without backslash and number: for \fs24 it is "fs", while "fs24" would not be
// found. The view is used only during the call, so it may point into a buffer that changes
// afterwards. The returned reference stays valid for the rest of the program and owns nothing.
const Keyword &lookup(std::string_view word)
{
    const auto &table = keywords();
    // The key is a view, so the search hashes the caller's characters in place and makes no string
    // for each control word.
    const auto it = table.find(word);
    // Both branches are const Keyword objects that outlive the call, so the result refers to one
    // of them directly. If their types differed, the expression would make a temporary and the
    // reference would dangle. An empty word has no entry and ends up at kUnknown like any other
    // miss.
    return it == table.end() ? kUnknown : it->second;
}

// Gives the entry for an unknown word without a search, and without building the table if nothing
// has been looked up yet. It is the very object lookup() returns on a miss, so the two results
// agree in address as well as in content.
const Keyword &unknownKeyword()
{
    return kUnknown;
}

} // namespace RtfPrivate
