/*
 * Paints the fir tree picture, from back to front, in picture pixels that the painter scales to
 * image pixels. One SeededRandom, started from a fixed number, supplies the scattered detail, so
 * the order and number of draws are part of the result: an extra draw early on changes what later
 * steps receive. drawTreePicture shapes all tiers first, then paints them from the bottom up, and
 * lays the ground last so that it buries the foot of the trunk.
 */
#include "treepicture.h"

#include "firtier.h"
#include "seededrandom.h"
#include "treelayout.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace {

const QColor BarkLight(196, 116, 52);
const QColor BarkDark(128, 66, 28);
const QColor GroundTop(196, 200, 206);
const QColor GroundBottom(112, 116, 124);

void paintBackground(QPainter &painter)
{
    // The image's memory starts out uninitialised, so every pixel has to be set here before
    // anything is blended over it.
    painter.fillRect(0, 0, PictureWidth, PictureHeight, Qt::black);
}

void paintTrunk(QPainter &painter, SeededRandom &random)
{
    // The trunk starts at 340, well above the lowest hem at 378, so the tiers painted later hide
    // its flat top. Its half width grows from 17 to 26 at the foot, which ends at 444, under snow
    // that lies at about 435 there.
    const double halfWidth = 17.0;
    const double top = 340.0;
    QPainterPath trunk;
    trunk.moveTo(TrunkCentre - halfWidth, top);
    trunk.lineTo(TrunkCentre + halfWidth, top);
    trunk.lineTo(TrunkCentre + halfWidth + 1, GroundLine - 10);
    trunk.quadTo(TrunkCentre + halfWidth + 2, GroundLine, TrunkCentre + halfWidth + 9,
                 GroundLine + 4);
    trunk.lineTo(TrunkCentre - halfWidth - 9, GroundLine + 4);
    trunk.quadTo(TrunkCentre - halfWidth - 2, GroundLine, TrunkCentre - halfWidth - 1,
                 GroundLine - 10);
    trunk.closeSubpath();

    QLinearGradient bark(TrunkCentre - halfWidth, 0, TrunkCentre + halfWidth, 0);
    bark.setColorAt(0.0, BarkLight);
    bark.setColorAt(0.35, BarkLight);
    bark.setColorAt(1.0, BarkDark);
    painter.fillPath(trunk, bark);

    painter.save();
    painter.setClipPath(trunk);
    painter.setPen(QPen(BarkDark, 1.5, Qt::SolidLine, Qt::RoundCap));
    // Each stroke takes four random numbers, 104 in all, before the tiers are shaped. Changing the
    // count therefore changes the tiers too. Strokes that start near the bottom run past the foot
    // and are cut off by the clip.
    for (int i = 0; i < 26; ++i) {
        const double x = TrunkCentre + random.real(-halfWidth + 3, halfWidth - 2);
        const double y = random.real(top, GroundLine);
        painter.drawLine(QPointF(x, y),
                         QPointF(x + random.real(-1.0, 1.0), y + random.real(6.0, 16.0)));
    }
    // The lowest branches shade the top of the trunk.
    QLinearGradient shade(0, Tiers.back().hemY - 4, 0, Tiers.back().hemY + 22);
    // The gradient runs from y 374 to 400 and keeps its end colours beyond that, so the trunk is
    // darkest above 374 and unshaded below 400.
    shade.setColorAt(0.0, QColor(40, 20, 10, 170));
    shade.setColorAt(1.0, QColor(40, 20, 10, 0));
    painter.fillRect(trunk.boundingRect(), shade);
    painter.restore();
}

void paintGround(QPainter &painter, SeededRandom &random)
{
    // Snow heaped a little around the trunk, flat on the left under the labels.
    QPainterPath ground;
    ground.moveTo(0, GroundLine + 6);
    ground.cubicTo(180, GroundLine + 6, 260, GroundLine + 2, TrunkCentre - 60, GroundLine - 2);
    ground.cubicTo(TrunkCentre - 20, GroundLine - 6, TrunkCentre + 20, GroundLine - 6,
                   TrunkCentre + 70, GroundLine - 1);
    ground.cubicTo(520, GroundLine + 4, 580, GroundLine + 1, PictureWidth, GroundLine + 3);
    ground.lineTo(PictureWidth, PictureHeight);
    ground.lineTo(0, PictureHeight);
    ground.closeSubpath();

    QLinearGradient snow(0, GroundLine - 6, 0, PictureHeight);
    snow.setColorAt(0.0, GroundTop);
    snow.setColorAt(1.0, GroundBottom);
    painter.fillPath(ground, snow);

    // The tree's shadow on the snow, then grit and glints.
    painter.save();
    painter.setClipPath(ground);
    // The colour fades out 120 from the centre, so the ellipse, 200 to either side, shows no edge
    // at its ends. Its half height of 16 keeps the shadow flat.
    QRadialGradient shade(QPointF(TrunkCentre + 20, GroundLine + 4), 120);
    shade.setColorAt(0.0, QColor(60, 70, 84, 150));
    shade.setColorAt(1.0, QColor(60, 70, 84, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawEllipse(QPointF(TrunkCentre + 20, GroundLine + 4), 200, 16);

    for (int i = 0; i < 420; ++i) {
        const QPointF at(random.real(0, PictureWidth), random.real(GroundLine - 6, PictureHeight));
        // One of three equally likely values, so about a third of the 420 specks are light glints
        // and the rest dark grit.
        const bool glint = random.between(0, 2) == 0;
        painter.setBrush(glint ? QColor(240, 244, 248, 200) : QColor(90, 94, 102, 110));
        painter.drawEllipse(at, random.real(0.6, 1.6), random.real(0.5, 1.0));
    }
    painter.restore();
}

} // namespace

QImage drawTreePicture(int scale)
{
    QImage picture(PictureWidth * scale, PictureHeight * scale, QImage::Format_RGB32);
    SeededRandom random(20241224);

    // Every scale draws the same shapes from the same random numbers, each on its own grid.
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    paintBackground(painter);
    paintTrunk(painter, random);

    // Kept in the order of Tiers, so that shapes[i] belongs to Tiers[i] in the loop below, which
    // runs backwards.
    std::vector<TierShape> shapes;
    for (const Tier &tier : Tiers)
        shapes.push_back(shapeTier(tier, random));

    // Bottom tier first, so each one above hangs over the one below.
    QPainterPath foliageBelow;
    for (int i = int(Tiers.size()) - 1; i >= 0; --i) {
        // foliageBelow holds the outlines of the lower tiers only; this tier joins it after it has
        // been painted.
        paintTier(painter, Tiers[i], shapes[i], foliageBelow, random);
        paintSnowOnTier(painter, Tiers[i], shapes[i], random);
        foliageBelow = foliageBelow.united(shapes[i].outline);
    }

    paintGround(painter, random);
    painter.end();
    return picture;
}
