#pragma once

#include "animation/encodedanimation.h"

class AnimationFrames;

// The frames as a lossless animated WebP that loops forever, every duration exact to the
// millisecond, each frame after the first holding only what changed. Throws PinelumeError (Export).
EncodedAnimation encodeWebP(const AnimationFrames &frames);
