#pragma once
// Reads the system's font configuration on a second thread while the application object
// connects to the display and loads its plugins. The first text the window measures or draws
// would otherwise wait for it: fontconfig parses its configuration files and reads its caches
// the first time any font is asked for, the largest single cost of opening the window.
// fontconfig sets up its configuration once per process and safely across threads; Qt's font
// database then finds it ready.
//
// Where fontconfig has no cache folder it can write (an empty root, a read-only home), it reads
// the fonts themselves at every start and says "Fontconfig error: No writable cache
// directories" on standard error each time, although nothing is wrong: the launcher keeps no
// files. Then the fonts are read when the application object is there (wait()), on the calling
// thread, with that one line held back and anything else fontconfig says passed on.

#include <thread>

struct _FcConfig;

class FontConfigWarmUp
{
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp &) = delete;
    FontConfigWarmUp &operator=(const FontConfigWarmUp &) = delete;

    // Returns when the configuration and the fonts have been read (at once when they have).
    void wait();

private:
    std::thread m_thread;
    _FcConfig *m_uncached = nullptr; // read by the thread, its fonts still to be read
};
