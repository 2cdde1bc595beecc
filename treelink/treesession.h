#pragma once

#include "firmware/showcodec.h"
#include "model/figurestate.h"
#include "treelink/intelhex.h"
#include "treelink/playerinstaller.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class PlayerChannel;
class SerialLine;

// What the player says of itself after a reset, and of what it stores.
struct TreeHello {
    int protocolVersion = 0;
    int playerVersion = 0;
    bool showStored = false;
    bool live = false;
    int showLength = 0;
    std::uint16_t showCrc = 0;
    int figureCount = 0;
    TreeWiring wiring;
};

// One session with the tree's board over one serial port, opened once and kept for the whole
// session, since opening it resets the board. Every call blocks until the board answered
// (run it in a thread of its own next to a window) and throws TreeLinkError, naming the port,
// when anything but the board's confirmation comes.
class TreeSession
{
public:
    // Opens the port, which resets the board. Throws TreeLinkError.
    explicit TreeSession(const QString &portName);
    ~TreeSession();
    TreeSession(const TreeSession &) = delete;
    TreeSession &operator=(const TreeSession &) = delete;

    const QString &portName() const;

    // Right after the open: puts `player` onto the board through its bootloader unless the
    // same player is there already, then waits for the player's hello.
    void start(const HexImage &player, const TreeProgress &progress);
    const TreeHello &hello() const { return m_hello; }
    bool wroteThePlayer() const { return m_wroteThePlayer; }

    // Stores the figures and the wiring as the tree's show, which it plays from power-up, and
    // returns once the board confirmed the show it stored. A list the board cannot hold is
    // refused with its size before anything is sent.
    void storeShow(const std::vector<FigureState> &figures, const TreeWiring &wiring,
                   const TreeProgress &progress);
    // Plays the figures once, from the board's next millisecond, then holds their end; the
    // stored show is untouched.
    void playLive(const std::vector<FigureState> &figures, const TreeWiring &wiring);
    // Freezes the LEDs as they are.
    void stopLive();
    // Back to the stored show, from its start.
    void resume();

    // From any thread: ends the step under way with Cancelled, unless it is
    // one the board must finish (storing a show it has whole).
    void cancel();

private:
    TreeHello askHello();
    TreeHello readHello(const std::vector<std::uint8_t> &block) const;

    std::unique_ptr<SerialLine> m_line;
    std::unique_ptr<PlayerChannel> m_channel;
    TreeHello m_hello;
    bool m_wroteThePlayer = false;
};

// The player image built with the program, from its resources.
HexImage embeddedPlayer();
