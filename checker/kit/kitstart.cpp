// The root program of a disc kit, `autorun` beside install.lis. It is statically linked and
// needs nothing from the host (an empty root has no shell and no C library): it finds its own
// folder through /proc/self/exe (links resolved, so a symbolic link, a relative start or any
// working folder give the same folder) and runs the kit's launcher through the kit's own
// dynamic loader, so the host's C library does not matter. The launcher finds its libraries
// through its $ORIGIN run path (split before $ORIGIN is put in, so blanks and ':' in the
// folder are fine), and learns the disc's folder from AUTORUN_KIT (it sees the loader as its
// executable). Nothing is written anywhere.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

extern char **environ;

namespace {

constexpr const char KitFolder[] = "/.autorun-kit";
constexpr const char Loader[] = "/lib/ld-linux-x86-64.so.2";
constexpr const char Launcher[] = "/launcher";
constexpr const char KitVariable[] = "AUTORUN_KIT=";
constexpr std::size_t MaxPath = 4096;

// Variables that make the dynamic loader load host libraries, built for the host's C library:
// each moves aside under the kit's name, and the launcher gives it back to the programs it starts.
struct Aside
{
    const char *name;
    const char *aside;
};
constexpr Aside Asides[] = {
    {"LD_PRELOAD=", "AUTORUN_KIT_LD_PRELOAD="},
    {"LD_AUDIT=", "AUTORUN_KIT_LD_AUDIT="},
};

[[noreturn]] void fail(const char *what, const char *path, int error)
{
    std::fprintf(stderr, "autorun: %s%s%s%s%s\n", what, path ? " " : "", path ? path : "", error ? ": " : "",
        error ? std::strerror(error) : "");
    std::exit(127);
}

bool startsWith(const char *text, const char *prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// dest = a + b, or a failure when it does not fit.
void join(char *dest, const char *a, const char *b)
{
    if (std::strlen(a) + std::strlen(b) >= MaxPath)
        fail("the disc's folder has too long a path:", a, 0);
    std::strcpy(dest, a);
    std::strcat(dest, b);
}

} // namespace

int main(int argc, char *argv[])
{
    static char self[MaxPath];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0 && static_cast<std::size_t>(length) >= sizeof self - 1)
        fail(
            "the disc's folder has too long a path (more than 4096 bytes): copy the disc to a shorter one", nullptr, 0);
    if (length <= 0)
        fail("cannot find its own folder (is /proc mounted?)", nullptr, length < 0 ? errno : 0);
    self[length] = '\0';

    static char root[MaxPath], kit[MaxPath], loader[MaxPath], launcher[MaxPath];
    std::strcpy(root, self);
    *std::strrchr(root, '/') = '\0'; // readlink gives an absolute path: there is a '/'
    join(kit, root, KitFolder);
    join(loader, kit, Loader);
    join(launcher, kit, Launcher);
    if (access(loader, F_OK) != 0)
        fail("the disc kit is incomplete, missing", loader, errno);

    // The environment as it was, with the hand-over added and the loader's variables aside.
    std::size_t count = 0;
    while (environ[count])
        ++count;
    char **environment = static_cast<char **>(std::calloc(count + 3, sizeof(char *)));
    static char kitEntry[MaxPath + sizeof KitVariable];
    if (!environment)
        fail("out of memory", nullptr, ENOMEM);
    std::size_t n = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char *entry = environ[i];
        bool handled = startsWith(entry, KitVariable);
        for (const Aside &variable : Asides) {
            if (handled || startsWith(entry, variable.aside)) {
                handled = true;
                break;
            }
            if (!startsWith(entry, variable.name))
                continue;
            const std::size_t size = std::strlen(variable.aside) + std::strlen(entry) - std::strlen(variable.name) + 1;
            char *moved = static_cast<char *>(std::malloc(size));
            if (!moved)
                fail("out of memory", nullptr, ENOMEM);
            std::strcpy(moved, variable.aside);
            std::strcat(moved, entry + std::strlen(variable.name));
            environment[n++] = moved;
            handled = true;
        }
        if (!handled)
            environment[n++] = environ[i];
    }
    join(kitEntry, KitVariable, self);
    environment[n++] = kitEntry;
    environment[n] = nullptr;

    // loader --inhibit-cache --argv0 SELF LAUNCHER ARGS...: the host's library cache names
    // the host's libraries, never the kit's.
    char **arguments = static_cast<char **>(std::calloc(static_cast<std::size_t>(argc) + 6, sizeof(char *)));
    if (!arguments)
        fail("out of memory", nullptr, ENOMEM);
    std::size_t a = 0;
    arguments[a++] = loader;
    arguments[a++] = const_cast<char *>("--inhibit-cache");
    arguments[a++] = const_cast<char *>("--argv0");
    arguments[a++] = self;
    arguments[a++] = launcher;
    for (int i = 1; i < argc; ++i)
        arguments[a++] = argv[i];
    arguments[a] = nullptr;
    execve(loader, arguments, environment);
    fail("cannot start", loader, errno);
}
