#include "launcher/Unit1.h"

#include "launcher/aboutsettings.h"
#include "launcher/bannersettings.h"
#include "platform/app/application.h"
#include "platform/app/shelllaunch.h"
#include "platform/controls/buttonrow.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/font.h"
#include "platform/graphics/icon.h"
#include "platform/text/bytes.h"
#include "platform/text/errors.h"
#include "platform/text/files.h"
#include "platform/text/languages.h"
#include "platform/text/paths.h"
#include "platform/text/translations.h"

#include <QGuiApplication>
#include <QScopeGuard>

namespace {

QImage resourceBitmap(const char *path)
{
    return readWindowsBitmap(ReadResource(path));
}

TFont makeFont(const char *name, int height, const QColor &color, TFontStyles style = 0)
{
    TFont font;
    font.SetName(name);
    font.SetHeight(height);
    font.SetColor(color);
    font.SetStyle(style);
    return font;
}

void setFontColor(QWidget *widget, const TFont &font)
{
    widget->setFont(font.toQFont());
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, font.Color());
    palette.setColor(QPalette::Text, font.Color());
    widget->setPalette(palette);
}

// Where a list row's description begins in its cell, drawn on canvas; the text is measured only
// where it is right-aligned.
int descriptionX(const TCanvas &canvas, const QRect &cell, const std::string &text, Qt::LayoutDirection direction)
{
    const int width = direction == Qt::RightToLeft ? canvas.TextRectWidth(cell, text) : 0;
    return descriptionLeft(cell, width, direction);
}

template <typename Control>
Control *named(Control *control, const char *name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

} // namespace

QIcon launcherIcon()
{
    return iconWithLargerPicture(QStringLiteral(":/launcher/autorun.ico"), QStringLiteral(":/launcher/autorun.png"));
}

template <typename Sender, typename Signal>
void TForm1::bind(Sender *sender, Signal signal, std::function<void()> handler)
{
    connect(sender, signal, this, [handler = std::move(handler)] { Application().guard(handler); });
}

TForm1::TForm1(QWidget *parent)
    : TForm(parent)
{
    buildControls();
    Create([this] { FormCreate(this); });
}

void TForm1::buildControls()
{
    // The disc's own branding, read from the folder the catalogue will be read from.
    const DiscBranding branding = ReadDiscBranding(ExtractFilePath(Application().ExeName()));
    const std::vector<BannerPage> pages = bannerPages(branding);
    chooseCatalogue(branding);
    setUpWindow();
    createControls();
    layOutWindow();
    setUpListView();
    setUpSingleItemView();
    setUpRightSide(pages);
    setUpButtons(branding);
    setUpPictures(pages);
    setUpKeyboard();
    connectEvents();
}

void TForm1::chooseCatalogue(const DiscBranding &branding)
{
    m_catalogue = ChooseCatalogue(ExtractFilePath(Application().ExeName()), PreferredLanguages(), branding.language);
    setWordsLanguage(m_catalogue.language);
    // Every window of the program mirrors with a right-to-left catalogue, as Windows mirrors a
    // right-to-left program.
    QGuiApplication::setLayoutDirection(::isRightToLeft(m_catalogue.language) ? Qt::RightToLeft : Qt::LeftToRight);
}

void TForm1::setUpWindow()
{
    setObjectName(QStringLiteral("Form1"));
    setCaption(Translated(Words::WindowCaption));
    setFont(makeFont("MS Sans Serif", -11, Qt::black).toQFont());
    setBounds(93, 111, 693, 385);
    setWindowStateTo(wsMaximized);

    TBitBtn::setKindGlyph(bkClose, resourceBitmap(":/launcher/glyph-close.bmp"));
    TBitBtn::setKindGlyph(bkHelp, resourceBitmap(":/launcher/glyph-help.bmp"));
}

