/*
 * Works out which characters of a text the kit's fonts leave undrawn and which installed fonts can
 * supply them. The kit's font files are picked first and their character sets merged into one; a
 * text is then checked against that set and the leftovers sorted by script. Those gaps, merged
 * across texts if need be, are shared out over installed fonts, and each chosen font is cut down
 * by running hb-subset. The fontconfig lookups with a null configuration use the process's current
 * one, so replacing it changes which files are found. Failures come back as strings, empty on
 * success.
 */
#include "checker/kitfonts.h"

#include "platform/shell/shell_linux.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>

#include <fontconfig/fontconfig.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

// DejaVu Sans for any text (it covers the most scripts), Liberation for the Windows families
// documents name (drawn to the measurements of Arial, Times New Roman and Courier New) and
// for the generic serif and monospace families. Regular and bold, upright and slanted, normal
// width: the faces a document asks for.
const char *const FontFamilies[] = {"DejaVu Sans", "Liberation Sans", "Liberation Serif", "Liberation Mono"};

// Characters drawn without a glyph of their own: blanks, controls, format characters (joiners,
// marks of direction), variation selectors, the object replacement character of pictures.
bool needsNoGlyph(char32_t c)
{
    // U+FFFD stands for input that could not be decoded, so there is no script to seek a font for.
    if (u_isUWhiteSpace(static_cast<UChar32>(c)) || c == 0xFFFC || c == 0xFFFD)
        return true;
    // An unpaired surrogate gets here because gaps() passes a lone half on as it is. Which code
    // points count as unassigned depends on the Unicode version of ICU's data.
    switch (u_charType(static_cast<UChar32>(c))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_UNASSIGNED:
    case U_SURROGATE:
        return true;
    default:
        break;
    }
    // ICU classes variation selectors as nonspacing marks, so the switch above lets them through
    // and they need a range test of their own.
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// Scripts whose texts take one font together: Chinese, Japanese and Korean share the Han
// characters, and a Japanese font draws the kana beside them in one style.
bool isCjk(const std::string &script)
{
    return script == "Han" || script == "Hiragana" || script == "Katakana" || script == "Hangul"
        || script == "Bopomofo";
}

// The language fontconfig should prefer a font of for a group of scripts (empty: any).
std::string languageFor(const std::vector<std::string> &scripts)
{
    const auto has
        = [&scripts](const char *script) { return std::find(scripts.begin(), scripts.end(), script) != scripts.end(); };
    // Kana is tested before Han because Japanese text mixes both: {"Han", "Katakana"} must give
    // "ja", and testing Han first would give "zh-cn". Han with no kana, Hangul or Bopomofo beside
    // it is taken as Chinese.
    if (has("Hiragana") || has("Katakana"))
        return "ja";
    if (has("Hangul"))
        return "ko";
    if (has("Bopomofo"))
        return "zh-tw";
    if (has("Han"))
        return "zh-cn";
    // clang-format off
    static const std::map<std::string, std::string> languages = {
        {"Arabic", "ar"}, {"Hebrew", "he"}, {"Thai", "th"}, {"Devanagari", "hi"}, {"Bengali", "bn"},
        {"Tamil", "ta"}, {"Greek", "el"}, {"Cyrillic", "ru"}, {"Armenian", "hy"}, {"Georgian", "ka"},
        {"Ethiopic", "am"}, {"Khmer", "km"}, {"Lao", "lo"}, {"Myanmar", "my"}, {"Sinhala", "si"},
    };
    // clang-format on
    for (const std::string &script : scripts) {
        const auto found = languages.find(script);
        if (found != languages.end())
            return found->second;
    }
    // A script without an entry is no failure: planFallback then adds no language of its own to
    // the pattern.
    return {};
}

std::string utf8(const std::u32string &characters)
{
    return QString::fromUcs4(characters.data(), static_cast<qsizetype>(characters.size())).toStdString();
}

} // namespace

