/*
 * Packs a wiring and the figures that take time to play into a byte image, and unpacks such an
 * image with every field checked. The image holds a pin for each LED, the polarity, a two-byte
 * figure count and then one record of varying length for each figure. encodeShow measures before
 * it appends, so recordSize and appendRecord must agree, and playsOnTree must pick the figures in
 * both steps or the stored count would be wrong. decodeShow reads through ImageReader, whose
 * position also gives the byte number in errors.
 */
#include "firmware/showcodec.h"

#include "board/protocol.h"
#include "firmware/firmwaremessages.h"
#include "model/ledtable.h"
#include "model/playschedule.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::uint32_t FieldMax = 0x7FFFFFFF;

// The fewest bytes that hold a value.
int byteCount(std::uint32_t value)
{
    int bytes = 1;
    // Zero still takes one byte. The test of `bytes` comes first because a shift by 32 would be
    // undefined for a 32-bit value.
    while (bytes < 4 && value >> (8 * bytes) != 0)
        ++bytes;
    return bytes;
}

// Lowest byte first: 300 in two bytes is 2C 01.
void appendLe(std::vector<std::uint8_t> &bytes, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back(std::uint8_t(value >> (8 * i)));
}

// Keeps order and repeats but drops slots without an LED, so an empty slot between two LEDs does
// not survive encoding and decoding.
std::vector<int> ledsOf(const FigureState &figure)
{
    std::vector<int> leds;
    for (const std::int32_t slot : figure.BlinkOrder) {
        if (isLedIndex(slot))
            leds.push_back(slot);
    }
    return leds;
}

// Needs at least one LED, because the head stores the count less one; the callers let through only
// figures that pass playsOnTree.
void appendRecord(std::vector<std::uint8_t> &image, const FigureState &figure)
{
    const std::vector<int> leds = ledsOf(figure);
    const auto frames = std::uint32_t(figure.FrameCount);
    const auto delay = std::uint32_t(figure.DelayMs);
    const int frameBytes = byteCount(frames);
    const int delayBytes = byteCount(delay);
    // Bits 0 to 2 hold the LED count, 3 and 4 the bytes of the frame count, 5 and 6 those of the
    // delay, each less one; bit 7 stays 0. Three LEDs, 10 frames and 300 ms give 2 | 0 | 1 << 5,
    // which is 0x22.
    image.push_back(
            std::uint8_t((leds.size() - 1) | (frameBytes - 1) << 3 | (delayBytes - 1) << 5));
    appendLe(image, frames, frameBytes);
    appendLe(image, delay, delayBytes);
    // Three bits for each LED, the first lowest: LEDs 1, 2, 7 give 1 + 16 + 448 = 0x1D1, nine
    // bits, stored as D1 01. Eight LEDs fill 24 bits, so 32 are enough.
    std::uint32_t packed = 0;
    for (std::size_t step = 0; step < leds.size(); ++step)
        packed |= std::uint32_t(leds[step]) << (3 * step);
    appendLe(image, packed, int(leds.size() * 3 + 7) / 8);
}

// Must match what appendRecord writes: the figure of 10 frames, 300 ms and three LEDs takes 1 + 1
// + 2 + 2 = 6 bytes.
std::size_t recordSize(const FigureState &figure)
{
    return std::size_t(1 + byteCount(std::uint32_t(figure.FrameCount))
                       + byteCount(std::uint32_t(figure.DelayMs)))
           + (ledsOf(figure).size() * 3 + 7) / 8;
}

// Reads the image as the player does, one checked field at a time.
class ImageReader
{
public:
    explicit ImageReader(const std::vector<std::uint8_t> &image)
        : m_image(image)
    {
    }

    bool atEnd() const { return m_at == m_image.size(); }

    std::uint32_t take(int count, const Message &what)
    {
        // m_at never passes the image's size, so the subtraction cannot wrap. A failed read leaves
        // m_at at the start of the field.
        if (m_image.size() - m_at < std::size_t(count))
            fail(Message::of<FirmwareMessage::ImageEndsInside>(what));
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value |= std::uint32_t(m_image[m_at++]) << (8 * i);
        return value;
    }

    // A frame count or a delay: 1..2^31-1 in the fewest bytes.
    std::int32_t field(int count, const Message &what)
    {
        const std::uint32_t value = take(count, what);
        // Refusing spare bytes leaves each value one valid form: 10 stored as 0A 00 fails, since
        // one byte holds it.
        if (value == 0 || value > FieldMax || byteCount(value) != count)
            fail(Message::of<FirmwareMessage::FieldOutOfRange>(what));
        return std::int32_t(value);
    }

    [[noreturn]] void fail(Message problem) const
    {
        throw ShowError(Message::of<FirmwareMessage::ShowImageNotValid>(m_at, std::move(problem)));
    }

private:
    // A reference, so the image must outlive the reader.
    const std::vector<std::uint8_t> &m_image;
    std::size_t m_at = 0;
};

} // namespace

const TreeWiring &defaultTreeWiring()
{
    // Built once, on first use; the byte after the pins is the polarity.
    static const TreeWiring wiring = [] {
        constexpr std::uint8_t image[TREE_WIRING_SIZE] = TREE_DEFAULT_WIRING;
        TreeWiring made { {}, image[LedCount] == 1 };
        std::copy(image, image + LedCount, made.pins.begin());
        return made;
    }();
    return wiring;
}

bool playsOnTree(const FigureState &figure)
{
    return schedulePlayback(figure).takesTime();
}

