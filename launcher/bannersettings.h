#pragma once
// The banner settings stored with the launcher window: banner1's two pictures (also held by the
// hidden Image2 and Image4) and their web addresses. They are build-time settings
// (AUTORUN_BANNER_LINKS_PICTURE / _ADDRESS, AUTORUN_BANNER_PRODUCTS_PICTURE / _ADDRESS)
// compiled into the program as resources under :/banner/, so a disc author brands the banner
// without editing code. Everything not set here keeps the banner's initial value.

#include "platform/graphics/bitmap.h"

#include <functional>
#include <string>

class TImage;
class Tbanner;

/// The picture shown with the links page, and its web address, as stored.
TBitmap storedBannerLinksPicture();
std::string storedBannerLinksAddress();
/// The picture shown with the products page (the one shown before the first choice), and its
/// web address, also the address of any picture without its own.
TBitmap storedBannerProductsPicture();
std::string storedBannerProductsAddress();

/// Gives Image2 the links picture and Image4 the products picture.
void setStoredBannerPictures(TImage &Image2, TImage &Image4);

/// Gives banner1 its stored settings in the order they are applied: bounds 4, 4, 422, 87;
/// ShowHtml; the owner's pictures "image2" and "image4" as source; the link font; the names;
/// then alignToClient places it (the window fills its panel with it); htmlstr; htmlstrs;
/// the stored picture.
void setStoredBannerSettings(Tbanner &banner1, const std::function<void()> &alignToClient);
