#pragma once
// A rectangle as the controls keep them: Left, Top, Right, Bottom in pixels, Right and Bottom
// one past the last column and row (so an empty rectangle has Right == Left).

#include <QRect>

struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    QRect toQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    static TRect fromQRect(const QRect &rect)
    {
        return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
    }
    bool operator==(const TRect &) const = default;
};
