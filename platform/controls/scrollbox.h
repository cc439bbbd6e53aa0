#pragma once
// A sunken container whose controls are placed by their alignment. Aligned controls always
// fit inside it, so it never needs to scroll. It owns the controls added to it and takes no
// keyboard focus itself.

#include "platform/controls/alignlayout.h"

#include <QFrame>

class TScrollBox : public QFrame
{
    Q_OBJECT
public:
    explicit TScrollBox(QWidget *parent = nullptr);

    void addControl(QWidget *control, TAlign align);
    TAlignLayout *alignLayout() const { return m_layout; }

private:
    TAlignLayout *m_layout;
};
