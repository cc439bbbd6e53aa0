/*
 * Splits the environment in two: a copy for programs started later, taken from environ before
 * anything is changed, and the live one of this process, which is then adapted to the kit. The
 * hand-over variables leave the live environment whether or not a kit path came with them;
 * everything after that needs an absolute path.
 */
#include "platform/app/kitsettings.h"

#include "platform/app/application.h"
#include "platform/shell/shell_linux.h"
#include "platform/text/paths.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char **environ;

namespace {

bool hasName(const char *entry, const char *name)
{
    const std::size_t length = std::strlen(name);
    // The '=' keeps a longer name from matching: AUTORUN_KIT fits "AUTORUN_KIT=/x" but not
    // "AUTORUN_KIT_LD_AUDIT=/x", where '_' follows.
    return std::strncmp(entry, name, length) == 0 && entry[length] == '=';
}

} // namespace

bool applyKitSettings()
{
    const char *kit = std::getenv(KitVariable);
    struct Aside
    {
        const char *variable;
        const char *aside;
        const char *value;
    };
    Aside asides[] = {{"LD_PRELOAD", KitPreloadVariable, std::getenv(KitPreloadVariable)},
        {"LD_AUDIT", KitAuditVariable, std::getenv(KitAuditVariable)}};
    std::vector<std::string> started;
    for (char **entry = environ; *entry; ++entry) {
        bool kept = !hasName(*entry, KitVariable);
        // A loader variable with a saved value is dropped here and added below with that value, so
        // the list holds it once. Without a saved value its present entry stays.
        for (const Aside &aside : asides)
            kept = kept && !hasName(*entry, aside.aside) && !(aside.value && hasName(*entry, aside.variable));
        if (kept)
            started.emplace_back(*entry);
    }
    for (const Aside &aside : asides) {
        if (aside.value)
            started.push_back(std::string(aside.variable) + "=" + aside.value);
    }
    // Copied before unsetenv, because the pointer from getenv need not outlive the variable.
    const std::string program = kit ? kit : "";
    unsetenv(KitVariable);
    for (const Aside &aside : asides)
        unsetenv(aside.aside);
    if (program.empty() || program.front() != '/')
        return false;
    setStartEnvironment(std::move(started));

    const std::string folder = ExtractFilePath(program) + KitFolder + "/";
    Application().setExeName(program);
    // Fonts: the kit's configuration (its own fonts first, then the host's when it has any).
    setenv("FONTCONFIG_FILE", (folder + "fonts.conf").c_str(), 1);
    unsetenv("FONTCONFIG_PATH");
    unsetenv("FONTCONFIG_SYSROOT");
    // X11 only (XWayland on a Wayland desktop), no OpenGL (the kit carries no GL drivers), and
    // plugins from the kit only: the host's Qt, if any, is another build.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("QT_XCB_GL_INTEGRATION", "none", 1);
    for (const char *name : {"QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_QPA_PLATFORMTHEME",
             "QT_QPA_GENERIC_PLUGINS", "QT_IM_MODULE", "QT_STYLE_OVERRIDE"})
        unsetenv(name);
    QCoreApplication::setLibraryPaths({QFile::decodeName(QByteArray::fromStdString(folder + "plugins"))});
    return true;
}
