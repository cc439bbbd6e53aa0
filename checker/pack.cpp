#include "checker/pack.h"

#include "checker/copyfile.h"
#include "checker/disctree.h"
#include "checker/kitfonts.h"
#include "checker/runprogram.h"
#include "checker/signing.h"
#include "checker/terminaltext.h"
#include "platform/shell/shell_linux.h"
#include "platform/text/bytes.h"
#include "platform/text/paths.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <elf.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr const char *KitFolder = ".autorun-kit";
constexpr const char *RootProgram = "autorun";
// Windows' side of the disc: the launcher, and the file that makes AutoPlay offer it and
// Explorer show the disc's icon and label.
constexpr const char *WindowsProgram = "autorun.exe";
constexpr const char *WindowsAutorun = "autorun.inf";
// Linux' side of the disc's look: GNOME's file manager (GIO) takes a disc's name and icon from
// this file at its root, and reads no icon out of autorun.exe. The icon is the launcher's own,
// in the kit folder.
constexpr const char *VolumeInfo = ".xdg-volume-info";
constexpr const char *VolumeIcon = "icon.png";
// Explorer shows this many characters of autorun.inf's label= at most.
constexpr std::size_t ExplorerLabelLength = 32;

// The plugins the launcher loads: the X11 platform, and the image formats of documents'
// pictures and of the window icon (PNG and BMP are part of Qt itself).
const char *const Plugins[]
    = {"platforms/libqxcb.so", "imageformats/libqjpeg.so", "imageformats/libqgif.so", "imageformats/libqico.so"};

// Libraries Qt opens itself when they are there (not linked): X11 cursor themes. Looked for
// beside the libraries the launcher links.
const char *const Opened[] = {"libXcursor.so.1"};

// The kit's font configuration: its own fonts (`dirs`, <dir> elements), its own rules first (so
// a document's Arial is Liberation Sans and the generic families are DejaVu, as where the disc
// was made), then the host's configuration when there is one (its fonts serve what the kit's
// lack, such as CJK), and last the hinting, which changes the widths of text: set whatever the
// host says (an empty root says nothing, and fontconfig's default is full hinting, which draws
// text wider), so that descriptions are cut and lines break where the author's preview shows.
// The cache goes to the user's cache folder; without one fontconfig reads the fonts each time.
// `fallbacks`: the families of the fonts that draw what the kit's own lack (kitfonts.h), next in
// line after the kit's own for every generic family.
std::string fontsConf(const std::string &dirs, const std::vector<std::string> &fallbacks = {})
{
    std::string fallbackRules;
    for (const std::string &family : fallbacks) {
        std::string escaped;
        for (char c : family)
            escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
        for (const char *generic : {"sans-serif", "serif", "monospace"})
            fallbackRules += std::string("  <alias><family>") + generic + "</family><prefer><family>" + escaped
                + "</family></prefer></alias>\n";
    }
    return R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<!-- The disc kit's fonts, then the host's. Written by autorun-pack. -->
<fontconfig>
)" + dirs
        + R"(  <cachedir prefix="xdg">fontconfig</cachedir>
  <match target="pattern">
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
  <alias binding="same"><family>Arial</family><accept><family>Liberation Sans</family></accept></alias>
  <alias binding="same"><family>Helvetica</family><accept><family>Liberation Sans</family></accept></alias>
  <alias binding="same"><family>Times New Roman</family><accept><family>Liberation Serif</family></accept></alias>
  <alias binding="same"><family>Times</family><accept><family>Liberation Serif</family></accept></alias>
  <alias binding="same"><family>Courier New</family><accept><family>Liberation Mono</family></accept></alias>
  <alias binding="same"><family>Courier</family><accept><family>Liberation Mono</family></accept></alias>
  <alias><family>Liberation Sans</family><default><family>sans-serif</family></default></alias>
  <alias><family>Liberation Serif</family><default><family>serif</family></default></alias>
  <alias><family>Liberation Mono</family><default><family>monospace</family></default></alias>
  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias><family>serif</family><prefer><family>Liberation Serif</family></prefer></alias>
  <alias><family>monospace</family><prefer><family>Liberation Mono</family></prefer></alias>
)" + fallbackRules
        + R"(  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="font">
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="autohint" mode="assign"><bool>false</bool></edit>
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
  </match>
</fontconfig>
)";
}

bool isIso(const fs::path &output)
{
    return LowerCase(output.extension().string()) == ".iso";
}

// Writable for this process and not marked read-only: a folder without write permission is
// refused even for root, who could write there anyway.
bool writable(const fs::path &path)
{
    struct stat info
    {};
    return access(path.c_str(), W_OK) == 0 && stat(path.c_str(), &info) == 0
        && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

bool within(const fs::path &inner, const fs::path &outer)
{
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty())
            continue; // a trailing separator
        if (i == inner.end() || *i != *o)
            return false;
    }
    return true;
}

// A path made absolute, without "." and "..", and without a trailing separator (so that
// "demo/" is named "demo" like "demo").
fs::path cleanPath(const std::string &path)
{
    fs::path clean = fs::absolute(path).lexically_normal();
    if (!clean.has_filename())
        clean = clean.parent_path();
    return clean;
}

