#pragma once

#include "firmware/showcodec.h"
#include "model/figurestate.h"
#include "treelink/canceltoken.h"
#include "treelink/intelhex.h"
#include "treelink/liveposition.h"
#include "treelink/playerinstaller.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class BoardClock;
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
    int source = 0xFF; // where the show plays from: TREE_FROM_SLOT_A... in board/protocol.h
    std::uint32_t generation = 0; // of the slot it plays from
    // The tick's period stored with the show, in 1/65536 timer counts (board/protocol.h).
    std::uint32_t storedTickPeriod = 0;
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
    // same player is there already, then waits for the player's hello, and reads the board's
    // clock for a moment.
    void start(const HexImage &player, const TreeProgress &progress);
    const TreeHello &hello() const { return m_hello; }
    bool wroteThePlayer() const { return m_wroteThePlayer; }

    // Stores the figures and the wiring as the tree's show, which it plays from power-up, and
    // returns once the board confirmed the show it stored. The board's tick as measured so far
    // (BoardClock::measuredPeriod) goes with it, so that the tree alone keeps the host's time. A
    // list the board cannot hold is refused with its size before anything is sent. The show goes
    // into the flash slot that does not play, through the bootloader (ShowWriter), so the board
    // restarts: it plays the new show, or after any failure the old one.
    void storeShow(const std::vector<FigureState> &figures, const TreeWiring &wiring,
                   const TreeProgress &progress);
    // Plays the figures as `start` says (see LiveStart), then holds their end; the stored show
    // is untouched. The list may be of any length: its first figures start it, the rest follow
    // while it plays, and each starts on the millisecond its predecessor ends. The tree keeps to
    // the host's schedule of the list (scheduleFigureList) on the host's clock: the board's
    // clock is measured first (a second at least since the board started) and all the while
    // the list plays, and its tick kept to the host's millisecond; a board whose clock runs more
    // than 2% off is refused (TreeLinkError::WrongClock). Returns once the list ended
    // on the board (a loop never ends), at once for a hold, or as soon as `keepGoing` says no
    // (the board then plays what it has). Should the board run out of figures before the next
    // ones reach it, it ends the play after its last whole figure and this throws
    // TreeLinkError::Refused. A rate that is not a power of two from 1/8 to 4, or a negative
    // position, throws std::invalid_argument.
    void playLive(const std::vector<FigureState> &figures, const TreeWiring &wiring,
                  const LiveStart &start, const std::function<bool()> &keepGoing = {});
    // The same from the list's start, now, at full speed.
    void playLive(const std::vector<FigureState> &figures, const TreeWiring &wiring,
                  const std::function<bool()> &keepGoing = {});
    // Freezes the LEDs as they are.
    void stopLive();

    // Reads the board's clock once, keeping its tick to the host's millisecond: for an idle
    // session, now and then.
    void keepTime();
    // Reads the board's clock until the board's current run spans `seconds`.
    void measureClock(double seconds, const std::function<bool()> &keepGoing = {});
    const BoardClock &clock() const { return *m_clock; }
    // Back to the stored show, from its start.
    void resume();

    // The job the next calls belong to: its Cancel, from any thread, ends the step under way
    // with Cancelled, unless it is one the board must finish (storing a show it
    // has whole).
    void setCancelToken(const CancelToken &token);

private:
    TreeHello askHello();
    void learnWhatPlays();
    TreeHello readHello(const std::vector<std::uint8_t> &block) const;

    std::unique_ptr<SerialLine> m_line;
    std::unique_ptr<PlayerChannel> m_channel;
    std::unique_ptr<BoardClock> m_clock;
    TreeHello m_hello;
    bool m_wroteThePlayer = false;
    // The speed the bootloader answered at when the session started; 0 when it did not (the
    // player answered without a reset), and storing a show tries both.
    std::int32_t m_bootloaderBaud = 0;
};

// The player image built with the program, from its resources.
HexImage embeddedPlayer();
