#include "launcher/aboutsettings.h"

#include "components/About.h"

#include "platform/text/files.h"

TStringList storedAboutLines()
{
    const QByteArray text = ReadResource(":/about/text");
    TStringList lines;
    lines.SetText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    return lines;
}

std::string storedAboutAddress()
{
    return ReadResource(":/about/address").toStdString();
}

void setStoredAboutSettings(TAbout &About1)
{
    About1.setAboutLines(storedAboutLines());
    About1.sethtmlstr(storedAboutAddress());
}
