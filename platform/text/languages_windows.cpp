// The user's languages on Windows: the preferred UI languages of the user's account, in order.

#include "platform/text/languages.h"

#include "platform/text/languages_p.h"

#include <windows.h>

std::vector<std::string> systemPreferredLanguages()
{
    ULONG count = 0;
    ULONG size = 0;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0)
        return {};
    std::wstring names(size, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size))
        return {};
    // Names separated by NUL, the list ended by a second one; each name is ASCII ("de-DE").
    std::vector<std::string> tags;
    std::size_t begin = 0;
    while (begin < names.size() && names[begin] != L'\0') {
        const std::size_t end = names.find(L'\0', begin);
        std::string tag;
        for (std::size_t i = begin; i < end; ++i)
            tag += names[i] < 0x80 ? char(names[i]) : '?';
        if (isLanguageTag(tag))
            tags.push_back(tag);
        begin = end + 1;
    }
    return tags;
}
