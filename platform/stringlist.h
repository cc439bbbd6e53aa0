#pragma once
// A list of text lines, as the catalogue is read. Loading takes the whole file at once and
// cuts it into lines: each of CR LF, CR and LF ends a line, a last line without a line end
// still counts, and a NUL byte ends the text (nothing after it is read). Lines are bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TStringList
{
public:
    /// Replaces the lines with those of the file at path. Throws EFOpenError ("Cannot open
    /// file %s", path as given) when it can't be opened or read (missing, a folder, a device
    /// or pipe, unreadable); the list is then unchanged.
    void LoadFromFile(const std::string &path);

    /// Replaces the lines with those of text, cut by the rules above.
    void SetText(std::string_view text);

    /// Appends one line as it is: a NUL byte or a line end inside it stays part of the line.
    void Add(std::string_view line);

    std::size_t Count() const { return m_lines.size(); }
    /// Line i, from 0; i must be below Count(). The view lives as long as the list's text.
    std::string_view line(std::size_t i) const
    {
        return std::string_view(m_text).substr(m_lines[i].offset, m_lines[i].length);
    }
    std::string Strings(std::size_t i) const { return std::string(line(i)); }

private:
    struct Span
    {
        std::size_t offset;
        std::size_t length;
    };
    std::string m_text;
    std::vector<Span> m_lines;
};