void checkWiring(const TreeWiring &wiring)
{
    for (std::size_t led = 0; led < wiring.pins.size(); ++led) {
        const int pin = wiring.pins[led];
        if (pin < TREE_PIN_MIN || pin > TREE_PIN_MAX)
            throw ShowError(Message::of<FirmwareMessage::PinOutOfRange>(led, pin));
        // Looks only at earlier LEDs, so each pair is compared once and the message names the
        // lower LED first.
        for (std::size_t other = 0; other < led; ++other) {
            if (wiring.pins[other] == pin)
                throw ShowError(Message::of<FirmwareMessage::PinUsedTwice>(other, led, pin));
        }
    }
}

ShowSize measureShow(const std::vector<FigureState> &figures)
{
    ShowSize size;
    size.bytes = TREE_IMAGE_HEAD_SIZE;
    for (const FigureState &figure : figures) {
        if (playsOnTree(figure)) {
            ++size.figures;
            size.bytes += recordSize(figure);
        }
    }
    size.capacity = TREE_SHOW_CAPACITY;
    size.figuresMax = showFiguresMax();
    return size;
}

std::vector<std::uint8_t> encodeWiring(const TreeWiring &wiring)
{
    // Must come before the casts below, which would silently cut a pin number too large for a
    // byte.
    checkWiring(wiring);
    std::vector<std::uint8_t> bytes;
    for (const int pin : wiring.pins)
        bytes.push_back(std::uint8_t(pin));
    bytes.push_back(wiring.litWhenHigh ? 1 : 0);
    return bytes;
}

std::vector<std::vector<std::uint8_t>> encodeRecords(const std::vector<FigureState> &figures)
{
    std::vector<std::vector<std::uint8_t>> records;
    for (const FigureState &figure : figures) {
        if (playsOnTree(figure)) {
            records.emplace_back();
            appendRecord(records.back(), figure);
        }
    }
    return records;
}

int lowestTreePin()
{
    return TREE_PIN_MIN;
}

int highestTreePin()
{
    return TREE_PIN_MAX;
}

std::vector<std::uint8_t> encodeShow(const std::vector<FigureState> &figures,
                                     const TreeWiring &wiring, std::size_t capacity)
{
    // Checks the wiring too, so a bad pin is reported before a show that is too large.
    std::vector<std::uint8_t> image = encodeWiring(wiring);
    const ShowSize size = measureShow(figures);
    if (size.figures > 0xFFFF)
        throw ShowError(Message::of<FirmwareMessage::TooManyPlayingFigures>(size.figures));
    if (size.bytes > capacity)
        throw ShowError(Message::of<FirmwareMessage::ShowTooLarge>(
                size.figures, size.bytes, capacity,
                (capacity - TREE_IMAGE_HEAD_SIZE) / TREE_RECORD_MAX_SIZE));
    appendLe(image, std::uint32_t(size.figures), 2);
    for (const FigureState &figure : figures) {
        if (playsOnTree(figure))
            appendRecord(image, figure);
    }
    return image;
}

std::vector<std::uint8_t> encodeShow(const std::vector<FigureState> &figures,
                                     const TreeWiring &wiring)
{
    return encodeShow(figures, wiring, TREE_SHOW_CAPACITY);
}

DecodedShow decodeShow(const std::vector<std::uint8_t> &image)
{
    ImageReader reader(image);
    DecodedShow show;
    const Message wiring = Message::of<FirmwareMessage::ImagePartWiring>();
    for (int &pin : show.wiring.pins)
        pin = int(reader.take(1, wiring));
    const std::uint32_t polarity = reader.take(1, wiring);
    if (polarity > 1)
        reader.fail(Message::of<FirmwareMessage::PolarityNotZeroOrOne>());
    show.wiring.litWhenHigh = polarity == 1;
    // Faults found here are thrown without a byte position, unlike those that go through the
    // reader.
    checkWiring(show.wiring);

    const std::uint32_t count
            = reader.take(2, Message::of<FirmwareMessage::ImagePartFigureCount>());
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::uint32_t head = reader.take(1, Message::of<FirmwareMessage::ImagePartFigure>());
        if (head & 0x80)
            reader.fail(Message::of<FirmwareMessage::HeadTopBitSet>());
        FigureState figure;
        const int steps = int(head & 7) + 1;
        figure.FrameCount = reader.field(int(head >> 3 & 3) + 1,
                                         Message::of<FirmwareMessage::ImagePartFrameCount>());
        figure.DelayMs = reader.field(int(head >> 5 & 3) + 1,
                                      Message::of<FirmwareMessage::ImagePartDelay>());
        const int ledBytes = (steps * 3 + 7) / 8;
        const std::uint32_t packed
                = reader.take(ledBytes, Message::of<FirmwareMessage::ImagePartLeds>());
        // Three LEDs use 9 of 16 bits, so the upper seven must be zero.
        if (packed >> (3 * steps) != 0)
            reader.fail(Message::of<FirmwareMessage::LedBytesUnusedBits>());
        // A record holds only real LEDs, so they fill the first slots and the rest stay NoLed.
        figure.BlinkOrder.fill(NoLed);
        for (int step = 0; step < steps; ++step)
            figure.BlinkOrder[std::size_t(step)] = std::int32_t(packed >> (3 * step) & 7);
        show.figures.push_back(figure);
    }
    if (!reader.atEnd())
        reader.fail(Message::of<FirmwareMessage::BytesAfterLastFigure>(count));
    return show;
}

std::size_t showFiguresMax()
{
    return TREE_FIGURES_MAX;
}
