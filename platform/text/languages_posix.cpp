// The user's languages on Linux: the environment, read as gettext reads it.

#include "platform/text/languages.h"

#include "platform/text/languages_p.h"

#include <cstdlib>

std::vector<std::string> systemPreferredLanguages()
{
    return preferredLanguagesFrom([](const char *name) {
        const char *value = std::getenv(name);
        return std::string(value ? value : "");
    });
}
