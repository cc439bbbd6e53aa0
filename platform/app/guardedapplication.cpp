/*
 * Delivers events inside the application's guard; the result stays false when an exception cuts a
 * delivery short.
 */
#include "platform/app/guardedapplication.h"

#include "platform/app/application.h"

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    bool result = false;
    Application().guard([&] { result = QApplication::notify(receiver, event); });
    return result;
}
