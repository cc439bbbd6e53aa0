#pragma once
// A list of text lines, as the catalogue is read. Loading takes the whole file at once and
// cuts it into lines: each of CR LF, CR and LF ends a line, a last line without a line end
// still counts, and a NUL byte ends the text (nothing after it is read). Lines are bytes.
//
// The text is kept as read, with its line ends; each line costs about two more bytes, so a
// file of nothing but line ends takes about three times its size (a catalogue may be large).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TStringList
{
public:
    /// Replaces the lines with those of the file at path. Throws EFOpenError ("Cannot open
    /// file %s", path as given) when it can't be opened or read (missing, a folder, a device
    /// or pipe, unreadable, larger than a disc file may be); the list is then unchanged.
    void LoadFromFile(const std::string &path);

    /// Replaces the lines with those of text, cut by the rules above.
    void SetText(std::string_view text);

    /// Appends one line as it is: a NUL byte or a line end inside it stays part of the line.
    void Add(std::string_view line);

    std::size_t Count() const { return m_starts.size(); }
    /// Line i, from 0; i must be below Count(). The view lives as long as the list's text.
    std::string_view line(std::size_t i) const;
    std::string Strings(std::size_t i) const { return std::string(line(i)); }

private:
    void takeText(std::string &&text);
    void addStart(std::size_t offset, bool asItIs);
    std::size_t start(std::size_t i) const;

    static constexpr unsigned kBlockBits = 16;
    std::string m_text; // the lines, each with its line end; added lines without one
    // Line i starts at (its block << kBlockBits) + m_starts[i]. m_blockFirst[b] is the first
    // line that starts in block b or later, so a line's block is found by binary search.
    std::vector<std::uint16_t> m_starts;
    std::vector<std::size_t> m_blockFirst;
    std::vector<bool> m_asItIs; // added lines: no line end to leave out
};
