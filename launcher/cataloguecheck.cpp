/*
 * Checks a disc's catalogue for its author by loading it with the launcher's own loader and
 * collecting findings, each with a line, a severity and a code. While the loader reads, the
 * Checker, as its observer, judges single lines and records on which line each tab, item and
 * attribute stood. Once loading ends, it goes through the loaded tabs and items and the files they
 * name, and uses the recorded lines to place its findings. The raw bytes have to be examined
 * before loading, because judging the first line depends on what they start with. The findings are
 * then sorted by line, and separate functions turn one into text or JSON.
 */
#include "cataloguecheck.h"

#include "bytes.h"
#include "catalogue.h"
#include "errors.h"
#include "files.h"
#include "paths.h"
#include "richtext.h"
#include "rtfreader.h"

#include <QFile>
#include <QTextDocument>

#include <map>
#include <sys/stat.h>

namespace {

// A name or text from the catalogue, quoted, as the screen would show it.
std::string shownText(const std::string &bytes)
{
    // toStdString gives UTF-8, so text quoted in a message is UTF-8 whatever bytes the catalogue
    // holds. Quotes inside the text are not escaped here; jsonString does that for JSON output.
    return "\"" + toDisplay(bytes).toStdString() + "\"";
}

// stat follows links, so a link whose target is gone counts as missing. A folder counts as
// existing; checkSetup, which needs a regular file, tests for that itself.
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

// Only the text is upper-cased, so prefix must be given in upper case. A text shorter than the
// prefix can't match: "http" against "HTTP:" compares four characters with five.
bool startsWithNoCase(const std::string &text, const char *prefix)
{
    const std::string upper = UpperCase(text.substr(0, std::char_traits<char>::length(prefix)));
    return upper == prefix;
}

// The phrase is set into checkDocument's sentence after "has", so each one must read on from
// there. None and NotRtf have no phrase of their own and share the general one at the end.
const char *rtfProblem(RtfError error)
{
    switch (error) {
    case RtfError::None:
    case RtfError::NotRtf:
        break;
    case RtfError::UnbalancedGroups:
        return "unbalanced braces";
    case RtfError::TooDeep:
        return "groups nested too deep";
    case RtfError::WordTooLong:
        return "a control word or number too long";
    case RtfError::BinTooLarge:
        return "binary data longer than the file";
    case RtfError::BadPicture:
        return "a picture that can't be shown";
    case RtfError::TableTooLarge:
        return "a table wider or deeper than can be shown";
    case RtfError::TooLarge:
        return "more than the window shows; the rest is left out";
    }
    return "a problem";
}

// Serves one run: the maps and the line marks are filled as the catalogue loads and are not reset.
// The report is held by reference and must outlive the checker.
class Checker : public CatalogueObserver
{
public:
    explicit Checker(CheckReport &report)
        : m_report(report)
    {}

    void run(const std::string &folder);

    // Called before the loader acts on the line, so when loading throws, m_line is the line that
    // failed.
    void lineRead(int lineNumber, const std::string &) override { m_line = lineNumber; }
    void lineIgnored(int lineNumber, const std::string &firstField) override;
    void tabRead(int lineNumber, int tabNumber, const std::string &mode) override;
    void itemCreated(int lineNumber, int itemNumber, bool implicit) override;
    void attributeRead(int lineNumber, int itemNumber, const std::string &key, const std::string &value, bool known,
        bool valueCut) override;

private:
    void add(int line, Severity severity, const char *code, const std::string &message)
    {
        m_report.findings.push_back(Finding {line, severity, code, message});
    }
    void checkRawBytes(const std::string &path);
    void checkTabs();
    void checkItems();
    // Reports how name is found on this disc; returns the path the launcher will use.
    std::string checkName(int line, const std::string &what, const std::string &name);
    void checkPicture(int item, const Titemrecord &record);
    void checkDocument(int item, const Titemrecord &record);
    void checkSetup(int item, const Titemrecord &record);
    void checkMoreInfo(int item, const Titemrecord &record);
    int lineOf(int item, const std::string &key) const;

    // What reading one document gave. The field rtf is filled only when kind is Rtf.
    struct DocumentVerdict
    {
        enum Kind
        {
            Rtf,
            Plain,
            NotText,
            Unreadable
        } kind
            = Unreadable;
        RtfResult rtf;
    };
    static DocumentVerdict readDocument(const std::string &path);
    // By the path DiscPath returns, not the name as written, so different spellings that lead to
    // one path share a verdict.
    std::map<std::string, DocumentVerdict> m_documents;

