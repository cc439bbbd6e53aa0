#pragma once
// The errors the system can show. Each type carries the exact message text that the
// application's error box displays. Readers report errors as values; the platform turns
// them into these exceptions at the boundary the program's handlers see.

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
        : Exception("List index out of bounds (" + std::to_string(index) + ")")
    {}
};

/// A file that can't be opened: "Cannot open file %s", with the path as given.
class EFOpenError : public Exception
{
public:
    explicit EFOpenError(const std::string &path)
        : Exception("Cannot open file " + path)
    {}
};

/// A picture file that is not a Windows bitmap: "Bitmap image is not valid".
class EInvalidGraphic : public Exception
{
public:
    EInvalidGraphic()
        : Exception("Bitmap image is not valid")
    {}
};

/// A rich text that can be read neither as RTF nor as plain text: "Failed to Load Stream".
class EStreamError : public Exception
{
public:
    EStreamError()
        : Exception("Failed to Load Stream")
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
