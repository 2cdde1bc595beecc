/*
 * Drives one playback from start to finish and turns raw X events into timed lamp changes. The
 * watch method checks the connection and extensions, writes the figure's file, starts the program,
 * polls for its window by process id, then sends pointer input and collects events until enough
 * changes came or time ran out. The free helpers wrap single X requests, and all of them share the
 * one connection that the object holds across calls. Order matters: releases are selected and
 * damage reporting is set up before the click, and the release is sent only once the look of the
 * pressed button has settled.
 */
#include "onscreenprobe.h"

#include "figurefile/figureline.h"
#include "model/ledtable.h"
#include "model/playschedule.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <poll.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>

namespace {

using std::chrono::milliseconds;

// Where the window puts things, in its client area: the lamp layer lies 8 pixels left of and
// above it, and the Test button's middle is at (544, 420).
constexpr int LampLayerInClient = -8;
// Integer division drops the half pixel: 49 / 2 is 24, which gives 544, and 25 / 2 is 12, which
// gives 420.
constexpr int TestX = 520 + 49 / 2;
constexpr int TestY = 408 + 25 / 2;
// A window that has not changed for this long has painted all it paints at start.
constexpr milliseconds SettledAfter(300);

// XCB allocates replies with malloc and leaves them to the caller, so they must go to free, not
// delete.
template<typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template<typename Reply> ReplyPtr<Reply> owned(Reply *reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

// The 0 lets the server create the atom if no client has named it yet, so XCB_ATOM_NONE here means
// that the request itself failed.
xcb_atom_t atomNamed(xcb_connection_t *c, const char *name)
{
    const auto reply = owned(xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A property's value as bytes; empty when the window has none.
std::string propertyOf(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property)
{
    // The length is counted in 4-byte units, so 256 reads at most 1024 bytes and a longer value is
    // cut there.
    const auto reply = owned(xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr));
    if (!reply)
        return {};
    return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
                       std::size_t(xcb_get_property_value_length(reply.get())));
}

// The program's main window: a viewable top-level window of its process titled "Pinelume".
xcb_window_t findWindow(xcb_connection_t *c, xcb_window_t root, std::uint32_t pid)
{
    const xcb_atom_t pidAtom = atomNamed(c, "_NET_WM_PID");
    // The tree reply lists the root's direct children only; windows nested deeper are not
    // searched.
    const auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree)
        return XCB_WINDOW_NONE;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb_window_t window = children[i];
        const std::string windowPid = propertyOf(c, window, pidAtom);
        // The property holds a 32-bit number that arrives in this client's byte order, so its
        // bytes compare directly with pid. The size test comes first, as a window without the
        // property yields an empty string.
        if (windowPid.size() != 4 || std::memcmp(windowPid.data(), &pid, 4) != 0)
            continue;
        const auto attributes = owned(
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE
            && propertyOf(c, window, XCB_ATOM_WM_NAME) == "Pinelume")
            return window;
    }
    return XCB_WINDOW_NONE;
}

// The LED whose lamp square a change of the window touches, or -1.
int ledTouchedBy(const xcb_rectangle_t &area)
{
    for (int led = 0; led < LedCount; ++led) {
        const LampRect lamp = LampRectAt(LedTable[led].position);
        const int x1 = lamp.x1 + LampLayerInClient;
        const int y1 = lamp.y1 + LampLayerInClient;
        const int x2 = lamp.x2 + LampLayerInClient;
        const int y2 = lamp.y2 + LampLayerInClient;
        // The rectangles are half open, so sharing an edge is no touch: an area with x 10 and
        // width 5 ends at 15 and misses a lamp that starts at 15. An area over several lamps
        // yields only the first in table order.
        if (area.x < x2 && x1 < area.x + area.width && area.y < y2 && y1 < area.y + area.height)
            return led;
    }
    return -1;
}

// The events the probe asks for: the window's changes and the releases of a mouse button.
struct Events {
    // The server assigns extension codes at run time, so both fields are filled from its extension
    // data.
    std::uint8_t damage;
    std::uint8_t xinputOpcode;

