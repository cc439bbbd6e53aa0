#pragma once
// Qt looks for the user's runtime folder ($XDG_RUNTIME_DIR) while its application object
// starts, and creates one when there is none ($TMPDIR/runtime-USER, or the folder the variable
// names): a folder the program would write, although nothing of it uses one. Linux only.
//
// KeepRuntimeDirUnmade, called before the application object is made (and before any thread):
// an XDG_RUNTIME_DIR that names an existing folder is used as ever; otherwise, until
// RestoreRuntimeDirEnvironment, the variable is unset and TMPDIR points where no folder can be
// made, so Qt finds no runtime folder and creates none. Qt's notices about it are dropped.
// RestoreRuntimeDirEnvironment, once the application object exists, gives both variables back
// as they were, so the programs the launcher starts get the environment it was started with.

void KeepRuntimeDirUnmade();
void RestoreRuntimeDirEnvironment();
