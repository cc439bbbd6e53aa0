/*
 * Configures the status bar once, at construction, through QStatusBar's own settings.
 */
#include "statusbar.h"

TStatusBar::TStatusBar(QWidget *parent)
    : QStatusBar(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizeGripEnabled(true);
}