void TForm1::createControls()
{
    // Creation order follows the stored layout; each container places its controls by their
    // alignment in the order they are added.
    ScrollBox1 = named(new TScrollBox, "ScrollBox1");
    Panel1 = named(new TPanel, "Panel1");
    Splitter1 = named(new TSplitter, "Splitter1");
    RichEdit1 = named(new TRichEdit, "RichEdit1");
    BitBtn1 = named(new TBitBtn(Panel1), "BitBtn1");
    BitBtn2 = named(new TBitBtn(Panel1), "BitBtn2");
    Image1 = named(new TImage(Panel1), "Image1");
    moreinfobtn = named(new TBitBtn(Panel1), "moreinfobtn");
    StatusBar1 = named(new TStatusBar, "StatusBar1");
    Panel2 = named(new TPanel, "Panel2");
    banner1 = named(new Tbanner(this), "banner1");
    TabControl1 = named(new TTabControl, "TabControl1");
    DrawGrid1 = named(new TDrawGrid, "DrawGrid1");
    Image2 = named(new TImage(Panel2), "Image2");
    Image4 = named(new TImage(Panel2), "Image4");
    SGrpPl = named(new TPanel, "SGrpPl");
    SImg = named(new TImage, "SImg");
    SLbl1 = named(new TLabel, "SLbl1");
    Slbl2 = named(new TLabel, "Slbl2");
    About1 = named(new TAbout(this), "About1");
    BitBtn3 = named(new TBitBtn(Panel1), "BitBtn3");
}

void TForm1::layOutWindow()
{
    // The window: the status bar along the bottom, the tab control on the left with the
    // splitter right of it, the scroll box filling the rest.
    StatusBar1->resize(StatusBar1->width(), 19);
    addControl(StatusBar1, alBottom);
    TabControl1->resize(249, TabControl1->height());
    addControl(TabControl1, alLeft);
    Splitter1->resize(2, Splitter1->height());
    addControl(Splitter1, alLeft);
    addControl(ScrollBox1, alClient);

    TabControl1->setHotTrack(true);
    TabControl1->setMultiLine(true);
}

void TForm1::setUpListView()
{
    DrawGrid1->setColCount(2);
    DrawGrid1->setDefaultColWidth(300);
    DrawGrid1->setDefaultRowHeight(52);
    DrawGrid1->setRowCount(14);
    DrawGrid1->SetFont(makeFont("MS Sans Serif", -11, Qt::black));
    TabControl1->addControl(DrawGrid1, alClient);
}

void TForm1::setUpSingleItemView()
{
    SGrpPl->setBevelOuter(bvLowered);
    SGrpPl->setBevelWidth(1);
    SGrpPl->setColor(Qt::black);
    SGrpPl->hide();
    TabControl1->addControl(SGrpPl, alClient);

    SLbl1->setAlignment(taCenter);
    SLbl1->setColor(Qt::black);
    SLbl1->setWordWrap(true);
    setFontColor(SLbl1, makeFont("Times New Roman", -27, Qt::blue, fsBold));
    SGrpPl->addControl(SLbl1, alTop);
    SImg->SetCenter(true);
    SImg->SetAutoSize(true);
    SGrpPl->addControl(SImg, alClient);
    Slbl2->setAutoSize(false);
    Slbl2->setAlignment(taCenter);
    Slbl2->setWordWrap(true);
    Slbl2->setColor(Qt::black);
    setFontColor(Slbl2, makeFont("MS Sans Serif", -16, Qt::blue));
    Slbl2->resize(Slbl2->width(), 112);
    SGrpPl->addControl(Slbl2, alBottom);
}

void TForm1::setUpRightSide(const std::vector<BannerPage> &pages)
{
    // The right-hand side: the button bar on top, the banner strip at the bottom, the
    // rich-text pane between them.
    Panel1->resize(Panel1->width(), 41);
    ScrollBox1->addControl(Panel1, alTop);
    Panel2->setBevelOuter(bvRaised);
    Panel2->setBevelInner(bvLowered);
    Panel2->setBevelWidth(2);
    Panel2->resize(Panel2->width(), 95);
    ScrollBox1->addControl(Panel2, alBottom);
    const auto fillPanel = [this] { Panel2->addControl(banner1, alClient); };
    setStoredBannerSettings(*banner1, fillPanel, pages);
    RichEdit1->setText(QStringLiteral("RichEdit1"));
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control, also from a document with links; the links take the
    // keyboard through the pane's own keys (Ctrl+Down, Ctrl+Up, Enter).
    RichEdit1->setTabChangesFocus(true);
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
        | Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    ScrollBox1->addControl(RichEdit1, alClient);
}

