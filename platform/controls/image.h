#pragma once
// A picture control: shows its Picture at the top-left, centred or stretched over its area.
// With AutoSize it takes the picture's width and height as soon as the picture changes (and
// when AutoSize is switched on), keeping its left and top. Transparent is passed on to the
// picture's graphic. The control covers its area (opaque) when the graphic is not transparent
// and is stretched or at least as large as the control. OnDblClick fires on a double click
// anywhere in its area. Its objectName is its component name. It owns its picture. Given a
// focus policy (a stop for the keyboard and a screen reader), it draws the focus mark while it
// has the focus.

#include "platform/controls/graphiccontrol.h"
#include "platform/graphics/picture.h"

/// Where a pw x ph picture lands in a w x h control: the whole control when stretched; centred
/// with the margin halved toward zero (so an odd pixel of margin or overhang falls right and
/// bottom: 468 in 421 spans -23 to 445); otherwise at the top-left.
QRect pictureDestRect(int w, int h, int pw, int ph, bool stretch, bool center);

class TImage : public TGraphicControl
{
public:
    explicit TImage(QWidget *owner = nullptr);
    ~TImage() override;

    TPicture &Picture() { return m_picture; }
    const TPicture &Picture() const { return m_picture; }
    /// The picture becomes a copy of picture.
    void SetPicture(const TPicture &picture) { m_picture.Assign(picture); }

    bool Center() const { return m_center; }
    void SetCenter(bool center);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool stretch);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);

    HPALETTE GetPalette() override;
    QSize sizeHint() const override;

protected:
    void Paint() override;
    /// A control that its container resizes (an aligned one) covers its area only while the
    /// picture still covers it; otherwise its background shows around the picture.
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void PictureChanged();
    void updateOpaque();

    TPicture m_picture;
    bool m_center = false;
    bool m_autoSize = false;
    bool m_stretch = false;
    bool m_transparent = false;
    bool m_drawing = false;
};
