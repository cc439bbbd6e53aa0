#include "platform/controls/form.h"

#include "platform/app/application.h"
#include "platform/text/bytes.h"

#include <QShowEvent>

TForm::TForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_layout(new TAlignLayout(this))
{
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
    move(left, top);
    resize(width, height);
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
