#pragma once
// A bevel: a drawn frame or box with a raised or lowered look, nothing else. It takes no
// input and no focus; its lines come from the palette's light and dark colours. The lines
// are worked out by bevelLines so that they can be checked without painting.

#include <QPalette>
#include <QWidget>
#include <vector>

enum class TBevelShape
{
    bsBox,
    bsFrame
};
enum class TBevelStyle
{
    bsLowered,
    bsRaised
};

/// One straight line of a bevel, in the bevel's own coordinates, both ends included.
struct BevelLine
{
    QPoint from;
    QPoint to;
    QPalette::ColorRole role; // QPalette::Light or QPalette::Dark
    bool operator==(const BevelLine &) const = default;
};

/// The lines of a bevel of the given size. A box is one rectangle, light on two sides and dark
/// on the other two (light above and left when raised). A frame is an etched double rectangle:
/// a light one and a dark one offset by one pixel (the light one outermost top-left when
/// raised). Nothing for sizes below 2 x 2.
std::vector<BevelLine> bevelLines(TBevelShape shape, TBevelStyle style, QSize size);

class TBevel : public QWidget
{
    Q_OBJECT
public:
    explicit TBevel(QWidget *parent = nullptr);

    TBevelShape Shape() const { return m_shape; }
    void setShape(TBevelShape shape);
    TBevelStyle Style() const { return m_style; }
    void setStyle(TBevelStyle style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TBevelShape m_shape = TBevelShape::bsBox;
    TBevelStyle m_style = TBevelStyle::bsLowered;
};
