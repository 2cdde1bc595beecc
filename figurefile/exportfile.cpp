/*
 * Hands exports to WriteFigureFile as they are, so both share its scratch file and error texts.
 */
#include "figurefile/exportfile.h"

#include "figurefile/figurefile.h"

void WriteExportFile(const std::string &path, std::string_view contents,
                     const std::function<void()> &beforeReplace)
{
    WriteFigureFile(path, contents, beforeReplace);
}
