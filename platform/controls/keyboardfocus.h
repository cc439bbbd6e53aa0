#pragma once
// What every control the keyboard reaches shares: the focus mark the style draws round the
// part that has the focus, and the keys that act on it as a click does.

class QKeyEvent;
class QPainter;
class QRect;
class QWidget;

/// Draws the style's focus mark round rect (in widget's coordinates) with painter.
void drawFocusMark(QPainter &painter, const QWidget &widget, const QRect &rect);

/// Enter, Return or Space with no modifier but the keypad's: the keys that act as a click.
bool isActivationKey(const QKeyEvent &key);
