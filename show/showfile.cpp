/*
 * Turns figures into the text of a show's file, and such a file back into figures. Writing builds
 * the complete text first and passes it on only once every name has been accepted. A refused name
 * therefore leaves the file on disk untouched.
 */
#include "show/showfile.h"

#include "figurefile/figurefile.h"
#include "figurefile/figurefilemessages.h"
#include "figurefile/figureline.h"
#include "figurefile/figurename.h"
#include "figurefile/figurereader.h"
#include "model/pinelumeerror.h"
#include "show/showmessages.h"

#include <optional>

std::string showText(const std::vector<NamedFigure> &figures)
{
    std::string text;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const NamedFigure &figure = figures[i];
        if (const std::optional<Message> problem = figureNameProblem(figure.name)) {
            throw PinelumeError(PinelumeError::Kind::Write,
                                Message::of<ShowMessage::FigureNotALine>(
                                        figureLabel(i, figure.name), *problem));
        }
        text += FigureLine(figure.figure, figure.name);
    }
    return text;
}

void writeShowFile(const std::string &path, const std::vector<NamedFigure> &figures)
{
    std::string text;
    try {
        // The problem with a name is told again together with the file's path, so the message says
        // which save failed as well as why.
        text = showText(figures);
    } catch (const PinelumeError &error) {
        throw error.toldAs(Message::of<FigureFileMessage::CannotWrite>(path, error.message()));
    }
    WriteFigureFile(path, text);
}

std::vector<NamedFigure> readShowFile(const std::string &path)
{
    return ReadFigureFile(path);
}
