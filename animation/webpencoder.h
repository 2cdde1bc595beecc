#pragma once

#include "animation/encodedanimation.h"

class AnimationFrames;
class FrameProgress;

// The frames as a lossless animated WebP that loops forever, every duration exact to the
// millisecond, each frame after the first holding only what changed. Tells `progress` of every
// frame encoded. Throws PinelumeError (Export), or Cancelled.
EncodedAnimation encodeWebP(const AnimationFrames &frames, FrameProgress &progress);
