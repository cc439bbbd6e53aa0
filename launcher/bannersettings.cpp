/*
 * Supplies the banner's pictures and addresses, from the disc's branding if it has banner entries
 * and from compiled-in resources otherwise, and applies them to the controls. A list of BannerPage
 * carries both kinds, so the code that fills the hidden pictures and the banner needn't know where
 * a page came from. The names given to the banner are built from the page count alone, so the
 * hidden pictures must be named by the same rule.
 */
#include "launcher/bannersettings.h"

#include "components/banner.h"
#include "launcher/branding.h"
#include "platform/controls/image.h"
#include "platform/text/files.h"

namespace {

std::string resourceText(const char *path)
{
    QByteArray text = ReadResource(path);
    // Line ends that close the resource file would otherwise become part of the address. Blanks
    // and inner line breaks stay.
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    return text.toStdString();
}

} // namespace

TBitmap storedBannerLinksPicture()
{
    return TBitmap(readWindowsBitmap(ReadResource(":/banner/links.bmp")));
}

std::string storedBannerLinksAddress()
{
    return resourceText(":/banner/links-address.txt");
}

TBitmap storedBannerProductsPicture()
{
    return TBitmap(readWindowsBitmap(ReadResource(":/banner/products.bmp")));
}

std::string storedBannerProductsAddress()
{
    return resourceText(":/banner/products-address.txt");
}

std::vector<BannerPage> storedBannerPages()
{
    return {{storedBannerLinksPicture(), storedBannerLinksAddress()},
        {storedBannerProductsPicture(), storedBannerProductsAddress()}};
}

std::vector<BannerPage> bannerPages(const DiscBranding &branding)
{
    if (branding.banner.empty())
        return storedBannerPages();
    std::vector<BannerPage> pages;
    for (const BrandingBanner &entry : branding.banner)
        pages.push_back({entry.picture, entry.address});
    return pages;
}

std::vector<std::string> bannerImageNames(std::size_t count)
{
    std::vector<std::string> names;
    // The number is the position counted from one: i = 2 gives "BannerImage3", so there is no
    // BannerImage1 or BannerImage2.
    for (std::size_t i = 0; i < count; ++i)
        names.push_back(i == 0 ? "image2" : i == 1 ? "image4" : "BannerImage" + std::to_string(i + 1));
    return names;
}

void setStoredBannerPictures(TImage &Image2, TImage &Image4)
{
    setBannerPictures(storedBannerPages(), {&Image2, &Image4});
}

void setBannerPictures(const std::vector<BannerPage> &pages, const std::vector<TImage *> &images)
{
    // The shorter list ends the loop: surplus images keep the picture they had, and surplus pages
    // are not shown in any.
    for (std::size_t i = 0; i < pages.size() && i < images.size(); ++i)
        images[i]->Picture().SetGraphic(&pages[i].picture);
}

void setStoredBannerSettings(
    Tbanner &banner1, const std::function<void()> &alignToClient, const std::vector<BannerPage> &pages)
{
    banner1.SetBounds(4, 4, 422, 87);
    banner1.SetShowHtml(true);
    banner1.Setsourceimage(stlistofimages);
    TFont font = banner1.Fonthtml();
    font.SetCharset(DEFAULT_CHARSET);
    font.SetColor(QColor(0, 0, 255));
    font.SetHeight(-11);
    font.SetName("MS Sans Serif");
    banner1.SetFonthtml(font);
    banner1.Setlistofimages(bannerImageNames(pages.size()));
    if (alignToClient)
        alignToClient();
    // With no pages, back() below would be undefined behaviour; bounds, font and an empty name
    // list have been set by then.
    if (pages.empty())
        return;
    banner1.Sethtmlstr(pages.back().address);
    TStrings addresses;
    for (const BannerPage &page : pages)
        addresses.push_back(page.address);
    banner1.Sethtmlstrs(addresses);
    TPicture picture;
    picture.SetGraphic(&pages.back().picture);
    banner1.SetPicture(picture);
}
