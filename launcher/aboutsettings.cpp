#include "aboutsettings.h"

#include "About.h"

#include <QFile>

namespace {

QByteArray resource(const char *path)
{
    QFile file(QString::fromLatin1(path));
    // Compiled in: only a broken build lacks it, and then the setting is empty.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

TStringList storedAboutLines()
{
    const QByteArray text = resource(":/about/text");
    TStringList lines;
    lines.SetText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    return lines;
}

std::string storedAboutAddress()
{
    return resource(":/about/address").toStdString();
}

void setStoredAboutSettings(TAbout &About1)
{
    About1.setAboutLines(storedAboutLines());
    About1.sethtmlstr(storedAboutAddress());
}
