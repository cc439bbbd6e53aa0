#pragma once
// Pointer moves over a banner, shared by the banner suites.

#include "components/banner.h"

#include <QTest>

/// Moves the pointer to at over the banner, through another point first (a move to where the
/// pointer already is delivers nothing), and waits until the banner has seen both moves. The
/// banner's own OnMouseMove still runs and is put back afterwards.
inline bool hover(Tbanner &banner, QPoint at)
{
    int moves = 0;
    auto previous = banner.OnMouseMove;
    banner.OnMouseMove = [&](Qt::KeyboardModifiers shift, int x, int y) {
        ++moves;
        if (previous)
            previous(shift, x, y);
    };
    QTest::mouseMove(&banner, at == QPoint(1, 1) ? QPoint(2, 2) : QPoint(1, 1));
    QTest::mouseMove(&banner, at);
    const bool arrived = QTest::qWaitFor([&] { return moves >= 2; });
    banner.OnMouseMove = previous;
    return arrived;
}
