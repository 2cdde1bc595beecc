#pragma once

#include "animation/frameprogress.h"
#include "model/figurestate.h"
#include "model/message.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

// The most frames an exported animation may have; a longer figure is refused.
inline constexpr std::int64_t MaxAnimationFrames = 100'000;

// Writes the playback of `figure` over the tree `picture` into `path` as an animation that
// loops forever, in the format its suffix names (see animationformats.h): an animated
// lossless WebP or a GIF.
// The file is written all or nothing, only once the whole animation is made. Returns what the
// user should know about the result, each naming the file; empty when nothing is amiss.
// Throws PinelumeError naming the file: Export for another suffix, a figure that plays nothing
// or has more than MaxAnimationFrames frames, or one the format cannot hold; Write for a failed
// write.
// `report` is told of every frame made, on the calling thread; once it returns false the export
// stops and throws Cancelled, writing nothing, up to the moment the new file would take
// the old one's place.
std::vector<Message> exportAnimation(const FigureState &figure, const QImage &picture,
                                     const std::string &path,
                                     const FrameProgress::Report &report = {});

// The same for a list of figures played once, one after another, each starting exactly when the
// last wait of the one before ends; the animation loops forever. Figures that play nothing on the
// tree (no frame, no LED or no delay) take no time and are passed over. Throws as
// exportAnimation does, also for a list where no figure plays, and counts MaxAnimationFrames
// over the whole list.
std::vector<Message> exportShowAnimation(const std::vector<FigureState> &figures,
                                         const QImage &picture, const std::string &path,
                                         const FrameProgress::Report &report = {});
