// The program: what the system needs first (systemstart.h: on Linux, a disc kit's settings),
// the language the user asks for ("--language TAG", else the system's), the application object, the launcher window
// (which loads the catalogue while it is created, or ends the program when the catalogue is missing), the splitter's
// data module, then the event loop until the window closes.

#include "launcher/Unit1.h"
#include "platform/app/guardedapplication.h"
#include "platform/app/systemstart.h"
#include "platform/text/languages.h"
#include "util/MySplitu.h"

#include <cstring>

TForm1 *Form1 = nullptr;

int main(int argc, char *argv[])
{
    StartSystem();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--language") == 0 && i + 1 < argc)
            requestLanguage(argv[++i]);
        else if (std::strncmp(argv[i], "--language=", 11) == 0)
            requestLanguage(argv[i] + 11);
    }
    GuardedApplication app(argc, argv);
    SettleSystem();
    app.setWindowIcon(launcherIcon());

    TForm1 form;
    Form1 = &form;
    TMysplit splitter;
    Mysplit = &splitter;

    Form1->Show();
    return app.exec();
}
