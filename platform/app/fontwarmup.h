#pragma once
// Reads the system's font configuration on a second thread while the application object
// connects to the display and loads its plugins. The first text the window measures or draws
// would otherwise wait for it: fontconfig parses its configuration files and reads its caches
// the first time any font is asked for, the largest single cost of opening the window.
// fontconfig sets up its configuration once per process and safely across threads; Qt's font
// database then finds it ready.

#include <thread>

class FontConfigWarmUp
{
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp &) = delete;
    FontConfigWarmUp &operator=(const FontConfigWarmUp &) = delete;

    // Returns when the configuration has been read (at once when it already has).
    void wait();

private:
    std::thread m_thread;
};
