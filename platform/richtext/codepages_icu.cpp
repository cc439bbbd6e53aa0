// The code pages' converters on a system whose Qt converts through ICU: each Windows code page
// number under the names ICU knows it by.

#include "platform/richtext/codepages_p.h"

#include <QByteArray>
#include <QList>
#include <QStringDecoder>

namespace {

// A nullptr from here is no failure: systemDecoder goes on to the names it builds from the number,
// so 1252 has no case and is tried as windows-1252.
const char *nameOf(int codePage)
{
    switch (codePage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 852:
        return "IBM852";
    case 855:
        return "IBM855";
    case 857:
        return "IBM857";
    case 860:
        return "IBM860";
    case 861:
        return "IBM861";
    case 862:
        return "IBM862";
    case 863:
        return "IBM863";
    case 864:
        return "IBM864";
    case 865:
        return "IBM865";
    case 866:
        return "IBM866";
    case 869:
        return "IBM869";
    case 10000:
        return "macintosh";
    case 10001:
        return "Shift_JIS";
    case 10002:
        return "Big5";
    case 10003:
        return "EUC-KR";
    case 10004:
        return "x-mac-arabic";
    case 10005:
        return "x-mac-hebrew";
    case 10006:
        return "x-mac-greek";
    case 10007:
        return "x-mac-cyrillic";
    case 10008:
        return "GB2312";
    case 10029:
        return "x-mac-centraleurroman";
    case 10081:
        return "x-mac-turkish";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 20932:
        return "EUC-JP";
    case 54936:
        return "GB18030";
    case 65001:
        return "UTF-8";
    default:
        return nullptr;
    }
}

class IcuDecoder : public PageDecoder
{
public:
    // Stateless means that a lead byte left at the end of one call does not join the first byte of
    // the next, which may come from another piece of text.
    explicit IcuDecoder(const char *name)
        : m_decoder(name, QStringDecoder::Flag::Stateless)
    {}
    // Constructing with a name the converters do not know still gives an object, so it has to be
    // asked before use.
    bool isValid() const { return m_decoder.isValid(); }
    QString decode(QByteArrayView bytes) override { return m_decoder.decode(bytes); }

private:
    QStringDecoder m_decoder;
};

} // namespace

// Tries the candidate names in order and returns the first that opens. 28592 gives ISO-8859-2,
// windows-28592, cp28592 and ibm-28592. Zero and negative numbers get no names and so nullptr.
std::unique_ptr<PageDecoder> systemDecoder(int codePage)
{
    QList<QByteArray> names;
    if (const char *name = nameOf(codePage))
        names << name;
    if (codePage > 0) {
        const QByteArray number = QByteArray::number(codePage);
        // Windows numbers the ISO 8859 parts in a row from 28591, so the part is the number less
        // 28590: 28591 is part 1 and 28606 part 16.
        if (codePage >= 28591 && codePage <= 28606)
            names << "ISO-8859-" + QByteArray::number(codePage - 28590);
        names << "windows-" + number << "cp" + number << "ibm-" + number;
    }
    for (const QByteArray &name : names) {
        auto decoder = std::make_unique<IcuDecoder>(name.constData());
        if (decoder->isValid())
            return decoder;
    }
    return nullptr;
}
