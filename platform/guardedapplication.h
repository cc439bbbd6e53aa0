#pragma once
// The Qt application object of the program. Every handler of the program runs inside
// TApplication::guard; this is only the backstop that keeps an exception that escaped all the
// same from crossing into Qt: it goes to the error box and the event loop goes on.
// The font configuration is read on a second thread while QApplication starts (fontwarmup.h);
// the constructor returns when both are done.

#include "fontwarmup.h"

#include <QApplication>

// No Q_OBJECT: moc wants the QObject base first, and the warm-up must start before it.
class GuardedApplication : private FontConfigWarmUp, public QApplication
{
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
