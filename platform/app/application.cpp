/*
 * Keeps the program-wide state (path override, main form, box recorder, halt handler) in one
 * object and routes errors through it. An exception caught by guard goes to ShowError, which takes
 * its caption from ExeName by way of Title and its text from errorText, then either calls the
 * recorder or blocks in a modal box. The recorder and the halt handler must be installed before
 * the calls they are to intercept.
 */
#include "platform/app/application.h"

#include "platform/text/bytes.h"
#include "platform/text/errors.h"
#include "platform/text/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

TApplication &TApplication::instance()
{
    static TApplication application;
    return application;
}

std::string TApplication::ExeName() const
{
    if (!m_exeName.empty())
        return m_exeName;
    // In the system's own form: on Windows "D:\autorun.exe", as its messages show paths.
    return fromQString(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
}

void TApplication::setExeName(const std::string &path)
{
    m_exeName = path;
}

std::string TApplication::titleFor(const std::string &exePath)
{
    // The folder is cut off first, so a dot in a folder name cannot shorten the title:
    // "/disc.1/SETUP.old.EXE" gives "Setup".
    std::string name = exePath.substr(ExtractFilePath(exePath).size());
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos)
        name.resize(dot);
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (name[i] >= 'A' && name[i] <= 'Z')
            name[i] = static_cast<char>(name[i] - 'A' + 'a');
    }
    return name;
}

std::string TApplication::Title() const
{
    return titleFor(ExeName());
}

std::string TApplication::errorText(const std::string &message)
{
    // "Disk full" gains a full stop, since "l" (0x6C) is above "." (0x2E); "Done." stays as it is.
    // The cast makes UTF-8 bytes from 0x80 up count as above "." even where char is signed.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

void TApplication::setBoxRecorder(BoxRecorder recorder)
{
    m_recorder = std::move(recorder);
}

void TApplication::ShowError(const std::string &message)
{
    const std::string text = errorText(message);
    if (m_recorder) {
        m_recorder(MessageKind::Error, Title(), text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, toDisplay(Title()), toDisplay(text), QMessageBox::Ok, m_mainForm);
    box.button(QMessageBox::Ok)->setText(toDisplay(Translated(Words::OkButton)));
    box.exec();
}

void TApplication::ShowInformation(const std::string &text)
{
    if (m_recorder) {
        m_recorder(MessageKind::Information, Translated(Words::InformationCaption), text);
        return;
    }
    QMessageBox box(QMessageBox::Information, toDisplay(Translated(Words::InformationCaption)), toDisplay(text),
        QMessageBox::Ok, m_mainForm);
    box.button(QMessageBox::Ok)->setText(toDisplay(Translated(Words::OkButton)));
    box.exec();
}

void TApplication::setHaltHandler(std::function<void(int)> handler)
{
    m_haltHandler = std::move(handler);
}

void TApplication::Halt(int status)
{
    if (m_haltHandler)
        m_haltHandler(status);
    // _Exit runs no destructors or exit routines and need not flush stdio, so buffered output is
    // written out here first.
    std::fflush(nullptr);
    std::_Exit(status);
}

void TApplication::guard(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const Exception &error) {
        ShowError(error.Message());
    } catch (const std::exception &error) {
        ShowError(error.what());
    }
}
