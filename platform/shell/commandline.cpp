/*
 * Cuts a parameters string into arguments in one pass from left to right; `quoted` decides whether
 * a blank ends an argument, and `inArgument` tells an empty "" from no argument at all.
 */
#include "platform/shell/commandline.h"

std::optional<std::vector<std::string>> splitWindowsParameters(std::string_view parameters)
{
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    std::size_t i = 0;
    while (i < parameters.size()) {
        const char c = parameters[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            if (inArgument)
                arguments.push_back(std::move(current));
            current.clear();
            inArgument = false;
            ++i;
            continue;
        }
        inArgument = true;
        if (c == '\\') {
            std::size_t run = 0;
            while (i < parameters.size() && parameters[i] == '\\') {
                ++run;
                ++i;
            }
            // Three backslashes and a quote give 3 / 2 = 1 backslash and a literal quote; four
            // give two backslashes, and the quote is then read by the next round.
            if (i < parameters.size() && parameters[i] == '"') {
                current.append(run / 2, '\\');
                if (run % 2 == 1) {
                    current += '"';
                    ++i;
                }
                // An even run leaves the quote to do its work below.
            } else {
                current.append(run, '\\');
            }
            continue;
        }
        if (c == '"') {
            // "a""b" gives a"b: the pair is consumed whole and the text stays quoted.
            if (quoted && i + 1 < parameters.size() && parameters[i + 1] == '"') {
                current += '"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    if (quoted)
        return std::nullopt;
    // The last argument has no blank after it to push it.
    if (inArgument)
        arguments.push_back(std::move(current));
    return arguments;
}