// The ISO 9660 volume id allows only A-Z, 0-9 and "_" (isoLabel), so "Demo disc 1" becomes
// DEMO_DISC_1 there. Explorer shows autorun.inf's label= instead of the volume id, and that
// line can keep the name as the author wrote it. Windows reads autorun.inf in its ANSI code
// page, which differs from machine to machine: only printable ASCII is kept as written; any
// other character (a line end too, which would start a line of its own) becomes "_".
std::string infLabel(const std::string &name)
{
    std::string label;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c >= 0x20 && c < 0x7F) {
            label += name[i];
        } else {
            label += '_';
            // One "_" for a character of several UTF-8 bytes.
            while (c >= 0xC0 && i + 1 < name.size() && (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80)
                ++i;
        }
    }
    const std::size_t first = label.find_first_not_of(' ');
    if (first == std::string::npos)
        return isoLabel(name);
    return label.substr(first, label.find_last_not_of(' ') - first + 1);
}

std::string autorunInf(const std::string &label)
{
    return "[autorun]\r\nopen=autorun.exe\r\nicon=autorun.exe,0\r\nlabel=" + infLabel(label) + "\r\n";
}

// The name as the author wrote it, for .xdg-volume-info's Name= (a GLib key file, UTF-8): a
// byte that is not UTF-8 becomes U+FFFD, a control character or a line or paragraph separator
// a blank (none can start a line, and so a key, of its own), blanks at either end dropped, and
// "\\" written "\\\\", as GLib reads it.
std::string volumeName(const std::string &name)
{
    QString clean;
    for (const QChar c : QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))) {
        const QChar::Category category = c.category();
        clean += category == QChar::Other_Control || category == QChar::Separator_Line
                || category == QChar::Separator_Paragraph
            ? QChar(u' ')
            : c;
    }
    clean = clean.trimmed();
    return clean.isEmpty() ? isoLabel(name) : clean.toStdString();
}

std::string volumeInfo(const std::string &name)
{
    std::string escaped;
    for (const char c : volumeName(name))
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return "[Volume Info]\nName=" + escaped + "\nIconFile=" + KitFolder + "/" + VolumeIcon + "\n";
}

// Empty when `file` is a Windows program: the DOS header's "MZ", and "PE\0\0" where that
// header's last field (at 0x3C, little-endian) points; otherwise what it is not.
std::string notWindowsProgram(const fs::path &file)
{
    if (!fs::is_regular_file(file))
        return "is not a file";
    std::ifstream in(file, std::ios::binary);
    unsigned char dos[64] {};
    if (!in.read(reinterpret_cast<char *>(dos), sizeof dos) || dos[0] != 'M' || dos[1] != 'Z')
        return "has no MZ header";
    const std::uint32_t offset = dos[0x3C] | dos[0x3D] << 8 | dos[0x3E] << 16 | std::uint32_t(dos[0x3F]) << 24;
    char signature[4] {};
    in.seekg(offset);
    if (!in.read(signature, sizeof signature) || std::memcmp(signature, "PE\0\0", 4) != 0)
        return "has no PE header";
    return {};
}

// The program interpreter (dynamic loader) an ELF executable names; empty when it names none.
std::string interpreterOf(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    Elf64_Ehdr header {};
    if (!in.read(reinterpret_cast<char *>(&header), sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_phentsize != sizeof(Elf64_Phdr))
        return {};
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr program {};
        in.seekg(static_cast<std::streamoff>(header.e_phoff + i * sizeof program));
        if (!in.read(reinterpret_cast<char *>(&program), sizeof program))
            return {};
        if (program.p_type == PT_INTERP && program.p_filesz > 1 && program.p_filesz < 4096) {
            std::string path(program.p_filesz, '\0');
            in.seekg(static_cast<std::streamoff>(program.p_offset));
            if (!in.read(path.data(), static_cast<std::streamsize>(path.size())))
                return {};
            path.resize(path.find('\0'));
            return path;
        }
    }
    return {};
}

// The folder for temporary files, as the C++ library chooses it: the first of TMPDIR, TMP,
// TEMP and TEMPDIR that is set, else /tmp.
std::string temporaryFolder()
{
    for (const char *variable : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
        if (const char *value = std::getenv(variable); value && *value)
            return value;
    }
    return "/tmp";
}

// What a pack in progress has made (its temporary folders, OUTPUT when it made it, a partial
// image), removed when the pack is interrupted by SIGINT (Ctrl+C), SIGTERM or SIGHUP, and the
// program it runs (xorriso) ended with it. A signal handler may do next to nothing: it wakes a
// thread of its own, which removes them and ends the program by the same signal.
int g_interruptPipe[2] = {-1, -1};
std::atomic<bool> g_interrupted = false;
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets it");
std::mutex g_interruptMutex;
std::vector<fs::path> g_interruptPaths;
pid_t g_interruptChild = 0;

