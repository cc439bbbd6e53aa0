#include "launcher/branding.h"

#include "platform/richtext/richtext.h"
#include "platform/richtext/rtfreader.h"
#include "platform/text/bytes.h"
#include "platform/text/files.h"
#include "platform/text/paths.h"
#include "platform/text/stringlist.h"

namespace {

// A branding file is read only where it really is in the branding folder, and that folder on
// the disc: a link may not show a file from elsewhere on the machine.
bool withinBranding(const std::string &basepath, const std::string &file)
{
    const std::string folder = DiscPath(basepath, kBrandingFolder);
    return RealPathWithin(folder, basepath) && RealPathWithin(file, folder);
}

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
            m_line = static_cast<int>(i) + 1;
            const std::string_view line = TrimView(lines.line(i));
            if (line.empty() || line.front() == '#')
                continue;
            const std::size_t equals = line.find('=');
            const std::string key = LowerCase(TrimView(line.substr(0, equals)));
            const std::string value(equals == std::string_view::npos ? "" : TrimView(line.substr(equals + 1)));
            if (equals == std::string_view::npos)
                problem("\"" + std::string(line.substr(0, 40)) + "\" is not \"key = value\": the line says nothing");
            else if (key == "banner")
                banner(value);
            else if (key == "about-text")
                aboutText(value);
            else if (key == "about-url")
                aboutAddress(value);
            else if (key == "about-picture")
                aboutPicture(value);
            else
                problem("unknown key \"" + key.substr(0, 40)
                    + "\" (banner, about-text, about-url, about-picture): the line says nothing");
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
        seen = true;
        return true;
    }

    void banner(const std::string &value)
    {
        const std::size_t blank = value.find_last_of(" \t");
        const std::string name = blank == std::string::npos ? std::string() : Trim(value.substr(0, blank));
        const std::string address = blank == std::string::npos ? value : value.substr(blank + 1);
        if (name.empty()) {
            problem("banner needs a picture and its address (\"banner = picture.bmp https://...\"): left out");
            return;
        }
        if (m_branding.banner.size() == kBrandingBannerLimit) {
            problem(
                "banner: more than " + std::to_string(kBrandingBannerLimit) + " pictures: " + name + " is left out");
            return;
        }
        if (!isBrandingAddress(address)) {
            problem("banner " + name + ": \"" + address.substr(0, 80)
                + "\" is not a web or mail address (http:, https:, mailto:): the picture is left out");
            return;
        }
        const std::string file = path(name, "banner picture");
        if (file.empty())
            return;
        BrandingBanner entry {name, {}, address};
        if (const std::string error = readBrandingPicture(file, &entry.picture); !error.empty()) {
            problem("banner picture " + name + " " + error + ": it is left out");
            return;
        }
        m_branding.banner.push_back(std::move(entry));
    }

    void aboutText(const std::string &name)
    {
        if (!once(m_aboutTextSeen, "about-text"))
            return;
        const std::string file = path(name, "about-text");
        if (file.empty())
            return;
        if (const std::string error = readBrandingText(file, &m_branding.aboutText); !error.empty()) {
            problem("about-text " + name + " " + error + ": the built-in About text is shown");
            return;
        }
        m_branding.aboutTextFile = name;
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
        if (const std::string error = readBrandingPicture(file, &m_branding.aboutPicture); !error.empty()) {
            problem("about-picture " + name + " " + error + ": the program's icon is shown");
            return;
        }
        m_branding.aboutPictureFile = name;
    }

    std::string m_basepath;
    DiscBranding &m_branding;
    int m_line = 0;
    bool m_aboutTextSeen = false;
    bool m_aboutAddressSeen = false;
    bool m_aboutPictureSeen = false;
};

std::string unreadable()
{
    return "can't be read, or is larger than " + std::to_string(kDiscFileLimit / (1024 * 1024)) + " MB";
}

} // namespace

bool isBrandingAddress(const std::string &address)
{
    const std::string prefix = UpperCase(std::string_view(address).substr(0, 7));
    return prefix.starts_with("HTTP:") || prefix.starts_with("HTTPS:") || prefix == "MAILTO:";
}

std::string readBrandingPicture(const std::string &path, TBitmap *picture)
{
    if (!FileExists(path))
        return "is missing";
    QByteArray bytes;
    if (!ReadRegularFile(path, bytes))
        return unreadable();
    QImage image = readWindowsBitmap(bytes);
    if (image.isNull())
        return "is not a Windows bitmap (.bmp)";
    if (picture)
        picture->setImage(std::move(image));
    return {};
}

std::string readBrandingText(const std::string &path, QByteArray *text)
{
    if (!FileExists(path))
        return "is missing";
    QByteArray bytes;
    if (!ReadRegularFile(path, bytes))
        return unreadable();
    if (!isRtf(bytes) && bytes.contains('\0'))
        return "is neither an RTF document nor plain text";
    if (text)
        *text = std::move(bytes);
    return {};
}

QString brandingTextShown(const QByteArray &text)
{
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
    branding.present = true;
    if (!withinBranding(basepath, index)) {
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