// Appends to `files` family by family, so after an error the list can already hold the faces of
// earlier families; use it only when the returned string is empty.
std::string kitFontFiles(std::vector<fs::path> &files)
{
    if (!FcInit())
        return "fontconfig cannot start";
    // Shared by all the families, since the kit copies every font into one folder under its bare
    // file name, where two equal names would collide.
    std::set<std::string> names;
    for (const char *family : FontFamilies) {
        FcPattern *pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, nullptr);
        // Condensed faces can carry the plain family name too; without the width they would
        // compete with the normal ones for the same weight and slant.
        FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
        // FcFontList returns patterns holding just these properties, so anything read in the loop
        // below must be listed here.
        FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_WEIGHT, FC_SLANT, FC_FONTVERSION, nullptr);
        FcFontSet *set = FcFontList(nullptr, pattern, objects);
        struct Face
        {
            // Below any version read, so the first file found for a style replaces this empty
            // entry even when its version is missing and stays 0.
            int version = -1;
            std::string file;
        };
        std::map<std::pair<int, int>, Face> faces; // (weight, slant) -> the newest file
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8 *file = nullptr;
            int weight = 0, slant = 0, version = 0;
            // Weights must match exactly, so a family's light or semi-bold faces are passed over.
            if (FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight) != FcResultMatch
                || (weight != FC_WEIGHT_REGULAR && weight != FC_WEIGHT_BOLD)
                || FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            // A font without a slant counts as upright, which is fontconfig's 0.
            FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
            FcPatternGetInteger(set->fonts[i], FC_FONTVERSION, 0, &version);
            const std::string path = reinterpret_cast<char *>(file);
            Face &face = faces[{weight, slant}];
            // The higher version wins, and between equal versions the path that sorts first, so
            // the choice does not depend on the order in which fontconfig lists the files.
            if (version > face.version || (version == face.version && path < face.file))
                face = {version, path};
        }
        if (set)
            FcFontSetDestroy(set);
        // Everything from fontconfig is released before the checks below, which may return early;
        // the paths were copied into strings.
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        if (faces.empty())
            return std::string("the font family ") + family
                + " is not installed: install the Debian packages fonts-dejavu-core and fonts-liberation2";
        for (const auto &[style, face] : faces) {
            if (!names.insert(fs::path(face.file).filename().string()).second)
                return "two of the kit's fonts have the same file name " + fs::path(face.file).filename().string()
                    + ": check the fonts installed for " + family;
            files.emplace_back(face.file);
        }
    }
    return {};
}

// Keeps the order of `into` and appends what is new: Han "日" merged with Han "日本" gives "日本". A
// script `into` lacks is copied whole, so its characters must already be free of duplicates.
void mergeGaps(std::vector<ScriptGap> &into, const std::vector<ScriptGap> &more)
{
    for (const ScriptGap &gap : more) {
        auto same = std::find_if(
            into.begin(), into.end(), [&gap](const ScriptGap &known) { return known.script == gap.script; });
        if (same == into.end()) {
            into.push_back(gap);
            continue;
        }
        for (char32_t c : gap.characters) {
            if (same->characters.find(c) == std::u32string::npos)
                same->characters += c;
        }
    }
}

// Keeps fontconfig's types out of the header. A null `set` means the kit's fonts were never found,
// which gaps() and the destructor both check.
struct KitCoverage::CharSet
{
    FcCharSet *set = nullptr;
};

KitCoverage::KitCoverage()
    : m_charset(new CharSet)
{
    std::vector<fs::path> files;
    m_error = kitFontFiles(files);
    if (!m_error.empty())
        return;
    m_charset->set = FcCharSetCreate();
    for (const fs::path &file : files) {
        int count = 0;
        // Reads the first face from the file itself rather than looking it up in the current
        // configuration.
        FcPattern *face = FcFreeTypeQuery(reinterpret_cast<const FcChar8 *>(file.c_str()), 0, nullptr, &count);
        FcCharSet *charset = nullptr;
        // `charset` belongs to `face`, so it has to be merged before the pattern is destroyed.
        if (face && FcPatternGetCharSet(face, FC_CHARSET, 0, &charset) == FcResultMatch)
            FcCharSetMerge(m_charset->set, charset, nullptr);
        else
            m_error = "fontconfig cannot read the kit's font " + file.string();
        if (face)
            FcPatternDestroy(face);
    }
}

KitCoverage::~KitCoverage()
{
    if (m_charset->set)
        FcCharSetDestroy(m_charset->set);
    delete m_charset;
}

