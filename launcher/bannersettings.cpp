#include "launcher/bannersettings.h"

#include "components/banner.h"
#include "platform/controls/image.h"
#include "platform/text/files.h"

namespace {

std::string resourceText(const char *path)
{
    QByteArray text = ReadResource(path);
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

void setStoredBannerPictures(TImage &Image2, TImage &Image4)
{
    const TBitmap links = storedBannerLinksPicture();
    Image2.Picture().SetGraphic(&links);
    const TBitmap products = storedBannerProductsPicture();
    Image4.Picture().SetGraphic(&products);
}

void setStoredBannerSettings(Tbanner &banner1, const std::function<void()> &alignToClient)
{
    const std::string links = storedBannerLinksAddress();
    const std::string products = storedBannerProductsAddress();
    banner1.SetBounds(4, 4, 422, 87);
    banner1.SetShowHtml(true);
    banner1.Setsourceimage(stlistofimages);
    TFont font = banner1.Fonthtml();
    font.SetCharset(DEFAULT_CHARSET);
    font.SetColor(QColor(0, 0, 255));
    font.SetHeight(-11);
    font.SetName("MS Sans Serif");
    banner1.SetFonthtml(font);
    banner1.Setlistofimages({"image2", "image4"});
    if (alignToClient)
        alignToClient();
    banner1.Sethtmlstr(products);
    banner1.Sethtmlstrs({links, products});
    TPicture picture;
    const TBitmap stored = storedBannerProductsPicture();
    picture.SetGraphic(&stored);
    banner1.SetPicture(picture);
}
