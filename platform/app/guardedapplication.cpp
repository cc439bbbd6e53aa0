#include "platform/app/guardedapplication.h"

#include "platform/app/application.h"

#include <QtGlobal>

namespace {

QtMessageHandler previousHandler = nullptr;

void dropRuntimeDirNotice(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    previousHandler(type, context, message);
}

} // namespace

void IgnoreMissingRuntimeDirNotice()
{
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && previousHandler == nullptr)
        previousHandler = qInstallMessageHandler(dropRuntimeDirNotice);
}

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    bool result = false;
    Application().guard([&] { result = QApplication::notify(receiver, event); });
    return result;
}
