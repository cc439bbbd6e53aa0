#pragma once
// Hints: the tooltip a control shows while the pointer rests on it. A hint is shown as plain
// text (a "<b>" in it is shown as written, never read as markup), wrapped to fit the screen,
// and stays while the pointer is inside the area it was given for. A text longer than
// HintMaxLength characters is cut there and ends with "..." (laying out an endless text would
// freeze the window).

#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

constexpr int HintMaxLength = 1000;

/// Shows text as control's hint at the screen position globalPos, for as long as the pointer
/// stays in area (control coordinates); an empty text hides any hint on show.
void ShowHint(QWidget *control, const QPoint &globalPos, const QString &text, const QRect &area);
