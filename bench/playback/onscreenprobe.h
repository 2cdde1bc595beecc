#pragma once

#include "model/figurestate.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Watches the real program play a figure, from a separate X client, as a user's eyes would:
// the program is started with the figure's file, the Test button is clicked through XTest, and
// the DAMAGE extension reports each time the window's pixels change at the X server. A change
// of a lamp's square is a lamp change. XInput 2 reports when the server hands the click out.
//
// The probe stays connected between playbacks: were it the X server's last client, the server
// would reset as it hung up, and refuse the next connection for a while.
struct xcb_connection_t;

class OnScreenProbe
{
public:
    using Clock = std::chrono::steady_clock;

    struct Playback {
        // When the release of the Test click was sent to the X server, and when the server
        // handed it out to its clients, the program among them: when the click reached the
        // program (the probe hears of it as a raw XInput event, as the program hears of it).
        Clock::time_point sentAt;
        Clock::time_point clickedAt;
        // Each lamp change, in order, and the LED whose lamp it touched.
        std::vector<Clock::time_point> changedAt;
        std::vector<int> led;
    };

    // `executable` is the program; `folder` a writable folder for the figure's file.
    OnScreenProbe(std::string executable, std::string folder);
    ~OnScreenProbe();

    // Starts the program with `figure`, clicks Test and records the lamp changes until
    // `expectedChanges` came or the playback is long over; ends the program. nullopt, with a
    // reason on stderr, when the window never showed, the click was never handed out or the
    // X server lacks an extension.
    std::optional<Playback> watch(const FigureState &figure, std::size_t expectedChanges);

private:
    struct Disconnect {
        void operator()(xcb_connection_t *connection) const;
    };

    std::unique_ptr<xcb_connection_t, Disconnect> m_connection;
    std::string m_executable;
    std::string m_folder;
};
