#pragma once
// A tab control: a strip of tabs above a client area that holds the controls added to it.
// With MultiLine the tabs that do not fit on one row wrap onto further rows; when there is
// more than one row each row is stretched to the full width, and the row holding the selected
// tab is the one next to the client area (the rows turn round, keeping their cyclic order). HotTrack highlights the tab
// under the mouse. TabIndex is the selected tab counted from 0, -1 while there are no tabs; the first tab added becomes
// selected. OnChange fires only after the user has selected another tab, by mouse or by the arrow, Home and End keys;
// adding tabs or setting TabIndex never fires it. Ctrl+Tab selects the next tab and Ctrl+Shift+Tab the previous one,
// from the last tab round to the first and back, as a click on it would, while the focus is on the tabs or on a control
// of the client area that leaves the key unused; when the change hides that control, the focus goes to the tabs. The
// controls of the client area are placed by their alignment. Right to left the control is
// mirrored: the tabs run from the right edge, and the Left arrow goes to the next tab.

#include "platform/controls/accessibility.h"
#include "platform/controls/alignlayout.h"

#include <QRect>
#include <QWidget>
#include <string>
#include <vector>

class TTabControl : public QWidget, public AccessibleItems
{
    Q_OBJECT
public:
    explicit TTabControl(QWidget *parent = nullptr);

    /// The tab captions, as the catalogue gives them.
    class TTabs
    {
    public:
        explicit TTabs(TTabControl &owner)
            : m_owner(owner)
        {}
        /// Appends a tab; the first tab added becomes the selected tab. Never fires OnChange.
        void Add(const std::string &caption);
        /// Between BeginUpdate and the matching EndUpdate, Add only records the tab: the
        /// control lays out its tabs once, at EndUpdate, instead of once per tab.
        void BeginUpdate() { ++m_updating; }
        void EndUpdate();
        int Count() const { return static_cast<int>(m_captions.size()); }
        const std::string &operator[](int index) const { return m_captions.at(static_cast<std::size_t>(index)); }

    private:
        friend class TTabControl;
        TTabControl &m_owner;
        std::vector<std::string> m_captions;
        int m_updating = 0;
    };
    TTabs &Tabs() { return m_tabs; }
    const TTabs &Tabs() const { return m_tabs; }

    int TabIndex() const { return m_tabIndex; }
    /// Selects a tab from code; an index outside the tabs is ignored. Never fires OnChange.
    void setTabIndex(int index);

    void setHotTrack(bool hotTrack) { m_hotTrack = hotTrack; }
    void setMultiLine(bool multiLine);

    void addControl(QWidget *control, TAlign align);
    TAlignLayout *alignLayout() const { return m_layout; }

    /// Places the tabs within rect and returns the height of the tab strip; with testOnly the
    /// tabs are only measured.
    int doLayout(const QRect &rect, bool testOnly) const;

    /// Tab rectangles for tabs of the given widths in a strip width pixels wide, rows of
    /// rowHeight from y 0, the selected tab's row last. Single-line: one row, however wide.
    /// Right to left the strip is mirrored: the first tab at the right edge, rows running
    /// leftwards. Pure, for the layout and tests.
    static std::vector<QRect> layoutTabs(const std::vector<int> &widths, int width, int rowHeight, bool multiLine,
        int selected, Qt::LayoutDirection direction = Qt::LeftToRight);

    QRect tabRect(int index) const;
    int tabAt(const QPoint &pos) const;
    int hotTab() const { return m_hot; }
    /// The area inside the frame below the tabs, where the controls are placed.
    QRect clientArea() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::PageTabList; }
    QAccessible::Role accessibleItemRole() const override { return QAccessible::PageTab; }
    int accessibleItemCount() const override { return m_tabs.Count(); }
    QString accessibleItemText(int index) const override;
    QRect accessibleItemRect(int index) const override { return tabRect(index); }
    bool accessibleItemSelected(int index) const override { return index == m_tabIndex; }
    /// The controls of the client area follow the tabs, so the list under them can be reached.
    bool accessibleKeepsControls() const override { return true; }

signals:
    void OnChange();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void tabsChanged();
    void selectByUser(int index);
    /// The next tab, or the previous one, going round.
    void selectNextTab(bool forward);
    int rowHeight() const;
    QSize tabSize(const QString &caption) const;
    const std::vector<int> &tabWidths() const;
    QMargins clientMargins(const QRect &rect) const;

    TTabs m_tabs;
    TAlignLayout *m_layout;
    int m_tabIndex = -1;
    int m_hot = -1;
    bool m_hotTrack = false;
    bool m_multiLine = false;
    mutable std::vector<QRect> m_tabRects;
    // The width of each tab so far, measured once: a catalogue adds its tabs one by one, and
    // measuring every caption again for each would make opening it quadratic in its tabs.
    // Emptied when the font or style changes.
    mutable std::vector<int> m_tabWidths;
    int m_stripHeight = 0;
    bool m_selectingNext = false; // while Ctrl+Tab's change runs
};
