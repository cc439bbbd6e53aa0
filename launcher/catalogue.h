#pragma once
// The catalogue "install.lis" and its loader. The loader reads the file once into items and
// the tab table; it needs no widgets, so it is tested (and fuzzed) without a window. The
// launcher window holds a TCatalogue as its own fields and calls LoadCatalogue from Initialize.

#include "platform/graphics/bitmap.h"
#include "platform/text/system.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// One catalogue item. Empty text means "not given". The item owns its picture.
struct Titemrecord
{
    std::string tabcaption;
    std::string title;
    std::string description;
    std::string rtf;
    std::string setupexe;
    std::string parameters; // handed to the setup program by Install (commandline.h)
    std::string moreinfo;
    std::unique_ptr<TBitmap> picture; // none until a PICTURE line of the item is read
};

/// One entry of the tab table: the number (from 1) of the tab's first item, and its view.
struct TTabEntry
{
    std::int32_t start = 0;
    bool single = false;
};

/// The catalogue data of the launcher window, filled once by loading.
struct TCatalogue
{
    std::vector<std::unique_ptr<Titemrecord>> items; // catalogue order; item number n is items[n - 1]
    std::string basepath;                            // folder of the running program, ending with "/"
    std::int32_t notab = 0;                          // the no-item index, -1 once loading starts
    std::string curtab;                              // caption of the latest tab line
    std::vector<TTabEntry> tabs {TTabEntry {}};      // tabs[k] is entry k, 1..tabcount; tabs[0] unused
    std::int32_t tabcount = 0;
    std::int32_t itemcount = 0;
    DiscSystem system = catalogueSystem(); // whose values the loader takes where a key names a system
    bool systemValues = false;             // a line gave a value for one system only

    /// The tab table's entry k (1..tabcount), unchecked as the table's own index is.
    const TTabEntry &tab(std::int64_t k) const { return tabs[static_cast<std::size_t>(k)]; }
    /// items entry i; throws EListError ("List index out of bounds (i)") outside 0..itemcount-1.
    Titemrecord &item(std::int64_t index) const;
};

/// How an attribute line's key reads on a system. A key may name the one system its value is
/// for with a suffix, ".WINDOWS" or ".LINUX" ("SETUPEXE.LINUX"): there it takes the place of
/// the plain key's value, whichever line comes first; elsewhere it does nothing. A key with
/// another suffix is unknown, as any key the loader does not know.
struct AttributeKey
{
    std::string_view key;  // the key without its system's suffix ("SETUPEXE")
    bool known = false;    // TITLE, DESCRIPTION, RTF, SETUPEXE, PARAMETERS, MOREINFO or PICTURE
    bool suffixed = false; // the value is for one system only
    bool applies = false;  // known, and plain or for the system asked about
};
/// Reads `upperKey` (upper-cased as written) for `system`.
AttributeKey readAttributeKey(std::string_view upperKey, DiscSystem system);

/// True when a More Info value is an address, handed to the shell as written: it begins with
/// "HTTP:", "HTTPS:" or "MAILTO:" in any letter case. Anything else names a file in the disc's folder.
bool isAddress(const std::string &moreinfo);
/// What More Info hands the shell: an address as written, otherwise the file in basepath's folder
/// (DiscPath). The launcher acts on it and the checker reports it.
std::string moreInfoTarget(const std::string &basepath, const std::string &moreinfo);

/// Full path of the catalogue in basepath: "install.lis", found without regard to letter case.
std::string CataloguePath(const std::string &basepath);

/// A catalogue of a disc: "install.lis", in the disc's default language, or a catalogue per
/// language "install.<tag>.lis" (a BCP 47 tag: "install.ja.lis", "install.pt-BR.lis").
struct DiscCatalogue
{
    std::string language; // the tag as the file names it; empty for install.lis
    std::string path;
};

/// The catalogues per language in basepath, found in any letter case, one per tag (the first
/// name in sorted order when two differ only in case), in sorted order of their tags. A name
/// whose middle is no language tag is none.
std::vector<DiscCatalogue> LanguageCatalogues(const std::string &basepath);

