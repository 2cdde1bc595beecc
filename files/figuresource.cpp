/*
 * Brings figures in from files, drops and the clipboard. An offer is first copied out of its mime
 * data, then goes down the file path or the text path; both read every figure and meet in
 * chosenFigure(), which asks the user if there are several. Errors leave as exceptions, while an
 * empty result means that no figure was chosen.
 */
#include "files/figuresource.h"

#include "figurefile/figurereader.h"
#include "files/figurechooser.h"
#include "files/filesmessages.h"

#include <QFile>
#include <QMimeData>

namespace {

std::optional<NamedFigure> chosenFigure(QWidget *parent, const QString &source,
                                        const std::vector<NamedFigure> &figures)
{
    if (figures.size() == 1)
        return figures.front();
    const std::optional<std::size_t> index = FigureChooser::choose(parent, source, figures);
    // The index may come from a replaced presenter, so one past the end is treated like a cancel.
    if (!index || *index >= figures.size())
        return std::nullopt;
    return figures[*index];
}

} // namespace

FigureOffer FigureOffer::of(const QMimeData *data)
{
    FigureOffer offer;
    // Null data gives an empty offer, which figureFromOffer() then reads as empty text.
    if (!data)
        return offer;
    if (data->hasUrls())
        offer.urls = data->urls();
    if (data->hasText())
        offer.text = data->text();
    return offer;
}

bool FigureOffer::looksLikeFigure() const
{
    // The match is case-sensitive and looks anywhere in the text, so a whole program containing
    // the call qualifies too.
    return !urls.isEmpty() || text.contains(QLatin1String("SomeOne"));
}

std::optional<NamedFigure> figureFromFile(QWidget *parent, const QString &path)
{
    return chosenFigure(parent, path, ReadFigureFile(QFile::encodeName(path).toStdString()));
}

std::optional<NamedFigure> figureFromText(QWidget *parent, const QString &text,
                                          const QString &source)
{
    // Kept in a local because the string_view below points into its bytes and does not own them.
    const QByteArray utf8 = text.toUtf8();
    return chosenFigure(parent, source,
                        ReadFigureText(std::string_view(utf8.constData(), std::size_t(utf8.size())),
                                       source.toStdString()));
}

std::optional<NamedFigure> figureFromOffer(QWidget *parent, const FigureOffer &offer,
                                           const QString &textSource)
{
    // Files win over text: an offer with both is read from its file and the text is ignored.
    if (offer.urls.isEmpty())
        return figureFromText(parent, offer.text, textSource);
    if (offer.urls.size() > 1) {
        throw PinelumeError(PinelumeError::Kind::Read,
                            Message::of<FilesMessage::OnlyOneFile>(offer.urls.size()));
    }
    const QUrl &url = offer.urls.front();
    // Has to be checked before toLocalFile(), which returns an empty path for a URL that is not a
    // local file.
    if (!url.isLocalFile()) {
        throw PinelumeError(
                PinelumeError::Kind::Read,
                Message::of<FilesMessage::OnlyLocalFiles>(url.toDisplayString().toStdString()));
    }
    return figureFromFile(parent, url.toLocalFile());
}
