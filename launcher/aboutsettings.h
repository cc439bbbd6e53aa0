#pragma once
// The About settings stored with the launcher window: the About text (an RTF document) and the
// maker's web address. Both are build-time settings (AUTORUN_ABOUT_TEXT, AUTORUN_ABOUT_URL)
// compiled into the program as resources. A disc that carries its own About text, address or
// picture (branding.h) replaces the built-in piece with its own, piece by piece. The other
// About settings keep their initial values.

#include "platform/text/stringlist.h"

#include <string>

class TAbout;
struct DiscBranding;

/// The About text as stored, cut into lines.
TStringList storedAboutLines();
/// The maker's web address as stored.
std::string storedAboutAddress();

/// Gives About1 its stored settings: the text and the web address.
void setStoredAboutSettings(TAbout &About1);
/// Gives About1 the disc's text (for readers of `language`: aboutTextFor), address and picture
/// where the disc carries them, the stored text and address elsewhere (and no picture: the
/// program's icon).
void setAboutSettings(TAbout &About1, const DiscBranding &branding, const std::string &language = "en");
