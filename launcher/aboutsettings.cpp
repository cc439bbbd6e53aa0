/*
 * Fills an About box from a disc's branding or from the resources compiled into the program,
 * choosing text, address and picture independently of each other.
 */
#include "launcher/aboutsettings.h"

#include "components/About.h"
#include "launcher/branding.h"

#include "platform/text/files.h"

TStringList storedAboutLines()
{
    const QByteArray text = ReadResource(":/about/text");
    TStringList lines;
    lines.SetText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    return lines;
}

std::string storedAboutAddress()
{
    return ReadResource(":/about/address").toStdString();
}

void setStoredAboutSettings(TAbout &About1)
{
    About1.setAboutLines(storedAboutLines());
    About1.sethtmlstr(storedAboutAddress());
}

void setAboutSettings(TAbout &About1, const DiscBranding &branding, const std::string &language)
{
    // Null means the branding has neither a text for this language nor a general one. A disc text
    // that is present but empty still gives a pointer, so it replaces the built-in one.
    if (const QByteArray *text = aboutTextFor(branding, language); !text) {
        About1.setAboutLines(storedAboutLines());
    } else {
        TStringList lines;
        lines.SetText(std::string_view(text->constData(), static_cast<std::size_t>(text->size())));
        About1.setAboutLines(lines);
    }
    About1.sethtmlstr(branding.aboutAddress.empty() ? storedAboutAddress() : branding.aboutAddress);
    // The file name, not the bitmap, tells whether the disc supplied a picture.
    if (!branding.aboutPictureFile.empty()) {
        TPicture picture;
        picture.SetGraphic(&branding.aboutPicture);
        About1.setSPicture(picture);
    }
}
