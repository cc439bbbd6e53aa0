#include "platform/controls/hint.h"

#include <QTextDocument>
#include <QToolTip>

void ShowHint(QWidget *control, const QPoint &globalPos, const QString &text, const QRect &area)
{
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    QString shown = text;
    if (shown.size() > HintMaxLength) {
        qsizetype cut = HintMaxLength;
        if (shown.at(cut - 1).isHighSurrogate())
            --cut;
        shown = shown.left(cut) + QStringLiteral("...");
    }
    // As rich text the tip wraps its lines; the conversion escapes what could read as markup.
    QToolTip::showText(globalPos, Qt::convertFromPlainText(shown, Qt::WhiteSpaceNormal), control, area);
}
