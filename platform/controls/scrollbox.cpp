/*
 * Shows a sunken frame and gives added controls to an align layout, whose margins equal the frame
 * width so that controls stay off the frame.
 */
#include "platform/controls/scrollbox.h"

#include "platform/controls/accessibility.h"

TScrollBox::TScrollBox(QWidget *parent)
    : QFrame(parent)
    , m_layout(new TAlignLayout(this))
{
    installAccessibility();
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::NoFocus);
    const int f = frameWidth();
    m_layout->setContentsMargins(f, f, f, f);
}

void TScrollBox::addControl(QWidget *control, TAlign align)
{
    control->setParent(this);
    m_layout->addControl(control, align);
}
