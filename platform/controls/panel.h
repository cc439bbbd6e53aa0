#pragma once
// A panel: a container with optional outer and inner bevels, each BevelWidth pixels wide, and
// a background colour. Its controls are placed by their alignment inside the bevels. It takes
// no keyboard focus unless given a focus policy; then it shows the focus mark inside its bevels
// while it has the focus. The panel owns the controls added to it (as their Qt parent).

#include "platform/controls/alignlayout.h"

#include <QColor>
#include <QWidget>

enum TBevelCut
{
    bvNone,
    bvLowered,
    bvRaised
};

class TPanel : public QWidget
{
    Q_OBJECT
public:
    /// Defaults: outer bevel raised, no inner bevel, bevel width 1, the button-face colour.
    explicit TPanel(QWidget *parent = nullptr);

    void setBevelOuter(TBevelCut cut);
    void setBevelInner(TBevelCut cut);
    void setBevelWidth(int width);
    TBevelCut BevelOuter() const { return m_outer; }
    TBevelCut BevelInner() const { return m_inner; }
    int BevelWidth() const { return m_bevelWidth; }

    /// Width of the frame that the bevels take on each side.
    int frameWidth() const;

    void setColor(const QColor &color);
    QColor Color() const { return m_color; }

    /// Adds a control placed by its alignment inside the bevels.
    void addControl(QWidget *control, TAlign align);
    TAlignLayout *alignLayout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void updateMargins();
    TAlignLayout *m_layout;
    TBevelCut m_outer = bvRaised;
    TBevelCut m_inner = bvNone;
    int m_bevelWidth = 1;
    QColor m_color;
};

/// Draws a bevel of the given width just inside rect: raised light at top-left and shadow at
/// bottom-right, lowered the other way round. Returns rect less the bevel.
QRect drawBevel(class QPainter &painter, const QRect &rect, TBevelCut cut, int width, const class QPalette &palette);
