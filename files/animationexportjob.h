#pragma once

#include "animation/frameprogress.h"
#include "model/message.h"

#include <QImage>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QWidget;

// Runs an animation export off the GUI thread, with the window's progress dialog and Cancel
// (LongJob), over the tree picture as drawn; what the user should know about the result goes
// to the notice box. `exportTo` makes the animation of the file: it runs on the job's thread,
// on copies of its own. A cancelled export writes nothing and tells nothing; a failure throws
// PinelumeError on the calling thread.
using AnimationExporter = std::function<std::vector<Message>(
        const QImage &picture, const std::string &file, const FrameProgress::Report &report)>;
void runAnimationExport(QWidget *window, const QString &path, const AnimationExporter &exportTo);
