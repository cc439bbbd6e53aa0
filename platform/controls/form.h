#pragma once
// A top-level window built from a stored layout. A subclass creates its controls in its
// constructor and then calls Create(), which runs the OnCreate handler inside the
// application's guard: an error there ends the handler, goes to the error box, and the
// window's creation goes on. OnShow fires each time the window becomes visible (not when the
// window system merely restores it). The first form created becomes the application's main
// window. Controls of the form's client area are placed by their alignment. The focused
// control shows its focus mark from the first showing on.

#include "platform/controls/alignlayout.h"

#include <QRect>
#include <QWidget>
#include <functional>

enum TWindowState
{
    wsNormal,
    wsMinimized,
    wsMaximized
};

class TForm : public QWidget
{
    Q_OBJECT
public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    /// Restored bounds: the window's outer place and size, its frame included, when it is
    /// neither maximised nor minimised. The client area is what the window system's frame
    /// leaves of them (normalFrameMargins); call it before the window state is set.
    void setBounds(int left, int top, int width, int height);
    QRect restoredBounds() const { return m_bounds; }

    /// The state the window opens in when shown with Show().
    void setWindowStateTo(TWindowState state) { m_state = state; }
    TWindowState WindowState() const { return m_state; }

    void setCaption(const std::string &caption);

    /// Shows the window in its WindowState.
    void Show();

    void addControl(QWidget *control, TAlign align);
    TAlignLayout *alignLayout() const { return m_layout; }

signals:
    void OnShow();

protected:
    /// Runs handler as the OnCreate handler, inside the application's guard.
    void Create(const std::function<void()> &handler);
    void showEvent(QShowEvent *event) override;

private:
    TAlignLayout *m_layout;
    QRect m_bounds;
    TWindowState m_state = wsNormal;
};
