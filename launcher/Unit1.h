#pragma once
// The launcher window Form1: its controls as the stored layout places them, the catalogue it
// loads while it is being created, and the list and single-item views of the catalogue's tabs.
// The window owns its controls and, as a TCatalogue, the items and the tab table. Every event
// handler runs inside the application's guard: an error ends the handler, goes to the error box
// and the program goes on. An error while the window is created ends FormCreate and the window
// still opens; a missing catalogue ends the program before any window is shown.

#include "components/About.h"
#include "components/banner.h"
#include "launcher/bannersettings.h"
#include "launcher/branding.h"
#include "launcher/catalogue.h"
#include "platform/controls/bitbtn.h"
#include "platform/controls/drawgrid.h"
#include "platform/controls/form.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"
#include "platform/controls/richedit.h"
#include "platform/controls/scrollbox.h"
#include "platform/controls/splitter.h"
#include "platform/controls/statusbar.h"
#include "platform/controls/tabcontrol.h"

#include <QIcon>

#include <functional>

/// Where a list row's description begins in its cell: 10 pixels in from the picture's side, so
/// right to left the text (textWidth wide, as TCanvas::TextRectWidth measures it) ends 10 pixels
/// left of the cell's right edge and a text too long for the cell is cut at its left edge.
int descriptionLeft(const QRect &cell, int textWidth, Qt::LayoutDirection direction);

/// What assistive technology reads for an item's list row: "title, description"; the
/// description alone when it already begins with the title, the title alone without one.
QString rowAccessibleName(const std::string &title, const std::string &description);

/// The program's icon: its 32x32 picture, and the 256x256 one that dense screens (the About
/// box's icon at a scale of 1.5) draw from, read only when one does.
QIcon launcherIcon();

class TForm1 : public TForm, public TCatalogue
{
    Q_OBJECT
public:
    /// Builds the controls from the stored layout, then runs FormCreate (which loads the catalogue).
    explicit TForm1(QWidget *parent = nullptr);

    // The controls, in the order of the stored layout.
    TScrollBox *ScrollBox1;
    TPanel *Panel1;
    TSplitter *Splitter1;
    TRichEdit *RichEdit1;
    TBitBtn *BitBtn1;
    TBitBtn *BitBtn2;
    TImage *Image1;
    TBitBtn *moreinfobtn;
    TStatusBar *StatusBar1;
    TPanel *Panel2;
    Tbanner *banner1;
    TTabControl *TabControl1;
    TDrawGrid *DrawGrid1;
    TImage *Image2;
    TImage *Image4;
    TPanel *SGrpPl;
    TImage *SImg;
    TLabel *SLbl1;
    TLabel *Slbl2;
    TAbout *About1;
    TBitBtn *BitBtn3;

    /// Prepares the grid and the catalogue fields, then loads the catalogue.
    void FormCreate(QObject *Sender);
    /// Loads the catalogue from the program's folder (install.lis, or the reader's language's
    /// own, chosen as the window was built), adds the tabs and sets up the first view.
    void Initialize();
    /// Shows the information of the list's selected item (the selection rule for the current row).
    void DisplayRowInfo();
    /// Fills the single-item view with the selected tab's first item and shows its information.
    void Displaysingleinfo();
    /// Draws one cell of the list: the picture in column 0, the description in column 1.
    void DrawGrid1DrawCell(QObject *Sender, int ACol, int ARow, const QRect &Rect);
    void DrawGrid1Click(QObject *Sender);
    void TabControl1Change(QObject *Sender);
    /// The About button: shows the About box.
    void BitBtn3Click(QObject *Sender);
    /// Runs each time the window becomes visible: the banner draws a new picture.
    void FormShow(QObject *Sender);

    /// Install: starts the selected item's setup program, basepath followed by its setupexe,
    /// in the program's own folder; an item without one does nothing.
    void executesetup2();
    /// More Info: opens the selected item's web address as it stands, or the file it names in
    /// the disc's folder; an item without one does nothing.
    void moreinfosetup();
    void BitBtn1Click(QObject *Sender);
    void DrawGrid1DblClick(QObject *Sender);
    void SImgDblClick(QObject *Sender);
    void moreinfobtnClick(QObject *Sender);
    /// A link in the document: a web or mail address opens as it stands, any other name as a
    /// file in the disc's folder, as More Info opens it (LinkTarget); other schemes, places in
    /// the document and names above the disc's folder open nothing. Failures are not reported.
    void RichEdit1LinkClick(QObject *Sender, const std::string &href);

    /// The item that the drawing rule gives for a list row, or -1 beyond the items.
    std::int64_t drawnItemIndex(int row) const;
    /// The hint of a list row: its item's whole description when the row shows only part of
    /// it (cut at the cell's edge or at the list's); empty when it shows all of it, and for a
    /// row without an item.
    std::string rowHint(int row) const;
    /// The index in items that the selection rule gives for the list's current row; it may lie
    /// outside items.
    std::int64_t listItemIndex() const;
    /// The selected item, on which Install and More Info act: in the single-item view the
    /// selected tab's first item, in the list view the selection rule's item. Throws EListError
    /// ("List index out of bounds (%d)") when that index lies outside items.
    const Titemrecord &selectedItem() const;

private:
    // Building the window, one step after another in the order of the stored layout.
    void buildControls();
    // The catalogue the reader sees, the launcher's words and the window's direction with it.
    void chooseCatalogue(const DiscBranding &branding);
    void setUpWindow();         // caption, font, bounds, state; the Close and Help glyphs
    void createControls();      // every control, with its name
    void layOutWindow();        // the status bar, the tab control, the splitter, the scroll box
    void setUpListView();       // the list DrawGrid1 in the tab control
    void setUpSingleItemView(); // SGrpPl with its picture and two labels
    // The button bar, the banner strip, the rich-text pane; the banner draws among `pages`.
    void setUpRightSide(const std::vector<BannerPage> &pages);
    // Install, Close, More Info, About and the About box, with the disc's own About pieces.
    void setUpButtons(const DiscBranding &branding);
    // The placeholder picture and the banner's pictures (Image2, Image4 and any further ones).
    void setUpPictures(const std::vector<BannerPage> &pages);
    void setUpKeyboard(); // the tab order and the first focus
    void connectEvents(); // the list's row texts and every event handler

    /// The tab table's entry of the selected tab (TabIndex() + 1).
    const TTabEntry &selectedTab() const;
    void showFirstView();
    void showItemInfo(const Titemrecord &item);
    /// Connects a control's event to a handler that runs inside the application's guard.
    template <typename Sender, typename Signal>
    void bind(Sender *sender, Signal signal, std::function<void()> handler);

    CatalogueChoice m_catalogue;
};
