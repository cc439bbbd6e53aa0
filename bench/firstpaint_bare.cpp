// Start-up yardstick: a bare maximised Qt window that ends as soon as it has been painted.
// bench/startup.sh times it beside firstpaint_launcher.

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#ifdef _WIN32
#include "bench/windows/stacksampler.h"
#endif

namespace {

class QuitAfterPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            // After the whole window has been painted and flushed in this pass.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

} // namespace

int main(int argc, char *argv[])
{
#ifdef _WIN32
    stacksampler::start(); // with AUTORUN_SAMPLES set (bench/windows_profile.sh)
#endif
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Install"));
    QuitAfterPaint quit;
    window.installEventFilter(&quit);
    window.showMaximized();
    return app.exec();
}
