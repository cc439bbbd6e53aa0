/*
 * Answers Windows as the system this program runs on.
 */
#include "platform/text/system.h"

DiscSystem thisSystem()
{
    return DiscSystem::Windows;
}