    CheckReport &m_report;
    TCatalogue m_catalogue;
    int m_line = 0;
    // Set by checkRawBytes before loading starts, read by lineIgnored.
    bool m_bom = false;
    int m_tabLineWithoutItem = 0;                          // a tab line read after the current item was created
    std::map<int, int> m_itemLines;                        // item number -> its item line
    std::map<std::pair<int, std::string>, int> m_keyLines; // (item, key) -> latest line
    std::map<int, int> m_tabLines;                         // tab number -> its line
    std::map<int, std::string> m_pictureNames;             // item number -> latest picture name
};

void Checker::lineIgnored(int lineNumber, const std::string &firstField)
{
    // A blank line, or one that starts with a comma, has an empty first field and is passed over
    // without a finding. The test also keeps firstField[0] below within the text.
    if (firstField.empty())
        return;
    // The mark is three bytes long, so cutting them off leaves what the author typed: the mark
    // followed by "1" gives "1", a line that was meant to count. Any other rest goes on to the
    // ordinary tests below.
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
    // A first field such as "3" or "-1" looks like a mistyped line kind and earns a warning, while
    // one starting with a letter or ";" is taken for a remark and gets only a note.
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
    m_tabLines[tabNumber] = lineNumber;
    // Until the next item is created, the current item still belongs to an earlier tab;
    // attributeRead tests this mark to tell.
    m_tabLineWithoutItem = lineNumber;
    const std::string upper = UpperCase(mode);
    // The loader upper-cases the mode when it decides on the single-item view, but compares it
    // with "S" exactly when it sizes pictures. So "s" gives the large view with small pictures,
    // and has to be tested before the upper-cased comparison, which would accept it.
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
    m_itemLines[itemNumber] = lineNumber;
    // The loader announces an implicit item before the attribute that caused it. An attribute line
    // straight after the first tab line therefore gets the warning below and not the one about
    // changing an item of the previous tab.
    m_tabLineWithoutItem = 0;
    if (implicit) {
        add(lineNumber, Severity::Warning, "attribute-before-item",
            "attribute line before any item line: it creates item 1 and sets its attribute");
    }
}

void Checker::attributeRead(
    int lineNumber, int itemNumber, const std::string &key, const std::string &value, bool known, bool valueCut)
{
    if (m_tabLineWithoutItem != 0) {
        // Items are numbered from 1 in messages and callbacks but from 0 in item(), hence the - 1
        // here and in the checks below.
        const Titemrecord &record = m_catalogue.item(itemNumber - 1);
        add(lineNumber, Severity::Warning, "attribute-after-tab",
            "attribute line between the tab line on line " + std::to_string(m_tabLineWithoutItem)
                + " and that tab's first item line: it changes item " + std::to_string(itemNumber) + " "
                + shownText(record.title) + " of the previous tab");
    }
    // Returns before the key's line is recorded, so lineOf never leads to a line whose key had no
    // effect.
    if (!known) {
        add(lineNumber, Severity::Warning, "unknown-key",
            key.empty() ? std::string("attribute line without a key: ignored")
                        : "unknown key " + shownText(key)
                    + ": ignored (keys are TITLE, DESCRIPTION, RTF, SETUPEXE, "
                      "MOREINFO, PICTURE)");
        return;
    }
    // A repeated key overwrites its earlier line, so later findings point to the latest one.
    m_keyLines[{itemNumber, key}] = lineNumber;
    // The item record keeps the decoded picture but not its file name, which checkPicture needs.
    if (key == "PICTURE")
        m_pictureNames[itemNumber] = value;
    // For example "2,TITLE,One, two" leaves the title "One".
    if (valueCut) {
        add(lineNumber, Severity::Warning, "value-cut",
            "the value is cut at its first comma: only " + shownText(value) + " is kept");
    }
}

void Checker::checkRawBytes(const std::string &path)
{
    QByteArray bytes;
    if (!ReadRegularFile(path, bytes))
        return; // the loader reports it
    m_bom = bytes.startsWith("\xEF\xBB\xBF");
    const qsizetype nul = bytes.indexOf('\0');
    if (nul < 0)
        return;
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
    // The count leaves out the NUL itself: in a file of 10 bytes with the NUL at index 4, 5 bytes
    // follow it.
    add(line, Severity::Warning, "nul-byte",
        "a NUL byte ends the catalogue here: the rest of this line and the " + std::to_string(bytes.size() - nul - 1)
            + " bytes after it are not read");
}

// The best line for a finding about an item's attribute: the attribute's own latest line, else the
// line that created the item (as for an item with no RTF line), else 0.
int Checker::lineOf(int item, const std::string &key) const
{
    const auto found = m_keyLines.find({item, key});
    if (found != m_keyLines.end())
        return found->second;
    const auto itemLine = m_itemLines.find(item);
    return itemLine == m_itemLines.end() ? 0 : itemLine->second;
}

// Gives at most one finding, and a difference in letter case goes before a backslash. A name that
// leads to no file gets none here; the callers that care report it missing.
std::string Checker::checkName(int line, const std::string &what, const std::string &name)
{
    const std::string written = joinedAsWritten(m_catalogue.basepath, name);
    const std::string path = DiscPath(m_catalogue.basepath, name);
    if (!pathExists(written) && pathExists(path)) {
        // Cutting off basepath.size() bytes shows the path relative to the disc, and relies on the
        // path starting with basepath.
        add(line, Severity::Warning, "letter-case",
            what + " " + shownText(name) + " is found only as " + shownText(path.substr(m_catalogue.basepath.size()))
                + ": the letter case differs; it works here but may not on other systems");
    } else if (name.find('\\') != std::string::npos && pathExists(path)) {
        add(line, Severity::Note, "backslash",
            what + " " + shownText(name) + " uses \"\\\" between folders: it works here and on Windows");
    }
    return path;
}

// Needs a catalogue loaded to its end: after an early stop, a tab could look empty only because
// its items were not read.
void Checker::checkTabs()
{
    const TCatalogue &c = m_catalogue;
    for (int k = 1; k <= c.tabcount; ++k) {
        const int start = c.tabs[static_cast<std::size_t>(k)].start;
        // A tab ends where the next one starts, and the last one after the last item. With 4 items
        // and tabs starting at 1, 3 and 3, tab 2 has next 3 and start 3 and so is empty, while tab
        // 3 has next 5 and holds items 3 and 4.
        const int next = k < c.tabcount ? c.tabs[static_cast<std::size_t>(k) + 1].start : c.itemcount + 1;
        if (next > start)
            continue;
        const int line = m_tabLines[k];
        // start - 1 is the index of the item the tab would show. It is valid if some later tab has
        // items; otherwise start is itemcount + 1 and the index equals itemcount, the number
        // quoted in the error. Several empty tabs at the end each get that error.
        if (start - 1 < c.itemcount) {
            add(line, Severity::Warning, "empty-tab",
                "this tab has no items: it shows the item that follows it, item " + std::to_string(start) + " "
                    + shownText(c.item(start - 1).title) + " of a later tab");
        } else {
            add(line, Severity::Error, "empty-last-tab",
                "this tab has no items and none follow it: choosing it shows the error \"List index out of "
                "bounds ("
                    + std::to_string(c.itemcount) + ")\"" + (k == 1 ? ", already when the window opens" : ""));
        }
    }
    // Without items but with tabs, the loop above has already reported the tabs, so this covers
    // only a catalogue with neither.
    if (c.itemcount == 0 && c.tabcount == 0)
        add(0, Severity::Error, "no-items",
            "the catalogue has no items: the window shows the error \"List index out of bounds (0)\" when it opens");
    // The first tab starts at 1 unless items came before it. A start of 3 means two such items,
    // and also that item 1 exists and its line is recorded.
    if (c.tabcount >= 1 && c.tabs[1].start > 1) {
        const int before = c.tabs[1].start - 1;
        const std::string which = before == 1 ? "item 1 comes" : "items 1 to " + std::to_string(before) + " come";
        if (c.tabcount >= 2) {
            add(m_itemLines[1], Severity::Warning, "item-before-tab",
                which + " before the first tab line: shown nowhere");
        } else {
            // With one tab FirstListRowCount counts every item, though the tab starts later. Rows
            // count from 0 here: with a start of 3, row 0 is drawn with item 3 while Install acts
            // on item 1.
            add(m_itemLines[1], Severity::Warning, "item-before-tab",
                which + " before the only tab line: the list shows every item, but row r is drawn with item r + "
                    + std::to_string(before + 1) + " while Install acts on item r + 1");
        }
    }
}

void Checker::checkPicture(int item, const Titemrecord &record)
{
    const int line = lineOf(item, "PICTURE");
    // A picture file that can't be read stops loading with an exception, so for a picture the item
    // holds only the spelling of its name is left to check.
    if (record.picture) {
        checkName(line, "picture", m_pictureNames[item]);
        return;
    }
    // Only single-item tabs show a missing picture as an empty area worth mentioning.
    for (int k = 1; k <= m_catalogue.tabcount; ++k) {
        // Only the item a single-item tab starts with is looked at; later items of that tab get no
        // note.
        if (m_catalogue.tabs[static_cast<std::size_t>(k)].single
            && m_catalogue.tabs[static_cast<std::size_t>(k)].start == item)
            add(line, Severity::Note, "no-picture", "item shown large without a picture");
    }
}

void Checker::checkDocument(int item, const Titemrecord &record)
{
    const int line = lineOf(item, "RTF");
    if (record.rtf.empty()) {
        add(line, Severity::Note, "no-document",
            "item " + std::to_string(item) + " has no RTF document: the pane keeps the document shown before");
        return;
    }
    const std::string path = checkName(line, "document", record.rtf);
    // Catalogues often name one document for many items: read each file once.
    const auto known = m_documents.find(path);
    // Only the verdict is shared. Each item that names the document still gets its own finding, on
    // its own line.
    const DocumentVerdict verdict
        = known != m_documents.end() ? known->second : (m_documents[path] = readDocument(path));
    switch (verdict.kind) {
    case DocumentVerdict::Rtf:
        break;
    case DocumentVerdict::Unreadable:
        add(line, Severity::Error, "missing-document",
            "document " + shownText(record.rtf)
                + " can't be opened: showing the item gives the error \"Cannot open file "
                + toDisplay(path).toStdString() + "\"");
        return;
    case DocumentVerdict::NotText:
        add(line, Severity::Error, "not-text",
            "document " + shownText(record.rtf)
                + " is neither RTF nor text: showing the item gives the error \"Failed "
                  "to Load Stream\"");
        return;
    case DocumentVerdict::Plain:
        add(line, Severity::Warning, "not-rtf",
            "document " + shownText(record.rtf) + " does not start with {\\rtf: it is shown as plain text");
        return;
    }
    // Only RTF documents get this far, as the other kinds returned above. A problem here is a
    // warning and not an error, because part of the document is still shown.
    if (verdict.rtf.error != RtfError::None) {
        add(line, Severity::Warning, "rtf-problem",
            "document " + shownText(record.rtf) + " has " + rtfProblem(verdict.rtf.error) + " at byte "
                + std::to_string(verdict.rtf.offset) + ": what can be read is shown");
    }
}

// Loads the file into a document that is thrown away; only the verdict is kept.
Checker::DocumentVerdict Checker::readDocument(const std::string &path)
{
    DocumentVerdict verdict;
    QByteArray bytes;
    if (!ReadRegularFile(path, bytes)) {
        verdict.kind = DocumentVerdict::Unreadable;
        return verdict;
    }
    // Without an RTF start the file may still be plain text, and whether loadRichText accepts it
    // decides between Plain and NotText.
    if (!isRtf(bytes)) {
        QTextDocument document;
        verdict.kind
            = loadRichText(bytes, document) == RichTextError::None ? DocumentVerdict::Plain : DocumentVerdict::NotText;
        return verdict;
    }
    QTextDocument document;
    verdict.kind = DocumentVerdict::Rtf;
    // The result carries the kind of problem and its byte offset, both of which checkDocument
    // prints.
    verdict.rtf = readRtf(bytes, document);
    return verdict;
}

void Checker::checkSetup(int item, const Titemrecord &record)
{
    const int line = lineOf(item, "SETUPEXE");
    if (record.setupexe.empty())
        return;
    const std::string path = checkName(line, "setup program", record.setupexe);
    struct stat info;
    // A folder or other special file of that name counts as missing too, since only a regular file
    // can be the setup program.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        add(line, Severity::Warning, "missing-setup",
            "setup program " + shownText(record.setupexe) + " does not exist: Install does nothing visible");
        return;
    }
    // Any one of the three execute bits is enough: mode 0755 passes and 0644 does not. Whether the
    // present user may run the file is not asked.
    if (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))
        return;
    QFile file(QString::fromStdString(path));
    // A file that can't be opened, or is shorter than two bytes, fails this test and gets the
    // warning below.
    if (file.open(QIODevice::ReadOnly) && file.read(2) == "#!") {
        add(line, Severity::Note, "setup-interpreter",
            "setup program " + shownText(record.setupexe)
                + " is not executable here: it is started through the interpreter its first line names");
        return;
    }
    add(line, Severity::Warning, "setup-not-executable",
        "setup program " + shownText(record.setupexe)
            + " is not executable here: it is handed to the desktop's opener, which may not run it");
}

