/*
 * Builds the outline of one tier of the fir and paints its foliage and snow. shapeTier comes
 * first, and both painting functions take its result: the outline serves as fill and clip, the hem
 * curves guide the snow. Snow has to follow paintTier, whose gradient would cover it. The
 * irregularities are drawn from the SeededRandom passed in, so adding, removing or moving a draw
 * changes what is drawn after it.
 */
#include "firtier.h"

#include "seededrandom.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

const QColor FoliageLight(84, 124, 122);
const QColor FoliageDark(34, 66, 68);
const QColor FoliageShadow(22, 46, 50);
const QColor NeedleLight(104, 142, 138);
const QColor Snow(236, 242, 246);
const QColor SnowShade(186, 202, 212);

constexpr int FlankSteps = 9;

// Distance of the flank from the axis, with t running from 0 at the apex to 1 at the hem. A
// fullness of 1 gives a straight flank, less bulges it and more hollows it: for a reach of 100 at
// t 0.25, 0.5 gives 50 and 2 gives 6.25.
double flankOffset(const Tier &tier, bool rightSide, double t)
{
    return (rightSide ? tier.rightReach : tier.leftReach) * std::pow(t, tier.fullness);
}

// The middle of the hem hangs a little lower, as a cone seen from slightly above.
double hemSag(const Tier &tier, double x)
{
    const double left = TreeAxis - tier.leftReach;
    const double span = tier.leftReach + tier.rightReach;
    // Half a sine wave: 0 at both ends and 7 in the middle of the span, which is off the axis when
    // the two reaches differ. Positive is lower, as y grows downwards.
    return 7.0 * std::sin(std::numbers::pi * (x - left) / span);
}

// The quadratic Bezier formula that quadTo also draws, so points taken here lie on the outline's
// hem.
QPointF pointOnScallop(const HemScallop &s, double t)
{
    const double u = 1.0 - t;
    return u * u * s.from + 2.0 * u * t * s.control + t * t * s.to;
}

} // namespace

// Goes around from the apex: down the right flank, along the hem to the left, up the left flank.
// The hem is therefore listed from right to left, with neighbours sharing a tip. tipCount must be
// at least 1, as the spacing divides by it.
TierShape shapeTier(const Tier &tier, SeededRandom &random)
{
    TierShape shape;
    QPainterPath &path = shape.outline;
    const double height = tier.hemY - tier.apexY;
    path.moveTo(TreeAxis, tier.apexY);

    // Down the right flank in small twig steps.
    for (int i = 1; i < FlankSteps; ++i) {
        const double t = double(i) / FlankSteps;
        path.lineTo(TreeAxis + flankOffset(tier, true, t) + random.real(-2.0, 2.5),
                    tier.apexY + t * height);
    }

    // Back along the hem: drooping tips with the hem pulled up between them.
    const double right = TreeAxis + tier.rightReach;
    const double span = tier.leftReach + tier.rightReach;
    const double tipSpacing = span / tier.tipCount;
    // A tier 60 high gets 8.4; from about 86 on the depth stays at 12.
    const double depth = std::min(12.0, height * 0.14);
    QPointF tip(right, tier.hemY);
    path.lineTo(tip);
    for (int i = 1; i <= tier.tipCount; ++i) {
        // With reaches of 40 left and 50 right and 3 tips, the spacing is 30 and the tips lie at
        // 50, 20, -10 and -40 from the axis.
        const double tipX = right - tipSpacing * i;
        const double midX = tipX + tipSpacing / 2.0;
        // The curve goes only halfway towards its control point, so a depth of 12 pulls the hem up
        // by about 6.
        const QPointF control(midX, tier.hemY + hemSag(tier, midX) - depth);
        // The last tip is the left end of the hem and gets no droop, matching the right end, which
        // is set without any.
        const double droop = i == tier.tipCount ? 0.0 : random.real(-1.0, 2.0);
        const QPointF next(tipX, tier.hemY + hemSag(tier, tipX) + droop);
        path.quadTo(control, next);
        shape.hem.push_back({ tip, control, next });
        tip = next;
    }

    // Up the left flank.
    for (int i = FlankSteps - 1; i >= 1; --i) {
        const double t = double(i) / FlankSteps;
        // Subtracting the jitter mirrors the right flank: the range from -2 to 2.5 leans outwards
        // on both sides.
        path.lineTo(TreeAxis - flankOffset(tier, false, t) - random.real(-2.0, 2.5),
                    tier.apexY + t * height);
    }
    path.closeSubpath();
    return shape;
}

