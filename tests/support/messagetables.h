#pragma once

#include "animation/animationmessages.h"
#include "cli/climessages.h"
#include "figurefile/figurefilemessages.h"
#include "files/filesmessages.h"
#include "firmware/firmwaremessages.h"
#include "model/modelmessages.h"
#include "show/showmessages.h"
#include "treelink/treelinkmessages.h"

// Calls visit(table) for the table of messages of every library (see model/messagetable.h),
// each a MessageText<Id>[] of its own enum, for the tests that go through every message.
template<typename Visitor> void forEachMessageTable(Visitor &&visit)
{
    visit(ModelMessageTexts);
    visit(FigureFileMessageTexts);
    visit(FilesMessageTexts);
    visit(ShowMessageTexts);
    visit(FirmwareMessageTexts);
    visit(AnimationMessageTexts);
    visit(TreeLinkMessageTexts);
    visit(CliMessageTexts);
}
