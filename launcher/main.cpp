// The program: the application object, the launcher window (which loads the catalogue while it
// is created, or ends the program when the catalogue is missing), the splitter's data module,
// then the event loop until the window closes. Started from a disc kit, the kit's settings
// apply first (kitsettings.h).

#include "launcher/Unit1.h"
#include "launcher/kitsettings.h"
#include "platform/app/guardedapplication.h"
#include "platform/app/sessionbus.h"
#include "util/MySplitu.h"

#include <QIcon>

TForm1 *Form1 = nullptr;

int main(int argc, char *argv[])
{
    applyKitSettings(); // before anything reads or changes the environment
    IgnoreMissingRuntimeDirNotice();
    PreventSessionBusAutolaunch();
    GuardedApplication app(argc, argv);
    SettleSessionBus();
    app.setWindowIcon(QIcon(QStringLiteral(":/launcher/autorun.ico")));

    TForm1 form;
    Form1 = &form;
    TMysplit splitter;
    Mysplit = &splitter;

    Form1->Show();
    return app.exec();
}
