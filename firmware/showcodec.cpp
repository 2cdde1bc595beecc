#include "firmware/showcodec.h"

#include "board/protocol.h"
#include "model/ledtable.h"

#include <string>

namespace {

constexpr std::uint32_t FieldMax = 0x7FFFFFFF;

// The fewest bytes that hold a value.
int byteCount(std::uint32_t value)
{
    int bytes = 1;
    while (bytes < 4 && value >> (8 * bytes) != 0)
        ++bytes;
    return bytes;
}

void appendLe(std::vector<std::uint8_t> &bytes, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back(std::uint8_t(value >> (8 * i)));
}

std::vector<int> ledsOf(const FigureState &figure)
{
    std::vector<int> leds;
    for (const std::int32_t slot : figure.BlinkOrder) {
        if (isLedIndex(slot))
            leds.push_back(slot);
    }
    return leds;
}

void appendRecord(std::vector<std::uint8_t> &image, const FigureState &figure)
{
    const std::vector<int> leds = ledsOf(figure);
    const auto frames = std::uint32_t(figure.FrameCount);
    const auto delay = std::uint32_t(figure.DelayMs);
    const int frameBytes = byteCount(frames);
    const int delayBytes = byteCount(delay);
    image.push_back(
            std::uint8_t((leds.size() - 1) | (frameBytes - 1) << 3 | (delayBytes - 1) << 5));
    appendLe(image, frames, frameBytes);
    appendLe(image, delay, delayBytes);
    std::uint32_t packed = 0;
    for (std::size_t step = 0; step < leds.size(); ++step)
        packed |= std::uint32_t(leds[step]) << (3 * step);
    appendLe(image, packed, int(leds.size() * 3 + 7) / 8);
}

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

    std::uint32_t take(int count, const char *what)
    {
        if (m_image.size() - m_at < std::size_t(count))
            fail(std::string("the image ends inside ") + what);
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value |= std::uint32_t(m_image[m_at++]) << (8 * i);
        return value;
    }

    // A frame count or a delay: 1..2^31-1 in the fewest bytes.
    std::int32_t field(int count, const char *what)
    {
        const std::uint32_t value = take(count, what);
        if (value == 0 || value > FieldMax || byteCount(value) != count)
            fail(std::string("a figure's ") + what + " is out of range or not in its fewest bytes");
        return std::int32_t(value);
    }

    [[noreturn]] void fail(const std::string &problem) const
    {
        throw ShowError("The show image is not valid at byte " + std::to_string(m_at) + ": "
                        + problem + ".");
    }

private:
    const std::vector<std::uint8_t> &m_image;
    std::size_t m_at = 0;
};

} // namespace

bool playsOnTree(const FigureState &figure)
{
    return figure.FrameCount > 0 && figure.DelayMs > 0 && !ledsOf(figure).empty();
}

void checkWiring(const TreeWiring &wiring)
{
    for (std::size_t led = 0; led < wiring.pins.size(); ++led) {
        const int pin = wiring.pins[led];
        if (pin < TREE_PIN_MIN || pin > TREE_PIN_MAX)
            throw ShowError("LED " + std::to_string(led) + " is wired to pin " + std::to_string(pin)
                            + ", but the tree's LEDs take Arduino pins 2 to 19.");
        for (std::size_t other = 0; other < led; ++other) {
            if (wiring.pins[other] == pin)
                throw ShowError("LEDs " + std::to_string(other) + " and " + std::to_string(led)
                                + " are both wired to pin " + std::to_string(pin) + ".");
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

std::vector<std::uint8_t> encodeShow(const std::vector<FigureState> &figures,
                                     const TreeWiring &wiring, std::size_t capacity)
{
    std::vector<std::uint8_t> image = encodeWiring(wiring);
    const ShowSize size = measureShow(figures);
    if (size.figures > 0xFFFF)
        throw ShowError("The list has " + std::to_string(size.figures)
                        + " figures that play, far more than the tree holds.");
    if (size.bytes > capacity)
        throw ShowError("The " + std::to_string(size.figures) + " figures that play take "
                        + std::to_string(size.bytes) + " bytes on the tree, which holds "
                        + std::to_string(capacity) + " (at least "
                        + std::to_string((capacity - TREE_IMAGE_HEAD_SIZE) / TREE_RECORD_MAX_SIZE)
                        + " figures of any numbers).");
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
    for (int &pin : show.wiring.pins)
        pin = int(reader.take(1, "the wiring"));
    const std::uint32_t polarity = reader.take(1, "the wiring");
    if (polarity > 1)
        reader.fail("the polarity is neither 0 nor 1");
    show.wiring.litWhenHigh = polarity == 1;
    checkWiring(show.wiring);

    const std::uint32_t count = reader.take(2, "the figure count");
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::uint32_t head = reader.take(1, "a figure");
        if (head & 0x80)
            reader.fail("a figure's head has its top bit set");
        FigureState figure;
        const int steps = int(head & 7) + 1;
        figure.FrameCount = reader.field(int(head >> 3 & 3) + 1, "frame count");
        figure.DelayMs = reader.field(int(head >> 5 & 3) + 1, "delay");
        const int ledBytes = (steps * 3 + 7) / 8;
        const std::uint32_t packed = reader.take(ledBytes, "a figure's LEDs");
        if (packed >> (3 * steps) != 0)
            reader.fail("a figure's LED bytes have unused bits set");
        figure.BlinkOrder.fill(NoLed);
        for (int step = 0; step < steps; ++step)
            figure.BlinkOrder[std::size_t(step)] = std::int32_t(packed >> (3 * step) & 7);
        show.figures.push_back(figure);
    }
    if (!reader.atEnd())
        reader.fail("bytes follow the last of the " + std::to_string(count) + " figures");
    return show;
}

std::size_t showFiguresMax()
{
    return TREE_FIGURES_MAX;
}
