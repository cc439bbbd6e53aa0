// The program: what the system needs first (systemstart.h: on Linux, a disc kit's settings),
// the application object, the launcher window (which loads the catalogue while it is
// created, or ends the program when the catalogue is missing), the splitter's data module,
// then the event loop until the window closes.

#include "launcher/Unit1.h"
#include "platform/app/guardedapplication.h"
#include "platform/app/systemstart.h"
#include "util/MySplitu.h"

#include <QIcon>

TForm1 *Form1 = nullptr;

int main(int argc, char *argv[])
{
    StartSystem();
    GuardedApplication app(argc, argv);
    SettleSystem();
    app.setWindowIcon(QIcon(QStringLiteral(":/launcher/autorun.ico")));

    TForm1 form;
    Form1 = &form;
    TMysplit splitter;
    Mysplit = &splitter;

    Form1->Show();
    return app.exec();
}
