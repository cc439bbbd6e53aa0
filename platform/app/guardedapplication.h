#pragma once
// The Qt application object of the program. Every handler of the program runs inside
// TApplication::guard; this is only the backstop that keeps an exception that escaped all the
// same from crossing into Qt: it goes to the error box and the event loop goes on.

#include <QApplication>

class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
