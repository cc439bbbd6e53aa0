/*
 * Turns the index in a disc's branding folder into a DiscBranding: banner pages, About texts,
 * address, picture and language, with the problems found on the way. ReadDiscBranding first checks
 * where the index really lies, then hands its lines to a one-use IndexReader, where a refused line
 * adds a problem and reading goes on. A file name goes through path and then load, which remembers
 * results and charges two running totals, bytes read and bytes kept. The free functions outside
 * the reader check single files without those totals, and pick the About text for a language.
 */
#include "launcher/branding.h"

#include "platform/richtext/richtext.h"
#include "platform/richtext/rtfreader.h"
#include "platform/text/bytes.h"
#include "platform/text/files.h"
#include "platform/text/languages.h"
#include "platform/text/paths.h"
#include "platform/text/stringlist.h"

#include <algorithm>
#include <map>

namespace {

std::string megabytes(qint64 bytes)
{
    // Megabytes are rounded down, and sizes under one megabyte are given in kilobytes rounded up:
    // 1572864 bytes give "1 MB", 1500 bytes give (1500 + 1023) / 1024 = "2 KB", and 0 gives "0
    // KB".
    const qint64 mb = bytes / (1024 * 1024);
    return mb > 0 ? std::to_string(mb) + " MB" : std::to_string((bytes + 1023) / 1024) + " KB";
}

std::string brandingPictureError(QByteArray bytes, TBitmap *picture)
{
    QImage image = readWindowsBitmap(bytes);
    if (image.isNull())
        return "is not a Windows bitmap (.bmp)";
    // A null picture asks for the check alone; the decoded image is then dropped.
    if (picture)
        picture->setImage(std::move(image));
    return {};
}

std::string brandingTextError(QByteArray bytes, QByteArray *text)
{
    // A zero byte marks the file as binary. RTF is recognised first, so a zero byte inside an RTF
    // document doesn't refuse it.
    if (!isRtf(bytes) && bytes.contains('\0'))
        return "is neither an RTF document nor plain text";
    if (text)
        *text = std::move(bytes);
    return {};
}

// A branding file is read only where it really is in the branding folder, and that folder on
// the disc: a link may not show a file from elsewhere on the machine.
bool withinBranding(const std::string &basepath, const std::string &file)
{
    // Both tests are needed: if the folder itself were a link leading off the disc, a file in it
    // would still lie within the folder's real path.
    const std::string folder = DiscPath(basepath, kBrandingFolder);
    return RealPathWithin(folder, basepath) && RealPathWithin(file, folder);
}

// Applies index lines to the DiscBranding it was given by reference, which must outlive it. The
// totals and the "seen" flags start fresh with each object and are not reset by read, so one
// object serves one index.
class IndexReader
{
public:
    IndexReader(const std::string &basepath, DiscBranding &branding)
        : m_basepath(basepath)
        , m_branding(branding)
    {}

    void read(const TStringList &lines)
    {
        for (std::size_t i = 0; i < lines.Count(); ++i) {
            // Counted from one, as editors show lines; 0 is used for problems with the index as a
            // whole.
            m_line = static_cast<int>(i) + 1;
            const std::string_view line = TrimView(lines.line(i));
            if (line.empty() || line.front() == '#')
                continue;
            // Only the first '=' divides the line, so an address may contain more of them: "key =
            // a=b" gives the value "a=b". Without any, substr(0, npos) takes the whole line as the
            // key, and the first branch below reports it.
            const std::size_t equals = line.find('=');
            // Keys match in any case, and a tag cut from one arrives in lower case:
            // "About-Text.DE" becomes "about-text.de", and dropping the 11 characters of
            // "about-text." leaves "de". Values keep their case.
            const std::string key = LowerCase(TrimView(line.substr(0, equals)));
            const std::string value(equals == std::string_view::npos ? "" : TrimView(line.substr(equals + 1)));
            if (equals == std::string_view::npos)
                problem("\"" + std::string(line.substr(0, 40)) + "\" is not \"key = value\": the line says nothing");
            else if (key == "banner")
                banner(value);
            else if (key == "about-text")
                aboutText(value);
            else if (key.starts_with("about-text."))
                aboutTextFor(key.substr(11), value);
            else if (key == "about-url")
                aboutAddress(value);
            else if (key == "about-picture")
                aboutPicture(value);
            else if (key == "language")
                language(value);
            else
                problem("unknown key \"" + key.substr(0, 40)
                    + "\" (banner, about-text, about-text.TAG, about-url, about-picture, language): the line says "
                      "nothing");
        }
    }

private:
    void problem(std::string message) { m_branding.problems.push_back({m_line, std::move(message)}); }

