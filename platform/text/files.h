#pragma once
// Reading a whole file from a disc. Only regular files (or links to them) are read: a folder
// can't be, and a device or pipe on a disc could block or never end. A read never waits, and
// no file is read past a generous limit: a disc can name a file that never ends (a link into
// /proc), which must count as unreadable rather than fill the memory.

#include <QByteArray>
#include <string>

/// The most any catalogue, picture or document on a disc may hold.
constexpr qint64 kDiscFileLimit = qint64(256) * 1024 * 1024;

/// Reads the whole regular file at path into out; false (out unchanged) when it is missing,
/// not a regular file, larger than limit, or can't be opened or read without waiting.
bool ReadRegularFile(const std::string &path, QByteArray &out, qint64 limit = kDiscFileLimit);
bool ReadRegularFile(const std::string &path, std::string &out, qint64 limit = kDiscFileLimit);

/// The bytes of a resource compiled into the program (a ":/..." path); empty when the build
/// lacks it.
QByteArray ReadResource(const char *path);
