#pragma once
// Texts of the system are 8-bit byte strings (std::string), compared byte for byte and
// counted from 1 where the domain counts characters. They become QString only at the screen.

#include <QString>
#include <string>
#include <string_view>

/// Removes every leading and trailing byte with a value from 0 to 32.
std::string Trim(std::string_view text);
/// The same, as a view into text.
inline std::string_view TrimView(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return text.substr(begin, end - begin);
}

/// Changes the letters a to z to A to Z; every other byte stays.
std::string UpperCase(std::string_view text);
/// Changes the letters A to Z to a to z; every other byte stays.
std::string LowerCase(std::string_view text);

/// The bytes as shown on screen: UTF-8 when they are valid UTF-8, otherwise Windows-1252.
QString toDisplay(std::string_view bytes);

/// At most the first limit bytes, not cutting a UTF-8 sequence in two: what a control shows
/// of a text far longer than it has room for (Qt lays out a text whole, on every paint).
std::string_view headOf(std::string_view bytes, std::size_t limit);

/// A QString (a path or a text from Qt) as the byte string the system keeps (UTF-8).
std::string fromQString(const QString &text);
