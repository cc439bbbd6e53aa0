#pragma once
// What the system the launcher runs on needs around the making of the application object.
// main calls StartSystem first thing, before the application object and before any thread,
// and SettleSystem right after the application object is made.
//
// Linux (systemstart_linux.cpp): the disc kit's hand-over (kitsettings.h), a clear message
// and exit status 1 when there is no X11 display to open (Qt would abort), no runtime folder
// created (runtimedir.h), no session bus started for the program (sessionbus.h), and the
// font configuration read on a second thread while the application object starts
// (fontwarmup.h), awaited in SettleSystem.
// Windows (systemstart_windows.cpp): a disc taken out of its drive, or a name on an empty
// drive, gives a read error instead of Windows' "There is no disk in the drive" box, and
// Qt's font database read on a second thread from SettleSystem on, while the window is made
// (fontdatabasewarmup.h). On Linux the same made the start slower: Qt's fontconfig database
// reads the family names alone, and the font engines made twice cost more than the overlap.

void StartSystem();
void SettleSystem();
