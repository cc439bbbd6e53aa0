/*
 * Owns one graphic or none and tells its listener when that changes. Copying and loading both end
 * in take(), which marks a new palette, replaces the graphic and then notifies, so a handler
 * already sees the new graphic.
 */
#include "platform/graphics/picture.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/icon.h"

#include <algorithm>

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::take(std::unique_ptr<TGraphic> graphic)
{
    // A palette that arrives with a graphic is new to whoever shows the picture.
    if (graphic && graphic->Palette() != 0)
        graphic->SetPaletteModified(true);
    // The old graphic is destroyed here; pointers obtained earlier from Graphic(), Bitmap() or
    // Icon() are no longer valid.
    m_graphic = std::move(graphic);
    Changed();
}

void TPicture::SetGraphic(const TGraphic *graphic)
{
    // The clone is made before the old graphic goes, so graphic may be the one this picture holds.
    take(graphic ? graphic->Clone() : nullptr);
}

void TPicture::Assign(const TPicture &source)
{
    if (&source == this) {
        // There is nothing to copy, but listeners are still notified as for any assignment.
        Changed();
        return;
    }
    SetGraphic(source.Graphic());
}

TBitmap *TPicture::Bitmap() const
{
    return dynamic_cast<TBitmap *>(m_graphic.get());
}

TIcon *TPicture::Icon() const
{
    return dynamic_cast<TIcon *>(m_graphic.get());
}

int TPicture::Width() const
{
    return m_graphic ? m_graphic->Width() : 0;
}

int TPicture::Height() const
{
    return m_graphic ? m_graphic->Height() : 0;
}

void TPicture::LoadFromFile(const std::string &path)
{
    // A path shorter than four characters gets an empty extension and is loaded as a bitmap.
    std::string extension = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (extension == ".ico") {
        // Loading goes into a new object, so an exception leaves before take() and the held
        // graphic survives.
        auto icon = std::make_unique<TIcon>();
        icon->LoadFromFile(path);
        take(std::move(icon));
        return;
    }
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromFile(path);
    take(std::move(bitmap));
}

void TPicture::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TPicture::Progress(const void *sender, TProgressStage stage, unsigned char percentDone, bool redrawNow,
    const QRect &rect, const std::string &message)
{
    if (OnProgress)
        OnProgress(sender, stage, percentDone, redrawNow, rect, message);
}
