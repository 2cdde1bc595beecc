/*
 * Paints the icon at a requested size with antialiased gradients and curves, taking its colours
 * from IconPalette. paintIcon scales the painter so that the helpers can work in grid units
 * whatever the size. They paint over one another from back to front: sky, ground and trunk, tree,
 * lights, star. That order matters, since the lowest tier hides the top of the trunk and the
 * lights must end up on the needles.
 */
#include "paintedicon.h"

#include "iconpalette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <numbers>

namespace {

// Everything below is laid out on the 32-unit grid of the hand-drawn icon.
constexpr double Grid = 32.0;
constexpr double Axis = 16.0;

struct IconTier {
    double apexY;
    double hemY;
    double halfWidth;
    int tips;
};

// Top to bottom, as on the hand-drawn icon.
constexpr std::array<IconTier, 4> Tiers { {
        { 4.0, 10.0, 5.0, 3 },
        { 8.8, 16.0, 8.2, 4 },
        { 14.2, 22.0, 11.0, 5 },
        { 19.6, 27.6, 13.6, 6 },
} };

// The colour is a key of IconPalette, looked up by iconColour, which asserts on an unknown one.
struct Light {
    QPointF at;
    char colour;
};

constexpr double LightRadius = 0.75;

const std::array<Light, 13> Lights { {
        { { 14.6, 8.0 }, 'r' },
        { { 17.6, 9.0 }, 'y' },
        { { 12.6, 13.6 }, 'c' },
        { { 15.6, 15.2 }, 'b' },
        { { 18.8, 14.4 }, 'r' },
        { { 11.6, 19.4 }, 'y' },
        { { 16.2, 21.0 }, 'b' },
        { { 20.2, 20.2 }, 'c' },
        { { 8.6, 25.0 }, 'r' },
        { { 13.0, 26.0 }, 'b' },
        { { 17.4, 25.2 }, 'y' },
        { { 19.8, 23.2 }, 'r' },
        { { 22.6, 26.2 }, 'c' },
} };

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// A cone seen from the side whose hem is a row of drooping tips. The hem's upper edge is
// returned too: the snow lies along it.
QPainterPath tierOutline(const IconTier &tier, QPainterPath &hemLine)
{
    // The outline runs from the apex down the right flank, then leftwards along the hem. For the
    // top tier left is 11 and span 10, so from the corner at 21 the three tips fall at about
    // 17.67, 14.33 and 11. The last is the left corner, and closing the path draws the left flank.
    // The caller passes an empty hemLine, as points are added to it.
    const double left = Axis - tier.halfWidth;
    const double span = 2.0 * tier.halfWidth;
    QPainterPath outline;
    outline.moveTo(Axis, tier.apexY);
    outline.lineTo(Axis + tier.halfWidth, tier.hemY);
    hemLine.moveTo(Axis + tier.halfWidth, tier.hemY - 0.6);
    for (int i = 1; i <= tier.tips; ++i) {
        const double tipX = left + span * (tier.tips - i) / tier.tips;
        const double midX = tipX + span / tier.tips / 2.0;
        // A quadratic curve reaches halfway to its control point, so between two tips the hem
        // rises by 0.6. The snow line has the same shape, 0.6 higher.
        outline.quadTo(midX, tier.hemY - 1.2, tipX, tier.hemY);
        hemLine.quadTo(midX, tier.hemY - 1.8, tipX, tier.hemY - 0.6);
    }
    outline.closeSubpath();
    return outline;
}

void paintSky(QPainter &painter)
{
    // The upper colour holds down to y 19.2, 0.6 of the grid, and darkens only below that.
    QLinearGradient sky(0, 0, 0, Grid);
    sky.setColorAt(0.0, iconColour(','));
    sky.setColorAt(0.6, iconColour(','));
    sky.setColorAt(1.0, iconColour('.'));
    painter.fillRect(QRectF(0, 0, Grid, Grid), sky);
}

void paintGround(QPainter &painter)
{
    QPainterPath ground;
    ground.moveTo(0, 28.8);
    ground.cubicTo(9, 27.8, 23, 27.8, Grid, 28.8);
    ground.lineTo(Grid, Grid);
    ground.lineTo(0, Grid);
    ground.closeSubpath();
    QLinearGradient snow(0, 28, 0, Grid);
    snow.setColorAt(0.0, iconColour('w'));
    snow.setColorAt(1.0, iconColour('s'));
    painter.fillPath(ground, snow);

    // The trunk spans y 26.5 to 28.9: its foot overlaps the snow, and paintTree later covers its
    // top with the lowest tier, whose tips reach 27.6.
    QLinearGradient bark(Axis - 1.8, 0, Axis + 1.8, 0);
    bark.setColorAt(0.0, iconColour('t'));
    bark.setColorAt(0.5, iconColour('t'));
    bark.setColorAt(1.0, iconColour('T'));
    painter.fillRect(QRectF(Axis - 1.8, 26.5, 3.6, 2.4), bark);
}

void paintTree(QPainter &painter)
{
    // Bottom tier first, so that each one above hangs over the one below and shades it.
    QPainterPath below;
    for (int i = int(Tiers.size()) - 1; i >= 0; --i) {
        const IconTier &tier = Tiers[i];
        QPainterPath hemLine;
        const QPainterPath outline = tierOutline(tier, hemLine);

        // The shadow is this tier's own outline moved down and a little right. Clipping to the
        // tiers already painted keeps it off the sky, and the needles painted next leave only the
        // strip below the hem visible.
        painter.save();
        painter.setClipPath(below);
        painter.fillPath(outline.translated(0.3, 1.0), withAlpha(iconColour('D'), 200));
        painter.restore();

        QLinearGradient needles(Axis - tier.halfWidth, 0, Axis + tier.halfWidth, 0);
        needles.setColorAt(0.0, iconColour('L'));
        needles.setColorAt(0.45, iconColour('G'));
        needles.setColorAt(1.0, iconColour('D'));
        painter.fillPath(outline, needles);

        // The stroke is 1.1 wide with round ends and starts beside the flank, so without the clip
        // snow would stick out past the needles.
        painter.save();
        painter.setClipPath(outline);
        painter.strokePath(hemLine, QPen(iconColour('w'), 1.1, Qt::SolidLine, Qt::RoundCap));
        painter.restore();

        // Added only after painting, so a tier never shades itself but does shade every tier below
        // it.
        below = below.united(outline);
    }
}

void paintLights(QPainter &painter)
{
    // The painter's default pen would draw an outline around each ellipse.
    painter.setPen(Qt::NoPen);
    for (const Light &light : Lights) {
        const QColor colour = iconColour(light.colour);
        QRadialGradient glow(light.at, LightRadius * 2.4);
        glow.setColorAt(0.0, withAlpha(colour, 150));
        glow.setColorAt(1.0, withAlpha(colour, 0));
        painter.setBrush(glow);
        painter.drawEllipse(light.at, LightRadius * 2.4, LightRadius * 2.4);
        painter.setBrush(colour);
        painter.drawEllipse(light.at, LightRadius, LightRadius);
        // A small highlight, up and to the left of the centre, on the side where the needles are
        // lightest.
        painter.setBrush(withAlpha(iconColour('w'), 200));
        painter.drawEllipse(light.at - QPointF(0.25, 0.25), 0.25, 0.25);
    }
}

void paintStar(QPainter &painter)
{
    const QPointF centre(Axis, 2.4);
    QRadialGradient glow(centre, 3.6);
    glow.setColorAt(0.0, withAlpha(iconColour('*'), 120));
    glow.setColorAt(1.0, withAlpha(iconColour('*'), 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, 3.6, 3.6);

    QPainterPath star;
    // Ten corners 36 degrees apart alternate between the outer and the inner radius. Starting at
    // minus a quarter turn points the first one straight up, since y grows downwards: it lands at
    // y 2.4 - 2.3 = 0.1, just inside the picture.
    for (int point = 0; point < 10; ++point) {
        const double radius = point % 2 ? 0.95 : 2.3;
        const double angle = -std::numbers::pi / 2 + point * std::numbers::pi / 5;
        const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        if (point == 0)
            star.moveTo(at);
        else
            star.lineTo(at);
    }
    star.closeSubpath();
    painter.fillPath(star, iconColour('*'));
}

} // namespace

QImage paintIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    // Grid is a double, so the division keeps fractions: size 48 gives a factor of 1.5.
    painter.scale(size / Grid, size / Grid);
    paintSky(painter);
    paintGround(painter);
    paintTree(painter);
    paintLights(painter);
    paintStar(painter);
    painter.end();
    return icon.convertToFormat(QImage::Format_ARGB32);
}
