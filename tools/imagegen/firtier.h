#pragma once

#include "treelayout.h"

#include <QPainterPath>

#include <vector>

class QPainter;
class SeededRandom;

// One scallop of a tier's hem, from one drooping tip to the next.
struct HemScallop {
    QPointF from;
    QPointF control;
    QPointF to;
};

struct TierShape {
    QPainterPath outline;
    std::vector<HemScallop> hem;
};

TierShape shapeTier(const Tier &tier, SeededRandom &random);

// Fills the tier with lit needles and lets it cast its shadow onto the foliage already drawn.
void paintTier(QPainter &painter, const Tier &tier, const TierShape &shape,
               const QPainterPath &foliageBelow, SeededRandom &random);

// Snow heaped on the branch ends along the hem, and flakes caught in the needles.
void paintSnowOnTier(QPainter &painter, const Tier &tier, const TierShape &shape,
                     SeededRandom &random);
