/*
 * Reads language preferences from a requested tag or the system, and matches them against the
 * available languages. Locale names become hyphenated tags, are checked and collected without
 * duplicates, and then go to chooseLanguage in order of preference. Comparisons work on lowercased
 * subtags, so case does not matter. The requested tag is the one piece of shared state, and while
 * it is set it replaces the system's list.
 */
#include "platform/text/languages.h"

#include "platform/text/languages_p.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// The result has at least one element, even for an empty tag, so callers may read parts[0]
// unchecked. A trailing hyphen adds an empty part: "en-" gives "en" and "".
std::vector<std::string> subtags(std::string_view tag)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (begin <= tag.size()) {
        const std::size_t end = std::min(tag.find('-', begin), tag.size());
        parts.push_back(lower(tag.substr(begin, end - begin)));
        begin = end + 1;
    }
    return parts;
}

std::string primary(std::string_view tag)
{
    return lower(tag.substr(0, tag.find('-')));
}

bool sameTag(std::string_view a, std::string_view b)
{
    return lower(a) == lower(b);
}

int find(const std::vector<std::string> &available, std::string_view tag)
{
    for (std::size_t i = 0; i < available.size(); ++i) {
        if (sameTag(available[i], tag))
            return int(i);
    }
    return -1;
}

// The script a Chinese tag is written in: its own script subtag, else its region's.
std::string chineseScript(const std::vector<std::string> &parts)
{
    // A four-character subtag counts as the script and outranks the region, so "zh-Hans-TW" gives
    // "hans".
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].size() == 4)
            return parts[i];
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo")
            return "hant";
    }
    return "hans";
}

std::string requested;

} // namespace

std::string languageTagFromLocale(std::string_view locale)
{
    // Encoding and modifier are cut at whichever mark comes first: "de_DE.UTF-8@euro" becomes
    // "de_DE", then "de-DE".
    std::string_view name = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
    if (name.empty() || name == "C" || name == "POSIX")
        return std::string();
    std::string tag(name);
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}

bool isLanguageTag(std::string_view text)
{
    const std::vector<std::string> parts = subtags(text);
    if (parts[0].size() < 2 || parts[0].size() > 3
        || !std::all_of(parts[0].begin(), parts[0].end(), [](unsigned char c) { return std::isalpha(c); }))
        return false;
    return std::all_of(parts.begin() + 1, parts.end(), [](const std::string &part) {
        return !part.empty() && part.size() <= 8
            && std::all_of(part.begin(), part.end(), [](unsigned char c) { return c < 0x80 && std::isalnum(c); });
    });
}

std::vector<std::string> preferredLanguagesFrom(const std::function<std::string(const char *name)> &environment)
{
    std::string locale;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = environment(name);
        if (!locale.empty())
            break;
    }
    const std::string localeTag = languageTagFromLocale(locale);
    // An empty, "C" or "POSIX" locale ends the search here, so LANGUAGE is not consulted.
    if (localeTag.empty())
        return {};
    std::vector<std::string> tags;
    const auto add = [&tags](const std::string &tag) {
        if (isLanguageTag(tag) && find(tags, tag) < 0)
            tags.push_back(tag);
    };
    // LANGUAGE goes ahead of the locale: "de:en" with LANG "fr_FR.UTF-8" gives de, en, fr-FR.
    // Empty entries between colons fail isLanguageTag and are dropped.
    const std::string list = environment("LANGUAGE");
    std::size_t begin = 0;
    while (begin < list.size()) {
        const std::size_t end = std::min(list.find(':', begin), list.size());
        add(languageTagFromLocale(std::string_view(list).substr(begin, end - begin)));
        begin = end + 1;
    }
    add(localeTag);
    return tags;
}

// The tag is stored unchecked; an empty one returns PreferredLanguages to the system's list.
void requestLanguage(const std::string &tag)
{
    requested = tag;
}

std::vector<std::string> PreferredLanguages()
{
    if (!requested.empty())
        return {requested};
    return systemPreferredLanguages();
}

int chooseLanguage(const std::vector<std::string> &available, const std::vector<std::string> &preferred)
{
    // Every fallback for one preference is tried before the next preference. With "en" and "pt-BR"
    // available and "pt-PT", "en" preferred, the shared primary subtag picks "pt-BR", index 1.
    for (const std::string &tag : preferred) {
        if (tag.empty())
            continue;
        if (const int exact = find(available, tag); exact >= 0)
            return exact;
        const std::vector<std::string> parts = subtags(tag);
        if (parts[0] == "zh") {
            // "zh-TW" looks for "zh-hant" before plain "zh", so a Chinese text in the other script
            // is taken only when this finds nothing.
            if (const int script = find(available, "zh-" + chineseScript(parts)); script >= 0)
                return script;
        }
        if (const int alone = find(available, parts[0]); alone >= 0)
            return alone;
        for (std::size_t i = 0; i < available.size(); ++i) {
            if (primary(available[i]) == parts[0])
                return int(i);
        }
    }
    return -1;
}

bool isRightToLeft(std::string_view tag)
{
    static constexpr std::array<std::string_view, 7> scripts {"arab", "hebr", "syrc", "thaa", "nkoo", "adlm", "rohg"};
    static constexpr std::array<std::string_view, 12> languages {
        "ar", "he", "iw", "fa", "ur", "ps", "sd", "yi", "ug", "ckb", "dv", "syr"};
    const std::vector<std::string> parts = subtags(tag);
    // An explicit script decides alone, whatever the language: "az-Arab" is right to left,
    // "ur-Latn" is not.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].size() == 4)
            return std::find(scripts.begin(), scripts.end(), parts[i]) != scripts.end();
    }
    return std::find(languages.begin(), languages.end(), parts[0]) != languages.end();
}
