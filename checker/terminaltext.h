#pragma once
// Bytes from a disc (names, addresses, texts) as the author's tools print them: as the screen
// shows them (UTF-8 when valid, else Windows-1252), so that every line is valid UTF-8, and
// with control characters written as escapes ("\x1B"), so that no byte of a disc reaches the
// author's terminal as a command.

#include <QtGlobal>

#include <string>

/// At most `limit` characters (all with -1); `cut` tells whether there were more.
std::string escapedText(const std::string &bytes, qsizetype limit = -1, bool *cut = nullptr);
