// Start-up yardstick: a bare maximised Qt window that ends as soon as it has been painted.
// bench/startup.sh times it beside firstpaint_launcher.

#include "bench/quitafterpaint.h"

#include <QApplication>
#include <QWidget>

#ifdef _WIN32
#include "bench/windows/stacksampler.h"
#endif

int main(int argc, char *argv[])
{
#ifdef _WIN32
    stacksampler::start(); // with AUTORUN_SAMPLES set (bench/windows_profile.sh)
#endif
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Install"));
    QuitAfterPaint quit;
    window.installEventFilter(&quit);
    window.showMaximized();
    return app.exec();
}
