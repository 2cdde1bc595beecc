#include "figurefile/figurefile.h"

#include "figurefile/figurefilemessages.h"
#include "figurefile/figureline.h"
#include "figurefile/figurename.h"
#include "figurefile/filepath.h"
#include "figurefile/savetarget.h"
#include "figurefile/scratchfile.h"
#include "figurefile/uniquefd.h"
#include "figurefile/writefailure.h"
#include "model/originalmessages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace {

bool isPossibleFileName(const std::string &fileName)
{
    return !fileName.empty() && fileName.find('\0') == std::string::npos
           && lastPathComponent(fileName).size() <= MaxFileNameBytes;
}

// What the save replaces, or nothing when it creates a new file.
std::optional<struct stat> replacedFile(const std::string &target)
{
    struct stat info;
    if (::lstat(target.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw writeFailure(errno);
    }
    // A folder, pipe or device is never overwritten by a figure.
    if (!S_ISREG(info.st_mode))
        throw writeRefusal(SaveCode::AccessDenied);
    // rename() replaces read-only files too, and root passes access(), so the bits decide as well.
    if ((info.st_mode & 0222) == 0)
        throw writeRefusal(SaveCode::AccessDenied);
    if (::access(target.c_str(), W_OK) != 0)
        throw writeRefusal(SaveCode::AccessDenied, errno);
    return info;
}

// Makes the rename itself survive a crash. The new file is already in place, so a folder
// that cannot be synced is not worth failing the save for.
void syncFolderOf(const std::string &target)
{
    const std::string_view prefix = folderPrefix(target);
    const std::string folder = prefix.empty() ? std::string(".") : std::string(prefix);
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.isOpen())
        ::fsync(fd.get());
}

// Every step throws a Write error with the reason alone; the file's name is added once, here.
void replaceFile(const std::string &fileName, std::string_view contents,
                 const std::function<void()> &beforeReplace)
{
    if (!isPossibleFileName(fileName))
        throw writeRefusal(SaveCode::BadFileName);

    const std::string target = resolvedSaveTarget(fileName);
    const std::optional<struct stat> replaced = replacedFile(target);

    ScratchFile scratch(target);
    if (replaced) // before the bytes go in, so a private figure is never readable by others
        scratch.takeOwnerAndMode(*replaced);
    scratch.write(contents);
    scratch.syncAndClose();
    if (beforeReplace)
        beforeReplace();
    scratch.replace(target);

    syncFolderOf(target);
}

} // namespace

void WriteFigureFile(const std::string &fileName, std::string_view contents,
                     const std::function<void()> &beforeReplace)
{
    try {
        replaceFile(fileName, contents, beforeReplace);
    } catch (const PinelumeError &error) {
        throw error.toldAs(Message::of<FigureFileMessage::CannotWrite>(fileName, error.message()));
    }
}

void SaveFigureFile(const FigureState &figure, const std::string &name)
{
    if (const std::optional<Message> problem = figureNameProblem(name)) {
        throw PinelumeError(PinelumeError::Kind::Save,
                            Message::of<FigureFileMessage::CannotSaveFigure>(*problem), 0,
                            SaveCode::BadFileName);
    }
    try {
        WriteFigureFile(name + ".txt", FigureLine(figure, name));
    } catch (const PinelumeError &error) {
        // Save speaks the original program's words.
        throw PinelumeError(PinelumeError::Kind::Save, error.message(), error.systemError(),
                            error.saveCode());
    }
}
