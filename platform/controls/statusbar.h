#pragma once
// A status bar along the foot of its window: no panels and no text. It keeps the height it is
// given and shows a size grip at its right end (its left end right to left). Takes no focus.

#include <QWidget>

class QSizeGrip;

class TStatusBar : public QWidget
{
    Q_OBJECT
public:
    explicit TStatusBar(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void placeGrip();
    QSizeGrip *m_grip;
};
