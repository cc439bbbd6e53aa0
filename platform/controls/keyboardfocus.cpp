/*
 * Draws the focus mark through the widget's own style and tests for activation keys.
 */
#include "platform/controls/keyboardfocus.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

void drawFocusMark(QPainter &painter, const QWidget &widget, const QRect &rect)
{
    QStyleOptionFocusRect focus;
    focus.initFrom(&widget);
    focus.rect = rect;
    widget.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, &widget);
}

bool isActivationKey(const QKeyEvent &key)
{
    // Enter on the numeric pad carries KeypadModifier, so that flag is masked out; Ctrl+Enter
    // still fails the test.
    const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    return plain && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Space);
}
