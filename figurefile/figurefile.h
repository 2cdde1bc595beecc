#pragma once

#include "model/pinelumeerror.h"

#include <functional>
#include <string>
#include <string_view>

struct FigureState;

// Replaces fileName's contents with contents, all or nothing: the bytes go to a scratch file
// beside it first, so a failure (a full disk, say) leaves an older file exactly as it was.
// A replaced file keeps its permission bits and, where allowed, its owner; a symbolic link
// keeps pointing at the replaced file. A file without write permission is refused even for
// root. Throws PinelumeError (Write), "Cannot write FILENAME: " and the reason.
// `beforeReplace`, when given, is called once every byte is safely in the scratch file, just
// before it takes the file's place: whatever it throws abandons the write, leaving nothing.
void WriteFigureFile(const std::string &fileName, std::string_view contents,
                     const std::function<void()> &beforeReplace = {});

// "Save": the figure's line into NAME.txt, the name used as typed, path and all. A name that
// could not stay inside the line's comment is refused before any file is touched. Throws
// PinelumeError (Save), shown in the original program's words.
void SaveFigureFile(const FigureState &figure, const std::string &name);