    bool isDamage(const xcb_generic_event_t &event) const
    {
        // The top bit marks events that another client sent with SendEvent; masking it off leaves
        // the plain event code.
        return (event.response_type & 0x7f) == damage;
    }
    bool isRelease(const xcb_generic_event_t &event) const
    {
        // XInput 2 events share one generic code and are told apart by extension opcode and event
        // type, which are read only after that code has matched.
        const auto &generic = reinterpret_cast<const xcb_ge_generic_event_t &>(event);
        return (event.response_type & 0x7f) == XCB_GE_GENERIC && generic.extension == xinputOpcode
               && generic.event_type == XCB_INPUT_RAW_BUTTON_RELEASE;
    }
};

// Reads the events that come before `deadline`, calling `onEvent` with each and the moment it
// came; stops early when `onEvent` returns false.
template<typename OnEvent>
void readEvents(xcb_connection_t *c, OnEvent onEvent, OnScreenProbe::Clock::time_point deadline)
{
    pollfd fd { xcb_get_file_descriptor(c), POLLIN, 0 };
    for (;;) {
        // The queue is emptied before any wait, because XCB may already have read events off the
        // socket while fetching a reply, and poll would not wake for those.
        while (const auto event = owned(xcb_poll_for_event(c))) {
            if (!onEvent(*event, OnScreenProbe::Clock::now()))
                return;
        }
        // Rounding up keeps a remainder of 0.4 ms as a 1 ms wait; rounding down would give 0 and
        // return before the deadline.
        const auto left = std::chrono::ceil<milliseconds>(deadline - OnScreenProbe::Clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(c))
            return;
        poll(&fd, 1, int(left.count()));
    }
}

// For a button the detail is its number; for motion, 0 means that x and y are absolute positions
// on the root.
void fakeInput(xcb_connection_t *c, xcb_window_t root, std::uint8_t type, std::uint8_t detail,
               std::int16_t x = 0, std::int16_t y = 0)
{
    xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, root, x, y, 0);
    // Requests wait in a client-side buffer, and polling for events does not send them, so the
    // input must be flushed here to happen now.
    xcb_flush(c);
}

} // namespace

void OnScreenProbe::Disconnect::operator()(xcb_connection_t *connection) const
{
    xcb_disconnect(connection);
}

// A failed xcb_connect still returns an object, with its error set, so failure surfaces in watch
// and not here.
OnScreenProbe::OnScreenProbe(std::string executable, std::string folder)
    : m_connection(xcb_connect(nullptr, nullptr))
    , m_executable(std::move(executable))
    , m_folder(std::move(folder))
{
}

OnScreenProbe::~OnScreenProbe() = default;

