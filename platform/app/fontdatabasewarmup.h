#pragma once
// Qt's font database read on a second thread while the main thread goes on making the window.
//
// The first font the program matches makes Qt read the installed fonts: every family's name,
// and, the first time a request matches less than exactly (a family the system lacks, a bitmap
// font asked for at a size it does not have, as the controls' 8-point "MS Sans Serif"), every
// family's faces and names once more. On Windows that reads each font file's name table; with
// many fonts installed it is the largest part of the launcher's start that a bare window does
// not have. Qt's database is shared by all threads and guarded by a lock, so what the second
// thread reads, the main thread finds read (or waits for it, never longer than it would have
// read itself). Font engines are per thread: the one made here only serves to get there.
//
// StartFontDatabaseWarmUp() is called once the application object exists; the thread is
// waited for when the application is about to quit, or at the latest as it is destroyed.

void StartFontDatabaseWarmUp();
