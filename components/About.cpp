#include "components/About.h"

#include "platform/app/application.h"
#include "platform/app/shelllaunch.h"
#include "platform/controls/accessibility.h"
#include "platform/controls/bevel.h"
#include "platform/controls/button.h"
#include "platform/controls/buttonrow.h"
#include "platform/controls/image.h"
#include "platform/controls/keyboardfocus.h"
#include "platform/controls/richedit.h"
#include "platform/graphics/icon.h"
#include "platform/text/bytes.h"
#include "platform/text/paths.h"
#include "platform/text/translations.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int SW_SHOW = 5;

QFont arial13()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    return font;
}

// The application's icon as a picture at the system's standard icon size.
void assignApplicationIcon(TPicture &picture)
{
    const int size = QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize);
    const TIcon icon = TIcon::fromQIcon(QApplication::windowIcon(), size);
    picture.SetGraphic(&icon);
}

} // namespace

AboutImagePlacement aboutImagePlacement(QSize picture, bool centerImage, int imageMargin, int panelHeight)
{
    AboutImagePlacement placement;
    placement.left = imageMargin;
    // Integer division truncates toward zero: (211 - 300) / 2 is -44.
    placement.top = centerImage ? (panelHeight - picture.height()) / 2 : imageMargin;
    placement.panelWidth = 2 * imageMargin + picture.width();
    return placement;
}

AboutFormRects aboutFormRects(QSize client, int panel2Width, Qt::LayoutDirection direction)
{
    const int width = std::max(0, client.width());
    int bottom = std::max(0, client.height());
    AboutFormRects rects;
    const auto stack = [&](int height) {
        bottom = std::max(0, bottom - height);
        return QRect(0, bottom, width, height);
    };
    rects.Panel1 = stack(30);
    rects.Bevel1 = stack(5);
    rects.Label1 = stack(16);
    const int left = std::clamp(panel2Width, 0, width);
    rects.Panel2 = QRect(0, 0, std::max(0, panel2Width), bottom);
    rects.RichEdit1 = QRect(left, 0, width - left, bottom);
    const QRect area(0, 0, width, bottom);
    rects.Panel2 = QStyle::visualRect(direction, area, rects.Panel2);
    rects.RichEdit1 = QStyle::visualRect(direction, area, rects.RichEdit1);
    return rects;
}

QByteArray aboutText(const TStringList &lines)
{
    QByteArray text;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        const std::string_view line = lines.line(i);
        text.append(line.data(), static_cast<qsizetype>(line.size()));
        text.append("\r\n", 2);
    }
    return text;
}