std::optional<OnScreenProbe::Playback> OnScreenProbe::watch(const FigureState &figure,
                                                            std::size_t expectedChanges)
{
    xcb_connection_t *const c = m_connection.get();
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "onscreen: cannot connect to the X display\n");
        return std::nullopt;
    }
    // These records belong to the connection's cache and must not be freed, unlike replies.
    const xcb_query_extension_reply_t *damageExtension = xcb_get_extension_data(c, &xcb_damage_id);
    const xcb_query_extension_reply_t *testExtension = xcb_get_extension_data(c, &xcb_test_id);
    const xcb_query_extension_reply_t *inputExtension = xcb_get_extension_data(c, &xcb_input_id);
    if (!damageExtension || !damageExtension->present || !testExtension || !testExtension->present
        || !inputExtension || !inputExtension->present) {
        std::fprintf(stderr,
                     "onscreen: the X server lacks the DAMAGE, XTEST or XInput extension\n");
        return std::nullopt;
    }
    std::free(xcb_damage_query_version_reply(
            c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
    // Announcing 2.1 or later makes the server deliver raw events even during another client's
    // grab, and a pressed button starts such a grab for the client that gets the press.
    std::free(xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr));
    const Events events { std::uint8_t(damageExtension->first_event + XCB_DAMAGE_NOTIFY),
                          inputExtension->major_opcode };
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Raw events go to every client that asks, whoever holds the pointer.
    struct {
        // The request expects the mask words right behind this header, so the two fields must stay
        // adjacent and in this order; the 1 counts 4-byte words.
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } releases { { XCB_INPUT_DEVICE_ALL, 1 }, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE };
    xcb_input_xi_select_events(c, root, 1, &releases.head);

    // The figure as Save writes it; the program opens a file named on its command line.
    const std::string path = m_folder + "/onscreen.txt";
    // The stream is a temporary, closed at the end of this statement, so the file is written out
    // before the program starts.
    std::ofstream(path, std::ios::binary) << FigureCallLine(figure, "Onscreen") << "\r\n";

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Forces an X11 window; in a Wayland session Qt might otherwise pick a platform whose window
    // this X connection cannot see.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QString::fromStdString(m_executable), { QString::fromStdString(path) });
    if (!program.waitForStarted(10000)) {
        std::fprintf(stderr, "onscreen: cannot start %s\n", m_executable.c_str());
        return std::nullopt;
    }
    const auto pid = std::uint32_t(program.processId());
    // Ends the program on every return below. It is declared after the process, so it is destroyed
    // first, while the process object still exists.
    struct Ender {
        QProcess &program;
        ~Ender()
        {
            program.terminate();
            if (!program.waitForFinished(5000))
                program.kill();
            program.waitForFinished(5000);
        }
    } ender { program };

    xcb_window_t window = XCB_WINDOW_NONE;
    // Looks every 20 ms, since the window appears some time after the process has started.
    for (const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(30);
         window == XCB_WINDOW_NONE && Clock::now() < giveUp;) {
        std::this_thread::sleep_for(milliseconds(20));
        window = findWindow(c, root, pid);
    }
    if (window == XCB_WINDOW_NONE) {
        std::fprintf(stderr, "onscreen: the window never showed\n");
        return std::nullopt;
    }

    const xcb_damage_damage_t damage = xcb_generate_id(c);
    // Raw rectangles report each drawing operation, even over an area already damaged. The other
    // levels stay silent about such an area until the damage is subtracted, which would hide a
    // lamp that is redrawn in place.
    xcb_damage_create(c, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // Returns once no change came for SettledAfter, or at giveUp. A change 120 ms in moves the end
    // from 300 to 420 ms. Events read here are dropped, so they never count as lamp changes.
    const auto settle = [&](Clock::time_point giveUp) {
        Clock::time_point quietSince = Clock::now();
        while (Clock::now() < giveUp && Clock::now() - quietSince < SettledAfter) {
            readEvents(
                    c,
                    [&](const xcb_generic_event_t &event, Clock::time_point at) {
                        if (events.isDamage(event))
                            quietSince = at;
                        return true;
                    },
                    std::min(giveUp, quietSince + SettledAfter));
        }
    };
    settle(Clock::now() + std::chrono::seconds(10));

    const auto origin = owned(xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
    if (!origin)
        return std::nullopt;
    // With the client area at (100, 50) on the root, the pointer goes to (644, 470).
    const auto x = std::int16_t(origin->dst_x + TestX);
    const auto y = std::int16_t(origin->dst_y + TestY);
    // The pointer comes to the button and presses it; the press only changes the button's look.
    fakeInput(c, root, XCB_MOTION_NOTIFY, 0, x, y);
    settle(Clock::now() + std::chrono::seconds(2));
    fakeInput(c, root, XCB_BUTTON_PRESS, 1);
    settle(Clock::now() + std::chrono::seconds(2));

    Playback playback;
    // Taken before the request goes out, so that the time spent sending it counts towards the
    // delay.
    playback.sentAt = Clock::now();
    fakeInput(c, root, XCB_BUTTON_RELEASE, 1);

    const std::int64_t durationMs = schedulePlayback(figure).durationMs();
    bool released = false;
    readEvents(
            c,
            [&](const xcb_generic_event_t &event, Clock::time_point at) {
                // Only the first release sets the time; a later one must not overwrite it.
                if (events.isRelease(event) && !released) {
                    playback.clickedAt = at;
                    released = true;
                } else if (events.isDamage(event)) {
                    // The area is relative to the window, which is the client-area frame that
                    // ledTouchedBy works in.
                    const auto &damage = reinterpret_cast<const xcb_damage_notify_event_t &>(event);
                    const int led = ledTouchedBy(damage.area);
                    // Changes away from the lamps, such as the button springing back, are skipped.
                    // Both vectors grow together, so equal indexes describe the same change.
                    if (led >= 0) {
                        playback.changedAt.push_back(at);
                        playback.led.push_back(led);
                    }
                }
                return playback.changedAt.size() < expectedChanges;
            },
            playback.sentAt + milliseconds(durationMs) + std::chrono::seconds(3));
    // The connection outlives this call, so the damage object is released here, while the window
    // still exists.
    xcb_damage_destroy(c, damage);
    xcb_flush(c);
    if (!released) {
        std::fprintf(stderr, "onscreen: the X server never handed the click out\n");
        return std::nullopt;
    }
    return playback;
}
