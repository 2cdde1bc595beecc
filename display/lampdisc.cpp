/*
 * Clips a lamp's scaled box to the image, then overwrites, without blending, each pixel in it that
 * passes the ellipse test.
 */
#include "display/lampdisc.h"

#include <cmath>

// Drawn by hand because QPainter's aliased ellipse loses a row at the top of so small a disc.
void paintLampDisc(QImage &image, const LampRect &rect, ColorValue colour, qreal scale)
{
    // qRgb() sets full alpha, so the value is the same in a premultiplied format.
    const QRgb pixel = qRgb(redOf(colour), greenOf(colour), blueOf(colour));
    const double left = rect.x1 * scale;
    const double top = rect.y1 * scale;
    const double rx = (rect.x2 - rect.x1) * scale / 2.0;
    const double ry = (rect.y2 - rect.y1) * scale / 2.0;
    const double cx = left + rx;
    const double cy = top + ry;
    // Rounded outwards, with inclusive corners: 4.5 to 15 gives columns 4 to 14. The clipping
    // keeps the writes below within the image.
    const QRect inside = QRect(QPoint(int(std::floor(left)), int(std::floor(top))),
                               QPoint(int(std::ceil(rect.x2 * scale)) - 1,
                                      int(std::ceil(rect.y2 * scale)) - 1))
                                 .intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        // Needs 32 bits per pixel.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const double dx = (x + 0.5 - cx) / rx;
            // In a 10 by 10 box, row 0 has dy -0.9: column 0 gives 1.62 and stays out, column 3
            // gives 0.9 and is filled.
            if (dx * dx + dy * dy <= 1.0)
                line[x] = pixel;
        }
    }
}
