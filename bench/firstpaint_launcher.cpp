// Start-up of the launcher as the program runs it (application object, Form1 loading the
// catalogue beside this executable, the splitter's data module, the maximised window), ending
// as soon as the window has been painted. bench/startup.sh times it beside firstpaint_bare;
// bench/kit.sh times it in a disc kit (firstpaint_kit) beside the same on the system's libraries.

#include "bench/quitafterpaint.h"
#include "launcher/Unit1.h"
#include "platform/app/guardedapplication.h"
#include "platform/app/systemstart.h"
#include "util/MySplitu.h"

#ifdef _WIN32
#include "bench/windows/stacksampler.h"
#endif

int main(int argc, char *argv[])
{
#ifdef _WIN32
    stacksampler::start(); // with AUTORUN_SAMPLES set (bench/windows_profile.sh)
#endif
    StartSystem(); // as main does: in a disc kit, the kit's settings; no session bus started
    GuardedApplication app(argc, argv);
    SettleSystem();
    app.setWindowIcon(launcherIcon());
    TForm1 form;
    TMysplit splitter;
    Mysplit = &splitter;
    QuitAfterPaint quit;
    form.installEventFilter(&quit);
    form.Show();
    return app.exec();
}
