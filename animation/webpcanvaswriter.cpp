/*
 * Assembles an animated WebP by cutting finished WebP files into chunks and rewrapping them. The
 * constructor turns the still first frame into an ANMF chunk in m_frames, and appendFrames() adds
 * the later frames with their positions moved to the canvas. finish() puts the file header, VP8X
 * and ANIM in front of m_frames. Frames play in the order they were appended, so the runs must
 * come in playback order.
 */
#include "animation/webpcanvaswriter.h"

#include "animation/animationmessages.h"
#include "model/pinelumeerror.h"

#include <vector>

namespace {

// Both views point into the file given to chunksOf() and are valid as long as its bytes are.
struct Chunk {
    std::string_view fourcc;
    std::string_view payload;
};

// In ANMF: X and Y (halved), width - 1, height - 1 and duration, 24 bits each, then the flags.
constexpr std::size_t FrameHeaderSize = 16;
constexpr char DoNotBlend = 0x2;
constexpr char DisposeToBackground = 0x1;
// In VP8X: the flags, 24 reserved bits, then the canvas's width - 1 and height - 1.
constexpr std::size_t CanvasChunkSize = 10;
constexpr char HasAlpha = 0x10;
constexpr char IsAnimation = 0x2;

[[noreturn]] void unexpectedLayout()
{
    throw PinelumeError(PinelumeError::Kind::Export,
                        Message::of<AnimationMessage::WebPUnexpectedLayout>());
}

// Starts at the highest byte and shifts down to the lowest: the bytes 34 12 00 give 0x1234. The
// cast keeps a char above 0x7f from being sign-extended. The caller makes sure that `length` bytes
// exist at `at`.
std::uint32_t readLittleEndian(std::string_view bytes, std::size_t at, int length)
{
    std::uint32_t value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = value << 8 | std::uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

// Overwrites bytes that must already be there, and drops whatever does not fit into `length`
// bytes.
void writeLittleEndian(std::string &bytes, std::size_t at, std::uint32_t value, int length)
{
    for (int i = 0; i < length; ++i)
        bytes[at + std::size_t(i)] = char(value >> (8 * i) & 0xff);
}

std::vector<Chunk> chunksOf(std::string_view file)
{
    if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.substr(8, 4) != "WEBP")
        unexpectedLayout();
    std::vector<Chunk> chunks;
    std::size_t at = 12;
    while (at < file.size()) {
        if (file.size() - at < 8)
            unexpectedLayout();
        const std::size_t size = readLittleEndian(file, at + 4, 4);
        // Compares with what is left rather than adding to `at`, so a huge size cannot wrap round
        // and pass.
        if (file.size() - at - 8 < size)
            unexpectedLayout();
        chunks.push_back({ file.substr(at, 4), file.substr(at + 8, size) });
        // The stored size leaves out the padding byte: a chunk of size 5 at 12 is followed by one
        // at 12 + 8 + 5 + 1 = 26. If the last padding byte is absent, `at` ends one past the file
        // and the loop still stops.
        at += 8 + size + (size & 1);
    }
    return chunks;
}

void appendChunk(std::string &bytes, std::string_view fourcc, std::string_view payload)
{
    bytes += fourcc;
    const std::size_t sizeAt = bytes.size();
    bytes.append(4, '\0');
    writeLittleEndian(bytes, sizeAt, std::uint32_t(payload.size()), 4);
    bytes += payload;
    if (payload.size() & 1)
        bytes += '\0';
}

} // namespace

WebPCanvasWriter::WebPCanvasWriter(QSize canvas, std::string_view firstFrame,
                                   std::int64_t firstDurationMs)
    : m_canvas(canvas)
{
    // Drawn over nothing, in place of whatever the canvas showed.
    std::string frame(FrameHeaderSize, '\0');
    // X and Y stay 0, the canvas's corner. Sizes are stored less one: a width of 640 becomes 639,
    // the bytes 7f 02 00. The duration must fit 24 bits, which the caller checks.
    writeLittleEndian(frame, 6, std::uint32_t(canvas.width() - 1), 3);
    writeLittleEndian(frame, 9, std::uint32_t(canvas.height() - 1), 3);
    writeLittleEndian(frame, 12, std::uint32_t(firstDurationMs), 3);
    frame[15] = DoNotBlend;
    for (const Chunk &chunk : chunksOf(firstFrame)) {
        // VP8X describes a whole file and has no place inside a frame; finish() writes the one for
        // the canvas.
        if (chunk.fourcc != "VP8X")
            appendChunk(frame, chunk.fourcc, chunk.payload);
    }
    appendChunk(m_frames, "ANMF", frame);
}

void WebPCanvasWriter::appendFrames(std::string_view areaAnimation, QPoint origin)
{
    bool repeated = true;
    for (const Chunk &chunk : chunksOf(areaAnimation)) {
        if (chunk.fourcc == "VP8X") {
            if (chunk.payload.size() != CanvasChunkSize)
                unexpectedLayout();
            // One area animation with alpha is enough to set the flag for the whole canvas.
            m_alpha |= (chunk.payload[0] & HasAlpha) != 0;
        } else if (chunk.fourcc == "ANMF") {
            if (chunk.payload.size() < FrameHeaderSize)
                unexpectedLayout();
            // The first ANMF repeats a frame that is already in m_frames, so it is checked and
            // left out.
            if (repeated) {
                // The frames after it must not count on its area being cleared.
                if (chunk.payload[15] & DisposeToBackground)
                    unexpectedLayout();
                repeated = false;
                continue;
            }
            std::string frame(chunk.payload);
            // Positions are stored halved, so the origin is halved too: a stored 4 (pixel 8) in an
            // area starting at 10 becomes 4 + 5 = 9, pixel 18. An odd origin would lose a pixel
            // here.
            const std::uint32_t x = readLittleEndian(frame, 0, 3) + std::uint32_t(origin.x() / 2);
            const std::uint32_t y = readLittleEndian(frame, 3, 3) + std::uint32_t(origin.y() / 2);
            writeLittleEndian(frame, 0, x, 3);
            writeLittleEndian(frame, 3, y, 3);
            appendChunk(m_frames, chunk.fourcc, frame);
        }
    }
    if (repeated)
        unexpectedLayout(); // not an animation
}

std::string WebPCanvasWriter::finish()
{
    std::string canvas(CanvasChunkSize, '\0');
    canvas[0] = char(IsAnimation | (m_alpha ? HasAlpha : 0));
    writeLittleEndian(canvas, 4, std::uint32_t(m_canvas.width() - 1), 3);
    writeLittleEndian(canvas, 7, std::uint32_t(m_canvas.height() - 1), 3);
    std::string loops(6, '\0');
    writeLittleEndian(loops, 0, 0xff000000, 4); // opaque black, hidden by the first frame
    // A loop count of 0: forever.

    std::string file = "RIFF    WEBP";
    appendChunk(file, "VP8X", canvas);
    appendChunk(file, "ANIM", loops);
    file += m_frames;
    // The RIFF size counts what follows the tag and the size itself, hence the 8 less. It replaces
    // the four spaces once the length is known.
    writeLittleEndian(file, 4, std::uint32_t(file.size() - 8), 4);
    return file;
}
