// Arbitrary bytes as a disc's branding: the whole input is the index
// "autorun-branding/branding.txt", and the bytes after its first NUL (where the index's text
// ends) are the file "p.bmp" beside it, which the index may name as a picture or a text. A
// valid bitmap "ok.bmp" and a folder "dir" are there too. Reading never fails; every piece it
// takes is usable: a picture that is not empty, an address that is a web or mail address.

#include "fuzz/fuzzdisc.h"
#include "launcher/branding.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static FuzzDisc disc(QStringLiteral("autorun-branding"));
    const void *nul = std::memchr(data, 0, size);
    const std::size_t fileStart = nul ? std::size_t(static_cast<const std::uint8_t *>(nul) - data) + 1 : size;
    disc.write("autorun-branding/branding.txt", data, size);
    disc.write("autorun-branding/p.bmp", data + fileStart, size - fileStart);

    const DiscBranding branding = ReadDiscBranding(disc.basepath);
    check(branding.present);
    check(branding.banner.size() <= kBrandingBannerLimit);
    for (const BrandingBanner &entry : branding.banner)
        check(!entry.picture.Empty() && isBrandingAddress(entry.address) && !entry.file.empty());
    check(branding.aboutAddress.empty() || isBrandingAddress(branding.aboutAddress));
    check(branding.aboutPictureFile.empty() != !branding.aboutPicture.Empty());
    check(!branding.aboutTextFile.empty() || branding.aboutText.isEmpty());
    return 0;
}
