#pragma once
// The field splitter: cuts a text into fields at a delimiter, one field per call, left to
// right. There is one cursor for the whole program, kept in this unit: the operations are
// static and work before any TMysplit exists. GUI thread only; one split at a time.
//
// Fields come back as they stand (no trimming, no quoting); the delimiter is matched byte
// for byte and skipped whole. An empty delimiter is never found, so the whole text is one field.

#include <string>
#include <string_view>

namespace mysplit_detail {

// The unit's one cursor. The remainder is the text from `offset` on; keeping the whole text
// and an offset avoids copying the rest of a line at every field. `text` is `owned`, or for
// SplitFirstView the caller's text. Defined here so the loader's per-line calls inline.
struct Cursor
{
    std::string owned;
    std::string_view text;
    std::size_t offset = 0;
    std::string delimiter;
    bool done = false;

    std::string_view takeField()
    {
        const std::string_view remainder = text.substr(offset);
        std::size_t found = std::string_view::npos;
        if (delimiter.size() == 1) // the loader's ","
            found = remainder.find(delimiter[0]);
        else if (!delimiter.empty())
            found = remainder.find(delimiter);
        if (found == std::string_view::npos) {
            offset = text.size();
            done = true;
            return remainder;
        }
        offset += found + delimiter.size();
        return remainder.substr(0, found);
    }
};

inline Cursor cursor;

} // namespace mysplit_detail

class TMysplit
{
public:
    /// Starts a new split of text at delimiter (forgetting any earlier text) and returns the
    /// first field.
    static std::string SplitFirst(std::string_view text, std::string_view delimiter);

    /// The next field; empty text once the last field has been returned (changing nothing then).
    static std::string SplitNext() { return std::string(SplitNextView()); }

    /// True once the last field of the current text has been returned.
    static bool SplitDone() { return mysplit_detail::cursor.done; }

    /// SplitFirst and SplitNext on the same cursor without copying: the fields are views into
    /// text, which the caller keeps alive and unchanged until it has taken the fields it needs
    /// (the cursor refers to it until the next SplitFirst or SplitFirstView).
    static std::string_view SplitFirstView(std::string_view text, std::string_view delimiter)
    {
        mysplit_detail::Cursor &c = mysplit_detail::cursor;
        c.text = text;
        c.offset = 0;
        if (c.delimiter != delimiter)
            c.delimiter.assign(delimiter);
        c.done = false;
        return c.takeField();
    }

    static std::string_view SplitNextView()
    {
        mysplit_detail::Cursor &c = mysplit_detail::cursor;
        return c.done ? std::string_view() : c.takeField();
    }

    /// Ends the caller's hold on the text given to SplitFirstView: the cursor copies what is
    /// left of it, so SplitNext goes on as before after the caller's text is gone.
    static void KeepRemainder();
};

/// The program's data module instance; created after the launcher window, used by nobody:
/// the operations above need no instance.
extern TMysplit *Mysplit;
