#pragma once
// The start-up programs end as soon as their window has been painted: the first paint pass of
// the watched window, its children included, and its flush. Before quitting they print
// "painted <microseconds since 1970>" on standard output, so that bench/startup.py can tell the
// time to the painted window from the time to the end of the process (which adds the
// program's teardown: a bare Qt window reads the system's font configuration only there).

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>

class QuitAfterPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            // After the whole window has been painted and flushed in this pass.
            QTimer::singleShot(0, qApp, [] {
                const auto now = std::chrono::system_clock::now().time_since_epoch();
                std::printf("painted %lld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};
