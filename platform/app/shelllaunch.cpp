#include "platform/app/shelllaunch.h"

#include "platform/app/application.h"
#include "platform/shell/shell.h"

namespace {

std::string upToNul(const std::string &text)
{
    return text.substr(0, text.find('\0'));
}

} // namespace

int ShellOpen(const std::string &file, const std::string &parameters, const std::string &directory, int showCommand)
{
    return ShellExecute(Application().MainForm(), upToNul(file), upToNul(parameters), upToNul(directory), showCommand);
}
