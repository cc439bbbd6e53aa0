#include "checker/preview.h"

#include "components/About.h"
#include "launcher/Unit1.h"
#include "launcher/branding.h"
#include "platform/app/application.h"
#include "platform/shell/shell.h"
#include "platform/text/paths.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPixmap>
#include <QTimer>

namespace {

// Collects the error boxes and keeps the shell from starting anything while it lives.
class Quiet
{
public:
    explicit Quiet(QStringList &errors)
    {
        setShellBackend(&m_shell);
        Application().setBoxRecorder([&errors](MessageKind, const std::string &, const std::string &text) {
            errors << QString::fromStdString(text);
        });
    }
    ~Quiet()
    {
        Application().setBoxRecorder({});
        setShellBackend(nullptr);
    }

private:
    RecordingShell m_shell;
};

bool save(QWidget &widget, const QString &path, PreviewResult &result)
{
    if (!widget.grab().save(path, "PNG"))
        return false;
    result.files << path;
    return true;
}

} // namespace

PreviewResult WritePreview(const std::string &folder, const QString &outdir, QSize size, bool everyItem)
{
    PreviewResult result;
    if (!QDir().mkpath(outdir))
        return result;
    Quiet quiet(result.errors);
    Application().setExeName(folder + (folder.empty() || folder.back() != '/' ? "/" : "") + "autorun");

    TForm1 form;
    // The banner's first picture, not a random one, on every page and in every preview.
    form.banner1->setRandomDraw([](int) { return 0; });
    form.banner1->ChooseImage();
    form.resize(size);
    form.QWidget::show();
    QApplication::processEvents();

    const int tabs = form.TabControl1->Tabs().Count();
    if (tabs == 0 && !save(form, QDir(outdir).filePath(QStringLiteral("window.png")), result))
        return result;
    for (int index = 0; index < tabs; ++index) {
        // Picking a tab as the user would: the first view already shows the first tab.
        if (index != form.TabControl1->TabIndex()) {
            form.TabControl1->setTabIndex(index);
            Application().guard([&form] { form.TabControl1Change(form.TabControl1); });
        }
        QApplication::processEvents();
        const QString name = QStringLiteral("tab-%1").arg(index + 1, 2, 10, QLatin1Char('0'));
        if (!save(form, QDir(outdir).filePath(name + QStringLiteral(".png")), result))
            return result;
        if (!everyItem || form.DrawGrid1->isHidden())
            continue;
        // The next row as the user reaches it: the Down key moves the list and shows its item.
        for (int row = 1; row < form.DrawGrid1->RowCount(); ++row) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(form.DrawGrid1, &down);
            QApplication::processEvents();
            const QString page = name + QStringLiteral("-row-%1.png").arg(row + 1, 2, 10, QLatin1Char('0'));
            if (!save(form, QDir(outdir).filePath(page), result))
                return result;
        }
    }

    // A disc's own banner: the strip with each of its pictures, as the draw may show them.
    const std::size_t pictures = ReadDiscBranding(ExtractFilePath(Application().ExeName())).banner.size();
    for (std::size_t picture = 0; picture < pictures; ++picture) {
        form.banner1->setRandomDraw([picture](int) { return static_cast<int>(picture); });
        form.banner1->ChooseImage();
        QApplication::processEvents();
        const QString name = QStringLiteral("banner-%1.png").arg(picture + 1, 2, 10, QLatin1Char('0'));
        if (!save(*form.Panel2, QDir(outdir).filePath(name), result))
            return result;
    }

    // The About box, with the window's settings (the disc's own where it has them), is modal:
    // grab it from inside its own event loop, then close it.
    TAbout &about = *form.About1;
    bool aboutSaved = true;
    QTimer::singleShot(0, &form, [&] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            aboutSaved = save(*dialog, QDir(outdir).filePath(QStringLiteral("about.png")), result);
            dialog->close();
        }
    });
    Application().guard([&about] { about.ShowAbout(); });
    result.ok = aboutSaved;
    return result;
}
