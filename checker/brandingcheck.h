#pragma once
// The branding a disc folder carries (autorun-branding, launcher/branding.h), as the disc
// author's tools report it: what the launcher will show of it, piece by piece, and a warning
// for each line of its index that the launcher leaves out (it then shows its own piece).
// Read with the launcher's own reader; writes nothing.

#include "checker/cataloguecheck.h"

#include <string>
#include <vector>

struct BrandingReport
{
    bool present = false;            // the folder has a branding index
    std::vector<std::string> pieces; // one line per piece: "banner picture 1: ...", "About text: ..."
    std::string json;                // {"branding":{...}} on one line
    std::vector<Finding> findings;   // warnings, with the index's line numbers and file
};

BrandingReport CheckBranding(const std::string &folder);
