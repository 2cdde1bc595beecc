/*
 * Builds a GIF in m_bytes by letting giflib call back into appendToString. The constructor opens
 * the stream and writes the header with the global palette. loopForever() belongs right after it,
 * then a frameControl() and an image() for each frame, and finish() closes the stream and moves
 * the bytes out. No other call may follow finish(), because it gives up m_gif. Errors from giflib
 * become exceptions through check() and fail().
 */
#include "animation/gifwriter.h"

#include "animation/animationmessages.h"
#include "animation/gifpalette.h"
#include "model/pinelumeerror.h"

namespace {

// UserData is the address of the writer's m_bytes, handed over in EGifOpen, so the writer has to
// stay where it was built. giflib takes a count other than `length` as a failed write.
int appendToString(GifFileType *gif, const GifByteType *bytes, int length)
{
    static_cast<std::string *>(gif->UserData)
            ->append(reinterpret_cast<const char *>(bytes), std::size_t(length));
    return length;
}

struct ColourMapFree {
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};

[[noreturn]] void fail(int error)
{
    const char *reason = GifErrorString(error);
    throw PinelumeError(
            PinelumeError::Kind::Export,
            Message::of<AnimationMessage::GifNotMade>(
                    reason ? MessageArgument(reason)
                           : MessageArgument(Message::of<AnimationMessage::GifUnknownError>())));
}

} // namespace

// Runs when the writer is dropped without a successful handover in finish(), for instance when a
// check() in the constructor throws. The error is ignored because a destructor has nobody to
// report it to.
void GifWriter::Closer::operator()(GifFileType *gif) const
{
    int error = 0;
    EGifCloseFile(gif, &error);
}

GifWriter::GifWriter(QSize size, const GifPalette &palette)
{
    int error = 0;
    m_gif.reset(EGifOpen(&m_bytes, appendToString, &error));
    if (!m_gif)
        fail(error);
    std::unique_ptr<ColorMapObject, ColourMapFree> map(GifMakeMapObject(GifPalette::Size, nullptr));
    if (!map)
        throw PinelumeError(PinelumeError::Kind::Export,
                            Message::of<AnimationMessage::GifPaletteOutOfMemory>());
    for (int i = 0; i < GifPalette::Size; ++i) {
        const QRgb colour = palette.colours()[std::size_t(i)];
        map->Colors[i] = { GifByteType(qRed(colour)), GifByteType(qGreen(colour)),
                           GifByteType(qBlue(colour)) };
    }
    // The version is part of the header that EGifPutScreenDesc writes, so it has to be chosen
    // first; the extensions used below need GIF89a.
    EGifSetGifVersion(m_gif.get(), true);
    check(EGifPutScreenDesc(m_gif.get(), size.width(), size.height(), 8, 0, map.get()));
}

GifWriter::~GifWriter() = default;

void GifWriter::loopForever()
{
    static constexpr GifByteType Application[] = "NETSCAPE2.0";
    // Sub-block 1 followed by a 16-bit loop count, where 0 means without end.
    static constexpr GifByteType Forever[] = { 1, 0, 0 };
    check(EGifPutExtensionLeader(m_gif.get(), APPLICATION_EXT_FUNC_CODE));
    check(EGifPutExtensionBlock(m_gif.get(), 11, Application));
    check(EGifPutExtensionBlock(m_gif.get(), 3, Forever));
    check(EGifPutExtensionTrailer(m_gif.get()));
}

void GifWriter::frameControl(int delayCs, bool restores, bool keepsUnchanged)
{
    GraphicsControlBlock control {};
    control.DisposalMode = restores ? DISPOSE_PREVIOUS : DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delayCs;
    // The entry is declared transparent just for frames that ask for it; in the others its index
    // paints a colour.
    control.TransparentColor = keepsUnchanged ? GifPalette::Unchanged : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const auto length = EGifGCBToExtension(&control, extension);
    check(EGifPutExtension(m_gif.get(), GRAPHICS_EXT_FUNC_CODE, int(length), extension));
}

// `pixels` must hold width * height entries. It is taken by value because EGifPutLine wants a
// mutable line. Having no colour map of its own, the image uses the global one.
void GifWriter::image(const QRect &area, std::vector<GifPixelType> pixels)
{
    check(EGifPutImageDesc(m_gif.get(), area.x(), area.y(), area.width(), area.height(), false,
                           nullptr));
    for (int row = 0; row < area.height(); ++row) {
        check(EGifPutLine(m_gif.get(), pixels.data() + std::size_t(row) * area.width(),
                          area.width()));
    }
}

std::string GifWriter::finish()
{
    int error = 0;
    // release() comes first so that Closer cannot close the stream again; a failure is therefore
    // read from `error`, not from m_gif as check() does.
    if (EGifCloseFile(m_gif.release(), &error) == GIF_ERROR)
        fail(error);
    return std::move(m_bytes);
}

void GifWriter::check(int result)
{
    if (result == GIF_ERROR)
        fail(m_gif->Error);
}