// Works in two passes: characters with a script of their own are filed at once, and shared ones
// afterwards, when `found` shows which scripts have gaps.
std::vector<ScriptGap> KitCoverage::gaps(const QString &text) const
{
    std::vector<ScriptGap> found;
    if (!m_charset->set)
        return found;
    // Characters of no script of their own (Common, Inherited) wait until the text's scripts
    // are known.
    std::vector<char32_t> shared;
    std::set<char32_t> seen;
    const auto add = [&found](const std::string &script, char32_t c) {
        auto gap = std::find_if(
            found.begin(), found.end(), [&script](const ScriptGap &known) { return known.script == script; });
        // Inserting may move the vector's elements, so the iterator is taken afresh from insert.
        if (gap == found.end())
            gap = found.insert(found.end(), ScriptGap {script, {}});
        gap->characters += c;
    };
    // Character by character, without a copy: a disc's text may run to megabytes.
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A pair becomes one code point and its second half is skipped: D840 DC00 gives U+20000. A
        // half without its partner stays as it is and needsNoGlyph drops it.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // The insertion into `seen` comes last because it has a side effect: the set then holds
        // only undrawn characters, however long the text. ASCII is taken as drawn without asking.
        if (c < 0x80 || needsNoGlyph(c) || FcCharSetHasChar(m_charset->set, c) || !seen.insert(c).second)
            continue;
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
        if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED)
            shared.push_back(c);
        else
            add(uscript_getName(script), c);
    }
    // For example, the long vowel mark U+30FC lists Hiragana and Katakana; if only Katakana has a
    // gap so far, it goes there. `found` names scripts with undrawn characters, so a script the
    // kit draws fully does not attract shared marks.
    for (const char32_t c : shared) {
        // The first of the scripts that use it which the text uses too; else Han, whose fonts
        // carry the punctuation Chinese, Japanese and Korean share; else the first of them.
        UScriptCode scripts[32];
        UErrorCode status = U_ZERO_ERROR;
        // Were there more than 32 scripts, ICU would report an overflow error; both loops are then
        // skipped and the character is filed under "Common".
        const int count = uscript_getScriptExtensions(static_cast<UChar32>(c), scripts, 32, &status);
        std::string script;
        for (int i = 0; U_SUCCESS(status) && i < count && script.empty(); ++i) {
            const std::string name = uscript_getName(scripts[i]);
            if (std::any_of(found.begin(), found.end(), [&name](const ScriptGap &gap) { return gap.script == name; }))
                script = name;
        }
        for (int i = 0; U_SUCCESS(status) && i < count && script.empty(); ++i) {
            if (scripts[i] == USCRIPT_HAN)
                script = uscript_getName(scripts[i]);
        }
        // A character without extensions gets its own script back as the single entry, so an
        // ordinary symbol ends up as "Common"; an inherited mark is put there too.
        if (script.empty())
            script = U_SUCCESS(status) && count > 0 && scripts[0] != USCRIPT_INHERITED ? uscript_getName(scripts[0])
                                                                                       : "Common";
        add(script, c);
    }
    return found;
}

FallbackPlan planFallback(const std::vector<ScriptGap> &gaps)
{
    FallbackPlan plan;
    // Groups of scripts that take one font: the CJK scripts together, every other one alone.
    std::vector<std::vector<const ScriptGap *>> groups;
    // The groups point into `gaps` rather than copying it, so `gaps` must stay unchanged while the
    // plan is made.
    std::vector<const ScriptGap *> cjk;
    for (const ScriptGap &gap : gaps) {
        if (isCjk(gap.script))
            cjk.push_back(&gap);
        else
            groups.push_back({&gap});
    }
    // CJK goes first, so its fonts lead plan.fonts, and the caller numbers and lists the fallback
    // families in that order.
    if (!cjk.empty())
        groups.insert(groups.begin(), cjk);
    for (const auto &group : groups) {
        std::vector<std::string> scripts;
        FcCharSet *needed = FcCharSetCreate();
        for (const ScriptGap *gap : group) {
            scripts.push_back(gap->script);
            for (char32_t c : gap->characters)
                FcCharSetAddChar(needed, c);
        }
        FcPattern *pattern = FcPatternCreate();
        FcPatternAddCharSet(pattern, FC_CHARSET, needed);
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>("sans-serif"));
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        if (const std::string language = languageFor(scripts); !language.empty()) {
            FcLangSet *languages = FcLangSetCreate();
            FcLangSetAdd(languages, reinterpret_cast<const FcChar8 *>(language.c_str()));
            FcPatternAddLangSet(pattern, FC_LANG, languages);
            FcLangSetDestroy(languages);
        }
        // fontconfig expects both substitutions to be applied before a pattern is sorted or
        // matched.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        // Ranked by how many of the characters each font lacks first, then by language and family;
        // trimmed to the fonts that add characters the ones before them lack.
        FcFontSet *ranked = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
        // Starts empty for each group, so one font file can appear twice in the plan, each time
        // with the characters of another group.
        FcCharSet *taken = FcCharSetCreate();
        // Stops once nothing needed is left: with ten characters, a first font drawing eight and a
        // second drawing the other two end the search.
        for (int i = 0; ranked && i < ranked->nfont && FcCharSetSubtractCount(needed, taken) > 0; ++i) {
            FcPattern *font = ranked->fonts[i];
            FcChar8 *file = nullptr, *family = nullptr, *format = nullptr;
            FcCharSet *charset = nullptr;
            FcBool scalable = FcFalse;
            int index = 0;
            // The pattern only ranks fonts and excludes none, so bitmap fonts and fonts lacking a
            // property used here have to be filtered out.
            if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch
                || FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch
                || FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable
                || FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch)
                continue;
            // Outlines hb-subset cuts down: TrueType and OpenType (CFF).
            const std::string kind = reinterpret_cast<const char *>(format);
            if (kind != "TrueType" && kind != "CFF")
                continue;
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            FcPatternGetString(font, FC_FAMILY, 0, &family);
            FallbackFont fallback;
            fallback.file = reinterpret_cast<const char *>(file);
            fallback.index = index;
            fallback.family = family ? reinterpret_cast<const char *>(family) : fallback.file;
            for (const ScriptGap *gap : group) {
                bool used = false;
                for (char32_t c : gap->characters) {
                    // A character goes to the first usable font that has it, so the cut-down fonts
                    // of a group do not overlap.
                    if (FcCharSetHasChar(charset, c) && !FcCharSetHasChar(taken, c)) {
                        fallback.characters += c;
                        used = true;
                    }
                }
                if (used)
                    fallback.scripts.push_back(gap->script);
            }
            // The sort's trimming looks at a font's whole coverage, so a font can survive it and
            // still add none of the needed characters.
            if (fallback.characters.empty())
                continue;
            // Must come before the move below, which leaves `fallback` without its characters.
            for (char32_t c : fallback.characters)
                FcCharSetAddChar(taken, c);
            plan.fonts.push_back(std::move(fallback));
        }
        for (const ScriptGap *gap : group) {
            ScriptGap missing {gap->script, {}};
            for (char32_t c : gap->characters) {
                if (!FcCharSetHasChar(taken, c))
                    missing.characters += c;
            }
            if (!missing.characters.empty())
                plan.missing.push_back(std::move(missing));
        }
        // The file names, families and character sets read above belong to these fonts, so the set
        // is freed only after the group is finished.
        if (ranked)
            FcFontSetDestroy(ranked);
        FcCharSetDestroy(taken);
        FcPatternDestroy(pattern);
        FcCharSetDestroy(needed);
    }
    return plan;
}

