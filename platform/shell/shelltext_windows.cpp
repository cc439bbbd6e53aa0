/*
 * Turns a shell request's byte strings into UTF-16 texts for Windows, or into a refusal carrying a
 * problem and a result code. Control enters at windowsShellCall, which tests the raw bytes first,
 * then converts them and measures the results. Conversion tries strict UTF-8 on a whole text and
 * falls back to Windows-1252, so one bad byte changes how all of that text is read. Addresses are
 * escaped before conversion, while paths get their separators changed after it. No state is kept
 * between calls.
 */
#include "platform/shell/shelltext_windows.h"

#include "platform/shell/commandline.h"

#include <algorithm>
#include <optional>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned bytes map to
// their C1 control code points, as Windows itself does.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
    0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Strict UTF-8, as MultiByteToWideChar with MB_ERR_INVALID_CHARS reads it: no overlong forms,
// no surrogates, nothing above U+10FFFF, no sequence cut short.
std::optional<std::u16string> fromUtf8(const std::string &bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            text += char16_t(lead);
            ++i;
            continue;
        }
        std::size_t length;
        char32_t code;
        char32_t least;
        // 0xC0 and 0xC1 could only begin overlong forms and a stray continuation byte begins
        // nothing, so these end in the refusal below. For E2 82 AC the length is 3 and the code
        // starts as 2, then grows to 0x82 and 0x20AC.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, code = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, code = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, code = lead & 0x07, least = 0x10000;
        } else {
            return std::nullopt;
        }
        if (bytes.size() - i < length)
            return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            code = (code << 6) | (next & 0x3F);
        }
        // The lead byte can't rule out everything: E0 80 80 yields 0, below its least of 0x800,
        // and F4 90 80 80 yields 0x110000.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        // Code points past 0xFFFF take a surrogate pair: 0x1F600 leaves 0xF600, which gives 0xD83D
        // and 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            text += char16_t(0xD800 + (code >> 10));
            text += char16_t(0xDC00 + (code & 0x3FF));
        } else {
            text += char16_t(code);
        }
        i += length;
    }
    return text;
}

std::u16string nativeSeparators(std::u16string path)
{
    std::replace(path.begin(), path.end(), u'/', u'\\');
    return path;
}

WindowsShellCall refused(ShellStart::Problem problem, int failure)
{
    WindowsShellCall call;
    call.problem = problem;
    call.failure = failure;
    return call;
}

} // namespace

std::u16string shellText(const std::string &bytes)
{
    // Empty bytes succeed here as an empty text; only malformed UTF-8 reaches the fallback, which
    // can't fail.
    if (std::optional<std::u16string> text = fromUtf8(bytes))
        return std::move(*text);
    std::u16string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b);
    }
    return text;
}

std::string shellAddress(const std::string &address)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(address.size());
    for (const char c : address) {
        const auto b = static_cast<unsigned char>(c);
        // A '%' stays as it is, so escapes already in the address are not encoded twice.
        if (b <= 0x20 || b == 0x7F || b == '"') {
            encoded += '%';
            encoded += kHex[b >> 4];
            encoded += kHex[b & 0x0F];
        } else {
            encoded += c;
        }
    }
    return encoded;
}

bool namesNoWindowsFile(const std::string &name)
{
    return std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '<' || c == '>' || c == '|' || c == '*'
            || c == '?';
    });
}

WindowsShellCall windowsShellCall(const ShellRequest &request, bool address)
{
    using Problem = ShellStart::Problem;
    // An empty name holds no forbidden character, so it needs its own test; an empty directory
    // passes the next one.
    if (!address && (request.file.empty() || namesNoWindowsFile(request.file)))
        return refused(Problem::Missing, ShellResult::FileNotFound);
    if (!address && namesNoWindowsFile(request.directory))
        return refused(Problem::Missing, ShellResult::PathNotFound);
    if (!splitWindowsParameters(request.parameters))
        return refused(Problem::OpenQuote, ShellResult::BadFormat);
    // Every three bytes make at least one UTF-16 unit: a text of megabytes is refused before
    // it is converted.
    if ((address && request.file.size() > 3 * kMaxAddress) || request.file.size() >= 3 * kMaxCommandLine
        || request.parameters.size() >= 3 * kMaxCommandLine || request.directory.size() >= 3 * kMaxCommandLine)
        return refused(Problem::TooLong, ShellResult::FileNotFound);

    WindowsShellCall call;
    call.file = address ? shellText(shellAddress(request.file)) : nativeSeparators(shellText(request.file));
    call.parameters = shellText(request.parameters);
    call.directory = nativeSeparators(shellText(request.directory));
    // The command line a program is started with: the file in quotes, a blank and the
    // parameters, and the closing NUL.
    const std::size_t commandLine
        = call.file.size() + 2 + (call.parameters.empty() ? 0 : 1 + call.parameters.size()) + 1;
    // Lengths are checked again after conversion because escaping can triple an address: 1,000
    // blanks pass the byte test but become 3,000 units. A path without parameters may have 32,764
    // units, since two quotes and the NUL bring it to 32,767.
    if ((address && call.file.size() > kMaxAddress) || commandLine > kMaxCommandLine
        || call.directory.size() + 1 > kMaxCommandLine)
        return refused(Problem::TooLong, ShellResult::FileNotFound);
    return call;
}
