// Twips: sizes and positions of the controls are given in twips (1440 to the inch), as
// the form files and the hosts give them; this converts them to and from the pixels of
// Qt's logical coordinates at 96 logical dots per inch (15 twips to a pixel).
// Pure functions; thread-safe.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace quillet {

class Twips {
  public:
    static constexpr int kPerPixel = 15;

    // Rounded to the nearest pixel, halves away from zero.
    static int ToPixels(int twips);
    static int FromPixels(int pixels) { return pixels * kPerPixel; }
    static QRect ToPixels(int left, int top, int width, int height);
    static QSize ToPixels(QSize twips) {
        return {ToPixels(twips.width()), ToPixels(twips.height())};
    }
};

}  // namespace quillet
