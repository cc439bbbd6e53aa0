#include "MySplitu.h"

TMysplit *Mysplit = nullptr;

namespace {

// The unit's state. The remainder is the text from `offset` on; keeping the whole text and
// an offset avoids copying the rest of a line at every field.
struct SplitState
{
    std::string text;
    std::size_t offset = 0;
    std::string delimiter;
    bool done = false;
};

SplitState &state()
{
    static SplitState s;
    return s;
}

std::string takeField()
{
    SplitState &s = state();
    const std::string_view remainder = std::string_view(s.text).substr(s.offset);
    const std::size_t found = s.delimiter.empty() ? std::string_view::npos : remainder.find(s.delimiter);
    if (found == std::string_view::npos) {
        std::string field(remainder);
        s.offset = s.text.size();
        s.done = true;
        return field;
    }
    std::string field(remainder.substr(0, found));
    s.offset += found + s.delimiter.size();
    return field;
}

} // namespace

std::string TMysplit::SplitFirst(std::string_view text, std::string_view delimiter)
{
    SplitState &s = state();
    s.text.assign(text);
    s.offset = 0;
    s.delimiter.assign(delimiter);
    s.done = false;
    return takeField();
}

std::string TMysplit::SplitNext()
{
    if (state().done)
        return std::string();
    return takeField();
}

bool TMysplit::SplitDone()
{
    return state().done;
}
