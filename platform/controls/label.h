#pragma once
// A text label. "&" in the caption marks the next character as the accelerator (it is not
// shown and the character is underlined); "&&" shows one "&". With WordWrap the text wraps
// at the label's width; with AutoSize, setting the caption or the font resizes the label to
// its text (with WordWrap only the height changes, at the current width; an empty caption
// counts as one line). A label never takes keyboard focus. Assistive technology reads it as
// static text with the caption as shown.

#include <QColor>
#include <QString>
#include <QWidget>
#include <string>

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

    /// The caption as the screen shows it: accelerator marks removed, "&&" as "&".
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
    std::string m_caption;
    TAlignment m_alignment = taLeftJustify;
    bool m_wordWrap = false;
    bool m_autoSize = true;
    QColor m_color;
};
