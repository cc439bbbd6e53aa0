#pragma once
// Places a container's controls by their alignment, as the window's stored layout describes
// them: first the top- and bottom-aligned controls (top ones downwards from the top edge,
// bottom ones upwards from the bottom edge), then the left-aligned ones from left to right and
// the right-aligned ones from right to left, and the client-aligned control fills what remains.
// Right to left (the container's layout direction) the sides are mirrored as the system mirrors
// such a program: left-aligned controls start at the right edge, right-aligned ones at the left.
// Within each group the order is the order in which the controls were added. An aligned
// control keeps its own size across the alignment (a top control its height, a left control
// its width); a control without alignment keeps its geometry. Hidden controls take no room.
// The layout owns its items, never the widgets.

#include <QLayout>
#include <QList>
#include <QMargins>
#include <QRect>
#include <functional>
#include <vector>

enum TAlign
{
    alNone,
    alTop,
    alBottom,
    alLeft,
    alRight,
    alClient
};

struct AlignRequest
{
    TAlign align = alNone;
    QRect bounds; // current geometry: its height (top, bottom) or width (left, right) is kept
};

/// The geometry of each request inside area, in the order given; pure, for tests and layout.
/// Right to left, every aligned rectangle is mirrored within area (alLeft is the leading edge);
/// a control without alignment keeps its bounds as they are.
std::vector<QRect> alignRects(
    const QRect &area, const std::vector<AlignRequest> &requests, Qt::LayoutDirection direction = Qt::LeftToRight);

class TAlignLayout : public QLayout
{
    Q_OBJECT
public:
    explicit TAlignLayout(QWidget *parent);
    ~TAlignLayout() override;

    /// Adds a child of the layout's widget with its alignment.
    void addControl(QWidget *control, TAlign align);
    TAlign alignOf(const QWidget *control) const;
    /// Adds a layout of its own (taking it over) that places some of the container's controls:
    /// it gets the container's whole rectangle each time the controls are placed.
    void addLayout(QLayout *layout);

    /// Places the controls now, without waiting for the next event, and then the controls of
    /// every placed container that has an alignment layout too (also while hidden: a hidden
    /// widget gets no resize events, yet the window reads sizes while it is being created).
    void realign();

    /// Containers whose client area depends on their size (a tab control's rows of tabs)
    /// give the margins for a geometry here; they are applied before every placement.
    void setMarginsProvider(std::function<QMargins(const QRect &)> provider);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place(const QRect &rect);

    struct Entry
    {
        QLayoutItem *item;
        TAlign align;
    };
    QList<Entry> m_entries;
    std::function<QMargins(const QRect &)> m_marginsProvider;
};

/// Sets a control's height and re-places its container's controls at once.
void SetControlHeight(QWidget *control, int height);
/// Sets a control's width and re-places its container's controls at once.
void SetControlWidth(QWidget *control, int width);
