#include "platform/controls/form.h"

#include "platform/controls/accessibility.h"
#include "platform/controls/windowframe.h"

#include "platform/app/application.h"
#include "platform/text/bytes.h"

#include <QShowEvent>
#include <QWindow>
#include <algorithm>

TForm::TForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_layout(new TAlignLayout(this))
{
    installAccessibility();
    if (!Application().MainForm())
        Application().setMainForm(this);
}

TForm::~TForm()
{
    if (Application().MainForm() == this)
        Application().setMainForm(nullptr);
}

void TForm::setBounds(int left, int top, int width, int height)
{
    m_bounds = QRect(left, top, width, height);
    // The bounds are the frame's; the client area is what the frame leaves. The frame is
    // asked for now, as the window is laid out before it is shown.
    const QMargins frame = normalFrameMargins(this);
    const QRect client(left + frame.left(), top + frame.top(), std::max(width - frame.left() - frame.right(), 1),
        std::max(height - frame.top() - frame.bottom(), 1));
    setGeometry(client);
    // The native window takes the place now, not only when it is shown: a window shown
    // maximised keeps it as the place it is restored to.
    windowHandle()->setGeometry(client);
    m_layout->realign();
}

void TForm::setCaption(const std::string &caption)
{
    setWindowTitle(toDisplay(caption));
}

void TForm::Show()
{
    switch (m_state) {
    case wsMaximized:
        showMaximized();
        break;
    case wsMinimized:
        showMinimized();
        break;
    case wsNormal:
        show();
        break;
    }
}

void TForm::addControl(QWidget *control, TAlign align)
{
    control->setParent(this);
    m_layout->addControl(control, align);
}

void TForm::Create(const std::function<void()> &handler)
{
    m_layout->realign();
    Application().guard(handler);
}

void TForm::showEvent(QShowEvent *event)
{
    // The focused control shows its focus mark from the start, not only after the first key:
    // a keyboard user sees which button Enter will press.
    setAttribute(Qt::WA_KeyboardFocusChange, true);
    QWidget::showEvent(event);
    if (!event->spontaneous())
        emit OnShow();
}
