#pragma once
// The launcher's own words (the window's caption, the buttons, the boxes' captions and the
// messages of its errors) in every language it ships, in one table compiled into the program.
// English is the system's text exactly; a disc shown in another language gets that language's
// words, and a language without a translation gets the English ones. A text with "%1" takes
// one argument (a path, an index) in its place.
//
// The table is plain data rather than Qt's translation files: it holds a handful of texts, it
// needs no tool at build time, and the disc packer reads every translation's characters from
// it directly to put their glyphs into a disc's fonts.

#include <array>
#include <span>
#include <string>
#include <string_view>

/// The texts, in the table's column order.
enum class Words : int
{
    WindowCaption,        // "Install"
    InstallButton,        // "&Install"
    CloseButton,          // "&Close"
    MoreInfoButton,       // "&More Info"
    AboutButton,          // "&About"
    AboutCaption,         // "About"
    OkButton,             // "OK"
    InformationCaption,   // "Information"
    CatalogueMissing,     // "file %1 does not exist. Exiting!"
    ListIndexOutOfBounds, // "List index out of bounds (%1)"
    CannotOpenFile,       // "Cannot open file %1"
    InvalidBitmap,        // "Bitmap image is not valid"
    FailedToLoadStream,   // "Failed to Load Stream"
    MustBeBitmap,         // "Must be Bitmap"
};
inline constexpr std::size_t kWordsCount = 14;

/// One language's texts, UTF-8, in the order of Words.
struct Translation
{
    std::string_view tag;
    std::array<std::string_view, kWordsCount> words;
    std::string_view operator[](Words w) const { return words[static_cast<std::size_t>(w)]; }
};

/// Every translation, English first.
std::span<const Translation> Translations();

/// From now on, the words of the translation that serves tag (chooseLanguage), else English.
void setWordsLanguage(std::string_view tag);
/// The translation in use.
const Translation &wordsInUse();

/// Every text of the translation that serves tag, with blanks between them and no access-key
/// marks: the characters the words need a font for.
std::string wordsText(std::string_view tag);

/// A text in the language in use.
std::string Translated(Words w);
/// A text in the language in use with argument in place of its "%1" (inserted as it stands:
/// what the argument holds is never read as a place for another).
std::string Translated(Words w, std::string_view argument);
