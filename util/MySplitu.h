#pragma once
// The field splitter: cuts a text into fields at a delimiter, one field per call, left to
// right. There is one cursor for the whole program, kept in this unit: the operations are
// static and work before any TMysplit exists. GUI thread only; one split at a time.
//
// Fields come back as they stand (no trimming, no quoting); the delimiter is matched byte
// for byte and skipped whole. An empty delimiter is never found, so the whole text is one field.

#include <string>
#include <string_view>

class TMysplit
{
public:
    /// Starts a new split of text at delimiter (forgetting any earlier text) and returns the
    /// first field.
    static std::string SplitFirst(std::string_view text, std::string_view delimiter);

    /// The next field; empty text once the last field has been returned (changing nothing then).
    static std::string SplitNext();

    /// True once the last field of the current text has been returned.
    static bool SplitDone();
};

/// The program's data module instance; created after the launcher window, used by nobody:
/// the operations above need no instance.
extern TMysplit *Mysplit;
