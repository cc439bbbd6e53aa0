#pragma once
// Languages, named by BCP 47 tags ("ja", "pt-BR", "zh-Hant"). Which language a disc is shown in
// is one choice over the tags a disc offers and the tags its reader prefers, in order; the
// launcher and the author's tools both make it here. Tags compare without regard to letter case.
// Nothing here fails: a text that is no tag simply matches nothing.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The tag of a POSIX locale name: "ja_JP.UTF-8" gives "ja-JP", "sr_RS@latin" gives "sr-RS";
/// "C", "POSIX" (with or without a code set) and an empty name give an empty tag.
std::string languageTagFromLocale(std::string_view locale);

/// Whether text is a tag as a disc file may name it: subtags of 1 to 8 ASCII letters or digits
/// separated by "-", the first of 2 or 3 letters ("de", "pt-BR", "zh-Hant", "es-419").
bool isLanguageTag(std::string_view text);

/// The user's languages in order of preference from a POSIX environment, as gettext reads it:
/// LANGUAGE's list (tags or locale names separated by ":"), then the locale of messages
/// (LC_ALL, else LC_MESSAGES, else LANG). In the "C" or "POSIX" locale there is none: LANGUAGE
/// is ignored there, as every program that uses gettext ignores it.
std::vector<std::string> preferredLanguagesFrom(const std::function<std::string(const char *name)> &environment);

/// The user's languages in order of preference: the one asked for on the command line (see
/// requestLanguage), else the system's (Linux: the environment as above; Windows: the user's
/// preferred UI languages).
std::vector<std::string> PreferredLanguages();
/// A language the user asks for ("--language TAG"): it alone is preferred from then on.
void requestLanguage(const std::string &tag);

/// The position in available of the tag that serves the first preferred tag any of them
/// serves, or -1 for none. For each preferred tag, in order: the same tag; for Chinese, the
/// script its region writes ("zh-TW" is served by "zh-Hant", "zh-CN" by "zh-Hans"); the
/// language alone ("de" serves "de-AT"); then any tag of the same language ("pt-BR" serves
/// "pt"), the first in available's order.
int chooseLanguage(const std::vector<std::string> &available, const std::vector<std::string> &preferred);

/// Whether a language is written right to left (Arabic, Hebrew, Persian, Urdu and the other
/// languages in those scripts, or a tag whose script subtag is one of them).
bool isRightToLeft(std::string_view tag);