void Checker::checkMoreInfo(int item, const Titemrecord &record)
{
    const int line = lineOf(item, "MOREINFO");
    if (record.moreinfo.empty())
        return;
    if (startsWithNoCase(record.moreinfo, "HTTP:")) {
        add(line, Severity::Note, "web-address", "More Info opens the web address " + shownText(record.moreinfo));
        return;
    }
    if (startsWithNoCase(record.moreinfo, "HTTPS:")) {
        add(line, Severity::Note, "secure-web-address",
            "More Info opens the secure web address " + shownText(record.moreinfo)
                + " (launchers that know only http: would take it for a file name)");
        return;
    }
    const std::string path = checkName(line, "More Info target", record.moreinfo);
    if (!pathExists(path)) {
        add(line, Severity::Warning, "missing-moreinfo",
            "More Info target " + shownText(record.moreinfo)
                + " is taken as a file in the disc folder and does not exist: More Info does nothing visible");
    } else {
        add(line, Severity::Note, "local-document", "More Info opens the document " + shownText(record.moreinfo));
    }
}

void Checker::checkItems()
{
    // Also run after loading stopped early: itemcount counts the items created so far, so each
    // index is valid, though the last item may lack attributes.
    for (int item = 1; item <= m_catalogue.itemcount; ++item) {
        const Titemrecord &record = m_catalogue.item(item - 1);
        checkPicture(item, record);
        checkDocument(item, record);
        checkSetup(item, record);
        checkMoreInfo(item, record);
    }
}

