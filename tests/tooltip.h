#pragma once
// Rests the pointer on a widget, as the toolkit does before it shows a tooltip, and checks what
// shows: the hint as plain text, or no tooltip at all when the hint is empty.

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

inline void verifyToolTipAt(QWidget *target, QPoint at, const QString &hint)
{
    QHelpEvent rest(QEvent::ToolTip, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &rest);
    if (hint.isEmpty()) {
        QTRY_VERIFY(!QToolTip::isVisible());
        return;
    }
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), Qt::convertFromPlainText(hint, Qt::WhiteSpaceNormal));
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
}
