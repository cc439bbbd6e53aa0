#pragma once
// A push button with the roles a dialog gives its buttons. Default: Enter clicks it unless the
// focused control is a button of its own (QPushButton's default). Cancel: Esc anywhere in its
// window clicks it. ModalResult: a click ends the modal showing of the dialog that holds the
// button with that result, after OnClick has run, also when OnClick failed. OnClick runs in
// the application's guard: an escaping error goes to the error box.

#include <QPushButton>
#include <functional>

class QShortcut;

class TButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TButton(QWidget *parent = nullptr);

    bool Cancel() const { return m_cancel != nullptr; }
    void setCancel(bool cancel);
    int ModalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }

    std::function<void()> OnClick;

private:
    void handleClick();

    QShortcut *m_cancel = nullptr;
    int m_modalResult = 0;
};
