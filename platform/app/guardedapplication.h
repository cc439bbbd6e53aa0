#pragma once
// The Qt application object of the program. Every handler of the program runs inside
// TApplication::guard; this is only the backstop that keeps an exception that escaped all the
// same from crossing into Qt: it goes to the error box and the event loop goes on.

#include <QApplication>

/// Qt says at start, when XDG_RUNTIME_DIR is unset (a root shell, a CI job), that it falls back
/// to a runtime folder of its own. Nothing of these programs uses that folder, so the notice is
/// only noise: with the variable unset, this drops that one message and passes every other
/// on. Call it before the application object is made. It changes no environment variable, so
/// nothing reaches the programs the launcher starts.
void IgnoreMissingRuntimeDirNotice();

class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
