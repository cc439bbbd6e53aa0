#include "catalogue.h"

#include "MySplitu.h"
#include "bytes.h"
#include "errors.h"
#include "paths.h"
#include "stringlist.h"

namespace {

// Pictures in list views and in tabs whose mode is not exactly "S" are this size.
constexpr int kSmallPictureSide = 48;

struct Loader
{
    TCatalogue &catalogue;
    const std::function<void(const std::string &)> &addTab;
    std::string displayMode = "M"; // of the latest tab line, trimmed, case kept
    Titemrecord *current = nullptr; // the item created last
    CatalogueObserver *observer = nullptr;
    int lineNumber = 0;

    Titemrecord &newItem()
    {
        catalogue.items.push_back(std::make_unique<Titemrecord>());
        current = catalogue.items.back().get();
        return *current;
    }

    void tabLine()
    {
        displayMode = Trim(TMysplit::SplitNext());
        std::string caption = Trim(TMysplit::SplitNext());
        catalogue.curtab = caption;
        if (addTab)
            addTab(caption);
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
        const std::string key = UpperCase(Trim(TMysplit::SplitNext()));
        std::string *field = nullptr;
        if (key == "TITLE")
            field = &current->title;
        else if (key == "DESCRIPTION")
            field = &current->description;
        else if (key == "RTF")
            field = &current->rtf;
        else if (key == "SETUPEXE")
            field = &current->setupexe;
        else if (key == "MOREINFO")
            field = &current->moreinfo;
        std::string pictureName;
        if (key == "PICTURE") {
            pictureName = Trim(TMysplit::SplitNext());
            picture(pictureName);
        }
        if (field)
            *field = Trim(TMysplit::SplitNext());
        if (observer) {
            const bool known = field || key == "PICTURE";
            observer->attributeRead(lineNumber, catalogue.itemcount, key, field ? *field : pictureName, known,
                known && !TMysplit::SplitDone());
        }
    }

    void picture(const std::string &name)
    {
        // The temporary bitmap is released on every path; on failure the item keeps the
        // picture it had.
        TBitmap loaded;
        loaded.LoadFromFile(DiscPath(catalogue.basepath, name));
        auto picture = std::make_unique<TBitmap>();
        if (displayMode == "S")
            picture->Assign(loaded);
        else
            picture->StretchFrom(loaded, kSmallPictureSide, kSmallPictureSide);
        current->picture = std::move(picture);
    }

    void run(const TStringList &lines, CatalogueObserver *lineObserver)
    {
        observer = lineObserver;
        catalogue.itemcount = 0;
        for (std::size_t i = 0; i < lines.Count(); ++i) {
            const std::string_view line = lines.line(i);
            lineNumber = static_cast<int>(i + 1);
            if (observer)
                observer->lineRead(lineNumber, std::string(line));
            const std::string kind = Trim(TMysplit::SplitFirst(line, ","));
            if (kind == "0")
                tabLine();
            else if (kind == "1")
                itemLine();
            else if (kind == "2")
                attributeLine();
            else if (observer)
                observer->lineIgnored(lineNumber, kind);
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

std::string CataloguePath(const std::string &basepath)
{
    return DiscPath(basepath, "install.lis");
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
