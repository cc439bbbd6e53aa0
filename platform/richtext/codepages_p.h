#pragma once
// The system's converter for one Windows code page, behind CodePages: ICU's through Qt where
// Qt has ICU (codepages_icu.cpp), Windows' own where it runs on Windows (codepages_windows.cpp).

#include <QByteArrayView>
#include <QString>

#include <memory>

class PageDecoder
{
public:
    virtual ~PageDecoder() = default;
    /// The bytes as text; each call stands alone (a character cut at the end is U+FFFD).
    virtual QString decode(QByteArrayView bytes) = 0;
};

/// The converter for a Windows code page number, or nullptr when the system has none for it.
std::unique_ptr<PageDecoder> systemDecoder(int codePage);
