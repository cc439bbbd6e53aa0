#pragma once
// The About settings stored with the launcher window: the About text (an RTF document) and the
// maker's web address. Both are build-time settings (AUTORUN_ABOUT_TEXT, AUTORUN_ABOUT_URL)
// compiled into the program as resources, so a disc author brands the About box without
// editing code. The other About settings keep their initial values.

#include "platform/text/stringlist.h"

#include <string>

class TAbout;

/// The About text as stored, cut into lines.
TStringList storedAboutLines();
/// The maker's web address as stored.
std::string storedAboutAddress();

/// Gives About1 its stored settings: the text and the web address.
void setStoredAboutSettings(TAbout &About1);
