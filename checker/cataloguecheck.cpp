#include "checker/cataloguecheck.h"

#include "checker/disctree.h"
#include "checker/terminaltext.h"
#include "launcher/branding.h"
#include "launcher/catalogue.h"
#include "platform/richtext/richtext.h"
#include "platform/richtext/rtfreader.h"
#include "platform/shell/commandline.h"
#include "platform/shell/shell.h"
#include "platform/shell/shellstart.h"
#include "platform/text/bytes.h"
#include "platform/text/errors.h"
#include "platform/text/files.h"
#include "platform/text/languages.h"
#include "platform/text/paths.h"
#include "platform/text/translations.h"
#include "util/MySplitu.h"

#include <QTextDocument>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <elf.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

// A name or text from the catalogue, quoted; a very long one is cut, with its length given.
std::string shownText(const std::string &bytes)
{
    bool cut = false;
    std::string result = "\"" + escapedText(bytes, 200, &cut) + "\"";
    if (cut)
        result += "... (" + std::to_string(bytes.size()) + " bytes)";
    return result;
}

bool pathExists(const std::string &path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// The catalogue's name as the launcher joins it, "\" already turned into "/".
std::string joinedAsWritten(const std::string &basepath, const std::string &name)
{
    std::string relative = name;
    for (char &c : relative) {
        if (c == '\\')
            c = '/';
    }
    return basepath + relative;
}

bool startsWithNoCase(const std::string &text, const char *prefix)
{
    const std::string upper = UpperCase(text.substr(0, std::char_traits<char>::length(prefix)));
    return upper == prefix;
}

// A disc folder as the launcher's basepath: "./" for none, and ending with "/".
std::string discFolder(const std::string &folder)
{
    if (folder.empty())
        return "./";
    return folder.back() == '/' ? folder : folder + "/";
}

class Checker : public CatalogueObserver
{
public:
    // branding: the disc's, read once for every catalogue the disc carries. The catalogue is
    // read for `system`; `other`, when given, is the same catalogue as the other system reads
    // it (a disc whose values differ by system is checked once for each).
    Checker(CheckReport &report, Severity least, const DiscBranding &branding, DiscSystem system = thisSystem(),
        const TCatalogue *other = nullptr)
        : m_report(report)
        , m_least(least)
        , m_branding(branding)
        , m_other(other)
    {
        m_catalogue.system = system;
    }

    /// Checks the folder's install.lis, or (language not empty) its catalogue for that language,
    /// the file `file` in the folder; that catalogue's findings name it.
    void run(const std::string &folder, const std::string &language = {}, const std::string &file = {});
    /// What the catalogue read holds: its item count.
    int itemCount() const { return m_catalogue.itemcount; }
    /// The catalogue as the launcher read it.
    const TCatalogue &catalogue() const { return m_catalogue; }

    void lineRead(int lineNumber, const std::string &line) override
    {
        m_line = lineNumber;
        m_lineText = line;
    }
    void lineIgnored(int lineNumber, const std::string &firstField) override;
    void tabRead(int lineNumber, int tabNumber, const std::string &mode) override;
    void itemCreated(int lineNumber, int itemNumber, bool implicit) override;
    void attributeRead(int lineNumber, int itemNumber, const Attribute &attribute) override;

private:
    void add(int line, Severity severity, const std::string &code, const std::string &message)
    {
        if (severity < m_least)
            return;
        m_report.findings.push_back(Finding {line, severity, code, message, m_file});
    }
    // A finding about a file of the disc as a whole, named by `file` (escaped) in place of install.lis.
    void addIn(const std::string &file, Severity severity, const std::string &code, const std::string &message)
    {
        if (severity < m_least)
            return;
        m_report.findings.push_back(Finding {0, severity, code, message, file});
    }
    void checkRawBytes(const std::string &path);
    void load(const std::string &path); // through the launcher's loader, then every check
    // What the disc's folder holds whatever the catalogue names: links, names Windows reads as one.
    void checkTree();
    void checkTabs(bool loadingStopped);
    void checkItems(bool loadingStopped);
    std::string stopMessage(const Exception &error) const;
    std::string itemName(int item) const;
    // Reports how name is found on this disc; returns the path the launcher will use.
    std::string checkName(int line, const std::string &what, const std::string &name);
    void checkPicture(int item, const Titemrecord &record);
    // `whole`: all the item's lines were read (loading did not stop inside it), so a key that
    // is missing was left out by the author.
    void checkDocument(int item, const Titemrecord &record, bool whole);
    void checkSetup(int item, const Titemrecord &record, bool whole);
    void checkParameters(int item, const Titemrecord &record);
    // Where a value for one system equals the plain value: notes that the line changes nothing.
    void checkSystemValues();
    // Whether the other system reads another value for the item's field than this one does.
    bool differs(int item, std::string Titemrecord::*field) const;
    const char *systemName() const { return m_catalogue.system == DiscSystem::Windows ? "Windows" : "Linux"; }
    void checkMoreInfo(int item, const Titemrecord &record);
    // The texts shown on screen (tab captions, titles, descriptions, documents, the About text)
    // against the kit's fonts: each text that uses characters they lack, with the script.
    void noteText(int line, const std::string &what, const QString &text);
    void checkScripts();
    const KitCoverage &coverage();
    // Which system a setup program or More Info target serves, for the whole catalogue first.
    enum class System
    {
        Both,
        Windows,
        Linux
    };
    struct Target
    {
        System system = System::Both;
        const char *what = ""; // "a Windows program"...
        const char *why = "";  // why Windows does not start it, for a Linux target
    };
    static Target targetOf(const std::string &path, const ShellStart &start);
    void findSystems();
    void findSystems(int item, const Titemrecord &record, DiscSystem system);
    int lineFor(int item, const std::string &key, DiscSystem system) const;
    // Says what `action` (Install, More Info) does with a target that serves one system only.
    // True when the finding also says what happens on Linux, so that none other is needed.
    // `ownValue`: the value is this system's alone (the other system reads another).
    bool checkSystems(int line, const std::string &name, const Target &target, const std::string &action,
        const std::string &code, bool ownValue);
    // Where an item's lines stand: its item line and the latest line of each key it is checked by.
    struct ItemLines
    {
        int item = 0;
        int picture = 0;
        int rtf = 0;
        int setup = 0;
        int parameters = 0;
        int moreInfo = 0;
        int title = 0;
        int description = 0;
    };
    // The line of an item's key (a member of ItemLines), or its item line when no line set it.
    int lineOf(int item, int ItemLines::*key) const;
    ItemLines &linesOf(int item);

    struct DocumentVerdict
    {
        enum Kind
        {
            Rtf,
            Plain,
            LateRtf, // RTF after a byte-order mark or blanks: shown as plain text, markup and all
            NotText,
            Unreadable
        } kind
            = Unreadable;
        RtfResult rtf;
        QString text; // as shown, for the scripts it uses; cleared once looked at
    };
    static DocumentVerdict readDocument(const std::string &path);
    std::map<std::string, DocumentVerdict> m_documents;
    // Texts using characters the kit's fonts lack: where, and the characters by script.
    struct TextGaps
    {
        int line = 0;
        std::string what;
        std::vector<ScriptGap> gaps;
    };
    std::vector<TextGaps> m_textGaps;
    std::optional<KitCoverage> m_coverage; // read when a text first needs it

    CheckReport &m_report;
    Severity m_least = Severity::Note;
    const DiscBranding &m_branding;
    const TCatalogue *m_other = nullptr;
    // Per item and key: the latest plain value and the latest value for each system, with its line.
    struct KeyValues
    {
        std::string plain;
        bool hasPlain = false;
        int plainLine = 0;
        std::map<std::string, std::pair<std::string, int>> bySystem; // suffix -> value, line
    };
    std::map<std::pair<int, std::string>, KeyValues> m_keyValues;
    std::string m_file;     // a catalogue per language: its name; empty for install.lis
    std::string m_language; // that catalogue's language
    TCatalogue m_catalogue;
    int m_line = 0;
    std::string m_lineText; // the line read last
    bool m_bom = false;
    int m_tabLineWithoutItem = 0; // a tab line read after the current item was created
    // Indexed by item and tab number (index 0 unused): a few bytes an item, as the catalogue
    // itself takes, not a tree node per line.
    std::vector<ItemLines> m_itemLines;
    std::vector<int> m_tabLines;               // tab number -> its line
    std::map<int, std::string> m_pictureNames; // item number -> latest picture name
    std::set<int> m_shownLarge;                // items that a single-item tab shows
    int m_firstWindowsLine = 0;                // the first line naming a target for Windows only
    int m_firstLinuxLine = 0;                  // the first line naming a target for Linux only
};

void Checker::lineIgnored(int lineNumber, const std::string &firstField)
{
    if (firstField.empty())
        return;
    if (lineNumber == 1 && m_bom) {
        const std::string rest = Trim(firstField.substr(3));
        if (rest == "0" || rest == "1" || rest == "2") {
            add(lineNumber, Severity::Warning, "byte-order-mark",
                "the file starts with a byte-order mark, which becomes part of the first field: this line is "
                "ignored; save the catalogue without a byte-order mark");
            return;
        }
    }
    const unsigned char first = static_cast<unsigned char>(firstField[0]);
    const bool looksNumeric = (first >= '0' && first <= '9') || first == '+' || first == '-';
    if (looksNumeric) {
        add(lineNumber, Severity::Warning, "ignored-line",
            "line ignored: its first field " + shownText(firstField) + " is not 0, 1 or 2");
    } else {
        add(lineNumber, Severity::Note, "remark", "line ignored (a remark)");
    }
}

void Checker::tabRead(int lineNumber, int tabNumber, const std::string &mode)
{
    if (m_tabLines.size() <= static_cast<std::size_t>(tabNumber))
        m_tabLines.resize(static_cast<std::size_t>(tabNumber) + 1);
    m_tabLines[static_cast<std::size_t>(tabNumber)] = lineNumber;
    m_tabLineWithoutItem = lineNumber;
    const std::string upper = UpperCase(mode);
    if (mode == "s") {
        add(lineNumber, Severity::Warning, "lower-case-s",
            "tab mode \"s\" shows one item large, but its pictures are reduced to 48x48: write \"S\" to keep "
            "their size");
    } else if (upper != "S" && upper != "M") {
        add(lineNumber, Severity::Warning, "unknown-mode",
            "tab mode " + shownText(mode) + " is neither S nor M: the tab is a list");
    }
}

void Checker::itemCreated(int lineNumber, int itemNumber, bool implicit)
{
    linesOf(itemNumber).item = lineNumber;
    m_tabLineWithoutItem = 0;
    if (implicit) {
        add(lineNumber, Severity::Warning, "attribute-before-item",
            "attribute line before any item line: it creates item 1 and sets its attribute");
    }
}

void Checker::attributeRead(int lineNumber, int itemNumber, const Attribute &attribute)
{
    const std::string &key = attribute.plainKey;
    const std::string &value = attribute.value;
    if (m_tabLineWithoutItem != 0) {
        add(lineNumber, Severity::Warning, "attribute-after-tab",
            "attribute line between the tab line on line " + std::to_string(m_tabLineWithoutItem)
                + " and that tab's first item line: it changes " + itemName(itemNumber) + " of the previous tab");
    }
    if (!attribute.known) {
        const std::size_t dot = key.rfind('.');
        const bool systemKey
            = dot != std::string::npos && readAttributeKey(key.substr(0, dot), m_catalogue.system).known;
        if (systemKey) {
            add(lineNumber, Severity::Warning, "unknown-system",
                "unknown key " + shownText(key) + ": ignored on every system (a value for one system is given with "
                    + shownText(key.substr(0, dot) + ".WINDOWS") + " or " + shownText(key.substr(0, dot) + ".LINUX")
                    + ")");
            return;
        }
        add(lineNumber, Severity::Warning, "unknown-key",
            key.empty() ? std::string("attribute line without a key: ignored")
                        : "unknown key " + shownText(key)
                    + ": ignored (keys are TITLE, DESCRIPTION, RTF, SETUPEXE, PARAMETERS, "
                      "MOREINFO, PICTURE, each also for one system with .WINDOWS or .LINUX)");
        return;
    }
    KeyValues &values = m_keyValues[{itemNumber, key}];
    if (attribute.suffixed) {
        values.bySystem[attribute.key.substr(key.size() + 1)] = {value, lineNumber};
    } else {
        values.plain = value;
        values.hasPlain = true;
        values.plainLine = lineNumber;
    }
    if (attribute.valueCut) {
        add(lineNumber, Severity::Warning, "value-cut",
            "the value is cut at its first comma: only " + shownText(value) + " is kept");
    }
    if (!attribute.applied)
        return;
    ItemLines &lines = linesOf(itemNumber);
    if (key == "PICTURE") {
        lines.picture = lineNumber;
        m_pictureNames[itemNumber] = value;
    } else if (key == "RTF") {
        lines.rtf = lineNumber;
    } else if (key == "SETUPEXE") {
        lines.setup = lineNumber;
    } else if (key == "PARAMETERS") {
        lines.parameters = lineNumber;
    } else if (key == "MOREINFO") {
        lines.moreInfo = lineNumber;
    } else if (key == "TITLE") {
        lines.title = lineNumber;
    } else if (key == "DESCRIPTION") {
        lines.description = lineNumber;
    }
}

void Checker::checkRawBytes(const std::string &path)
{
    QByteArray bytes;
    if (!ReadRegularFile(path, bytes))
        return; // the loader reports it
    m_bom = bytes.startsWith("\xEF\xBB\xBF");
    const TextCut cut = textCut(bytes);
    switch (cut.kind) {
    case TextCut::None:
        return;
    case TextCut::Utf16:
        add(0, Severity::Error, "utf-16",
            "saved as UTF-16: save it as ANSI or UTF-8 (the launcher reads the catalogue's bytes, and UTF-16's "
            "first NUL byte ends them: it reads almost nothing and shows the error \"List index out of bounds (0)\" "
            "or stops loading)");
        return;
    case TextCut::Nul:
        add(cut.line, Severity::Warning, "nul-byte",
            "a NUL byte ends the catalogue here: the rest of this line and the " + std::to_string(cut.rest)
                + " bytes after it are not read");
        return;
    }
}

void Checker::checkTree()
{
    const DiscTree tree = readDiscTree(m_catalogue.basepath);
    if (!tree.error.empty()) {
        add(0, Severity::Warning, "unreadable-folder",
            "a folder of the disc can't be read (" + escapedText(tree.error)
                + "): what it holds is not checked, and autorun-pack can't pack it");
    }
    for (const DiscLink &link : tree.links) {
        const std::string problem = linkProblem(link);
        if (problem.empty()) {
            addIn(escapedText(link.name), Severity::Note, "link",
                "a link to " + shownText(link.target)
                    + ": a disc has no links, so autorun-pack puts a copy of what it names in its place");
            continue;
        }
        const bool outside = link.kind == DiscLink::Kind::Outside;
        const bool loop = link.kind == DiscLink::Kind::Loop;
        addIn(escapedText(link.name), Severity::Error,
            outside    ? "link-outside-disc"
                : loop ? "link-loop"
                       : "link-to-nothing",
            "a link that " + escapedText(problem) + ": a disc can't carry it"
                + (outside     ? " (on another machine it names nothing, or another file)"
                        : loop ? " (a copy of what it names would never end)"
                               : "")
                + ", and autorun-pack refuses to pack it; put the file or folder itself in its place");
    }
    for (const std::vector<std::string> &names : tree.caseClashes) {
        std::string others;
        for (std::size_t i = 1; i < names.size(); ++i)
            others += (i == 1 ? "" : i + 1 == names.size() ? " and " : ", ") + shownText(names[i]);
        addIn(escapedText(names.front()), Severity::Warning, "letter-case-clash",
            "differs only in letter case from " + others
                + ": Windows takes them as one name, and a disc's Windows (Joliet) names can't hold both, so Windows "
                  "users get one of them; rename them apart");
    }
    for (const std::string &name : tree.windowsKitNames) {
        const bool inf = LowerCase(name).starts_with("autorun.inf");
        addIn(escapedText(name), Severity::Warning, "windows-kit-name",
            std::string("Windows drops the trailing dots and blanks of a name, so it reads this file as ")
                + (inf ? "\"autorun.inf\", the file that tells Windows what to start from the disc (autorun-pack "
                         "writes its own)"
                       : "\"autorun.exe\", the Windows launcher (autorun-pack puts its own on the disc)")
                + ": rename it or remove it from the disc");
    }
}

Checker::ItemLines &Checker::linesOf(int item)
{
    if (m_itemLines.size() <= static_cast<std::size_t>(item))
        m_itemLines.resize(static_cast<std::size_t>(item) + 1);
    return m_itemLines[static_cast<std::size_t>(item)];
}

int Checker::lineOf(int item, int ItemLines::*key) const
{
    if (item < 0 || static_cast<std::size_t>(item) >= m_itemLines.size())
        return 0;
    const ItemLines &lines = m_itemLines[static_cast<std::size_t>(item)];
    return lines.*key != 0 ? lines.*key : lines.item;
}

std::string Checker::checkName(int line, const std::string &what, const std::string &name)
{
    const FoundName lookup = FindDiscName(m_catalogue.basepath, name);
    const std::string &path = lookup.path;
    // The name as the lookup read it: its bytes, or their Windows-1252 reading in UTF-8.
    const bool windows1252 = lookup.reading == NameReading::Windows1252;
    const std::string read = windows1252 ? fromQString(toDisplay(name)) : name;
    const std::string written = joinedAsWritten(m_catalogue.basepath, read);
    if (windows1252) {
        add(line, Severity::Note, "windows-1252-name",
            what + " " + shownText(name)
                + " is written in Windows-1252 (not UTF-8), and the disc names the file in UTF-8: it is found by the "
                  "name's Windows-1252 reading, as Windows reads it, on Linux too");
    }
    if (ClimbsAbove(name)) {
        const std::string here = std::filesystem::path(path).lexically_normal().string();
        add(line, Severity::Warning, "outside-disc",
            what + " " + shownText(name) + " lies outside the disc (its \"..\" climb above the disc's folder): "
                + (pathExists(path) ? "it is " + shownText(here) + " here, and " : std::string())
                + "it works only on machines that have a file at that place; put it on the disc and name it from the "
                  "disc's folder");
    }
    if (!pathExists(written) && pathExists(path)) {
        const std::size_t base = m_catalogue.basepath.size();
        std::string found = path.substr(base);
        std::string foundAsWritten = found; // in the catalogue's own separators
        if (name.find('\\') != std::string::npos)
            std::replace(foundAsWritten.begin(), foundAsWritten.end(), '/', '\\');
        add(line, Severity::Warning, "letter-case",
            what + " " + shownText(name) + " is found only as " + shownText(found)
                + ": the launcher finds it by ignoring letter case, but other programs on Linux may not; rename the "
                  "file to "
                + shownText(written.substr(base)) + " or write " + shownText(foundAsWritten)
                + " in the catalogue so that both match");
    } else if (name.find('\\') != std::string::npos && pathExists(path)) {
        add(line, Severity::Note, "backslash",
            what + " " + shownText(name) + " uses \"\\\" between folders: it works here and on Windows");
    }
    return path;
}

std::string Checker::itemName(int item) const
{
    const std::string &title = m_catalogue.item(item - 1).title;
    return "item " + std::to_string(item)
        + (title.empty() ? std::string(" (without a title)") : " " + shownText(title));
}

void Checker::checkTabs(bool loadingStopped)
{
    const TCatalogue &c = m_catalogue;
    for (int k = 1; k <= c.tabcount; ++k) {
        const int start = c.tabs[static_cast<std::size_t>(k)].start;
        const int next = k < c.tabcount ? c.tabs[static_cast<std::size_t>(k) + 1].start : c.itemcount + 1;
        if (next > start)
            continue;
        const int line = static_cast<std::size_t>(k) < m_tabLines.size() ? m_tabLines[static_cast<std::size_t>(k)] : 0;
        if (start - 1 < c.itemcount) {
            add(line, Severity::Warning, "empty-tab",
                "this tab has no items: it shows the item that follows it, " + itemName(start) + " of a later tab");
        } else {
            add(line, Severity::Error, "empty-last-tab",
                "this tab has no items and none follow it: choosing it shows the error \"List index out of "
                "bounds ("
                    + std::to_string(c.itemcount) + ")\""
                    + (k == 1 && !loadingStopped ? ", already when the window opens" : ""));
        }
    }
    if (loadingStopped)
        return; // the rest speaks of the first view, which a stop leaves out
    if (c.itemcount == 0 && c.tabcount == 0)
        add(0, Severity::Error, "no-items",
            "the catalogue has no items: the window shows the error \"List index out of bounds (0)\" when it opens");
    if (c.tabcount >= 1 && c.tabs[1].start > 1) {
        const int before = c.tabs[1].start - 1;
        const std::string which = before == 1 ? "item 1 comes" : "items 1 to " + std::to_string(before) + " come";
        if (c.tabcount >= 2) {
            add(lineOf(1, &ItemLines::item), Severity::Warning, "item-before-tab",
                which + " before the first tab line: shown nowhere");
        } else {
            add(lineOf(1, &ItemLines::item), Severity::Warning, "item-before-tab",
                which + " before the only tab line: the list shows every item, but row r is drawn with item r + "
                    + std::to_string(before + 1) + " while Install acts on item r + 1");
        }
    }
}

void Checker::checkPicture(int item, const Titemrecord &record)
{
    const int line = lineOf(item, &ItemLines::picture);
    if (record.picture) {
        checkName(line, "picture", m_pictureNames[item]);
        return;
    }
    // Only single-item tabs show a missing picture as an empty area worth mentioning.
    if (m_shownLarge.count(item))
        add(line, Severity::Note, "no-picture", "item shown large without a picture");
}

void Checker::checkDocument(int item, const Titemrecord &record, bool whole)
{
    const int line = lineOf(item, &ItemLines::rtf);
    if (record.rtf.empty()) {
        if (whole) {
            add(line, Severity::Warning, "no-document",
                itemName(item)
                    + " has no RTF document: when the user chooses it, the document pane goes on showing the "
                      "document shown before (blank when there was none); name its document with an RTF line");
        }
        return;
    }
    const std::string path = checkName(line, "document", record.rtf);
    // Catalogues often name one document for many items: read each file once.
    const auto known = m_documents.find(path);
    DocumentVerdict &verdict = known != m_documents.end() ? known->second : (m_documents[path] = readDocument(path));
    if (!verdict.text.isEmpty()) {
        noteText(line, "document " + shownText(record.rtf), verdict.text);
        verdict.text.clear();
    }
    switch (verdict.kind) {
    case DocumentVerdict::Rtf:
        break;
    case DocumentVerdict::Unreadable:
        add(line, Severity::Error, "missing-document",
            "document " + shownText(record.rtf)
                + " can't be opened: showing the item gives the error \"Cannot open file " + escapedText(path) + "\"");
        return;
    case DocumentVerdict::NotText:
        add(line, Severity::Error, "not-text",
            "document " + shownText(record.rtf)
                + " is neither RTF nor text: showing the item gives the error \"Failed "
                  "to Load Stream\"");
        return;
    case DocumentVerdict::Plain:
        add(line, Severity::Note, "not-rtf",
            "document " + shownText(record.rtf)
                + " is plain text (it does not start with {\\rtf): it is shown as it stands, in the pane's font");
        return;
    case DocumentVerdict::LateRtf:
        add(line, Severity::Warning, "rtf-not-first",
            "document " + shownText(record.rtf)
                + " has a byte-order mark or blanks before its {\\rtf: it is shown as plain text, its RTF markup "
                  "included; save it again so that it starts with {\\rtf");
        return;
    }
    if (verdict.rtf.error != RtfError::None) {
        add(line, Severity::Warning, "rtf-problem",
            "document " + shownText(record.rtf) + " has " + rtfErrorText(verdict.rtf.error) + " at byte "
                + std::to_string(verdict.rtf.offset) + ": what can be read is shown");
    }
}

Checker::DocumentVerdict Checker::readDocument(const std::string &path)
{
    DocumentVerdict verdict;
    QByteArray bytes;
    if (!ReadRegularFile(path, bytes)) {
        verdict.kind = DocumentVerdict::Unreadable;
        return verdict;
    }
    if (!isRtf(bytes)) {
        QTextDocument document;
        verdict.kind
            = loadRichText(bytes, document) == RichTextError::None ? DocumentVerdict::Plain : DocumentVerdict::NotText;
        if (verdict.kind == DocumentVerdict::Plain)
            verdict.text = documentText(document);
        const qsizetype rtf = bytes.left(64).indexOf("{\\rtf");
        if (verdict.kind == DocumentVerdict::Plain && rtf > 0
            && bytes.left(rtf).replace("\xEF\xBB\xBF", "").trimmed().isEmpty())
            verdict.kind = DocumentVerdict::LateRtf;
        return verdict;
    }
    QTextDocument document;
    verdict.kind = DocumentVerdict::Rtf;
    verdict.rtf = readRtf(bytes, document);
    verdict.text = documentText(document);
    return verdict;
}

// The first bytes of a regular file, read without waiting; empty when it can't be read.
std::string fileHead(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    char head[16];
    ssize_t got = 0;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        got = ::read(fd, head, sizeof head);
    ::close(fd);
    return got > 0 ? std::string(head, std::size_t(got)) : std::string();
}

// How the launcher's shell will carry out a request: the same planning step it takes itself.
// A desktop has an opener: that this machine lacks one says nothing about the disc.
ShellStart plannedStart(const std::string &file, const std::string &directory)
{
    const char *pathValue = std::getenv("PATH");
    ShellStart start = planShellStart(ShellRequest {file, "", directory, 0}, pathValue ? pathValue : "");
    if (start.problem == ShellStart::Problem::NoOpener)
        start.kind = ShellStart::Kind::Opener;
    return start;
}

// Why a planned start starts nothing, for "<what> <name> ...: <action> does nothing visible".
std::string whyNothing(ShellStart::Problem problem)
{
    switch (problem) {
    case ShellStart::Problem::None:
    case ShellStart::Problem::Missing:
    case ShellStart::Problem::NoOpener:
        break;
    case ShellStart::Problem::NotAFile:
        return "is a device, pipe or socket, not a file or folder";
    case ShellStart::Problem::MissingInterpreter:
        return "names an interpreter in its first line (#!) that is not a program here";
    case ShellStart::Problem::TooLong:
        return "is longer than the system lets a program be started with";
    case ShellStart::Problem::OpenQuote:
        return "is given PARAMETERS with a double quote that is never closed, so it is not started";
    }
    return "does not exist";
}

bool isFolder(const std::string &path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Windows chooses how to start a file by its name's ending, Linux by its contents: an ELF
// program, or a script (a shell script on Windows is a file no program of Windows' own opens).
Checker::Target Checker::targetOf(const std::string &path, const ShellStart &start)
{
    if (start.kind == ShellStart::Kind::Nothing || isFolder(path))
        return {}; // missing or not started on any system, or a folder that every system shows
    std::string name = path.substr(path.rfind('/') + 1);
    for (char &c : name)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const auto endsWith = [&name](std::string_view ending) {
        return name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
    };
    for (const char *ending : {".exe", ".com", ".bat", ".cmd", ".msi"}) {
        // A Windows name that Linux starts through the interpreter its first line names serves both.
        if (endsWith(ending))
            return start.kind == ShellStart::Kind::Interpreter ? Target {}
                                                               : Target {System::Windows, "a Windows program"};
    }
    if (endsWith(".sh"))
        return {System::Linux, "a shell script, for Linux", ", which has no program for shell scripts of its own"};
    if (fileHead(path).compare(0, SELFMAG, ELFMAG) == 0)
        return {System::Linux, "a Linux program"};
    return {};
}

// Every target first: whether the disc serves one system or both decides how much a target
// for one system only matters.
void Checker::findSystems()
{
    for (int item = 1; item <= m_catalogue.itemcount; ++item) {
        // What the other system reads for the item counts too: it is served by its own values.
        for (const TCatalogue *catalogue : {static_cast<const TCatalogue *>(&m_catalogue), m_other}) {
            if (catalogue && item <= catalogue->itemcount)
                findSystems(item, catalogue->item(item - 1), catalogue->system);
        }
    }
}

// The line that gives an item's key its value on `system` (the item's line when none does).
int Checker::lineFor(int item, const std::string &key, DiscSystem system) const
{
    const auto found = m_keyValues.find({item, key});
    if (found != m_keyValues.end()) {
        const auto own = found->second.bySystem.find(systemKeyName(system));
        if (own != found->second.bySystem.end())
            return own->second.second;
        if (found->second.hasPlain)
            return found->second.plainLine;
    }
    return lineOf(item, &ItemLines::item);
}

void Checker::findSystems(int item, const Titemrecord &record, DiscSystem reader)
{
    {
        for (const bool setup : {true, false}) {
            const std::string &name = setup ? record.setupexe : record.moreinfo;
            if (name.empty() || (!setup && isAddress(name)))
                continue;
            const std::string path = DiscPath(m_catalogue.basepath, name);
            const System system = targetOf(path, plannedStart(path, setup ? ExtractFilePath(path) : "")).system;
            int &first = system == System::Windows ? m_firstWindowsLine : m_firstLinuxLine;
            if (system != System::Both && first == 0)
                first = lineFor(item, setup ? "SETUPEXE" : "MOREINFO", reader);
        }
    }
}

// A disc whose targets for one system are all for the same system is meant for that system:
// its author knows, a note. A disc with targets for each system is meant for both, and an
// item whose Install or More Info works on one of them only is likely an oversight: a warning
// that names where the disc serves the other system.
bool Checker::checkSystems(int line, const std::string &name, const Target &target, const std::string &action,
    const std::string &code, bool ownValue)
{
    if (target.system == System::Both)
        return false;
    const bool windows = target.system == System::Windows;
    if (ownValue) {
        // The value this system reads, where the other reads another: only this system matters.
        const bool here = windows == (m_catalogue.system == DiscSystem::Windows);
        if (!here) {
            add(line, Severity::Warning, code + "-wrong-system",
                name + " is " + target.what + ", but it is the value for " + systemName() + ": " + action
                    + (windows ? " does nothing useful there unless Wine is installed"
                               : " does nothing useful there" + std::string(target.why)));
            return true;
        }
        if (windows) // what Windows does with its own program, which this machine can't plan
            add(line, Severity::Note, code + "-windows", name + " is " + target.what + ": " + action + " starts it");
        return windows;
    }
    std::string message = name + " is " + target.what + ": "
        + (windows ? action + " starts it on Windows; on Linux, " + action
                    + " does nothing useful unless Wine is installed"
                   : "on Windows" + std::string(target.why) + ", " + action + " does nothing useful");
    const int other = windows ? m_firstLinuxLine : m_firstWindowsLine;
    if (other != 0) {
        message += std::string("; the disc also serves ") + (windows ? "Linux" : "Windows") + " (line "
            + std::to_string(other) + "), whose users will see this item too: say in its description that it is for "
            + (windows ? "Windows" : "Linux") + " only";
    }
    add(line, other != 0 ? Severity::Warning : Severity::Note, code + (windows ? "-windows-only" : "-linux-only"),
        message);
    return windows;
}

void Checker::checkSetup(int item, const Titemrecord &record, bool whole)
{
    const int line = lineOf(item, &ItemLines::setup);
    if (record.setupexe.empty()) {
        if (whole) {
            add(line, Severity::Warning, "no-setup",
                itemName(item)
                    + " has no SETUPEXE: its Install button stays enabled, and clicking it (or double-clicking the "
                      "item) does nothing; name its setup program with a SETUPEXE line, or say in its description that "
                      "there is nothing to install");
        }
        return;
    }
    const std::string path = checkName(line, "setup program", record.setupexe);
    const std::string name = "setup program " + shownText(record.setupexe);
    const ShellStart start = plannedStart(path, ExtractFilePath(path));
    const bool ownValue = differs(item, &Titemrecord::setupexe);
    if (checkSystems(line, name, targetOf(path, start), "Install", "setup", ownValue))
        return;
    switch (start.kind) {
    case ShellStart::Kind::Direct:
        if (ownValue)
            add(line, Severity::Note, "setup-program", "Install starts the " + name);
        return;
    case ShellStart::Kind::Interpreter:
        add(line, Severity::Note, "setup-interpreter",
            name + " is started through the interpreter its first line names, " + shownText(start.argv.front())
                + (::access(path.c_str(), X_OK) == 0 ? "" : ", also without execute permission here"));
        return;
    case ShellStart::Kind::Opener:
        if (isFolder(path)) {
            add(line, Severity::Warning, "setup-folder",
                name + " is a folder: Install hands it to the desktop's opener, which shows the folder");
        } else {
            add(line, Severity::Warning, "setup-not-executable",
                name
                    + " is not executable here and names no interpreter (#!): it is handed to the desktop's opener, "
                      "which may not run it");
        }
        return;
    case ShellStart::Kind::Nothing:
        break;
    }
    add(line, Severity::Warning, start.problem == ShellStart::Problem::Missing ? "missing-setup" : "setup-not-started",
        name + " " + whyNothing(start.problem) + ": Install does nothing visible");
}

bool Checker::differs(int item, std::string Titemrecord::*field) const
{
    if (!m_other || item > m_other->itemcount)
        return false;
    return m_other->item(item - 1).*field != m_catalogue.item(item - 1).*field;
}

void Checker::checkParameters(int item, const Titemrecord &record)
{
    if (record.parameters.empty())
        return;
    const int line = lineOf(item, &ItemLines::parameters);
    const std::string name = "PARAMETERS " + shownText(record.parameters);
    if (record.setupexe.empty()) {
        add(line, Severity::Warning, "parameters-without-setup",
            name + " are for a setup program, and " + itemName(item) + " names none: they do nothing");
        return;
    }
    const std::optional<std::vector<std::string>> arguments = splitWindowsParameters(record.parameters);
    if (!arguments) {
        add(line, Severity::Error, "parameters-open-quote",
            name
                + " have a double quote that is never closed: the launcher does not start the setup program "
                  "with them (what they mean is not known); close the quote");
        return;
    }
    std::string list;
    for (const std::string &argument : *arguments)
        list += (list.empty() ? "" : " ") + shownText(argument);
    add(line, Severity::Note, "setup-parameters",
        "Install hands the setup program " + name + ": Windows gives them to it as written, Linux as the "
            + std::to_string(arguments->size()) + " argument(s) Windows cuts them into"
            + (arguments->empty() ? std::string() : ", " + list));
}

void Checker::checkSystemValues()
{
    for (const auto &[where, values] : m_keyValues) {
        for (const auto &[suffix, value] : values.bySystem) {
            if (values.hasPlain && value.first == values.plain) {
                add(value.second, Severity::Note, "same-as-plain",
                    where.second + "." + suffix + " gives the value " + where.second
                        + " gives too: the line changes nothing");
            }
        }
    }
}

void Checker::checkMoreInfo(int item, const Titemrecord &record)
{
    const int line = lineOf(item, &ItemLines::moreInfo);
    if (record.moreinfo.empty())
        return;
    const bool address = isAddress(record.moreinfo);
    const bool mail = startsWithNoCase(record.moreinfo, "MAILTO:");
    if (!address)
        checkName(line, "More Info target", record.moreinfo);
    const std::string path = moreInfoTarget(m_catalogue.basepath, record.moreinfo);
    const ShellStart start = plannedStart(path, "");
    const std::string name = (address ? "More Info address " : "More Info target ") + shownText(record.moreinfo);
    if (!address
        && checkSystems(
            line, name, targetOf(path, start), "More Info", "moreinfo", differs(item, &Titemrecord::moreinfo)))
        return;
    switch (start.kind) {
    case ShellStart::Kind::Direct:
        add(line, Severity::Note, "moreinfo-program", "More Info starts the program " + shownText(record.moreinfo));
        return;
    case ShellStart::Kind::Interpreter:
        add(line, Severity::Note, "moreinfo-program",
            "More Info starts " + shownText(record.moreinfo) + " through the interpreter its first line names, "
                + shownText(start.argv.front()));
        return;
    case ShellStart::Kind::Opener:
        if (mail) {
            add(line, Severity::Note, "mail-address",
                "More Info opens a new message to " + shownText(record.moreinfo) + " in the user's mail program");
        } else if (address) {
            add(line, Severity::Note, "web-address",
                "More Info opens the web address " + shownText(record.moreinfo) + " in the user's web browser");
        } else {
            add(line, Severity::Note, "local-document",
                std::string(isFolder(path) ? "More Info opens the folder " : "More Info opens the document ")
                    + shownText(record.moreinfo));
        }
        return;
    case ShellStart::Kind::Nothing:
        break;
    }
    if (start.problem == ShellStart::Problem::Missing) {
        add(line, Severity::Warning, "missing-moreinfo",
            name + " is taken as a file in the disc folder and does not exist: More Info does nothing visible"
                + (hasUrlScheme(record.moreinfo)
                        ? std::string("; only http:, https: and mailto: are taken as addresses")
                        : std::string()));
    } else {
        add(line, Severity::Warning, "moreinfo-not-started",
            name + " " + whyNothing(start.problem) + ": More Info does nothing visible");
    }
}

void Checker::checkItems(bool loadingStopped)
{
    for (int k = 1; k <= m_catalogue.tabcount; ++k) {
        if (m_catalogue.tabs[static_cast<std::size_t>(k)].single)
            m_shownLarge.insert(m_catalogue.tabs[static_cast<std::size_t>(k)].start);
    }
    findSystems();
    // Items before the first of several tabs are shown nowhere (checkTabs says so): what they
    // lack matters to no one.
    const int firstShown = m_catalogue.tabcount >= 2 ? m_catalogue.tabs[1].start : 1;
    for (int item = 1; item <= m_catalogue.itemcount; ++item) {
        const Titemrecord &record = m_catalogue.item(item - 1);
        const bool whole = item >= firstShown && !(loadingStopped && item == m_catalogue.itemcount);
        checkPicture(item, record);
        if (item >= firstShown) {
            noteText(lineOf(item, &ItemLines::title), "the title of " + itemName(item), toDisplay(record.title));
            noteText(lineOf(item, &ItemLines::description), "the description of " + itemName(item),
                toDisplay(record.description));
        }
        checkDocument(item, record, whole);
        checkSetup(item, record, whole);
        checkParameters(item, record);
        checkMoreInfo(item, record);
    }
    checkSystemValues();
}

const KitCoverage &Checker::coverage()
{
    if (!m_coverage)
        m_coverage.emplace();
    return *m_coverage;
}

void Checker::noteText(int line, const std::string &what, const QString &text)
{
    // Text in ASCII alone is drawn by every font the kit carries.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return;
    std::vector<ScriptGap> gaps = coverage().gaps(text);
    if (!gaps.empty())
        m_textGaps.push_back(TextGaps {line, what, std::move(gaps)});
}

// The kit carries DejaVu Sans and Liberation; what they lack, autorun-pack cuts out of this
// machine's fonts and puts beside them. Only what no font here draws is something to mend.
void Checker::checkScripts()
{
    // The launcher's own words in the catalogue's language.
    const DiscBranding &branding = m_branding;
    const std::string language = m_file.empty() ? (branding.language.empty() ? "en" : branding.language) : m_language;
    noteText(0, "the launcher's own text in " + language, QString::fromStdString(wordsText(language)));
    // The About box's text: the disc's own, or the one built into the launcher (once, with install.lis).
    const QByteArray about = branding.aboutTextFile.empty() ? ReadResource(":/about/text") : branding.aboutText;
    if (!about.isEmpty() && m_file.empty()) {
        noteText(0,
            branding.aboutTextFile.empty() ? std::string("the About text")
                                           : "the About text " + shownText(branding.aboutTextFile),
            brandingTextShown(about));
    }
    // The About text for the readers of this catalogue's language, when the disc has one.
    for (const BrandingText &text : branding.aboutTexts) {
        if (chooseLanguage({text.language}, {language}) < 0)
            continue;
        noteText(0, "the About text " + shownText(text.file), brandingTextShown(text.text));
    }
    if (m_textGaps.empty())
        return;
    for (const TextGaps &text : m_textGaps)
        mergeGaps(m_report.textGaps, text.gaps);
    const FallbackPlan plan = planFallback(m_report.textGaps);
    const auto fontOf = [&plan](char32_t c) -> const FallbackFont * {
        for (const FallbackFont &font : plan.fonts) {
            if (font.characters.find(c) != std::u32string::npos)
                return &font;
        }
        return nullptr;
    };
    const auto join = [](const std::vector<std::string> &parts) {
        std::string text;
        for (std::size_t i = 0; i < parts.size(); ++i)
            text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
        return text;
    };
    for (const TextGaps &text : m_textGaps) {
        std::vector<std::string> drawn, families, missing, packages;
        for (const ScriptGap &gap : text.gaps) {
            ScriptGap lacking {gap.script, {}};
            for (char32_t c : gap.characters) {
                const FallbackFont *font = fontOf(c);
                if (!font)
                    lacking.characters += c;
                else if (std::find(families.begin(), families.end(), font->family) == families.end())
                    families.push_back(font->family);
            }
            if (lacking.characters.empty()) {
                drawn.push_back(describeGap(gap));
            } else {
                missing.push_back(describeGap(lacking));
                const std::string package = fontPackageFor(gap.script);
                if (std::find(packages.begin(), packages.end(), package) == packages.end())
                    packages.push_back(package);
            }
        }
        if (missing.empty()) {
            add(text.line, Severity::Note, "script-not-in-kit",
                text.what + " uses " + join(drawn) + ", which the kit's fonts do not draw: this machine's font "
                    + join(families) + " does, and autorun-pack puts those characters of it on the disc");
        } else {
            add(text.line, Severity::Warning, "no-font-for-script",
                text.what + " uses " + join(missing)
                    + ", which neither the kit's fonts nor any font on this machine draws: on a machine without "
                      "such a font it shows as boxes; install the Debian package "
                    + join(packages) + " and pack again (autorun-pack puts what it needs of it on the disc)");
        }
    }
}

// What a file that is not a Windows bitmap is instead, from its first bytes.
std::string whatFileIs(const std::string &head)
{
    struct Signature
    {
        const char *bytes;
        std::size_t size;
        const char *what;
    };
    // clang-format off
    static const Signature signatures[] = {
        {"\x89PNG\r\n\x1a\n", 8, "a PNG image"},
        {"\xFF\xD8\xFF",       3, "a JPEG image"},
        {"GIF8",                4, "a GIF image"},
        {"II*\0",               4, "a TIFF image"},
        {"MM\0*",               4, "a TIFF image"},
        {"\0\0\1\0",            4, "a Windows icon"},
        {"BM",                  2, "a Windows bitmap that is damaged or of a kind that can't be read"},
        {"{\\rtf",              5, "an RTF document"},
        {"%PDF",                4, "a PDF document"},
        {"MZ",                  2, "a Windows program"},
        {"\x7F" "ELF",           4, "a Linux program"},
        {"PK\3\4",              4, "a ZIP archive"},
    };
    // clang-format on
    if (head.empty())
        return "an empty file";
    if (head.size() >= 12 && head.compare(0, 4, "RIFF") == 0 && head.compare(8, 4, "WEBP") == 0)
        return "a WebP image";
    for (const Signature &signature : signatures) {
        if (head.size() >= signature.size && head.compare(0, signature.size, signature.bytes, signature.size) == 0)
            return signature.what;
    }
    return std::string();
}

std::string Checker::stopMessage(const Exception &error) const
{
    const std::string consequence = "loading stops here with the error \"" + escapedText(error.Message())
        + "\": the lines after it are not read, and the window opens without its first view";
    // Only a PICTURE line stops loading: name the picture and say what it is.
    TMysplit::SplitFirst(m_lineText, ",");
    const std::string key = UpperCase(Trim(TMysplit::SplitNext()));
    if (m_line == 0 || readAttributeKey(key, m_catalogue.system).key != "PICTURE")
        return consequence;
    const std::string name = Trim(TMysplit::SplitNext());
    const std::string path = DiscPath(m_catalogue.basepath, name);
    std::string what;
    if (dynamic_cast<const EInvalidGraphic *>(&error)) {
        const std::string kind = whatFileIs(fileHead(path));
        what = kind.empty() ? "is not a Windows bitmap" : "is " + kind + ", not a Windows bitmap";
    } else if (!pathExists(path))
        what = "does not exist";
    else if (isFolder(path))
        what = "is a folder";
    else if (!FileExists(path))
        what = "is a device, pipe or socket, not a file";
    else
        what = "can't be read";
    return "picture " + shownText(name) + " " + what + ": " + consequence;
}

void Checker::run(const std::string &folder, const std::string &language, const std::string &file)
{
    m_catalogue.basepath = discFolder(folder);
    m_language = language;
    m_file = file;
    const std::string path = file.empty() ? CataloguePath(m_catalogue.basepath) : m_catalogue.basepath + file;
    if (!file.empty()) {
        checkRawBytes(path);
        load(path);
        return;
    }
    if (!FileExists(path)) {
        add(0, Severity::Error, "no-catalogue",
            "file " + escapedText(m_catalogue.basepath) + "install.lis does not exist: the launcher says so and ends");
        return;
    }
    m_report.catalogue = path;
    if (path != m_catalogue.basepath + "install.lis")
        add(0, Severity::Warning, "letter-case",
            "the catalogue is found only as " + shownText(path.substr(m_catalogue.basepath.size()))
                + ": the launcher finds it by ignoring letter case, but other programs on Linux may not; rename it "
                  "to \"install.lis\"");
    checkRawBytes(path);
    checkTree();
    load(path);
}

void Checker::load(const std::string &path)
{
    try {
        LoadCatalogue(
            m_catalogue, path,
            [this](const std::string &caption) { noteText(m_line, "tab caption", toDisplay(caption)); }, this);
    } catch (const Exception &error) {
        add(m_line, Severity::Error, "loading-stops", stopMessage(error));
        // The checks below speak of what was read; the first view is not set up.
        checkTabs(true);
        checkItems(true);
        checkScripts();
        return;
    }
    checkTabs(false);
    checkItems(false);
    checkScripts();
}

// The reports of one catalogue as each system reads it, as one: a finding both make once,
// a finding of one system only with that system's name before it.
void mergeSystems(CheckReport &into, const CheckReport &windows, const CheckReport &linux)
{
    const auto key = [](const Finding &f) { return std::make_tuple(f.line, f.severity, f.code, f.message, f.file); };
    std::multiset<decltype(key(Finding {}))> onLinux;
    for (const Finding &f : linux.findings)
        onLinux.insert(key(f));
    const auto tagged = [](Finding f, const char *system) {
        f.message = std::string("on ") + system + ": " + f.message;
        return f;
    };
    for (const Finding &f : windows.findings) {
        const auto found = onLinux.find(key(f));
        if (found == onLinux.end()) {
            into.findings.push_back(tagged(f, "Windows"));
            continue;
        }
        onLinux.erase(found);
        into.findings.push_back(f);
    }
    for (const Finding &f : linux.findings) {
        const auto found = onLinux.find(key(f));
        if (found != onLinux.end()) {
            onLinux.erase(found);
            into.findings.push_back(tagged(f, "Linux"));
        }
    }
    for (const CheckReport *report : {&windows, &linux}) {
        for (const ScriptGap &gap : report->textGaps)
            mergeGaps(into.textGaps, {gap});
    }
    into.catalogue = windows.catalogue;
}

// Checks one catalogue (install.lis, or `file` for `language`) and returns its item count. A
// catalogue whose values differ by system is checked as each system reads it.
int checkCatalogueFile(CheckReport &report, Severity least, const DiscBranding &branding, const std::string &folder,
    const std::string &language = {}, const std::string &file = {})
{
    CheckReport first;
    Checker checker(first, least, branding, DiscSystem::Windows);
    checker.run(folder, language, file);
    report.systemValues = report.systemValues || checker.catalogue().systemValues;
    if (!checker.catalogue().systemValues) {
        report.findings.insert(report.findings.end(), first.findings.begin(), first.findings.end());
        for (const ScriptGap &gap : first.textGaps)
            mergeGaps(report.textGaps, {gap});
        report.catalogue = first.catalogue;
        return checker.itemCount();
    }
    TCatalogue linux;
    linux.basepath = discFolder(folder);
    linux.system = DiscSystem::Linux;
    try {
        LoadCatalogue(linux, file.empty() ? CataloguePath(linux.basepath) : linux.basepath + file, {});
    } catch (const Exception &) {
        // where loading stops is the Linux check's to say
    }
    CheckReport windowsReport;
    CheckReport linuxReport;
    Checker windowsChecker(windowsReport, least, branding, DiscSystem::Windows, &linux);
    windowsChecker.run(folder, language, file);
    Checker linuxChecker(linuxReport, least, branding, DiscSystem::Linux, &checker.catalogue());
    linuxChecker.run(folder, language, file);
    mergeSystems(report, windowsReport, linuxReport);
    return windowsChecker.itemCount();
}

} // namespace

TextCut textCut(const QByteArray &bytes)
{
    // UTF-16 starts with its byte-order mark, or, saved without one, has a NUL in every other
    // byte of Latin text (a catalogue or index starts with a digit, a letter or "#").
    const auto latinUtf16 = [&bytes](int zero) {
        return bytes.size() >= 4 && bytes[zero] == '\0' && bytes[zero + 2] == '\0' && bytes[1 - zero] != '\0'
            && bytes[3 - zero] != '\0';
    };
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || latinUtf16(0) || latinUtf16(1))
        return {TextCut::Utf16};
    const qsizetype nul = bytes.indexOf('\0');
    if (nul < 0)
        return {};
    // The line the NUL byte stands on, counting line ends as the loader cuts them.
    int line = 1;
    for (qsizetype i = 0; i < nul; ++i) {
        if (bytes[i] == '\r') {
            ++line;
            if (i + 1 < nul && bytes[i + 1] == '\n')
                ++i;
        } else if (bytes[i] == '\n') {
            ++line;
        }
    }
    return {TextCut::Nul, line, bytes.size() - nul - 1};
}

