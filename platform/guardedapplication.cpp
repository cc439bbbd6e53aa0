/*
 * Starts the application alongside the font warm-up and delivers events through the guard.
 */
#include "guardedapplication.h"

#include "application.h"

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : FontConfigWarmUp()
    , QApplication(argc, argv)
{
    wait();
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    // Stays false if an exception cuts the delivery short.
    bool result = false;
    Application().guard([&] { result = QApplication::notify(receiver, event); });
    return result;
}
