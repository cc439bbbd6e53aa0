#pragma once
// Checks a disc folder's catalogue the way the launcher will read it, for disc authors:
// every line the launcher ignores, cuts or applies to another item than the author may
// think, every file it names that is missing or found only by our letter-case fallback,
// pictures and documents that will fail, tabs that show another tab's item or an error, text
// in a script the disc kit's fonts lack (and whether this machine has a font for it).
// It reads the catalogue through the launcher's own loader and readers and writes nothing.

#include "checker/kitfonts.h"

#include <QByteArray>

#include <string>
#include <vector>

enum class Severity
{
    Note,    // how the launcher will treat something; nothing to mend
    Warning, // works, but probably not as meant, or not on every system
    Error,   // the launcher will show an error box or stop loading here
};

struct Finding
{
    int line = 0; // catalogue line, from 1; 0 for the catalogue as a whole
    Severity severity = Severity::Note;
    std::string code; // stable short name for tools, e.g. "value-cut"
    std::string message;
    std::string file = {}; // the file the line is in, from the disc's folder; empty: install.lis
};

struct CheckReport
{
    std::string catalogue; // full path of install.lis; empty when there is none
    std::vector<Finding> findings;
    /// The characters of the texts the launcher shows (tab captions, titles, descriptions,
    /// documents, the About text) that the disc kit's fonts lack, by script: what autorun-pack
    /// cuts out of this machine's fonts for the disc (PackOptions::textGaps).
    std::vector<ScriptGap> textGaps;
    /// A catalogue of the disc gives values for one system only (SETUPEXE.LINUX...): each
    /// system shows the disc in its own way.
    bool systemValues = false;
    /// 0: the launcher loads and shows everything; 1: it shows an error or stops loading, or
    /// (when `strict`) a warning is found; 2: the folder has no catalogue.
    int exitStatus(bool strict = false) const;
    int count(Severity severity) const;
};

/// Checks folder/install.lis (found without regard to letter case, as the launcher does).
/// Findings less severe than `least` are not kept: a large catalogue has notes on every item.
CheckReport CheckCatalogue(const std::string &folder, Severity least = Severity::Note);

/// How a text the launcher reads line by line (install.lis, the branding index) is cut short
/// without a word: saved as UTF-16 (its first NUL byte ends it), or holding a NUL byte, which
/// ends the text (`line`: the NUL's line, from 1; `rest`: the bytes after it).
struct TextCut
{
    enum Kind
    {
        None,
        Utf16,
        Nul
    } kind
        = None;
    int line = 0;
    qsizetype rest = 0;
};
TextCut textCut(const QByteArray &bytes);

const char *severityName(Severity severity);
/// One line for people: "install.lis:12: warning: ..." (the line number left out when 0; the
/// finding's file in place of install.lis when it has one).
std::string formatFinding(const Finding &finding);
/// One JSON object on one line: {"line":12,"severity":"warning","code":"...","message":"..."},
/// with "file":"..." at its end when the finding has a file.
std::string formatFindingJson(const Finding &finding);
/// The closing line for people: "0 error(s), 1 warning(s): the launcher loads and shows everything".
std::string formatSummary(const CheckReport &report, bool strict = false);
/// The closing JSON object: {"errors":0,"warnings":1,"status":0,"summary":"..."}; "status" is
/// exitStatus(strict), "summary" the text of formatSummary.
std::string formatSummaryJson(const CheckReport &report, bool strict = false);
