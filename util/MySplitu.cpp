#include "util/MySplitu.h"

TMysplit *Mysplit = nullptr;

std::string TMysplit::SplitFirst(std::string_view text, std::string_view delimiter)
{
    // The text may be the caller's temporary: the cursor keeps its own copy. Copying first
    // also covers a text that is a view into the cursor's own copy.
    std::string copy(text);
    std::string &owned = mysplit_detail::cursor.owned;
    owned.swap(copy);
    return std::string(SplitFirstView(owned, delimiter));
}

void TMysplit::KeepRemainder()
{
    mysplit_detail::Cursor &c = mysplit_detail::cursor;
    if (c.text.data() == c.owned.data() && c.text.size() == c.owned.size())
        return;
    std::string rest(c.text.substr(c.offset));
    c.owned.swap(rest);
    c.text = c.owned;
    c.offset = 0;
}