void TForm1::setUpButtons(const DiscBranding &branding)
{
    // The stored places: each button grows to a longer caption, keeping the order and the gaps,
    // and the row runs from the right edge right to left.
    auto *buttons = new TButtonRow(RowAnchor::Leading);
    Panel1->alignLayout()->addLayout(buttons);
    buttons->addButton(BitBtn1, QRect(8, 8, 81, 25));
    BitBtn1->setCaption(Translated(Words::InstallButton));
    BitBtn1->setGlyph(resourceBitmap(":/launcher/glyph-install.bmp"));
    buttons->addButton(BitBtn2, QRect(104, 8, 75, 25));
    BitBtn2->setKind(bkClose);
    buttons->addButton(moreinfobtn, QRect(200, 8, 75, 25));
    moreinfobtn->setCaption(Translated(Words::MoreInfoButton));
    moreinfobtn->setGlyph(resourceBitmap(":/launcher/glyph-moreinfo.bmp"));
    buttons->addButton(BitBtn3, QRect(288, 8, 73, 25));
    BitBtn3->setKind(bkHelp);
    BitBtn3->setCaption(Translated(Words::AboutButton));
    setAboutSettings(*About1, branding, m_catalogue.language);
}

void TForm1::setUpPictures(const std::vector<BannerPage> &pages)
{
    Image1->setGeometry(88, 24, 48, 48);
    Image1->hide();
    const TBitmap placeholder(resourceBitmap(":/launcher/placeholder.bmp"));
    Image1->Picture().SetGraphic(&placeholder);
    Image2->setGeometry(8, 16, 468, 60);
    Image2->SetAutoSize(true);
    Image2->hide();
    Image4->setGeometry(64, 32, 468, 60);
    Image4->SetAutoSize(true);
    Image4->hide();
    // A disc's banner of more than two pictures: further hidden pictures, named as the banner
    // looks them up.
    std::vector<TImage *> images {Image2, Image4};
    const std::vector<std::string> names = bannerImageNames(pages.size());
    for (std::size_t i = images.size(); i < pages.size(); ++i) {
        auto *image = new TImage(Panel2);
        image->setObjectName(QString::fromStdString(names[i]));
        image->SetAutoSize(true);
        image->hide();
        images.push_back(image);
    }
    setBannerPictures(pages, images);
}

void TForm1::setUpKeyboard()
{
    // Keyboard focus: Install first, then Close, More Info, About, the pane, the tabs, the list
    // or the single-item view's picture (whichever shows: a screen reader reads the picture by
    // the item's title, then its description, when it has the focus, as it reads the rows),
    // the banner's link.
    SImg->setFocusPolicy(Qt::TabFocus);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, moreinfobtn);
    setTabOrder(moreinfobtn, BitBtn3);
    setTabOrder(BitBtn3, RichEdit1);
    setTabOrder(RichEdit1, TabControl1);
    setTabOrder(TabControl1, DrawGrid1);
    setTabOrder(DrawGrid1, SImg);
    setTabOrder(SImg, banner1);
    BitBtn1->setFocus();
}

void TForm1::connectEvents()
{
    DrawGrid1->setRowTextProvider([this](int row) {
        const std::int64_t i = drawnItemIndex(row);
        if (i < 0)
            return QString();
        const Titemrecord &x = *items[static_cast<std::size_t>(i)];
        return rowAccessibleName(x.title, x.description);
    });
    DrawGrid1->setRowHintProvider([this](int row) { return toDisplay(rowHint(row)); });

    bind(this, &TForm::OnShow, [this] { FormShow(this); });
    bind(TabControl1, &TTabControl::OnChange, [this] { TabControl1Change(TabControl1); });
    bind(DrawGrid1, &TDrawGrid::OnClick, [this] { DrawGrid1Click(DrawGrid1); });
    bind(BitBtn3, &TBitBtn::OnClick, [this] { BitBtn3Click(BitBtn3); });
    bind(DrawGrid1, &TDrawGrid::OnDblClick, [this] { DrawGrid1DblClick(DrawGrid1); });
    bind(BitBtn1, &TBitBtn::OnClick, [this] { BitBtn1Click(BitBtn1); });
    bind(moreinfobtn, &TBitBtn::OnClick, [this] { moreinfobtnClick(moreinfobtn); });
    connect(RichEdit1, &TRichEdit::linkActivated, this, [this](const QString &href) {
        Application().guard([&] { RichEdit1LinkClick(RichEdit1, fromQString(href)); });
    });
    SImg->OnDblClick = [this] { Application().guard([this] { SImgDblClick(SImg); }); };
    connect(DrawGrid1, &TDrawGrid::OnDrawCell, this, [this](int col, int row, const QRect &rect) {
        Application().guard([&] { DrawGrid1DrawCell(DrawGrid1, col, row, rect); });
    });
}

