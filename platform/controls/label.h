#pragma once
// A text label. "&" in the caption marks the next character as the accelerator (it is not
// shown and the character is underlined); "&&" shows one "&". With WordWrap the text wraps
// at the label's width; with AutoSize, setting the caption or the font resizes the label to
// its text (with WordWrap only the height changes, at the current width; an empty caption
// counts as one line). A label never takes keyboard focus. Assistive technology reads it as
// static text with the caption as shown.
//
// A label lays out only what can be shown: of a caption longer than that (a disc's 10 MB
// title), the start that fills the label. AutoSize measures the start that would fill the
// screens (at the label's width when it wraps), so the label never grows past them.

#include <QColor>
#include <QString>
#include <QWidget>
#include <string>
#include <string_view>

enum TAlignment
{
    taLeftJustify,
    taRightJustify,
    taCenter
};

class TLabel : public QWidget
{
    Q_OBJECT
public:
    explicit TLabel(QWidget *parent = nullptr);

    void setCaption(const std::string &caption);
    const std::string &Caption() const { return m_caption; }

    void setAlignment(TAlignment alignment);
    void setWordWrap(bool wrap);
    void setAutoSize(bool autoSize);
    bool AutoSize() const { return m_autoSize; }
    bool WordWrap() const { return m_wordWrap; }
    /// Background colour; an invalid colour leaves the label transparent.
    void setColor(const QColor &color);
    void setFontColor(const QColor &color);

    /// The caption as the screen shows it: accelerator marks removed, "&&" as "&"; of a caption
    /// longer than the label can show, the start it lays out.
    QString displayText() const;
    /// Height in pixels of text in font, wrapped at width when wrap is set (one line when empty).
    static int textHeight(const QString &text, const QFont &font, int width, bool wrap);
    /// The caption with accelerator marks removed and "&&" as "&".
    static QString stripAccelerators(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int textFlags() const;
    void adjustBounds();
    /// The start of the caption that a label of this size lays out: its lines from the top,
    /// each of at most a character per pixel, each character up to 4 bytes and maybe a "&"
    /// before it, and two lines more. What follows is never seen.
    std::string_view laidOutCaption(QSize size) const;
    std::string m_caption;
    TAlignment m_alignment = taLeftJustify;
    bool m_wordWrap = false;
    bool m_autoSize = true;
    QColor m_color;
};