void Checker::run(const std::string &folder)
{
    m_catalogue.basepath = folder;
    // An empty folder means the current one. This has to come before the next test, as back() must
    // not be called on an empty string.
    if (m_catalogue.basepath.empty())
        m_catalogue.basepath = "./";
    // File names are appended to basepath directly, so without the final "/" the folder's name and
    // the file's would run together.
    if (m_catalogue.basepath.back() != '/')
        m_catalogue.basepath += '/';
    const std::string path = CataloguePath(m_catalogue.basepath);
    if (!FileExists(path)) {
        add(0, Severity::Error, "no-catalogue", "file " + path + " does not exist: the launcher says so and ends");
        return;
    }
    // Set only once the file is known to exist; while it is empty, exitStatus returns 2.
    m_report.catalogue = path;
    if (path != m_catalogue.basepath + "install.lis")
        add(0, Severity::Warning, "letter-case",
            "the catalogue is found only as " + shownText(path.substr(m_catalogue.basepath.size()))
                + ": it works here but may not on other systems");
    checkRawBytes(path);
    try {
        // The empty function stands for addTab, which the loader tests before calling; the checker
        // learns of tabs through tabRead instead.
        LoadCatalogue(m_catalogue, path, {}, this);
    } catch (const Exception &error) {
        // m_line is still 0 if the file itself could not be read, and the finding then concerns
        // the whole catalogue.
        add(m_line, Severity::Error, "loading-stops",
            "loading stops here with the error \"" + toDisplay(error.Message()).toStdString()
                + "\": the lines after it are not read, and the window opens without its first view");
        // The file checks below speak of what was read; the tabs' view is not set up.
        checkItems();
        return;
    }
    checkTabs();
    checkItems();
}

} // namespace