int CheckReport::exitStatus(bool strict) const
{
    if (catalogue.empty())
        return 2;
    return count(Severity::Error) > 0 || (strict && count(Severity::Warning) > 0) ? 1 : 0;
}

int CheckReport::count(Severity severity) const
{
    return static_cast<int>(std::count_if(
        findings.begin(), findings.end(), [severity](const Finding &f) { return f.severity == severity; }));
}

CheckReport CheckCatalogue(const std::string &folder, Severity least)
{
    CheckReport report;
    const DiscBranding branding = ReadDiscBranding(discFolder(folder));
    const int itemCount = checkCatalogueFile(report, least, branding, folder);
    std::stable_sort(report.findings.begin(), report.findings.end(),
        [](const Finding &a, const Finding &b) { return a.line < b.line; });
    if (report.catalogue.empty())
        return report;
    // Each catalogue per language, checked as install.lis is, after it.
    const std::string basepath = ExtractFilePath(report.catalogue);
    const std::vector<DiscCatalogue> languages = LanguageCatalogues(basepath);
    if (languages.empty())
        return report;
    const std::string mainLanguage = branding.language.empty() ? std::string("en") : branding.language;
    std::string list = "install.lis (" + mainLanguage + ")";
    const auto add = [&report, least](Severity severity, const char *code, const std::string &message) {
        if (severity >= least)
            report.findings.push_back(Finding {0, severity, code, message});
    };
    for (const DiscCatalogue &language : languages) {
        const std::string file = language.path.substr(basepath.size());
        list += ", " + escapedText(file) + " (" + language.language + ")";
        CheckReport own;
        const int languageItems = checkCatalogueFile(own, least, branding, basepath, language.language, file);
        std::stable_sort(own.findings.begin(), own.findings.end(),
            [](const Finding &a, const Finding &b) { return a.line < b.line; });
        if (languageItems != itemCount)
            add(Severity::Warning, "languages-differ",
                escapedText(file) + " has " + std::to_string(languageItems) + " item(s), install.lis "
                    + std::to_string(itemCount) + ": readers of " + language.language
                    + " see other products than the rest");
        if (UpperCase(language.language) == UpperCase(mainLanguage))
            add(Severity::Warning, "language-twice",
                escapedText(file) + " is in the language of install.lis (" + mainLanguage
                    + "): install.lis is opened for its readers, so " + escapedText(file) + " is never shown");
        report.findings.insert(report.findings.end(), own.findings.begin(), own.findings.end());
        for (const ScriptGap &gap : own.textGaps)
            mergeGaps(report.textGaps, {gap});
        report.systemValues = report.systemValues || own.systemValues;
    }
    add(Severity::Note, "languages",
        "the disc speaks " + std::to_string(languages.size() + 1) + " languages: " + list
            + "; each reader sees the first one of the reader's own languages, else install.lis");
    return report;
}

