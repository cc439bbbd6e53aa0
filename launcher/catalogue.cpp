#include "launcher/catalogue.h"

#include "platform/text/bytes.h"
#include "platform/text/errors.h"
#include "platform/text/languages.h"
#include "platform/text/paths.h"
#include "platform/text/stringlist.h"
#include "util/MySplitu.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <map>

namespace {

// Pictures in list views and in tabs whose mode is not exactly "S" are this size.
constexpr int kSmallPictureSide = 48;

// The attribute keys the loader knows, in the order of Loader::kFields.
constexpr std::string_view kKeys[] = {"TITLE", "DESCRIPTION", "RTF", "SETUPEXE", "PARAMETERS", "MOREINFO", "PICTURE"};

struct Loader
{
    TCatalogue &catalogue;
    const std::function<void(const std::string &)> &addTab;
    std::string displayMode = "M";  // of the latest tab line, trimmed, case kept
    Titemrecord *current = nullptr; // the item created last
    CatalogueObserver *observer = nullptr;
    int lineNumber = 0;

    Titemrecord &newItem()
    {
        systemFields = 0;
        catalogue.items.push_back(std::make_unique<Titemrecord>());
        current = catalogue.items.back().get();
        return *current;
    }

    void tabLine()
    {
        displayMode = TrimView(TMysplit::SplitNextView());
        catalogue.curtab = TrimView(TMysplit::SplitNextView());
        if (addTab)
            addTab(catalogue.curtab);
        ++catalogue.tabcount;
        // The table grows with the catalogue: every tab shown needs its entry.
        if (catalogue.tabs.size() <= static_cast<std::size_t>(catalogue.tabcount))
            catalogue.tabs.resize(static_cast<std::size_t>(catalogue.tabcount) + 1);
        TTabEntry &entry = catalogue.tabs[static_cast<std::size_t>(catalogue.tabcount)];
        entry.start = catalogue.itemcount + 1;
        entry.single = UpperCase(displayMode) == "S";
        if (observer)
            observer->tabRead(lineNumber, catalogue.tabcount, displayMode);
    }

    void itemLine()
    {
        ++catalogue.itemcount;
        newItem().tabcaption = catalogue.curtab;
        if (observer)
            observer->itemCreated(lineNumber, catalogue.itemcount, false);
    }

    void attributeLine()
    {
        if (catalogue.itemcount == 0) {
            newItem();
            catalogue.itemcount = 1;
            if (observer)
                observer->itemCreated(lineNumber, 1, true);
        }
        const std::string_view written = TrimView(TMysplit::SplitNextView());
        // Upper-cased in place: no known key is longer than 19 bytes ("DESCRIPTION.WINDOWS").
        char upper[19];
        std::string_view upperKey;
        if (written.size() <= sizeof upper) {
            for (std::size_t i = 0; i < written.size(); ++i) {
                const char c = written[i];
                upper[i] = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
            }
            upperKey = std::string_view(upper, written.size());
        }
        const AttributeKey key = readAttributeKey(upperKey, catalogue.system);
        if (key.suffixed)
            catalogue.systemValues = true;
        const int index = fieldIndex(key.key);
        // A value for this system stays against plain lines, before it or after.
        const bool applied = key.applies && (key.suffixed || !(systemFields & (1u << index)));
        std::string_view value;
        if (key.known)
            value = TrimView(TMysplit::SplitNextView());
        if (applied) {
            if (key.suffixed)
                systemFields |= 1u << index;
            if (key.key == "PICTURE")
                picture(std::string(value));
            else
                (current->*kFields[index]).assign(value);
        }
        if (observer) {
            observer->attributeRead(lineNumber, catalogue.itemcount,
                {UpperCase(written), key.known ? std::string(key.key) : UpperCase(written), key.known, key.suffixed,
                    applied, std::string(value), key.known && !TMysplit::SplitDone()});
        }
    }

    // The text fields by key, in the order of kKeys; PICTURE last, without a field.
    static constexpr std::string Titemrecord::*kFields[] = {&Titemrecord::title, &Titemrecord::description,
        &Titemrecord::rtf, &Titemrecord::setupexe, &Titemrecord::parameters, &Titemrecord::moreinfo};
    static int fieldIndex(std::string_view key)
    {
        for (int i = 0; i < static_cast<int>(std::size(kKeys)); ++i) {
            if (key == kKeys[i])
                return i;
        }
        return 0;
    }
    unsigned systemFields = 0; // the current item's fields (bits by fieldIndex) set for this system

    void picture(const std::string &name)
    {
        // On failure the item keeps the picture it had.
        const std::string path = DiscPath(catalogue.basepath, name);
        Decoded &decoded = decodedPictures[path];
        auto picture = std::make_unique<TBitmap>();
        if (displayMode == "S") {
            if (decoded.full.Empty())
                decoded.full.LoadFromFile(path);
            picture->Assign(decoded.full);
        } else {
            if (decoded.small.Empty()) {
                // The temporary bitmap is released on every path.
                TBitmap loaded;
                if (decoded.full.Empty())
                    loaded.LoadFromFile(path);
                decoded.small.StretchFrom(
                    decoded.full.Empty() ? loaded : decoded.full, kSmallPictureSide, kSmallPictureSide);
            }
            picture->Assign(decoded.small);
        }
        current->picture = std::move(picture);
    }

    // Each picture file as decoded, by its path on the disc (the disc does not change while it
    // is read): items that name a file again share its pixels (nothing draws into an item's
    // picture). The full size is kept once an item shows it, so it costs nothing the items do
    // not hold anyway; a list needs only the shrunk copy. A file is decoded once for each of
    // the two sizes at most.
    struct Decoded
    {
        TBitmap full;
        TBitmap small;
    };
    std::map<std::string, Decoded> decodedPictures {};