TAboutfrm::TAboutfrm(QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Aboutfrm"));
    setWindowTitle(toDisplay(Translated(Words::AboutCaption)));
    QFont systemFont(QStringLiteral("System"));
    systemFont.setPixelSize(13);
    setFont(systemFont);
    move(252, 116); // the designed place: never centred over the owner
    setFixedSize(345, 262);

    RichEdit1 = new TRichEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setFrameShape(QFrame::NoFrame);
    RichEdit1->setFocusPolicy(Qt::ClickFocus); // no tab stop, unless its text holds a link (ShowAbout)
    QPalette face = RichEdit1->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    RichEdit1->setPalette(face);

    Bevel1 = new TBevel(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setShape(TBevelShape::bsFrame);
    Bevel1->setStyle(TBevelStyle::bsRaised);
    Bevel1->resize(345, 5);

    Panel1 = new QWidget(this); // no bevel, no caption: a plain container
    Panel1->setObjectName(QStringLiteral("Panel1"));

    Button1 = new TButton(Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setText(toDisplay(Translated(Words::OkButton)));
    Button1->setFont(arial13());
    // At its stored place, flush with the right edge; a longer caption makes it grow leftwards.
    auto *buttons = new TButtonRow(RowAnchor::Trailing);
    Panel1->setLayout(buttons);
    buttons->addButton(Button1, QRect(280, 2, 65, 25));
    Button1->setDefault(true);
    Button1->setCancel(true);
    Button1->setModalResult(1);
    Button1->OnClick = [this] { Button1Click(); };
    connect(RichEdit1, &TRichEdit::linkActivated, this,
        [this](const QString &href) { Application().guard([&] { RichEdit1LinkClick(fromQString(href)); }); });

    Label1 = new QLabel(this); // keeps its stored height whatever the caption
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setCursor(Qt::PointingHandCursor);
    QFont link = arial13();
    link.setUnderline(true);
    Label1->setFont(link);
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(blue);
    Label1->installEventFilter(this);
    Label1->setFocusPolicy(Qt::TabFocus); // a link the keyboard reaches: Enter or Space opens it
    setAccessibleLink(
        Label1, [this] { return Label1->text(); }, [this] { Label1Click(); });

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->resize(72, 211);

    Image1 = new TImage(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->SetAutoSize(true);
    Image1->setGeometry(10, 10, 47, 195);

    AlignControls();

    // Tab order: the text (no tab stop), the link line, the button panel, the picture column.
    setTabOrder(RichEdit1, Label1);
    setTabOrder(Label1, Button1);
    Button1->setFocus();
}

void TAboutfrm::setLabel1Caption(const std::string &caption)
{
    m_label1Caption = caption;
    Label1->setText(toDisplay(caption));
}

void TAboutfrm::AlignControls()
{
    const AboutFormRects rects = aboutFormRects(size(), Panel2->width(), layoutDirection());
    Panel1->setGeometry(rects.Panel1);
    Bevel1->setGeometry(rects.Bevel1);
    Label1->setGeometry(rects.Label1);
    Panel2->setGeometry(rects.Panel2);
    RichEdit1->setGeometry(rects.RichEdit1);
}

void TAboutfrm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (Panel2) // the controls exist: Panel2 is the last of them made
        AlignControls();
}

void TAboutfrm::Button1Click()
{
    close();
}

void TAboutfrm::Label1Click()
{
    const std::string caption = m_label1Caption;
    if (!caption.empty())
        ShellLaunch(caption, std::string(), std::string(), SW_SHOW);
}

void TAboutfrm::RichEdit1LinkClick(const std::string &href)
{
    // The program's folder, where the catalogue is: the folder a disc's relative links start from.
    const std::string target = LinkTarget(ExtractFilePath(Application().ExeName()), href);
    if (!target.empty())
        ShellLaunch(target, std::string(), std::string(), SW_SHOW);
}

bool TAboutfrm::eventFilter(QObject *watched, QEvent *event)
{
    // A label has no click of its own: a press and a release of the left button over it. The
    // second press of a double click arrives as a double click, not a press, so it opens nothing.
    if (watched == Label1) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (isActivationKey(*key)) {
                Application().guard([this] { Label1Click(); });
                return true; // not the default button's Enter
            }
        } else if (event->type() == QEvent::Paint && Label1->hasFocus()) {
            // The label draws its text, then the focus mark goes round it.
            static_cast<QObject *>(Label1)->event(event); // QLabel::event, through the public base
            QPainter painter(Label1);
            const int width = std::min(Label1->width(), Label1->fontMetrics().horizontalAdvance(Label1->text()) + 4);
            drawFocusMark(painter, *Label1, QRect((Label1->width() - width) / 2, 0, width, Label1->height()));
            return true;
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            Label1->update();
        }
        if (event->type() == QEvent::MouseButtonPress) {
            m_labelPressed = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const bool click = m_labelPressed && mouse->button() == Qt::LeftButton
                && Label1->rect().contains(mouse->position().toPoint());
            m_labelPressed = false;
            if (click)
                Application().guard([this] { Label1Click(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

TAbout::TAbout(QObject *owner)
    : QObject(owner)
{}

TAbout::~TAbout() = default;

void TAbout::ShowAbout()
{
    // The dialog is a window of the form that holds the component, when there is one.
    QWidget *ownerWindow = nullptr;
    for (QObject *o = parent(); o && !ownerWindow; o = o->parent())
        ownerWindow = qobject_cast<QWidget *>(o);
    // Destroyed on every way out, unless its owner window took it along already.
    const QPointer<TAboutfrm> form = new TAboutfrm(ownerWindow ? ownerWindow->window() : nullptr);
    const auto destroy = qScopeGuard([&form] { delete form.data(); });

    TImage &image = *form->Image1;
    if (m_SPicture.Width() >= 1)
        image.Picture().Assign(m_SPicture);
    else
        assignApplicationIcon(image.Picture());
    form->setLabel1Caption(m_htmlstr);
    image.SetCenter(m_CenterImage);
    const AboutImagePlacement placement
        = aboutImagePlacement(image.size(), m_CenterImage, m_ImageMargin, form->Panel2->height());
    image.move(placement.left, placement.top);
    form->Panel2->resize(placement.panelWidth, form->Panel2->height());
    form->AlignControls();
    form->RichEdit1->Lines().LoadFromStream(aboutText(m_AboutLines));
    // A screen reader reads a dialog's description as the dialog opens: the text, as shown.
    form->setAccessibleDescription(form->RichEdit1->toPlainText());
    // Links in the text are reached by Tab too; OK keeps the first focus.
    if (form->RichEdit1->HasLinks())
        form->RichEdit1->setFocusPolicy(Qt::StrongFocus);

    form->exec();
}
