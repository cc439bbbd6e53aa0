#pragma once
// The application object of the program: the running program's path (overridable by tests),
// the title rule, the error box, the information box, Halt and the guard every event handler
// runs in. Exceptions never cross into Qt: a handler's escaping error goes to the error box
// and the program goes on with the next event.

#include <functional>
#include <string>

class QWidget;

enum class MessageKind
{
    Error,
    Information
};

class TApplication
{
public:
    /// The one application object of the program.
    static TApplication &instance();

    /// Full path of the running program. Tests point it into a temporary disc folder.
    std::string ExeName() const;
    void setExeName(const std::string &path);

    /// The executable's file name without folder and without what follows its first ".",
    /// first letter unchanged and every other letter in lower case ("SETUP.EXE" gives "Setup").
    std::string Title() const;
    static std::string titleFor(const std::string &exePath);

    /// The error box's text: the message with "." appended when its last byte comes after "."
    /// in byte order (so "...(3)" gets none).
    static std::string errorText(const std::string &message);

    /// The application's error box: modal, the title as caption, stop icon, one OK button.
    void ShowError(const std::string &message);
    /// A modal information box: caption "Information", information icon, one OK button.
    void ShowInformation(const std::string &text);

    /// Tests replace the modal boxes by a recorder (a modal box offscreen waits forever).
    using BoxRecorder = std::function<void(MessageKind kind, const std::string &caption, const std::string &text)>;
    void setBoxRecorder(BoxRecorder recorder);

    /// Ends the process at once with the given status. Tests install a handler that throws
    /// instead; the handler must not return.
    [[noreturn]] void Halt(int status = 0);
    void setHaltHandler(std::function<void(int)> handler);

    /// Runs an event handler; an escaping exception is shown in the error box.
    void guard(const std::function<void()> &handler);

    /// The main window, owner of shell requests and of the boxes; the first form created.
    QWidget *MainForm() const { return m_mainForm; }
    void setMainForm(QWidget *form) { m_mainForm = form; }

private:
    TApplication() = default;
    std::string m_exeName;
    BoxRecorder m_recorder;
    std::function<void(int)> m_haltHandler;
    QWidget *m_mainForm = nullptr;
};

inline TApplication &Application()
{
    return TApplication::instance();
}
