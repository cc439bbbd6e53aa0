#pragma once
// The banner settings stored with the launcher window: banner1's two pictures (also held by the
// hidden Image2 and Image4) and their web addresses. They are build-time settings
// (AUTORUN_BANNER_LINKS_PICTURE / _ADDRESS, AUTORUN_BANNER_PRODUCTS_PICTURE / _ADDRESS)
// compiled into the program as resources under :/banner/. A disc that carries its own banner
// (branding.h) replaces the two with its own pictures and addresses, any number of them, held
// by Image2, Image4 and further hidden pictures; the rest of the settings stay. Everything not
// set here keeps the banner's initial value.

#include "platform/graphics/bitmap.h"

#include <functional>
#include <string>
#include <vector>

struct DiscBranding;

class TImage;
class Tbanner;

/// The picture shown with the links page, and its web address, as stored.
TBitmap storedBannerLinksPicture();
std::string storedBannerLinksAddress();
/// The picture shown with the products page (the one shown before the first choice), and its
/// web address, also the address of any picture without its own.
TBitmap storedBannerProductsPicture();
std::string storedBannerProductsAddress();

/// One picture the banner draws among, and the address a click on it opens.
struct BannerPage
{
    TBitmap picture;
    std::string address;
};

/// The built-in pages: the links picture, then the products picture.
std::vector<BannerPage> storedBannerPages();
/// The pages banner1 draws among: the disc's own, in its order, when it carries any; else the
/// built-in ones.
std::vector<BannerPage> bannerPages(const DiscBranding &branding);
/// The names of the hidden pictures that hold count pages: "image2", "image4", then
/// "BannerImage3", "BannerImage4"... (the window's Image2 and Image4, then pictures it adds).
std::vector<std::string> bannerImageNames(std::size_t count);

/// Gives Image2 the links picture and Image4 the products picture.
void setStoredBannerPictures(TImage &Image2, TImage &Image4);
/// Gives images[i] the picture of pages[i], for as many as both have.
void setBannerPictures(const std::vector<BannerPage> &pages, const std::vector<TImage *> &images);

/// Gives banner1 its stored settings in the order they are applied: bounds 4, 4, 422, 87;
/// ShowHtml; the owner's pictures named by bannerImageNames as source; the link font; the
/// names; then alignToClient places it (the window fills its panel with it); htmlstr (the
/// last page's address); htmlstrs (each page's address); the stored picture (the last page's,
/// shown until the first choice). Built in, the last page is the products picture.
void setStoredBannerSettings(Tbanner &banner1, const std::function<void()> &alignToClient,
    const std::vector<BannerPage> &pages = storedBannerPages());
