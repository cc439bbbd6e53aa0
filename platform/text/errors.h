#pragma once
// The errors the system can show. Each type carries the exact message text that the
// application's error box displays, in the language of the launcher's words (translations.h). Readers report errors as
// values; the platform turns them into these exceptions at the boundary the program's handlers see.

#include "platform/text/translations.h"

#include <cstdint>
#include <stdexcept>
#include <string>

/// Base of every error the program reports through the application's error box.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const std::string &message)
        : std::runtime_error(message)
    {}
    std::string Message() const { return what(); }
};

/// An index outside a list: "List index out of bounds (%d)".
class EListError : public Exception
{
public:
    explicit EListError(std::int64_t index)
        : Exception(Translated(Words::ListIndexOutOfBounds, std::to_string(index)))
    {}
};

/// A file that can't be opened: "Cannot open file %s", with the path as given.
class EFOpenError : public Exception
{
public:
    explicit EFOpenError(const std::string &path)
        : Exception(Translated(Words::CannotOpenFile, path))
    {}
};

/// A picture file that is not a Windows bitmap: "Bitmap image is not valid".
class EInvalidGraphic : public Exception
{
public:
    EInvalidGraphic()
        : Exception(Translated(Words::InvalidBitmap))
    {}
};

/// A rich text that can be read neither as RTF nor as plain text: "Failed to Load Stream".
class EStreamError : public Exception
{
public:
    EStreamError()
        : Exception(Translated(Words::FailedToLoadStream))
    {}
};

/// An operation that does not fit an object's state, with its own message ("Must be Bitmap").
class EInvalidOperation : public Exception
{
public:
    explicit EInvalidOperation(const std::string &message)
        : Exception(message)
    {}
};
