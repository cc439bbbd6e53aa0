#include "platform/app/systemstart.h"

#include "platform/app/fontwarmup.h"
#include "platform/app/guardedapplication.h"
#include "platform/app/kitsettings.h"
#include "platform/app/sessionbus.h"

#include <memory>

namespace {

std::unique_ptr<FontConfigWarmUp> g_warmUp;

} // namespace

void StartSystem()
{
    applyKitSettings(); // before anything reads or changes the environment
    IgnoreMissingRuntimeDirNotice();
    PreventSessionBusAutolaunch();
    g_warmUp = std::make_unique<FontConfigWarmUp>(); // after the kit has chosen the fonts
}

void SettleSystem()
{
    g_warmUp.reset(); // waits until the configuration has been read
    SettleSessionBus();
}
