/*
 * Saves two environment variables, replaces them while Qt's application object starts, and puts
 * them back. g_changed ties the two calls together: it is set once the values are saved and
 * cleared once they are restored, so a restore without a change does nothing. The message filter
 * is separate from this and stays installed afterwards.
 */
#include "platform/app/runtimedir.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <sys/stat.h>

namespace {

QtMessageHandler g_previousHandler = nullptr;
// nullopt stands for a variable that was not set, which restore must tell from one set to an empty
// text.
std::optional<QByteArray> g_runtimeDir; // what the variables held, while they are changed
std::optional<QByteArray> g_tmpDir;
bool g_changed = false;

// A folder under one that cannot exist: /proc/self/fd holds only numbers.
constexpr const char *NoFolder = "/proc/self/fd/none";

void dropRuntimeDirNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg
        && (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))
            || message.startsWith(QLatin1String("QStandardPaths: error creating runtime directory"))))
        return;
    g_previousHandler(type, context, message);
}

bool isFolder(const QByteArray &path)
{
    struct stat info;
    return !path.isEmpty() && ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<QByteArray> variable(const char *name)
{
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qgetenv(name);
}

void restore(const char *name, const std::optional<QByteArray> &value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

} // namespace

void KeepRuntimeDirUnmade()
{
    if (g_previousHandler == nullptr)
        g_previousHandler = qInstallMessageHandler(dropRuntimeDirNotices);
    // A second call before the restore stops here; it would otherwise save the replaced values
    // over the real ones.
    if (g_changed || isFolder(qgetenv("XDG_RUNTIME_DIR")))
        return;
    g_runtimeDir = variable("XDG_RUNTIME_DIR");
    g_tmpDir = variable("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", NoFolder);
    g_changed = true;
}

void RestoreRuntimeDirEnvironment()
{
    if (!g_changed)
        return;
    restore("XDG_RUNTIME_DIR", g_runtimeDir);
    restore("TMPDIR", g_tmpDir);
    g_changed = false;
}