void onInterrupt(int signal)
{
    g_interrupted = true;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_interruptPipe[1], &byte, 1);
}

void removeWhenInterrupted()
{
    unsigned char signal = 0;
    while (::read(g_interruptPipe[0], &signal, 1) != 1) {
        if (errno != EINTR)
            return;
    }
    {
        const std::lock_guard lock(g_interruptMutex);
        if (g_interruptChild > 0)
            ::kill(g_interruptChild, signal);
        for (const fs::path &path : g_interruptPaths) {
            // The pack goes on writing until the signal ends it: what it adds meanwhile is removed
            // on the next attempt.
            std::error_code error;
            for (int attempt = 0; attempt < 10 && fs::exists(fs::symlink_status(path, error)); ++attempt)
                fs::remove_all(path, error);
        }
    }
    ::signal(signal, SIG_DFL);
    ::kill(::getpid(), signal);
}

// An interrupted pack goes no further (it would say a failure that is only the removal's):
// it waits for the thread that removes what it made to end the program.
void stopIfInterrupted()
{
    while (g_interrupted)
        ::pause();
}

// The paths one pack registers for removal on an interruption, for as long as it runs.
class RemovedOnInterrupt
{
public:
    RemovedOnInterrupt() = default;
    RemovedOnInterrupt(const RemovedOnInterrupt &) = delete;
    RemovedOnInterrupt &operator=(const RemovedOnInterrupt &) = delete;
    ~RemovedOnInterrupt()
    {
        for (const fs::path &path : m_paths)
            keep(path);
    }
    void add(const fs::path &path)
    {
        const std::lock_guard lock(g_interruptMutex);
        g_interruptPaths.push_back(path);
        m_paths.push_back(path);
    }
    void keep(const fs::path &path)
    {
        const std::lock_guard lock(g_interruptMutex);
        const auto found = std::find(g_interruptPaths.begin(), g_interruptPaths.end(), path);
        if (found != g_interruptPaths.end())
            g_interruptPaths.erase(found);
    }

private:
    std::vector<fs::path> m_paths;
};