void paintTier(QPainter &painter, const Tier &tier, const TierShape &shape,
               const QPainterPath &foliageBelow, SeededRandom &random)
{
    // The tier's shadow falls only on foliage, never on the black around the tree.
    painter.save();
    painter.setClipPath(foliageBelow);
    // The tier's own fill then covers most of this, leaving a strip to the right and below.
    painter.fillPath(shape.outline.translated(3, 7), FoliageShadow);
    painter.restore();

    // Lit from the upper left.
    const QRectF box = shape.outline.boundingRect();
    QLinearGradient light(box.topLeft(), box.bottomRight());
    light.setColorAt(0.0, FoliageLight);
    light.setColorAt(1.0, FoliageDark);
    painter.fillPath(shape.outline, light);

    // Needles: short strokes slanting down and out from the axis.
    painter.save();
    painter.setClipPath(shape.outline);
    const double height = tier.hemY - tier.apexY;
    const int strokes = int(height * 1.6);
    for (int i = 0; i < strokes; ++i) {
        // Starting at 0.15 keeps needles off the narrow top.
        const double t = random.real(0.15, 1.0);
        const double y = tier.apexY + t * height;
        const bool rightSide = random.between(0, 1) == 1;
        const double side = rightSide ? 1.0 : -1.0;
        const double reach = flankOffset(tier, rightSide, t);
        const double startX = TreeAxis + side * random.real(0.0, reach * 0.6);
        const double length = random.real(6.0, 14.0);
        // Light needles on the left and dark ones on the right agree with the gradient; the alpha
        // lets it show through.
        QColor needle = rightSide ? FoliageDark : NeedleLight;
        needle.setAlpha(150);
        painter.setPen(QPen(needle, 1.2, Qt::SolidLine, Qt::RoundCap));
        // A needle of length 10 runs 10 outwards and 4.5 down; the clip cuts what passes the edge.
        painter.drawLine(QPointF(startX, y), QPointF(startX + side * length, y + length * 0.45));
    }
    painter.restore();
}

void paintSnowOnTier(QPainter &painter, const Tier &tier, const TierShape &shape,
                     SeededRandom &random)
{
    painter.save();
    painter.setClipPath(shape.outline);

    // Snow resting on the branch ends: a soft band just above each scallop, broken here and there.
    for (const HemScallop &scallop : shape.hem) {
        // The band covers at least 0.45 of the scallop, from 0.25 to 0.7, and at most all of it.
        const double start = random.real(0.0, 0.25);
        const double end = random.real(0.7, 1.0);
        QPainterPath band;
        constexpr int Steps = 12;
        for (int i = 0; i <= Steps; ++i) {
            const double t = start + (end - start) * i / Steps;
            const QPointF at = pointOnScallop(scallop, t) - QPointF(0, 5.0);
            if (i == 0)
                band.moveTo(at);
            else
                band.lineTo(at);
        }
        // The shade is wider and 1.2 lower than the white drawn over it, so about 1.6 of it stays
        // visible as a lower rim.
        painter.strokePath(band.translated(0, 1.2),
                           QPen(SnowShade, 3.2, Qt::SolidLine, Qt::RoundCap));
        painter.strokePath(band, QPen(Snow, 2.4, Qt::SolidLine, Qt::RoundCap));
    }

    // Small lumps on the upper side of the branches, and single flakes.
    painter.setPen(Qt::NoPen);
    const double height = tier.hemY - tier.apexY;
    const int lumps = int(height * 0.35);
    for (int i = 0; i < lumps; ++i) {
        const double t = random.real(0.1, 0.9);
        const bool rightSide = random.between(0, 1) == 1;
        const double reach = flankOffset(tier, rightSide, t);
        const QPointF at(TreeAxis + (rightSide ? 1 : -1) * random.real(0.0, reach),
                         tier.apexY + t * height);
        painter.setBrush(random.between(0, 3) == 0 ? SnowShade : Snow);
        painter.save();
        // Moving before rotating turns the lump about its own centre, sloping down and outwards.
        // Without the save and restore around it, the transforms would add up from lump to lump.
        painter.translate(at);
        painter.rotate(rightSide ? 18 : -18);
        painter.drawEllipse(QPointF(0, 0), random.real(2.0, 4.5), random.real(1.0, 1.8));
        painter.restore();
    }
    // The last lump may have left the shade colour in the brush.
    painter.setBrush(Snow);
    const QRectF box = shape.outline.boundingRect();
    // The flakes are scattered over the bounding box and the clip drops those outside the tier, so
    // fewer than this number may show.
    const int flakes = int(height * 0.4);
    for (int i = 0; i < flakes; ++i) {
        const QPointF at(random.real(box.left(), box.right()),
                         random.real(box.top(), box.bottom()));
        painter.drawEllipse(at, 0.9, 0.9);
    }
    painter.restore();
}
