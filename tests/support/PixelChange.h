#pragma once

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdlib>

namespace zelmtest {

// The largest change of a pixel between two looks of a control, its three colours' differences
// summed (765 when the looks differ in size). The highlight's colour drawn whole over a light
// face changes a pixel by over 300; the platform's own faint focus outline (the highlight at a
// third of its strength) by about 200.
inline int LargestPixelChange(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return 765;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            largest =
                std::max(largest, std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                                      std::abs(p.blue() - q.blue()));
        }
    }
    return largest;
}

}  // namespace zelmtest