// 2 when no catalogue was found, 1 when at least one finding is an error, else 0. Warnings and
// notes don't change the status. The missing catalogue is itself an error finding, so it has to be
// tested first.
int CheckReport::exitStatus() const
{
    if (catalogue.empty())
        return 2;
    for (const Finding &finding : findings) {
        if (finding.severity == Severity::Error)
            return 1;
    }
    return 0;
}

CheckReport CheckCatalogue(const std::string &folder)
{
    CheckReport report;
    Checker checker(report);
    checker.run(folder);
    std::stable_sort(report.findings.begin(), report.findings.end(),
        [](const Finding &a, const Finding &b) { return a.line < b.line; });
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
    std::string text = "install.lis:";
    if (finding.line > 0)
        text += std::to_string(finding.line) + ":";
    return text + " " + severityName(finding.severity) + ": " + finding.message;
}

namespace {

// Quotes and escapes text for JSON. Bytes from 0x80 up pass unchanged, so the text has to be UTF-8
// for the result to be valid.
std::string jsonString(const std::string &text)
{
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters in the test below.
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

// The object stays on one line, since jsonString escapes line breaks. The line is written as a
// bare number, 0 included, so the field is there for every finding.
std::string formatFindingJson(const Finding &finding)
{
    return "{\"line\":" + std::to_string(finding.line) + ",\"severity\":" + jsonString(severityName(finding.severity))
        + ",\"code\":" + jsonString(finding.code) + ",\"message\":" + jsonString(finding.message) + "}";
}
