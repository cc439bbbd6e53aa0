#include "platform/app/shelllaunch.h"

#include "platform/app/application.h"
#include "platform/shell/shell.h"

#include <QWidget>

namespace {

std::string upToNul(const std::string &text)
{
    return text.substr(0, text.find('\0'));
}

// The native window of the main form, created when it does not exist yet; 0 without a form.
std::uintptr_t ownerWindow()
{
    QWidget *form = Application().MainForm();
    return form ? std::uintptr_t(form->window()->winId()) : 0;
}

} // namespace

int ShellLaunch(const std::string &file, const std::string &parameters, const std::string &directory, int showCommand)
{
    return ShellExecute(ownerWindow(), upToNul(file), upToNul(parameters), upToNul(directory), showCommand);
}
