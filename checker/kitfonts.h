#pragma once
// The disc kit's fonts and the text they cannot draw. The kit carries DejaVu Sans and
// Liberation (kitFontFiles); a disc whose titles, descriptions, documents or About text use a
// script those lack (Japanese, Chinese, Thai...) would show boxes on a machine without a font
// for it. KitCoverage finds those characters, grouped by Unicode script; planFallback finds
// the fonts of this machine that draw them, which autorun-pack cuts down to exactly those
// characters (writeFallbackFont, with HarfBuzz's hb-subset) and puts beside the kit's fonts.
// Everything asks fontconfig's current configuration; nothing here throws.

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

/// The kit's font files: one file per face of its families (regular and bold, upright and
/// slanted), the newest version when a machine holds two under the same file names. Returns
/// an empty string, or what is missing (with the Debian packages to install).
std::string kitFontFiles(std::vector<std::filesystem::path> &files);

/// Characters of one Unicode script, each once, in the order the text first uses them.
struct ScriptGap
{
    std::string script; // the Unicode script's name: "Han", "Katakana", "Arabic", "Common"...
    std::u32string characters;
};

/// Adds the characters of `more` to `into`, script by script, each character once.
void mergeGaps(std::vector<ScriptGap> &into, const std::vector<ScriptGap> &more);

/// What the kit's fonts draw, read once from their files.
class KitCoverage
{
public:
    KitCoverage();
    ~KitCoverage();
    KitCoverage(const KitCoverage &) = delete;
    KitCoverage &operator=(const KitCoverage &) = delete;

    /// Empty, or why the kit's fonts could not be read (then gaps() finds nothing).
    const std::string &error() const { return m_error; }
    /// The characters of text that no font of the kit draws, by script in the order the text
    /// first uses them. Blanks, controls, joiners and variation selectors need no glyph and
    /// are never counted. A punctuation mark or symbol shared by several scripts (the
    /// Japanese long vowel mark, ideographic commas) goes with the script of the text around it.
    std::vector<ScriptGap> gaps(const QString &text) const;

private:
    struct CharSet;
    CharSet *m_charset = nullptr;
    std::string m_error;
};

/// One installed font and the characters it draws for the disc.
struct FallbackFont
{
    std::string file;
    int index = 0;      // the face within a collection (.ttc)
    std::string family; // as fontconfig names it
    std::vector<std::string> scripts;
    std::u32string characters;
};

/// The fonts of this machine for the characters the kit lacks: for each group of scripts
/// (Chinese, Japanese and Korean together, each other script alone), the fonts fontconfig
/// ranks first for them (most characters, then the language, then a sans-serif face), as few
/// as draw them all; and what no installed font draws, by script.
struct FallbackPlan
{
    std::vector<FallbackFont> fonts;
    std::vector<ScriptGap> missing;
};
FallbackPlan planFallback(const std::vector<ScriptGap> &gaps);

/// The Debian package with a font for the script (fonts-noto-cjk for Han...).
std::string fontPackageFor(const std::string &script);

/// "Katakana (ディスクツ...)": the script's name and a sample of its characters.
std::string describeGap(const ScriptGap &gap);

/// Writes the font cut down to its characters to `output` with hb-subset (found on PATH, started
/// with an argument list, never through a shell). Returns an empty string, or what failed.
std::string writeFallbackFont(const FallbackFont &font, const std::filesystem::path &output);