    // The path of a file the index names, or empty (with the problem said) when it can't be one.
    std::string path(const std::string &name, const char *what)
    {
        if (name.empty()) {
            problem(std::string(what) + " names no file");
            return {};
        }
        if (ClimbsAbove(name)) {
            problem(std::string(what) + " " + name + " is outside the branding folder");
            return {};
        }
        const std::string file = DiscPath(m_basepath, std::string(kBrandingFolder) + "/" + name);
        // A file that doesn't exist passes through here, so that read can report it as missing
        // rather than as a link.
        if (FileExists(file) && !withinBranding(m_basepath, file)) {
            problem(std::string(what) + " " + name + " is a link that leads out of the branding folder");
            return {};
        }
        return file;
    }

    // True the first time a key is met; a key given again is said and left out.
    bool once(bool &seen, const char *key)
    {
        if (seen) {
            problem(std::string(key) + " is given again: the first one holds");
            return false;
        }
        // Set before the caller has checked the value: a first line that turns out faulty still
        // uses up its key, and a good second one is refused.
        seen = true;
        return true;
    }

    void banner(const std::string &value)
    {
        // Every banner line counts, the ones left out too: an index can't make the reader try
        // more pictures than the banner may show.
        if (++m_bannerLines > kBrandingBannerLimit) {
            problem("banner: more than " + std::to_string(kBrandingBannerLimit)
                + " banner lines (the ones left out count too): this one is left out");
            return;
        }
        // The last blank divides picture and address, so a file name may contain blanks: "my
        // picture.bmp ADDRESS" gives "my picture.bmp" and "ADDRESS". A value without a blank
        // counts as an address alone and is refused for its empty name.
        const std::size_t blank = value.find_last_of(" \t");
        const std::string name = blank == std::string::npos ? std::string() : Trim(value.substr(0, blank));
        const std::string address = blank == std::string::npos ? value : value.substr(blank + 1);
        if (name.empty()) {
            problem("banner needs a picture and its address (\"banner = picture.bmp https://...\"): left out");
            return;
        }
        // Tested before the file is loaded, so a line with a bad address takes nothing from the
        // reading and memory totals.
        if (!isBrandingAddress(address)) {
            problem("banner " + name + ": \"" + address.substr(0, 80)
                + "\" is not a web or mail address (http:, https:, mailto:): the picture is left out");
            return;
        }
        const std::string file = path(name, "banner picture");
        if (file.empty())
            return;
        const Loaded &picture = load(file, Kind::Picture);
        if (!picture.error.empty()) {
            problem("banner picture " + name + " " + picture.error + ": it is left out");
            return;
        }
        m_branding.banner.push_back({name, picture.picture, address});
    }

    void aboutText(const std::string &name)
    {
        if (!once(m_aboutTextSeen, "about-text"))
            return;
        const std::string file = path(name, "about-text");
        if (file.empty())
            return;
        const Loaded &text = load(file, Kind::Text);
        if (!text.error.empty()) {
            problem("about-text " + name + " " + text.error + ": the built-in About text is shown");
            return;
        }
        m_branding.aboutText = text.text;
        // Set only once the text has loaded: a non-empty name is what tells aboutTextFor that the
        // disc has a general text, even an empty one.
        m_branding.aboutTextFile = name;
    }

    // The About text for readers of one language (its catalogue install.<tag>.lis).
    void aboutTextFor(const std::string &tag, const std::string &name)
    {
        const std::string key = "about-text." + tag;
        if (!isLanguageTag(tag)) {
            problem("\"" + key.substr(0, 40)
                + "\" names no language (about-text.de, about-text.pt-br): the line says nothing");
            return;
        }
        // Holds only tags whose text loaded. A line that failed therefore leaves its tag open to a
        // later line, unlike the keys guarded by once.
        for (const BrandingText &text : m_branding.aboutTexts) {
            if (LowerCase(text.language) == tag) {
                problem(key + " is given again: the first one holds");
                return;
            }
        }
        const std::string file = path(name, key.c_str());
        if (file.empty())
            return;
        const Loaded &text = load(file, Kind::Text);
        if (!text.error.empty()) {
            problem(key + " " + name + " " + text.error + ": its readers see the disc's other About text");
            return;
        }
        m_branding.aboutTexts.push_back({tag, name, text.text});
    }

