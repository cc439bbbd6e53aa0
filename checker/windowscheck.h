#pragma once
// Windows' side of a packed disc as the author's tools report it: whether its autorun.exe is
// signed and by whom (read as autorun-pack reads back its own signature, signing.h), and
// autorun.inf's label when Explorer shows less of it than is written (the pack's own rule,
// labelWarning). A disc folder without them (one not packed yet) has nothing to report. Reads
// the disc and writes nothing.

#include "checker/cataloguecheck.h"

#include <string>
#include <vector>

struct WindowsReport
{
    bool present = false;          // the folder has autorun.exe at its root
    std::string line;              // "autorun.exe is signed by ..." / "... is not signed: ..."
    std::string json;              // {"windows":{"program":"autorun.exe","signed":true,"signer":"...",...}}
    std::vector<Finding> findings; // warnings: a label Explorer cuts, a signature that no longer matches
};

WindowsReport CheckWindowsSide(const std::string &folder);
