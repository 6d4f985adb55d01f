#pragma once
// What the Qt side shares when it shows the forms layer's plain values: texts, colours, twips and
// pixels, fonts, decoded pictures, and the guard that keeps an exception out of Qt's event loop.
#include "platform/ui/Control.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Picture.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdio>
#include <exception>
#include <string>

namespace platform::ui::qt {

inline constexpr int Tw = TwipsPerPixel;

inline QString qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string fromQs(const QString& s) { return s.toUtf8().toStdString(); }
inline QColor qc(Color c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }
inline QRect pixels(const Rect& r) { return QRect(r.left / Tw, r.top / Tw, r.width / Tw, r.height / Tw); }

// The pixels the binding's decoder kept for a picture; null for no picture.
inline const QImage* imageOf(const Picture& picture) { return static_cast<const QImage*>(picture.native().get()); }

inline QFont qfont(const Font& font) {
    QFont f(qs(font.name));
    f.setStyleHint(font.name.find("Courier") != std::string::npos ? QFont::TypeWriter : QFont::SansSerif);
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    return f;
}

// An exception must not cross Qt's event loop; the game's handlers report their own failures.
template <class F>
void guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessarine: %s\n", e.what());
    }
}

} // namespace platform::ui::qt
