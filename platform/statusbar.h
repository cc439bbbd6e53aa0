#pragma once
// A status bar along the foot of its window: no panels and no text unless given one; it
// draws a size grip at its right end when its window can be resized. Takes no focus.

#include <QStatusBar>

class TStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit TStatusBar(QWidget *parent = nullptr);
};
