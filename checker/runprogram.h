#pragma once
// The author's tools start other programs (xorriso, the dynamic loader, openssl, osslsigncode)
// through one function: never through a shell, without the loader variables of this process
// (LD_LIBRARY_PATH...) and without the signing password's variable, and ended with the pack
// when it is interrupted.

#include <QByteArray>
#include <QStringList>

#include <string>

/// Runs `program` with `arguments` and `input` on its standard input; the exit status, its
/// output in `out` and its error output in `err` (either may be null); -1 when it cannot be
/// started, does not end normally, or (`timeoutMs` not -1) has not ended by then (it is killed).
int runProgram(const std::string &program, const QStringList &arguments, QByteArray *out, QByteArray *err,
    const QByteArray &input = {}, int timeoutMs = -1);
