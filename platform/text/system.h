#pragma once
// The systems one disc serves, and the one this program is built for (system_posix.cpp or
// system_windows.cpp): a catalogue may give a value for one of them only.

/// A system a disc's catalogue may give its own values for.
enum class DiscSystem
{
    Windows,
    Linux
};

/// The system this program runs on.
DiscSystem thisSystem();

/// The system's name as a catalogue key's suffix spells it, upper-cased: "WINDOWS", "LINUX".
const char *systemKeyName(DiscSystem system);

/// The system whose values a catalogue is read with: thisSystem(), unless the author's preview
/// asked to see the disc as the other system shows it.
DiscSystem catalogueSystem();
void requestCatalogueSystem(DiscSystem system);