// The image moved into OUTPUT's folder from another file system: copied there under a fresh,
// unpredictable name (mkostemp creates it with O_EXCL, so a file or link someone else put at
// that name makes it fail, never a write through it), then renamed over OUTPUT within that
// folder, which replaces OUTPUT and never writes through it.
std::string placeImage(const fs::path &image, const fs::path &output, RemovedOnInterrupt &removed)
{
    std::string partial = (output.parent_path() / ("." + output.filename().string() + ".XXXXXX")).string();
    const int out = ::mkostemp(partial.data(), O_CLOEXEC);
    if (out < 0)
        return "cannot write in " + output.parent_path().string() + ": " + std::strerror(errno);
    removed.add(partial);
    const int in = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
    int error = in < 0 ? errno : copyOpenFile(in, out);
    if (in >= 0)
        ::close(in);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (error == 0 && ::fchmod(out, 0666 & ~mask) != 0)
        error = errno;
    if (error == 0 && ::fsync(out) != 0)
        error = errno;
    if (::close(out) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(partial.c_str(), output.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(partial.c_str());
    removed.keep(partial);
    if (error == ENOSPC || error == EDQUOT)
        return "no space left on OUTPUT's disk (copying the image to " + output.string()
            + "): make room on OUTPUT's disk and pack again; nothing was written";
    if (error != 0)
        return "cannot write " + output.string() + ": " + std::strerror(error);
    return {};
}

} // namespace

int runProgram(const std::string &program, const QStringList &arguments, QByteArray *out, QByteArray *err,
    const QByteArray &input, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name :
        {"LD_LIBRARY_PATH", "LD_PRELOAD", "LD_AUDIT", "LD_TRACE_LOADED_OBJECTS", "AUTORUN_SIGN_PASSWORD"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    if (input.isEmpty())
        process.setStandardInputFile(QProcess::nullDevice());
    process.start(QString::fromStdString(program), arguments);
    if (!process.waitForStarted(-1))
        return -1;
    {
        const std::lock_guard lock(g_interruptMutex);
        g_interruptChild = static_cast<pid_t>(process.processId());
    }
    if (!input.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    const bool finished = process.waitForFinished(timeoutMs);
    if (!finished) {
        process.kill();
        process.waitForFinished(-1);
    }
    {
        const std::lock_guard lock(g_interruptMutex);
        g_interruptChild = 0;
    }
    if (!finished)
        return -1;
    if (out)
        *out = process.readAllStandardOutput();
    if (err)
        *err = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

namespace {

// The shared libraries `file` loads, asked of the dynamic loader: file name as the loader
// looks it up -> the file found. The loader itself is among them under its own name.
std::string listLibraries(const std::string &loader, const std::string &file, std::map<std::string, fs::path> &found)
{
    QByteArray out, err;
    if (runProgram(loader, {QStringLiteral("--list"), QString::fromStdString(file)}, &out, &err) != 0)
        return "the dynamic loader " + loader + " cannot list the libraries of " + file + ": "
            + err.trimmed().toStdString();
    for (const QByteArray &raw : out.split('\n')) {
        const std::string line = raw.trimmed().toStdString();
        if (line.empty())
            continue;
        const std::size_t arrow = line.find(" => ");
        std::string name, path;
        if (arrow != std::string::npos) {
            name = line.substr(0, arrow);
            path = line.substr(arrow + 4);
            if (path.compare(0, 9, "not found") == 0)
                return "the library " + name + " that " + file + " needs is not installed";
        } else if (line.front() == '/') {
            path = line; // the loader
        } else {
            continue; // the kernel's virtual library
        }
        const std::size_t address = path.rfind(" (0x");
        if (address != std::string::npos)
            path.resize(address);
        if (name.empty())
            name = fs::path(path).filename().string();
        if (name.find('/') != std::string::npos || path.empty() || path.front() != '/')
            return "unexpected line from the dynamic loader: " + line;
        std::error_code error;
        const fs::path real = fs::canonical(path, error);
        if (error)
            return "cannot read " + path + ": " + error.message();
        found.emplace(name, real);
    }
    return {};
}

void copyFile(const fs::path &from, const fs::path &to, fs::perms mode)
{
    copyFileBytes(from, to, static_cast<mode_t>(mode));
}

// SOURCE's files into `to` (an existing folder): files and folders as they are, links as the
// file or folder they name (checkPack has refused links that lead out of SOURCE or into a
// loop). Every folder stays the packer's to write and remove; the disc is read-only anyway.
void copyTree(const fs::path &from, const fs::path &to)
{
    std::error_code error;
    for (auto entry = fs::directory_iterator(from, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        const fs::path target = to / entry->path().filename();
        struct stat info;
        if (::stat(entry->path().c_str(), &info) != 0)
            throw fs::filesystem_error("copy", entry->path(), target, std::error_code(errno, std::generic_category()));
        if (S_ISDIR(info.st_mode)) {
            if (::mkdir(target.c_str(), S_IRWXU) != 0)
                throw fs::filesystem_error("create", target, std::error_code(errno, std::generic_category()));
            copyTree(entry->path(), target);
            fs::permissions(target, fs::perms(info.st_mode & 0777) | fs::perms::owner_all);
        } else {
            copyFileBytes(entry->path(), target, info.st_mode & 0777);
        }
    }
    if (error)
        throw fs::filesystem_error("copy", from, to, error);
}

constexpr fs::perms ReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms Program
    = ReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec | fs::perms::owner_write;
constexpr fs::perms Data = ReadOnly | fs::perms::owner_write;
constexpr fs::perms Folder = Program;

// Beside the kit's fonts in `folder`: the characters of the disc's texts that they lack, cut
// out of this machine's fonts. Returns the fonts' families; what no font here draws, or what
// could not be cut, is logged with what to install (the disc is made all the same: its text
// shows wherever the user's machine has a font for it).
std::vector<std::string> addFallbackFonts(
    const fs::path &folder, const std::vector<ScriptGap> &gaps, std::vector<std::string> *log)
{
    std::vector<std::string> families;
    if (gaps.empty())
        return families;
    const FallbackPlan plan = planFallback(gaps);
    const auto say = [log](const std::string &line) {
        if (log)
            log->push_back("fonts: " + line);
    };
    const auto list = [](const std::vector<std::string> &scripts) {
        std::string text;
        for (const std::string &script : scripts)
            text += (text.empty() ? "" : ", ") + script;
        return text;
    };
    for (const FallbackFont &font : plan.fonts) {
        const fs::path file = folder / ("fallback-" + std::to_string(families.size() + 1) + ".ttf");
        const std::string failed = writeFallbackFont(font, file);
        if (!failed.empty()) {
            std::error_code error;
            fs::remove(file, error);
            say(failed + ", so the disc carries no font for its " + list(font.scripts)
                + " text: it shows as boxes on machines without such a font; mend that and pack again");
            continue;
        }
        fs::permissions(file, Data);
        families.push_back(font.family);
        std::error_code error;
        say(list(font.scripts) + ": " + std::to_string(font.characters.size()) + " characters of " + font.family + " ("
            + font.file + "), " + std::to_string((fs::file_size(file, error) + 1023) / 1024) + " KB, in " + KitFolder
            + "/fonts/" + file.filename().string());
    }
    // What no font here draws: one line for each package to install.
    std::vector<std::pair<std::string, std::vector<std::string>>> packages;
    for (const ScriptGap &missing : plan.missing) {
        const std::string package = fontPackageFor(missing.script);
        auto entry = std::find_if(
            packages.begin(), packages.end(), [&package](const auto &known) { return known.first == package; });
        if (entry == packages.end())
            entry = packages.insert(packages.end(), {package, {}});
        entry->second.push_back(describeGap(missing));
    }
    for (const auto &[package, scripts] : packages) {
        std::string text;
        for (std::size_t i = 0; i < scripts.size(); ++i)
            text += (i == 0 ? "" : i + 1 == scripts.size() ? " and " : ", ") + scripts[i];
        say("no font on this machine draws the disc's " + text
            + " text: on a machine without such a font it shows as boxes; install the Debian package " + package
            + " and pack again");
    }
    return families;
}

// Lays out the disc in `tree` (an empty folder): the source's files, the kit, the root program,
// the disc's name and icon for Linux file managers, and when `windows`, Windows' launcher (signed
// by `signer` when there is one) and autorun.inf with the disc's label.
std::string layOut(const fs::path &source, const fs::path &tree, const KitParts &parts, bool windows,
    const std::string &label, const std::vector<ScriptGap> &gaps, Signer *signer, std::vector<std::string> *log)
{
    copyTree(source, tree);

    const std::string loader = interpreterOf(parts.launcher);
    if (loader.empty())
        return "the launcher " + parts.launcher + " names no dynamic loader";
    std::map<std::string, fs::path> libraries;
    std::vector<std::string> plugins;
    std::string error = listLibraries(loader, parts.launcher, libraries);
    for (const char *plugin : Plugins) {
        const std::string file = parts.plugins + "/" + plugin;
        if (!error.empty())
            break;
        if (!fs::is_regular_file(file))
            return "Qt's plugin " + file + " is not installed (Debian package qt6-base-dev)";
        plugins.push_back(plugin);
        error = listLibraries(loader, file, libraries);
    }
    for (const char *name : Opened) {
        if (!error.empty() || libraries.count(name))
            break;
        std::set<fs::path> folders;
        for (const auto &[found, file] : libraries)
            folders.insert(file.parent_path());
        for (const fs::path &folder : folders) {
            if (fs::is_regular_file(folder / name)) {
                libraries.emplace(name, fs::canonical(folder / name));
                error = listLibraries(loader, (folder / name).string(), libraries);
                break;
            }
        }
    }
    if (!error.empty())
        return error;
    if (!parts.icudata.empty()) {
        const auto icudata = libraries.find(fs::path(parts.icudata).filename().string());
        if (icudata != libraries.end())
            icudata->second = parts.icudata;
    }
    if (!libraries.count(fs::path(loader).filename().string()))
        return "the dynamic loader is not among the launcher's libraries";
    std::vector<fs::path> fonts;
    error = kitFontFiles(fonts);
    if (!error.empty())
        return error;

    const fs::path kit = tree / KitFolder;
    fs::create_directories(kit / "lib");
    fs::create_directories(kit / "fonts");
    copyFile(parts.launcher, kit / "launcher", Program);
    for (const auto &[name, file] : libraries)
        copyFile(file, kit / "lib" / name, name == fs::path(loader).filename() ? Program : Data);
    for (const std::string &plugin : plugins) {
        const fs::path to = kit / "plugins" / plugin;
        fs::create_directories(to.parent_path());
        copyFile(parts.plugins + "/" + plugin, to, Data);
    }
    for (const fs::path &font : fonts)
        copyFile(font, kit / "fonts" / font.filename(), Data);
    std::vector<std::string> fontLog;
    const std::vector<std::string> fallbacks = addFallbackFonts(kit / "fonts", gaps, &fontLog);
    writeNewFile(kit / "fonts.conf", fontsConf("  <dir prefix=\"relative\">fonts</dir>\n", fallbacks),
        static_cast<mode_t>(Data));
    copyFile(parts.start, tree / RootProgram, Program);
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(kit)) {
        if (entry.is_directory())
            fs::permissions(entry.path(), Folder);
    }
    fs::permissions(kit, Folder);
    std::string wrote = std::string("kit: ") + RootProgram + ", " + KitFolder + " (" + std::to_string(libraries.size())
        + " libraries, " + std::to_string(plugins.size()) + " plugins, " + std::to_string(fonts.size()) + " fonts)";
    std::string volume;
    if (fs::exists(fs::symlink_status(tree / VolumeInfo))) {
        volume = std::string("volume: SOURCE's own ") + VolumeInfo + " names the disc for Linux file managers";
    } else {
        QFile icon(QStringLiteral(":/pack/autorun.png"));
        if (!icon.open(QIODevice::ReadOnly))
            return "the launcher's icon is missing from autorun-pack";
        const QByteArray png = icon.readAll();
        writeNewFile(kit / VolumeIcon, png.toStdString(), static_cast<mode_t>(Data));
        writeNewFile(tree / VolumeInfo, volumeInfo(label), static_cast<mode_t>(Data));
        volume = std::string("volume: ") + VolumeInfo + " names the disc \"" + escapedText(volumeName(label))
            + "\" for Linux file managers, with the launcher's icon (" + KitFolder + "/" + VolumeIcon + ")";
    }
    std::string signedLine;
    if (windows) {
        // Not a Linux program: no execute permission.
        copyFile(parts.windows, tree / WindowsProgram, Data);
        if (signer) {
            if (std::string problem = signer->sign((tree / WindowsProgram).string(), &signedLine); !problem.empty())
                return problem;
            fs::permissions(tree / WindowsProgram, Data);
        }
        writeNewFile(tree / WindowsAutorun, autorunInf(label), static_cast<mode_t>(Data));
        wrote += std::string(", ") + WindowsProgram + ", " + WindowsAutorun;
    }
    if (log) {
        log->push_back(wrote);
        log->push_back(volume);
        if (!signedLine.empty())
            log->push_back(signedLine);
        if (const std::string warning = windows ? labelWarning(infLabel(label)) : std::string(); !warning.empty())
            log->push_back("warning: " + warning);
        log->insert(log->end(), fontLog.begin(), fontLog.end());
    }
    return {};
}

// A file system failure as the author reads it: what could not be done, to which file, why and
// what to try (the library's own text names the call, not the problem). `disk`: the disk the
// disc is laid out on, "OUTPUT's disk" or the temporary folder's.
std::string describe(const fs::filesystem_error &failure, const std::string &disk)
{
    const std::string call = failure.what();
    std::string doing;
    if (call.find("copy") != std::string::npos)
        doing = "copying " + failure.path1().string() + " to " + failure.path2().string();
    else if (call.find("create") != std::string::npos)
        doing = "creating " + failure.path1().string();
    else if (call.find("permissions") != std::string::npos)
        doing = "setting the permissions of " + failure.path1().string();
    else if (!failure.path1().empty())
        doing = "writing " + failure.path1().string();
    else
        doing = "writing the disc";
    if (failure.code() == std::errc::no_space_on_device || failure.code().value() == EDQUOT)
        return "no space left on " + disk + " (" + doing + "): make room on " + disk
            + " and pack again; nothing was written";
    std::string text = "could not lay out the disc: " + doing + " failed (" + failure.code().message() + "); ";
    if (failure.code() == std::errc::permission_denied || failure.code() == std::errc::read_only_file_system)
        text += "check that every file in SOURCE can be read and OUTPUT can be written, then pack again";
    else
        text += "check SOURCE and OUTPUT and pack again; nothing was written";
    return text;
}

std::uintmax_t treeSize(const fs::path &tree)
{
    std::uintmax_t size = 0;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(tree)) {
        if (entry.is_regular_file() && !entry.is_symlink())
            size += entry.file_size();
    }
    return size;
}

std::string megabytes(std::uintmax_t bytes)
{
    return std::to_string((bytes + 512 * 1024) / (1024 * 1024)) + " MB";
}

} // namespace

std::string isoLabel(const std::string &name)
{
    std::string label;
    for (char c : name) {
        if (label.size() == 32)
            break;
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        label += (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
    }
    return label.find_first_not_of('_') == std::string::npos ? "DISC" : label;
}

std::string labelWarning(const std::string &label)
{
    // Characters, not bytes: a line in UTF-8 (on a disc another tool made) counts each once.
    std::size_t characters = 0;
    std::size_t shown = label.size();
    for (std::size_t i = 0; i < label.size(); ++i) {
        if ((static_cast<unsigned char>(label[i]) & 0xC0) == 0x80)
            continue;
        if (characters == ExplorerLabelLength)
            shown = i;
        ++characters;
    }
    if (characters <= ExplorerLabelLength)
        return {};
    return "the label \"" + escapedText(label) + "\" has " + std::to_string(characters)
        + " characters, and Explorer shows " + std::to_string(ExplorerLabelLength) + " at most: \""
        + escapedText(label.substr(0, shown)) + "\"; give the disc a shorter name with --label";
}

std::string checkPack(const PackOptions &options)
{
    std::error_code error;
    if (options.source.empty() || options.output.empty())
        return "SOURCE and OUTPUT must not be empty";
    const fs::path source = cleanPath(options.source);
    if (!fs::is_directory(source, error))
        return "SOURCE is not a folder: " + options.source;
    std::string base = source.string();
    if (base.back() != '/')
        base += '/';
    if (!FileExists(DiscPath(base, "install.lis")))
        return "SOURCE has no install.lis: " + options.source;
    for (const fs::directory_entry &entry : fs::directory_iterator(source, error)) {
        const std::string name = LowerCase(entry.path().filename().string());
        if (name == RootProgram || name == KitFolder || name == WindowsProgram || name == WindowsAutorun)
            return "SOURCE already holds \"" + entry.path().filename().string()
                + "\" at its root, where the kit puts its own: remove it from SOURCE";
    }
    if (error)
        return "cannot read SOURCE: " + error.message();
    // Only files, folders and links go on a disc; a pipe or a device would stop the copy halfway.
    for (auto entry = fs::recursive_directory_iterator(source, error); !error && entry != fs::end(entry);
         entry.increment(error)) {
        const fs::file_type type = entry->symlink_status(error).type();
        if (!error && type != fs::file_type::regular && type != fs::file_type::directory
            && type != fs::file_type::symlink)
            return "SOURCE holds " + escapedText(entry->path().string())
                + ", which is neither a file nor a folder (a pipe, socket or device): remove it from SOURCE";
    }
    if (error)
        return "cannot read SOURCE: " + error.message();
    // A disc carries no links: each is packed as what it names, which must be in SOURCE.
    const DiscTree files = readDiscTree(source.string());
    for (const DiscLink &link : files.links) {
        if (const std::string problem = linkProblem(link); !problem.empty())
            return "SOURCE holds the link " + escapedText(link.name) + ", which " + escapedText(problem)
                + ": a disc can't carry it; put the file or folder itself in its place";
    }
    if (!files.error.empty())
        return "cannot read SOURCE: " + escapedText(files.error);

    const fs::path output = cleanPath(options.output);
    const fs::path parent = output.parent_path();
    if (!fs::is_directory(parent, error))
        return "OUTPUT's folder does not exist: " + parent.string();
    const fs::path realSource = fs::canonical(source, error);
    const fs::path realOutput = fs::weakly_canonical(output, error);
    if (error)
        return "cannot resolve OUTPUT: " + error.message();
    if (within(realOutput, realSource))
        return "SOURCE holds OUTPUT: choose an OUTPUT outside " + options.source;

    const fs::file_status status = fs::symlink_status(output, error);
    if (fs::exists(status)) {
        if (isIso(output)) {
            if (!fs::is_regular_file(status) || fs::file_size(output, error) != 0)
                return "OUTPUT exists and is not empty: " + options.output + " (nothing is overwritten)";
        } else {
            if (!fs::is_directory(status))
                return "OUTPUT exists and is not a folder: " + options.output;
            if (!fs::is_empty(output, error) || error)
                return "OUTPUT exists and is not empty: " + options.output + " (nothing is overwritten)";
            if (!writable(output))
                return "OUTPUT is read-only: " + options.output;
        }
    }
    if (!writable(parent) && !(fs::is_directory(status) && writable(output)))
        return "cannot write in " + parent.string() + ": it is read-only";
    if (const std::string temporaries = temporaryFolder(); isIso(output) && !fs::is_directory(temporaries, error))
        return "the temporary folder " + temporaries
            + ", where the image is made first, is not a folder: set TMPDIR to a folder with room for the image, or "
              "unset it";
    if (const std::string branding = checkBranding(options.branding); !branding.empty())
        return branding + ". Nothing was written.";
    return {};
}

std::string useKitFonts()
{
    std::vector<fs::path> files;
    const std::string error = kitFontFiles(files);
    if (!error.empty())
        return error;
    // The folders of the files the kit copies, first: the same files, by the same rules.
    std::set<std::string> folders;
    std::string dirs;
    for (const fs::path &file : files) {
        const std::string folder = file.parent_path().string();
        if (!folders.insert(folder).second)
            continue;
        std::string escaped;
        for (char c : folder)
            escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
        dirs += "  <dir>" + escaped + "</dir>\n";
    }
    const std::string conf = fontsConf(dirs);
    FcConfig *config = FcConfigCreate();
    if (!config)
        return "fontconfig cannot start";
    // Kept for the process's life once current (older fontconfig takes no reference of its own).
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(conf.c_str()), FcTrue)
        && FcConfigBuildFonts(config) && FcConfigSetCurrent(config))
        return {};
    FcConfigDestroy(config);
    return "fontconfig did not take the kit's font configuration";
}

void removeTemporariesOnInterrupt()
{
    if (g_interruptPipe[0] >= 0 || ::pipe2(g_interruptPipe, O_CLOEXEC) != 0)
        return;
    std::thread(removeWhenInterrupted).detach();
    struct sigaction action
    {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal the caller has ignored (nohup, a background job) stays ignored.
        struct sigaction before
        {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
}

std::string pack(const PackOptions &options, const KitParts &parts, std::vector<std::string> *log)
{
    std::string problem = checkPack(options);
    if (!problem.empty())
        return problem;
    const fs::path source = cleanPath(options.source);
    const fs::path output = cleanPath(options.output);
    std::error_code error;
    const bool iso = isIso(output);
    const std::string name = options.label.empty() ? source.filename().string() : options.label;

    // Windows' launcher when it is built; a disc for Linux alone when it is not.
    bool windows = false;
    if (!parts.windows.empty()) {
        const fs::file_status status = fs::status(parts.windows, error);
        if (error && status.type() != fs::file_type::not_found)
            return "cannot read the Windows program " + parts.windows + " (" + error.message()
                + "): check its permissions, or name another with --windows-program";
        error.clear();
        windows = fs::exists(status);
        const std::string notOne = windows ? notWindowsProgram(parts.windows) : std::string();
        if (!notOne.empty())
            return "the Windows program " + parts.windows + " " + notOne
                + ", so it is not a Windows program: build it again with `bash scripts/build-windows.sh`, or name "
                  "another with --windows-program";
    }

    if (options.signing.given() && !windows)
        return "--sign-pkcs12 signs the disc's autorun.exe, but "
            + (parts.windows.empty() ? std::string("no Windows program is named")
                                     : "there is no Windows program at " + parts.windows)
            + ": build it with `bash scripts/build-windows.sh` in autorun's source folder, or name it with "
              "--windows-program; nothing was written";

    std::string xorriso;
    if (iso) {
        const char *path = std::getenv("PATH");
        xorriso = findOnPath("xorriso", path ? path : "");
        if (xorriso.empty())
            return "xorriso is not installed (Debian package xorriso): it writes the ISO image";
    }

    const std::string temporaries = temporaryFolder();
    RemovedOnInterrupt removed;
    // The certificate and the tools are checked before anything is written; the password waits
    // in a private folder of its own (mkdtemp: mode 0700) until the program is signed, and goes
    // with the folder however the pack ends.
    struct PrivateFolder
    {
        fs::path path;
        ~PrivateFolder()
        {
            std::error_code ignored;
            if (!path.empty())
                fs::remove_all(path, ignored);
        }
    } signingFolder;
    std::optional<Signer> signer;
    if (options.signing.given()) {
        std::string pattern = (fs::path(temporaries) / "autorun-sign-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return "cannot make a private folder in the temporary folder " + temporaries + " (" + std::strerror(errno)
                + "): set TMPDIR to a folder you can write";
        signingFolder.path = pattern;
        removed.add(signingFolder.path);
        signer.emplace();
        problem = signer->prepare(options.signing, signingFolder.path.string());
        if (!problem.empty())
            return problem + "; nothing was written";
    }

    // The disc is laid out aside: for a folder inside OUTPUT (created when missing), moved up
    // when complete; for an image in a temporary folder. An interruption removes it.
    bool created = false;
    fs::path tree;
    const std::string disk
        = iso ? "the disk of the temporary folder " + temporaries + " (TMPDIR)" : std::string("OUTPUT's disk");
    try {
        if (!iso) {
            created = fs::create_directory(output);
            if (created)
                removed.add(output);
            std::string pattern = (output / ".autorun-pack-XXXXXX").string();
            if (!mkdtemp(pattern.data()))
                throw fs::filesystem_error("create", pattern, std::error_code(errno, std::generic_category()));
            tree = pattern;
            removed.add(tree);
        } else {
            std::string pattern = (fs::path(temporaries) / "autorun-pack-XXXXXX").string();
            if (!mkdtemp(pattern.data()))
                throw fs::filesystem_error("create", pattern, std::error_code(errno, std::generic_category()));
            removed.add(pattern);
            tree = fs::path(pattern) / "disc";
            fs::create_directory(tree);
        }
        fs::permissions(tree, Folder);
        problem = layOut(source, tree, parts, windows, name, options.textGaps, signer ? &*signer : nullptr, log);
        if (problem.empty())
            writeBranding(options.branding, tree, log);
    } catch (const fs::filesystem_error &failure) {
        problem = describe(failure, disk);
    }
    signer.reset(); // the password's file goes before the image is written

    const fs::path temporary = iso ? tree.parent_path() : tree;
    if (problem.empty() && iso) {
        const fs::path image = temporary / "disc.iso";
        const std::string label = isoLabel(name);
        QByteArray err;
        const int status = runProgram(xorriso,
            {QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-r"), QStringLiteral("-J"),
                QStringLiteral("-joliet-long"), QStringLiteral("-V"), QString::fromStdString(label),
                QStringLiteral("-o"), QString::fromStdString(image.string()), QString::fromStdString(tree.string())},
            nullptr, &err);
        if (status != 0) {
            problem = "xorriso could not write the image: " + err.trimmed().toStdString();
            if (err.contains("No space left"))
                problem += "; make room on " + disk + " (or set TMPDIR to a folder on a disk with room) and pack again";
        } else {
            // Moved into place whole; from another file system, copied beside OUTPUT first.
            fs::rename(image, output, error);
            if (error)
                problem = placeImage(image, output, removed);
            if (problem.empty() && log)
                log->push_back(
                    "wrote " + output.string() + " (" + megabytes(fs::file_size(output)) + ", label " + label + ")");
        }
    } else if (problem.empty()) {
        for (const fs::directory_entry &entry : fs::directory_iterator(tree, error)) {
            fs::rename(entry.path(), output / entry.path().filename(), error);
            if (error)
                break;
        }
        if (error) {
            problem = "cannot move the disc into " + output.string() + ": " + error.message();
            // Whatever moved up goes back out: OUTPUT is left as it was.
            for (const fs::directory_entry &entry : fs::directory_iterator(output)) {
                if (entry.path() != tree)
                    fs::remove_all(entry.path());
            }
        } else if (log) {
            log->push_back("wrote " + output.string() + " (" + megabytes(treeSize(output)) + ")");
        }
    }
    stopIfInterrupted();
    if (problem.empty())
        removed.keep(output); // complete: an interruption from here on leaves it
    if (!tree.empty())
        fs::remove_all(temporary, error);
    if (!problem.empty() && created)
        fs::remove_all(output, error);
    if (problem.empty() && !windows && log)
        log->push_back("for Linux alone: "
            + (parts.windows.empty() ? std::string("no Windows program is named")
                                     : "there is no Windows program at " + parts.windows)
            + ", so the disc has no autorun.exe or autorun.inf; to add them, run `bash scripts/build-windows.sh` in "
              "autorun's source folder (or name the program with --windows-program) and pack again");
    return problem;
}
