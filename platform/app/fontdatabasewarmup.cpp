#include "platform/app/fontdatabasewarmup.h"

#include "platform/graphics/font.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QThread>

namespace {

QThread *g_thread = nullptr;

void finishWarmUp()
{
    if (!g_thread)
        return;
    g_thread->wait();
    delete g_thread;
    g_thread = nullptr;
}

} // namespace

void StartFontDatabaseWarmUp()
{
    if (g_thread || !qApp)
        return;
    // The fonts the window asks for first: the application's own (what a control has before
    // it is given one) and the controls' default font.
    const QFont first = QGuiApplication::font();
    const QFont controls = TFont().toQFont();
    g_thread = QThread::create([first, controls] {
        QFontMetrics(first).height();
        QFontMetrics(controls).height();
    });
    g_thread->start();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, finishWarmUp);
    qAddPostRoutine(finishWarmUp);
}