    void aboutAddress(const std::string &address)
    {
        if (!once(m_aboutAddressSeen, "about-url"))
            return;
        if (!isBrandingAddress(address)) {
            problem("about-url \"" + address.substr(0, 80)
                + "\" is not a web or mail address (http:, https:, mailto:): the built-in address is shown");
            return;
        }
        m_branding.aboutAddress = address;
    }

    void aboutPicture(const std::string &name)
    {
        if (!once(m_aboutPictureSeen, "about-picture"))
            return;
        const std::string file = path(name, "about-picture");
        if (file.empty())
            return;
        const Loaded &picture = load(file, Kind::Picture);
        if (!picture.error.empty()) {
            problem("about-picture " + name + " " + picture.error + ": the program's icon is shown");
            return;
        }
        m_branding.aboutPicture = picture.picture;
        m_branding.aboutPictureFile = name;
    }

    void language(const std::string &tag)
    {
        if (!once(m_languageSeen, "language"))
            return;
        if (!isLanguageTag(tag)) {
            problem("language \"" + tag.substr(0, 40)
                + "\" is not a language tag (en, de, pt-BR, zh-Hant): " + "install.lis is taken as English");
            return;
        }
        // Kept in the case the index uses; a refused tag leaves the field at its initial value.
        m_branding.language = tag;
    }

    enum class Kind
    {
        Picture,
        Text
    };

    // What a file gave when it was first named as a picture or a text: the error, or what it holds.
    struct Loaded
    {
        std::string error;
        TBitmap picture;
        QByteArray text;
    };

    // The file read and decoded the first time it is named, within what is left of the
    // branding's bounds; later lines naming it share what it gave.
    const Loaded &load(const std::string &file, Kind kind)
    {
        // The two kinds are cached apart because the same bytes are decoded differently. A file
        // named both as a picture and as a text is read twice and counts twice.
        std::map<std::string, Loaded> &loaded = kind == Kind::Picture ? m_pictures : m_texts;
        if (const auto it = loaded.find(file); it != loaded.end())
            return it->second;
        Loaded entry;
        QByteArray bytes;
        entry.error = read(file, bytes);
        if (entry.error.empty())
            entry.error = kind == Kind::Picture ? brandingPictureError(std::move(bytes), &entry.picture)
                                                : brandingTextError(std::move(bytes), &entry.text);
        if (entry.error.empty()) {
            // A picture is charged at its decoded size, which can differ from its size on the
            // disc; a text at its byte count.
            const qint64 kept = kind == Kind::Picture ? entry.picture.image().sizeInBytes() : entry.text.size();
            // Comparing with what is left keeps m_kept from ever passing the limit. With 3 MB
            // left, a 4 MB picture is refused and charges nothing, so a later 2 MB one still fits.
            if (kept > kBrandingKeptLimit - m_kept) {
                entry.error = "takes " + megabytes(kept) + " in memory, more than the "
                    + megabytes(kBrandingKeptLimit - m_kept) + " left of the " + megabytes(kBrandingKeptLimit)
                    + " the branding's pictures and text may take together";
                // The refused entry stays in the cache for its error, so its data is released
                // here.
                entry.picture = TBitmap();
                entry.text.clear();
            } else {
                m_kept += kept;
            }
        }
        // Failures are stored too, so a faulty file named again gives the same error without
        // another read. Callers may hold the returned reference, since adding to a std::map
        // doesn't move its existing entries.
        return loaded.emplace(file, std::move(entry)).first->second;
    }

    // The error reading a file the index names, or empty with its bytes read.
    std::string read(const std::string &file, QByteArray &bytes)
    {
        if (!FileExists(file))
            return "is missing";
        // The file must fit both the limit for one file and what earlier files left of the common
        // total.
        const qint64 room = std::min(kDiscFileLimit, kBrandingReadLimit - m_read);
        if (!ReadRegularFile(file, bytes, room)) {
            if (m_read == 0)
                return "can't be read, or is larger than the " + megabytes(room)
                    + " the branding's files may hold together";
            return "can't be read, or is larger than the " + megabytes(room) + " left of the "
                + megabytes(kBrandingReadLimit) + " the branding's files may hold together";
        }
        // Charged as soon as the bytes are read, so a file that then fails to decode has still
        // used its share.
        m_read += bytes.size();
        return {};
    }