/// The catalogue a reader sees, and the language of the launcher's words with it.
struct CatalogueChoice
{
    std::string path;     // to load; CataloguePath(basepath), missing or not, when no other serves
    std::string language; // the catalogue's language: its tag, or defaultLanguage for install.lis
};

/// The choice for a reader who prefers the languages preferred (in order): the catalogue whose
/// language chooseLanguage takes among the disc's catalogues, install.lis standing for
/// defaultLanguage ("en" when empty); install.lis when none serves.
CatalogueChoice ChooseCatalogue(
    const std::string &basepath, const std::vector<std::string> &preferred, const std::string &defaultLanguage);

/// What the loader tells a caller about the lines it reads (line numbers count from 1).
/// The launcher needs none of it; the catalogue checker reports it to disc authors.
class CatalogueObserver
{
public:
    virtual ~CatalogueObserver() = default;
    virtual void lineRead(int lineNumber, const std::string &line) = 0;
    /// A line whose first field (given trimmed) is none of "0", "1", "2": nothing happens.
    virtual void lineIgnored(int /*lineNumber*/, const std::string & /*firstField*/) {}
    /// Tab line: the tab just appended, numbered from 1, with its display mode as written (trimmed).
    virtual void tabRead(int /*lineNumber*/, int /*tabNumber*/, const std::string & /*mode*/) {}
    /// An item created, numbered from 1; implicit when an attribute line came before any item line.
    virtual void itemCreated(int /*lineNumber*/, int /*itemNumber*/, bool /*implicit*/) {}
    /// Attribute line of the current item, after the loader applied it.
    struct Attribute
    {
        std::string key;       // upper-cased as written ("SETUPEXE.LINUX")
        std::string plainKey;  // without its system's suffix ("SETUPEXE"); the key when unknown
        bool known = false;    // readAttributeKey's verdict
        bool suffixed = false; // for one system only
        bool applied = false;  // the value counts on the catalogue's system (stored, or the picture read)
        std::string value;     // as written, trimmed; empty for an unknown key
        bool valueCut = false; // more text followed the value after a comma (the value was cut there)
    };
    virtual void attributeRead(int /*lineNumber*/, int /*itemNumber*/, const Attribute & /*attribute*/) {}
};

/// Loading steps 1, 4 and 5: sets notab to -1, reads the file at path (from CataloguePath),
/// and for every line acts as the catalogue grammar says, calling addTab with each tab line's
/// caption when the tab is appended. catalogue.basepath must be set; items and tabcount are
/// as FormCreate left them. Throws EFOpenError or EInvalidGraphic at the failing line; what
/// was read before stays. Setting up the first view is the window's part. A picture file
/// named again is not read again: the items share its pixels.
void LoadCatalogue(TCatalogue &catalogue, const std::string &path,
    const std::function<void(const std::string &caption)> &addTab, CatalogueObserver *observer = nullptr);

/// The same steps for a catalogue already read: text holds the file's bytes (cut into lines
/// and ended at a NUL byte as the file would be). Throws EInvalidGraphic or EFOpenError at a
/// failing PICTURE line, as above.
void LoadCatalogueText(TCatalogue &catalogue, std::string_view text,
    const std::function<void(const std::string &caption)> &addTab, CatalogueObserver *observer = nullptr);

/// The first view's kind: the single-item view when tab 1 exists and is in display mode S.
inline bool FirstViewIsSingle(const TCatalogue &catalogue)
{
    return catalogue.tabcount >= 1 && catalogue.tabs.size() > 1 && catalogue.tabs[1].single;
}

/// The first list view's row count: the items of tab 1 when there are two tabs or more,
/// otherwise every item (also those before a tab line). May be 0; the grid shows one row then.
inline std::int32_t FirstListRowCount(const TCatalogue &catalogue)
{
    if (catalogue.tabcount >= 2 && catalogue.tabs.size() > 2)
        return catalogue.tabs[2].start - catalogue.tabs[1].start;
    return catalogue.itemcount;
}
