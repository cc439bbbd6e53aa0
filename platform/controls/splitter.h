#pragma once
// A vertical splitter bar between a left-aligned control and what lies beyond it. Dragging
// it with the left mouse button changes the width of the control at its left edge; neither
// that control nor the client-aligned control beside it gets narrower than MinSize (30). Right to
// left, the control is the one at its right edge and dragging leftwards widens it.

#include <QWidget>

class TSplitter : public QWidget
{
    Q_OBJECT
public:
    explicit TSplitter(QWidget *parent = nullptr);

    int MinSize() const { return m_minSize; }
    void setMinSize(int size) { m_minSize = size; }

    /// The width the resized control gets: startWidth + delta, at least minSize, and leaving the
    /// client control (clientWidth wide at the start of the drag) at least minSize too.
    static int newSize(int startWidth, int delta, int clientWidth, int minSize);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_control = nullptr;
    int m_startX = 0;
    int m_startWidth = 0;
    int m_clientWidth = 0;
    int m_minSize = 30;
};
