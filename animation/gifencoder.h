#pragma once

#include "animation/encodedanimation.h"

class AnimationFrames;
class FrameProgress;

// The frames as an animated GIF that loops forever, with one global palette: the picture
// reduced to 256 colours, black and every lamp colour exact. After the first frame each frame
// holds only its lamp square, the pixels it leaves as they were marked transparent.
// Tells `progress` of every frame written. Throws PinelumeError (Export), or Cancelled.
EncodedAnimation encodeGif(const AnimationFrames &frames, FrameProgress &progress);
