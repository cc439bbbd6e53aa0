#pragma once
// A picture: the holder of one graphic (a bitmap or an icon) or of none. The picture owns its
// graphic; every assignment copies. After every change of its graphic made through the picture
// it runs its change notification; graphics that load step by step report through its progress
// notification. An empty picture (no graphic) has width and height 0.

#include "platform/graphics/graphic.h"

#include <QRect>

#include <functional>
#include <memory>
#include <string>

class TBitmap;
class TIcon;

enum class TProgressStage
{
    psStarting,
    psRunning,
    psEnding
};

/// Sender, stage, percent done, redraw now, the rectangle to redraw, a message.
using TProgressEvent = std::function<void(const void *sender, TProgressStage stage, unsigned char percentDone,
    bool redrawNow, const QRect &rect, const std::string &message)>;

class TPicture
{
public:
    TPicture();
    ~TPicture();
    TPicture(const TPicture &) = delete;
    TPicture &operator=(const TPicture &) = delete;

    /// The graphic, nullptr when the picture is empty.
    TGraphic *Graphic() const { return m_graphic.get(); }
    /// The picture takes a copy of graphic (nullptr empties it), then notifies.
    void SetGraphic(const TGraphic *graphic);
    /// The picture becomes a copy of source's graphic, then notifies.
    void Assign(const TPicture &source);

    /// The graphic when it is a bitmap or an icon, else nullptr.
    TBitmap *Bitmap() const;
    TIcon *Icon() const;

    int Width() const;
    int Height() const;
    bool Empty() const { return !m_graphic; }

    /// Loads an icon file (name ending in ".ico", any case) or else a Windows bitmap file, then
    /// notifies. Errors as TBitmap::LoadFromFile and TIcon::LoadFromFile; on failure the
    /// picture keeps what it held and does not notify.
    void LoadFromFile(const std::string &path);

    /// Runs the change notification; for whoever changed the graphic in place.
    void Changed();
    /// Relays a graphic's loading progress to the progress notification.
    void Progress(const void *sender, TProgressStage stage, unsigned char percentDone, bool redrawNow,
        const QRect &rect, const std::string &message);

    std::function<void(TPicture *sender)> OnChange;
    TProgressEvent OnProgress;

private:
    void take(std::unique_ptr<TGraphic> graphic);

    std::unique_ptr<TGraphic> m_graphic;
};
