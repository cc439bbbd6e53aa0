/*
 * Clicks and the Escape shortcut both end in handleClick, which sets the dialog's result, runs
 * OnClick and then closes the dialog.
 */
#include "platform/controls/button.h"

#include "platform/app/application.h"

#include <QDialog>
#include <QPointer>
#include <QShortcut>

TButton::TButton(QWidget *parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &TButton::handleClick);
}

void TButton::setCancel(bool cancel)
{
    if (cancel == Cancel())
        return;
    if (cancel) {
        m_cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        m_cancel->setContext(Qt::WindowShortcut);
        connect(m_cancel, &QShortcut::activated, this, [this] {
            if (isVisible() && isEnabled())
                click();
        });
    } else {
        delete m_cancel;
        m_cancel = nullptr;
    }
}

void TButton::handleClick()
{
    // OnClick may destroy the dialog; the QPointer then reads null and done() is skipped.
    QPointer<QDialog> dialog = qobject_cast<QDialog *>(window());
    const int result = m_modalResult;
    if (result != 0 && dialog)
        dialog->setResult(result);
    if (OnClick)
        Application().guard(OnClick);
    // A dialog that OnClick already closed is hidden, so the result it closed with stays.
    if (result != 0 && dialog && dialog->isVisible())
        dialog->done(result);
}