void TForm1::FormCreate(QObject *)
{
    DrawGrid1->setDefaultRowHeight(48);
    DrawGrid1->setColWidth(0, 48);
    items.clear();
    tabcount = 0;
    Initialize();
}

void TForm1::Initialize()
{
    notab = -1;
    basepath = ExtractFilePath(Application().ExeName());
    const std::string &path = m_catalogue.path;
    if (!FileExists(path)) {
        // The name the catalogue has, whatever else (a folder) was found in its place.
        Application().ShowInformation(Translated(Words::CatalogueMissing, basepath + "install.lis"));
        Application().Halt(0);
    }
    // The tab control lays out its tabs once the catalogue is read, also when reading stops
    // at an error, rather than once for every tab line.
    TabControl1->Tabs().BeginUpdate();
    const auto tabsAdded = qScopeGuard([this] { TabControl1->Tabs().EndUpdate(); });
    LoadCatalogue(*this, path, [this](const std::string &caption) { TabControl1->Tabs().Add(caption); });
    showFirstView();
}

void TForm1::showFirstView()
{
    if (FirstViewIsSingle(*this)) {
        SGrpPl->show();
        DrawGrid1->hide();
        Displaysingleinfo();
        return;
    }
    SGrpPl->hide();
    DrawGrid1->show();
    DrawGrid1->setRowCount(FirstListRowCount(*this));
    DisplayRowInfo();
}

void TForm1::showItemInfo(const Titemrecord &x)
{
    moreinfobtn->setEnabled(!x.moreinfo.empty());
    if (!x.rtf.empty())
        RichEdit1->Lines().LoadFromFile(DiscPath(basepath, x.rtf));
}

const TTabEntry &TForm1::selectedTab() const
{
    return tab(TabControl1->TabIndex() + 1);
}

std::int64_t TForm1::listItemIndex() const
{
    const std::int64_t j = DrawGrid1->Row();
    if (tabcount >= 2)
        return j + selectedTab().start - 1;
    return j;
}

const Titemrecord &TForm1::selectedItem() const
{
    if (!SGrpPl->isHidden())
        return item(std::int64_t {selectedTab().start} - 1);
    return item(listItemIndex());
}

void TForm1::DisplayRowInfo()
{
    const Titemrecord &x = item(listItemIndex());
    showItemInfo(x);
}

void TForm1::Displaysingleinfo()
{
    const Titemrecord &x = item(std::int64_t {selectedTab().start} - 1);

    // An item without a picture shows an empty picture area: its height counts as 0.
    SImg->Picture().SetGraphic(x.picture.get());
    SLbl1->setCaption(x.title);
    SImg->setAccessibleName(SLbl1->displayText()); // the title as its label shows it
    Slbl2->setCaption(x.description);
    SImg->setAccessibleDescription(Slbl2->displayText());

    const int pictureHeight = x.picture ? x.picture->Height() : 0;
    int height = SGrpPl->height() - (pictureHeight + SLbl1->height() + 10);
    // A picture too tall for the panel would leave the description no room at all: it keeps
    // one line, and the picture, centred in what remains, is cut at the top and bottom.
    if (height <= 0)
        height = QFontMetrics(Slbl2->font()).height();
    SetControlHeight(Slbl2, height);
    showItemInfo(x);
}

std::int64_t TForm1::drawnItemIndex(int row) const
{
    const std::int64_t i = TabControl1->TabIndex() != -1 ? row + std::int64_t {selectedTab().start} - 1 : row;
    return i >= 0 && i < itemcount ? i : -1;
}

