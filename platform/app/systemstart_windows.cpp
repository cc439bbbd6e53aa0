/*
 * Adjusts the process's error mode first, then starts the font warm-up.
 */
#include "platform/app/systemstart.h"

#include "platform/app/fontdatabasewarmup.h"

#include <windows.h>

void StartSystem()
{
    // SetErrorMode returns the previous flags, so the inner call reads what the outer one keeps.
    SetErrorMode(SetErrorMode(0) | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

void SettleSystem()
{
    StartFontDatabaseWarmUp();
}
