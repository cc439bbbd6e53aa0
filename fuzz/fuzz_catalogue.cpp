// Arbitrary bytes as a disc: the whole input is the catalogue "install.lis", and the bytes
// after its first NUL (where the catalogue's text ends) are the picture file "p.bmp", which
// the catalogue may name. A valid bitmap "ok.bmp" and a folder "dir" are on the disc too.
// The loader must end normally or with one of the system's errors, leaving consistent data.

#include "fuzz/fuzzdisc.h"
#include "launcher/catalogue.h"
#include "platform/text/errors.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static FuzzDisc disc;
    const void *nul = std::memchr(data, 0, size);
    const std::size_t pictureStart = nul ? std::size_t(static_cast<const std::uint8_t *>(nul) - data) + 1 : size;
    disc.write("install.lis", data, size);
    disc.write("p.bmp", data + pictureStart, size - pictureStart);

    TCatalogue catalogue;
    catalogue.basepath = disc.basepath;
    std::int32_t tabsAdded = 0;
    try {
        LoadCatalogue(catalogue, CataloguePath(disc.basepath), [&](const std::string &) { ++tabsAdded; });
    } catch (const Exception &) {
        // The system's errors end loading; what was read before stays consistent.
    }
    check(catalogue.notab == -1);
    check(catalogue.itemcount == std::int32_t(catalogue.items.size()));
    check(catalogue.tabcount == tabsAdded);
    check(catalogue.tabs.size() == std::size_t(catalogue.tabcount) + 1);
    for (std::int32_t k = 1; k <= catalogue.tabcount; ++k) {
        const std::int32_t start = catalogue.tabs[std::size_t(k)].start;
        check(start >= 1 && start <= catalogue.itemcount + 1);
        check(k == 1 || start >= catalogue.tabs[std::size_t(k - 1)].start);
    }
    const std::int32_t rows = FirstListRowCount(catalogue);
    check(rows >= 0 && rows <= catalogue.itemcount);
    for (const auto &item : catalogue.items) {
        if (item->picture)
            check(!item->picture->Empty());
    }
    return 0;
}