void TForm1::DrawGrid1DrawCell(QObject *, int ACol, int ARow, const QRect &Rect)
{
    TCanvas &canvas = DrawGrid1->Canvas();
    const std::int64_t i = drawnItemIndex(ARow);
    if (ACol == 0) {
        const TGraphic *picture
            = i >= 0 ? items[static_cast<std::size_t>(i)]->picture.get() : Image1->Picture().Graphic();
        canvas.Draw(Rect.left(), Rect.top(), picture);
    } else if (ACol == 1 && i >= 0) {
        const std::string &t = items[static_cast<std::size_t>(i)]->description;
        const int x = descriptionX(canvas, Rect, t, DrawGrid1->layoutDirection());
        // The cell's bottom edge lies just below its last pixel row.
        const int y = (Rect.top() + Rect.top() + Rect.height() - canvas.TextHeight(t)) / 2;
        canvas.TextRect(Rect, x, y, t);
    }
}

std::string TForm1::rowHint(int row) const
{
    const std::int64_t i = drawnItemIndex(row);
    if (i < 0)
        return std::string();
    const std::string &t = items[static_cast<std::size_t>(i)]->description;
    // Measured as DrawGrid1DrawCell draws it, in the part of the cell the list has on show.
    const QRect cell = DrawGrid1->CellRect(1, row);
    TCanvas canvas;
    canvas.SetFont(DrawGrid1->Font());
    const int x = descriptionX(canvas, cell, t, DrawGrid1->layoutDirection());
    return canvas.TextFits(cell.intersected(DrawGrid1->viewport()->rect()), x, t) ? std::string() : t;
}

void TForm1::DrawGrid1Click(QObject *)
{
    DisplayRowInfo();
}

void TForm1::FormShow(QObject *)
{
    banner1->ChooseImage();
}

void TForm1::TabControl1Change(QObject *)
{
    const int k = TabControl1->TabIndex() + 1;
    if (tab(k).single) {
        SGrpPl->show();
        DrawGrid1->hide();
        Displaysingleinfo();
        return;
    }
    SGrpPl->hide();
    DrawGrid1->show();
    DrawGrid1->setRowCount(0);
    if (k + 1 <= tabcount)
        DrawGrid1->setRowCount(tab(k + 1).start - tab(k).start);
    else
        DrawGrid1->setRowCount(itemcount - tab(k).start + 1);
    DisplayRowInfo();
}

void TForm1::BitBtn3Click(QObject *)
{
    About1->ShowAbout();
}

int descriptionLeft(const QRect &cell, int textWidth, Qt::LayoutDirection direction)
{
    if (direction == Qt::RightToLeft)
        return cell.left() + cell.width() - 10 - textWidth;
    return cell.left() + 10;
}

QString rowAccessibleName(const std::string &title, const std::string &description)
{
    const QString t = toDisplay(title);
    const QString d = toDisplay(description);
    if (t.isEmpty() || d.startsWith(t))
        return d;
    if (d.isEmpty())
        return t;
    return t + QStringLiteral(", ") + d;
}

void TForm1::executesetup2()
{
    const Titemrecord &x = selectedItem();
    if (x.setupexe.empty())
        return;
    const std::string file = DiscPath(basepath, x.setupexe);
    // The program's folder: with "\" turned into "/", up to and including the last "/".
    ShellLaunch(file, x.parameters, ExtractFilePath(file), 5); // SW_SHOW
}

void TForm1::moreinfosetup()
{
    const Titemrecord &x = selectedItem();
    if (x.moreinfo.empty())
        return;
    ShellLaunch(
        moreInfoTarget(basepath, x.moreinfo), "", "", 0); // SW_HIDE: More Info hands the shell 0, not Install's 5
}

void TForm1::RichEdit1LinkClick(QObject *, const std::string &href)
{
    const std::string target = LinkTarget(basepath, href);
    if (!target.empty())
        ShellLaunch(target, "", "", 5); // SW_SHOW, as the banner's and the About box's links
}

void TForm1::BitBtn1Click(QObject *)
{
    executesetup2();
}

void TForm1::DrawGrid1DblClick(QObject *)
{
    executesetup2();
}

void TForm1::SImgDblClick(QObject *)
{
    executesetup2();
}

void TForm1::moreinfobtnClick(QObject *)
{
    moreinfosetup();
}