const char *severityName(Severity severity)
{
    switch (severity) {
    case Severity::Note:
        return "note";
    case Severity::Warning:
        return "warning";
    case Severity::Error:
        return "error";
    }
    return "note";
}

std::string formatFinding(const Finding &finding)
{
    std::string text = (finding.file.empty() ? std::string("install.lis") : finding.file) + ":";
    if (finding.line > 0)
        text += std::to_string(finding.line) + ":";
    return text + " " + severityName(finding.severity) + ": " + finding.message;
}

namespace {

std::string jsonString(const std::string &bytes)
{
    // Every JSON line is valid UTF-8: bytes that are not (a disc's Windows-1252) as the screen reads them.
    const std::string text = fromQString(toDisplay(bytes));
    std::string out = "\"";
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (b < 0x20) {
                static const char digits[] = "0123456789abcdef";
                out += "\\u00";
                out += digits[b >> 4];
                out += digits[b & 15];
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

} // namespace

std::string formatFindingJson(const Finding &finding)
{
    return "{\"line\":" + std::to_string(finding.line) + ",\"severity\":" + jsonString(severityName(finding.severity))
        + ",\"code\":" + jsonString(finding.code) + ",\"message\":" + jsonString(finding.message)
        + (finding.file.empty() ? std::string() : ",\"file\":" + jsonString(finding.file)) + "}";
}

std::string formatSummary(const CheckReport &report, bool strict)
{
    const int errors = report.count(Severity::Error);
    const int warnings = report.count(Severity::Warning);
    std::string text = std::to_string(errors) + " error(s), " + std::to_string(warnings) + " warning(s): ";
    if (report.exitStatus() == 2)
        return text + "no catalogue";
    // Links a disc can't carry stop the pack, not the launcher.
    const auto unpackable
        = [](const Finding &f) { return f.severity == Severity::Error && f.code.starts_with("link-"); };
    const bool packOnly = std::count_if(report.findings.begin(), report.findings.end(), unpackable) == errors;
    if (errors > 0 && packOnly)
        return text + "autorun-pack can't make a disc of the folder as it is";
    if (errors > 0)
        return text + "the launcher shows an error or stops loading";
    text += "the launcher loads and shows everything";
    if (strict && warnings > 0)
        text += ", but --strict counts the warnings as errors";
    return text;
}

std::string formatSummaryJson(const CheckReport &report, bool strict)
{
    return "{\"errors\":" + std::to_string(report.count(Severity::Error)) + ",\"warnings\":"
        + std::to_string(report.count(Severity::Warning)) + ",\"status\":" + std::to_string(report.exitStatus(strict))
        + ",\"summary\":" + jsonString(formatSummary(report, strict)) + "}";
}
