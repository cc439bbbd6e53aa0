#pragma once
// Reading a whole file from a disc. Only regular files (or links to them) are read: a folder
// can't be, and a device or pipe on a disc could block or never end.

#include <QByteArray>
#include <string>

/// Reads the whole regular file at path into out; false (out unchanged) when it is missing,
/// not a regular file, or can't be opened or read.
bool ReadRegularFile(const std::string &path, QByteArray &out);

/// The bytes of a resource compiled into the program (a ":/..." path); empty when the build
/// lacks it.
QByteArray ReadResource(const char *path);
