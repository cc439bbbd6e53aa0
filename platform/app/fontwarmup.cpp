#include "platform/app/fontwarmup.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view NoCacheMessage = "Fontconfig error: No writable cache directories";

// What fontconfig does before it gives up on a cache folder: it writes into the first one it
// may write, makes one that is missing with the folders above it (never one right under "/":
// with HOME unset its user cache is "/.cache/fontconfig", which it does not make), or makes
// one of its own writable.
bool usableCacheFolder(std::string folder)
{
    struct stat info;
    if (stat(folder.c_str(), &info) == 0)
        return access(folder.c_str(), W_OK) == 0 || info.st_uid == geteuid();
    for (;;) {
        const std::size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos || slash == 0)
            return false;
        folder.resize(slash);
        if (stat(folder.c_str(), &info) == 0)
            return S_ISDIR(info.st_mode) && access(folder.c_str(), W_OK) == 0;
    }
}

bool hasUsableCache(FcConfig *config)
{
    FcStrList *folders = FcConfigGetCacheDirs(config);
    if (!folders)
        return false;
    bool usable = false;
    while (const FcChar8 *folder = FcStrListNext(folders)) {
        if (usableCacheFolder(reinterpret_cast<const char *>(folder))) {
            usable = true;
            break;
        }
    }
    FcStrListDone(folders);
    return usable;
}

void writeAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written <= 0)
            return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Reads the fonts with standard error going to memory (no file is made), then passes on all
// that was said there but the complaint about the cache.
void buildWithoutCacheComplaint(FcConfig *config)
{
    const int held = memfd_create("fontconfig-messages", MFD_CLOEXEC);
    const int standardError = held < 0 ? -1 : dup(STDERR_FILENO);
    if (standardError < 0 || dup2(held, STDERR_FILENO) < 0) {
        if (standardError >= 0)
            close(standardError);
        if (held >= 0)
            close(held);
        FcConfigBuildFonts(config);
        return;
    }
    FcConfigBuildFonts(config);
    std::fflush(stderr);
    dup2(standardError, STDERR_FILENO);
    close(standardError);

    std::string said;
    char buffer[4096];
    off_t offset = 0;
    for (ssize_t got; (got = pread(held, buffer, sizeof buffer, offset)) > 0; offset += got)
        said.append(buffer, static_cast<std::size_t>(got));
    close(held);
    std::string passedOn;
    for (std::size_t start = 0; start < said.size();) {
        std::size_t end = said.find('\n', start);
        end = end == std::string::npos ? said.size() : end + 1;
        const std::string_view line(said.data() + start, end - start);
        if (line.substr(0, line.find_last_not_of("\r\n") + 1) != NoCacheMessage)
            passedOn.append(line);
        start = end;
    }
    writeAll(STDERR_FILENO, passedOn.data(), passedOn.size());
}

void makeCurrent(FcConfig *config)
{
    FcConfigSetCurrent(config); // takes its own reference
    FcConfigDestroy(config);
}

} // namespace

FontConfigWarmUp::FontConfigWarmUp()
{
    try {
        m_thread = std::thread([this] {
            FcConfig *config = FcInitLoadConfig();
            if (!config)
                return; // Qt says what is wrong when it reads the configuration itself
            if (!hasUsableCache(config)) {
                m_uncached = config;
                return;
            }
            FcConfigBuildFonts(config);
            makeCurrent(config);
        });
    } catch (const std::system_error &) {
        // No thread to spare: the configuration is read when wait() is called.
        if (FcConfig *config = FcInitLoadConfig())
            m_uncached = config;
    }
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
    if (FcConfig *config = m_uncached) {
        m_uncached = nullptr;
        if (hasUsableCache(config))
            FcConfigBuildFonts(config);
        else
            buildWithoutCacheComplaint(config);
        makeCurrent(config);
    }
}
