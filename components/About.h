#pragma once
// The About box. TAbout is a non-visual component held by a form: it keeps an About text
// (RTF or plain text, as lines), a picture, a web address and two layout settings, and
// ShowAbout shows them in a fresh modal TAboutfrm that is destroyed when it closes.
//
// TAbout owns its lines and its picture; assigning either copies it. No setter does more than
// store: the settings take effect at the next ShowAbout. ShowAbout returns once the dialog has
// closed and been destroyed; an About text that is neither RTF nor plain text throws
// EStreamError ("Failed to Load Stream") and no dialog appears. Assistive technology reads the
// text as the dialog's description too, so a screen reader speaks it as the dialog opens. The
// link line and the links of the About text open through ShellLaunch (platform/app). Tab
// reaches the link line (Enter or Space opens it) and a text with links (the pane's keys reach
// its links). Nothing here uses the launcher or util/.

#include "platform/graphics/picture.h"
#include "platform/text/stringlist.h"

#include <QByteArray>
#include <QDialog>
#include <QObject>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <string>

class TBevel;
class TButton;
class TImage;
class TRichEdit;
class QLabel;

/// Where the picture sits in its column, and how wide the column is.
struct AboutImagePlacement
{
    int left = 0;
    int top = 0;
    int panelWidth = 0;
    bool operator==(const AboutImagePlacement &) const = default;
};

/// The picture's place in a column panelHeight pixels high: left at the margin; top at the
/// margin, or halfway down when centred (the half truncated toward zero, negative for a
/// picture taller than the column); the column as wide as the picture plus a margin each side.
AboutImagePlacement aboutImagePlacement(QSize picture, bool centerImage, int imageMargin, int panelHeight);

/// Where the dialog's aligned controls go in a client area: Panel1 (30 high), Bevel1 (5) and
/// Label1 (16) stacked upwards from the bottom edge, Panel2 on the left of what remains at its
/// own width, RichEdit1 filling the rest. Nothing gets a negative size. Right to left the
/// picture column is on the right and the text left of it.
struct AboutFormRects
{
    QRect Panel1, Bevel1, Label1, Panel2, RichEdit1;
};
AboutFormRects aboutFormRects(QSize client, int panel2Width, Qt::LayoutDirection direction = Qt::LeftToRight);

/// The About text as the rich-text pane reads it: every line followed by CR LF.
QByteArray aboutText(const TStringList &lines);

/// The About dialog with its stored layout: client area 345 x 262 at the screen position
/// 252, 116 (not centred), a fixed border with only the close box; the picture column Panel2
/// on the left with Image1, the text RichEdit1 beside it, the link line Label1, the bevel and
/// the button panel at the bottom. OK (Button1) is the default and the cancel button and has
/// the focus; Tab goes on to the text (when it holds links), the link line and OK again. OK
/// grows leftwards from its stored place to a longer caption. Right to left (the application's
/// direction when the dialog is made) the dialog is mirrored. The dialog owns its controls.
class TAboutfrm : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutfrm(QWidget *parent = nullptr);

    TRichEdit *RichEdit1 = nullptr;
    TBevel *Bevel1 = nullptr;
    QWidget *Panel1 = nullptr;
    TButton *Button1 = nullptr;
    QLabel *Label1 = nullptr;
    QWidget *Panel2 = nullptr;
    TImage *Image1 = nullptr;

    /// The link line's caption (bytes, shown as display text); Label1Click opens it.
    void setLabel1Caption(const std::string &caption);
    const std::string &Label1Caption() const { return m_label1Caption; }
    /// Places the aligned controls by aboutFormRects; run after Panel2's width changes.
    void AlignControls();

    /// Closes the dialog.
    void Button1Click();
    /// Opens the link line's caption, when there is one; the dialog stays open.
    void Label1Click();
    /// Opens a link of the About text as a document's link opens (LinkTarget, relative names in
    /// the program's folder); the dialog stays open.
    void RichEdit1LinkClick(const std::string &href);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::string m_label1Caption;
    bool m_labelPressed = false;
};

class TAbout : public QObject
{
    Q_OBJECT
public:
    /// Empty lines, an empty picture, CenterImage off, ImageMargin 5, no web address.
    explicit TAbout(QObject *owner = nullptr);
    ~TAbout() override;

    bool CenterImage() const { return m_CenterImage; }
    void setCenterImage(bool value) { m_CenterImage = value; }
    std::uint8_t ImageMargin() const { return m_ImageMargin; }
    void setImageMargin(std::uint8_t value) { m_ImageMargin = value; }
    TStringList &AboutLines() { return m_AboutLines; }
    const TStringList &AboutLines() const { return m_AboutLines; }
    void setAboutLines(const TStringList &lines) { m_AboutLines = lines; }
    TPicture &SPicture() { return m_SPicture; }
    const TPicture &SPicture() const { return m_SPicture; }
    void setSPicture(const TPicture &picture) { m_SPicture.Assign(picture); }
    const std::string &htmlstr() const { return m_htmlstr; }
    void sethtmlstr(const std::string &value) { m_htmlstr = value; }

    /// Shows the About dialog modally and returns when it has been closed and destroyed.
    void ShowAbout();

private:
    TStringList m_AboutLines;
    TPicture m_SPicture;
    bool m_CenterImage = false;
    std::uint8_t m_ImageMargin = 5;
    std::string m_htmlstr;
};