    void run(const TStringList &lines, CatalogueObserver *lineObserver)
    {
        observer = lineObserver;
        catalogue.itemcount = 0;
        // The lines go when loading ends, also at an error; the splitter's program-wide cursor
        // keeps its own copy of what it has not returned yet.
        const auto keepRemainder = qScopeGuard([] { TMysplit::KeepRemainder(); });
        for (std::size_t i = 0; i < lines.Count(); ++i) {
            const std::string_view line = lines.line(i);
            lineNumber = static_cast<int>(i + 1);
            if (observer)
                observer->lineRead(lineNumber, std::string(line));
            // The line lives in `lines` until the loop moves on: the splitter may refer to it.
            const std::string_view kind = TrimView(TMysplit::SplitFirstView(line, ","));
            if (kind == "0")
                tabLine();
            else if (kind == "1")
                itemLine();
            else if (kind == "2")
                attributeLine();
            else if (observer)
                observer->lineIgnored(lineNumber, std::string(kind));
        }
    }
};

} // namespace

Titemrecord &TCatalogue::item(std::int64_t index) const
{
    if (index < 0 || index >= static_cast<std::int64_t>(items.size()))
        throw EListError(index);
    return *items[static_cast<std::size_t>(index)];
}

AttributeKey readAttributeKey(std::string_view upperKey, DiscSystem system)
{
    AttributeKey read {upperKey};
    const std::size_t dot = upperKey.rfind('.');
    if (dot != std::string_view::npos) {
        const std::string_view suffix = upperKey.substr(dot + 1);
        if (suffix != systemKeyName(DiscSystem::Windows) && suffix != systemKeyName(DiscSystem::Linux))
            return read;
        read.key = upperKey.substr(0, dot);
        read.suffixed = true;
    }
    read.known = std::find(std::begin(kKeys), std::end(kKeys), read.key) != std::end(kKeys);
    if (!read.known)
        read.key = upperKey;
    else
        read.applies = !read.suffixed || upperKey.substr(dot + 1) == systemKeyName(system);
    read.suffixed = read.suffixed && read.known;
    return read;
}

bool isAddress(const std::string &moreinfo)
{
    // "HTTPS:" and "MAILTO:" as well: a secure web address or a mail address opened as a file
    // in the disc's folder opens nothing, while a document's link to either opens it.
    const std::string prefix = UpperCase(std::string_view(moreinfo).substr(0, 7));
    return prefix.starts_with("HTTP:") || prefix.starts_with("HTTPS:") || prefix == "MAILTO:";
}

std::string moreInfoTarget(const std::string &basepath, const std::string &moreinfo)
{
    return isAddress(moreinfo) ? moreinfo : DiscPath(basepath, moreinfo);
}

std::string CataloguePath(const std::string &basepath)
{
    return DiscPath(basepath, "install.lis");
}

std::vector<DiscCatalogue> LanguageCatalogues(const std::string &basepath)
{
    std::vector<DiscCatalogue> catalogues;
    const QStringList names = QDir(QFile::decodeName(QByteArray::fromStdString(basepath)))
                                  .entryList({QStringLiteral("install.*.lis")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        const std::string file = QFile::encodeName(name).toStdString();
        if (UpperCase(file.substr(0, 8)) != "INSTALL." || UpperCase(file.substr(file.size() - 4)) != ".LIS")
            continue;
        const std::string tag = file.substr(8, file.size() - 12);
        if (!isLanguageTag(tag) || !FileExists(basepath + file))
            continue;
        const bool known = std::any_of(catalogues.begin(), catalogues.end(),
            [&tag](const DiscCatalogue &c) { return UpperCase(c.language) == UpperCase(tag); });
        if (!known)
            catalogues.push_back({tag, basepath + file});
    }
    std::stable_sort(catalogues.begin(), catalogues.end(),
        [](const DiscCatalogue &a, const DiscCatalogue &b) { return UpperCase(a.language) < UpperCase(b.language); });
    return catalogues;
}

CatalogueChoice ChooseCatalogue(
    const std::string &basepath, const std::vector<std::string> &preferred, const std::string &defaultLanguage)
{
    const std::string main = CataloguePath(basepath);
    const std::string mainLanguage = defaultLanguage.empty() ? std::string("en") : defaultLanguage;
    const std::vector<DiscCatalogue> others = LanguageCatalogues(basepath);
    // install.lis first: where the reader's language is both the default and has its own
    // file, the two are one language, and the default is what the author wrote first.
    std::vector<std::string> tags;
    const bool hasMain = FileExists(main);
    if (hasMain)
        tags.push_back(mainLanguage);
    for (const DiscCatalogue &c : others)
        tags.push_back(c.language);
    const int chosen = chooseLanguage(tags, preferred);
    if (chosen < 0 || (hasMain && chosen == 0))
        return {main, mainLanguage};
    const DiscCatalogue &other = others[static_cast<std::size_t>(chosen - (hasMain ? 1 : 0))];
    return {other.path, other.language};
}

void LoadCatalogue(TCatalogue &catalogue, const std::string &path,
    const std::function<void(const std::string &caption)> &addTab, CatalogueObserver *observer)
{
    catalogue.notab = -1;
    TStringList lines;
    lines.LoadFromFile(path);
    Loader {catalogue, addTab}.run(lines, observer);
}

void LoadCatalogueText(TCatalogue &catalogue, std::string_view text,
    const std::function<void(const std::string &caption)> &addTab, CatalogueObserver *observer)
{
    catalogue.notab = -1;
    TStringList lines;
    lines.SetText(text);
    Loader {catalogue, addTab}.run(lines, observer);
}
