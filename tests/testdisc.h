#pragma once
// What the suites share to build small discs in temporary folders and to drive the launcher
// window over them: a disc folder, the same folder beside a pretended program with recorded
// boxes and a recording shell, file and picture writers, and clicks on a tab or a list row.
//
// One failure policy: a fixture that cannot be made (a folder or file that cannot be written)
// fails the running test with the file's path, through QVERIFY2; it never aborts the suite and
// never goes unnoticed.

#include "platform/app/application.h"
#include "platform/shell/shell.h"
#include "platform/text/bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

/// A test path as the program's bytes.
inline std::string str(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

/// Permissions of a file the owner may read and write, and of one it may also run.
constexpr QFile::Permissions readWrite = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions executable = readWrite | QFile::ExeOwner;

/// A picture of the given size in one colour.
inline QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

/// Writes bytes to path, making the folders on the way.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY2(QDir().mkpath(QFileInfo(path).absolutePath()), qPrintable(path));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path + ": " + file.errorString()));
    QVERIFY2(file.write(bytes) == bytes.size(), qPrintable(path + ": " + file.errorString()));
}

/// Writes bytes to path, making the folders on the way, and gives the file these permissions.
inline void writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions)
{
    writeFile(path, bytes);
    QVERIFY2(QFile::setPermissions(path, permissions), qPrintable(path));
}

/// A disc folder: a temporary folder, removed with the object, and its files.
class TestDisc
{
public:
    TestDisc() { QVERIFY2(m_dir.isValid(), qPrintable(m_dir.errorString())); }

    /// The path of a file in the disc (the folder itself without a name).
    QString filePath(const QString &name = {}) const { return name.isEmpty() ? m_dir.path() : m_dir.filePath(name); }
    /// The same path as the program's bytes.
    std::string path(const QString &name = {}) const { return fromQString(filePath(name)); }
    /// The disc's folder with a "/" at the end, as the launcher's basepath is.
    std::string basepath() const { return path() + "/"; }

    void write(const QString &name, const QByteArray &bytes) { writeFile(filePath(name), bytes); }
    void catalogue(const QByteArray &lines) { write(QStringLiteral("install.lis"), lines); }
    /// A Windows bitmap of one colour.
    void bitmap(const QString &name, QSize size, QColor colour)
    {
        picture(name, filled(size.width(), size.height(), colour));
    }
    /// Any picture as a Windows bitmap.
    void picture(const QString &name, const QImage &image)
    {
        QVERIFY2(QDir().mkpath(QFileInfo(filePath(name)).absolutePath()), qPrintable(filePath(name)));
        QVERIFY2(image.save(filePath(name), "BMP"), qPrintable(filePath(name)));
    }

private:
    QTemporaryDir m_dir;
};

/// Halt, turned into an exception so that a test sees the program end and goes on.
struct Halted
{
    int status;
};

/// One box the application showed.
struct Box
{
    MessageKind kind;
    std::string caption;
    std::string text;
};

/// A disc beside a pretended program "autorun" in its folder: the application's path points
/// there, every box is recorded instead of shown, Halt throws Halted, and the shell records
/// requests, so that nothing is ever started. Everything is put back when the disc goes.
class LauncherDisc : public TestDisc
{
public:
    LauncherDisc()
    {
        Application().setExeName(basepath() + "autorun");
        Application().setBoxRecorder([this](MessageKind kind, const std::string &caption, const std::string &text) {
            boxes.push_back({kind, caption, text});
        });
        Application().setHaltHandler([](int status) { throw Halted {status}; });
        setShellBackend(&shell);
    }
    ~LauncherDisc()
    {
        setShellBackend(nullptr);
        Application().setHaltHandler(nullptr);
        Application().setBoxRecorder(nullptr);
        Application().setExeName({});
    }
    LauncherDisc(const LauncherDisc &) = delete;
    LauncherDisc &operator=(const LauncherDisc &) = delete;

    /// The texts of the error boxes shown so far.
    std::vector<std::string> errors() const
    {
        std::vector<std::string> texts;
        for (const Box &box : boxes) {
            if (box.kind == MessageKind::Error)
                texts.push_back(box.text);
        }
        return texts;
    }

    std::vector<Box> boxes;
    RecordingShell shell;
};

/// Clicks the tab at index on a launcher window.
template <typename Form>
void clickTab(Form &form, int index)
{
    QTest::mouseClick(form.TabControl1, Qt::LeftButton, {}, form.TabControl1->tabRect(index).center());
}

/// Clicks the description cell of a list row on a launcher window.
template <typename Form>
void clickRow(Form &form, int row)
{
    QTest::mouseClick(form.DrawGrid1->viewport(), Qt::LeftButton, {}, form.DrawGrid1->CellRect(1, row).center());
}
