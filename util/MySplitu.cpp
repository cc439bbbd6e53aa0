#include "MySplitu.h"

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
