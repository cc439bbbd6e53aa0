#include "platform/text/system.h"

const char *systemKeyName(DiscSystem system)
{
    return system == DiscSystem::Windows ? "WINDOWS" : "LINUX";
}
