#pragma once

#include "animation/encodedanimation.h"

class AnimationFrames;

// The frames as a lossless animated WebP that loops forever, every duration exact to the
// millisecond. libwebp's animation encoder keeps only what changed of each frame after the
// first. Throws AnimationError.
EncodedAnimation encodeWebP(const AnimationFrames &frames);