// Any script outside the special cases, "Common" included, gets the general package, so the result
// is never empty.
std::string fontPackageFor(const std::string &script)
{
    if (isCjk(script))
        return "fonts-noto-cjk";
    // clang-format off
    static const std::map<std::string, std::string> packages = {
        {"Hebrew",     "culmus"},
        {"Thai",       "fonts-thai-tlwg"},
        {"Devanagari", "fonts-lohit-deva"},
        {"Ethiopic",   "fonts-sil-abyssinica"},
    };
    // clang-format on
    const auto found = packages.find(script);
    // Noto's core families cover Arabic and most other scripts.
    return found != packages.end() ? found->second : "fonts-noto-core";
}

std::string describeGap(const ScriptGap &gap)
{
    // Counts code points, not bytes, so no character is cut in half. A gap of 15 shows the first
    // 12 and then "... 15 characters", the total rather than the remainder.
    constexpr std::size_t Sample = 12;
    std::string text = gap.script + " (" + utf8(gap.characters.substr(0, Sample));
    if (gap.characters.size() > Sample)
        text += "... " + std::to_string(gap.characters.size()) + " characters";
    return text + ")";
}

std::string writeFallbackFont(const FallbackFont &font, const fs::path &output)
{
    const char *path = std::getenv("PATH");
    const std::string program = findOnPath("hb-subset", path ? path : "");
    if (program.empty())
        return "hb-subset is not installed (Debian package libharfbuzz-bin)";
    // The characters as hexadecimal code points, a file rather than an argument: a disc may
    // use thousands.
    QTemporaryFile unicodes;
    if (!unicodes.open())
        return "cannot write a temporary file for hb-subset";
    for (char32_t c : font.characters) {
        // Ample: a 32-bit value takes at most eight hexadecimal digits, plus the line end and the
        // terminator. U+30C7 is written as "30C7".
        char code[16];
        std::snprintf(code, sizeof code, "%X\n", static_cast<unsigned>(c));
        unicodes.write(code);
    }
    // hb-subset opens the file by name, so buffered lines must reach it before the program starts;
    // `unicodes` also has to outlive the process, as its destructor deletes the file.
    unicodes.flush();
    QProcess process;
    process.start(QString::fromStdString(program),
        {QStringLiteral("--font-file=") + QString::fromStdString(font.file),
            QStringLiteral("--face-index=") + QString::number(font.index),
            QStringLiteral("--unicodes-file=") + unicodes.fileName(),
            QStringLiteral("--output-file=") + QString::fromStdString(output.string())});
    // Both waits have no time limit. A program that cannot start, crashes or exits with a nonzero
    // code counts as a failure.
    if (!process.waitForStarted(-1) || !process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return "hb-subset could not cut down " + font.file + ": "
            + process.readAllStandardError().trimmed().toStdString();
    std::error_code error;
    // file_size returns the largest possible value on failure, not 0, so a missing output is
    // caught by `error` and an empty one by the size.
    if (fs::file_size(output, error) == 0 || error)
        return "hb-subset wrote nothing for " + font.file;
    return {};
}