    std::string m_basepath;
    DiscBranding &m_branding;
    std::map<std::string, Loaded> m_pictures; // by path
    std::map<std::string, Loaded> m_texts;
    qint64 m_read = 0; // bytes of the files read
    qint64 m_kept = 0; // bytes of the pictures and text kept
    std::size_t m_bannerLines = 0;
    int m_line = 0;
    bool m_aboutTextSeen = false;
    bool m_aboutAddressSeen = false;
    bool m_aboutPictureSeen = false;
    bool m_languageSeen = false;
};

std::string unreadable()
{
    return "can't be read, or is larger than " + megabytes(kDiscFileLimit);
}

} // namespace

bool isBrandingAddress(const std::string &address)
{
    // Seven characters are enough for the longest prefix, "MAILTO:", and upper-casing them makes
    // the test ignore case. What follows the scheme is not examined.
    const std::string prefix = UpperCase(std::string_view(address).substr(0, 7));
    return prefix.starts_with("HTTP:") || prefix.starts_with("HTTPS:") || prefix == "MAILTO:";
}

// Returns an empty string on success, otherwise words that follow a file name in a message. It
// works on one path alone, without the index reader's folder check, cache or totals.
std::string readBrandingPicture(const std::string &path, TBitmap *picture)
{
    if (!FileExists(path))
        return "is missing";
    QByteArray bytes;
    if (!ReadRegularFile(path, bytes))
        return unreadable();
    return brandingPictureError(std::move(bytes), picture);
}

std::string readBrandingText(const std::string &path, QByteArray *text)
{
    if (!FileExists(path))
        return "is missing";
    QByteArray bytes;
    if (!ReadRegularFile(path, bytes))
        return unreadable();
    return brandingTextError(std::move(bytes), text);
}

QString brandingTextShown(const QByteArray &text)
{
    // Plain text has no markup to remove and only needs converting for display; an RTF document
    // goes through the reader, which collects its text.
    if (!isRtf(text))
        return toDisplay(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    QString shown;
    readRtfText(text, shown);
    return shown;
}

DiscBranding ReadDiscBranding(const std::string &basepath)
{
    DiscBranding branding;
    const std::string index = DiscPath(basepath, std::string(kBrandingFolder) + "/" + kBrandingIndex);
    if (!FileExists(index))
        return branding;
    // Set before the index is checked, so a disc whose index is refused still counts as having
    // branding, with a problem to explain why the built-in pieces appear. A disc without an index
    // returns earlier, with no problem at all.
    branding.present = true;
    if (!withinBranding(basepath, index)) {
        // Only chooses the wording: it tells a folder that leads off the disc from an index that
        // leads out of its folder.
        const bool folderOnDisc = RealPathWithin(DiscPath(basepath, kBrandingFolder), basepath);
        branding.problems.push_back({0,
            std::string(folderOnDisc ? "is a link that leads out of the branding folder"
                                     : "is in a branding folder that is a link leading off the disc")
                + ": the built-in banner and About box are shown"});
        return branding;
    }
    std::string bytes;
    if (!ReadRegularFile(index, bytes, kBrandingIndexLimit)) {
        branding.problems.push_back({0,
            "can't be read or is larger than " + std::to_string(kBrandingIndexLimit / 1024)
                + " KB: the built-in banner and About box are shown"});
        return branding;
    }
    TStringList lines;
    lines.SetText(bytes);
    IndexReader(basepath, branding).read(lines);
    return branding;
}

const QByteArray *aboutTextFor(const DiscBranding &branding, const std::string &language)
{
    // Built in the order of aboutTexts, so the position chooseLanguage returns is also the
    // position of the text.
    std::vector<std::string> tags;
    for (const BrandingText &text : branding.aboutTexts)
        tags.push_back(text.language);
    if (const int chosen = chooseLanguage(tags, {language}); chosen >= 0)
        return &branding.aboutTexts[static_cast<std::size_t>(chosen)].text;
    // The pointer, here and above, leads into branding: it holds only while that object lives and
    // its texts are unchanged.
    return branding.aboutTextFile.empty() ? nullptr : &branding.aboutText;
}
