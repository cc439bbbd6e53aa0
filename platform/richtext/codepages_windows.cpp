// The code pages' converters on Windows: the system's own (MultiByteToWideChar), which know
// every code page a Windows document can name. No ICU is needed.

#include "platform/richtext/codepages_p.h"

#include <windows.h>

#include <limits>

namespace {

class WindowsDecoder : public PageDecoder
{
public:
    explicit WindowsDecoder(UINT codePage)
        : m_codePage(codePage)
    {}

    QString decode(QByteArrayView bytes) override
    {
        if (bytes.isEmpty() || bytes.size() > std::numeric_limits<int>::max() / 2)
            return QString();
        const int length = int(bytes.size());
        // One UTF-16 unit per byte at most, for every code page: the result fits without asking.
        QString text(length, Qt::Uninitialized);
        const int written = MultiByteToWideChar(
            m_codePage, 0, bytes.data(), length, reinterpret_cast<wchar_t *>(text.data()), length);
        text.truncate(written > 0 ? written : 0);
        return text;
    }

private:
    UINT m_codePage;
};

} // namespace

std::unique_ptr<PageDecoder> systemDecoder(int codePage)
{
    if (codePage <= 0 || !IsValidCodePage(UINT(codePage)))
        return nullptr;
    return std::make_unique<WindowsDecoder>(UINT(codePage));
}
