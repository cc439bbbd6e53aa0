/*
 * Holds the one system choice a catalogue is read with: this program's own system until a request
 * replaces it.
 */
#include "platform/text/system.h"

const char *systemKeyName(DiscSystem system)
{
    return system == DiscSystem::Windows ? "WINDOWS" : "LINUX";
}

namespace {

DiscSystem &requestedSystem()
{
    static DiscSystem system = thisSystem();
    return system;
}

} // namespace

DiscSystem catalogueSystem()
{
    return requestedSystem();
}

void requestCatalogueSystem(DiscSystem system)
{
    requestedSystem() = system;
}
