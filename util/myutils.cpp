/*
 * Passes a launch request unchanged to ShellOpen and returns its result.
 */
#include "util/myutils.h"

#include "platform/app/shelllaunch.h"

int ShellLaunch(const std::string &file, const std::string &parameters, const std::string &directory, int showCommand)
{
    return ShellOpen(file, parameters, directory, showCommand);
}
