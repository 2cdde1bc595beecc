"""What a screen reader sees of the real program.

Run inside an X server and a D-Bus session bus of their own (see CMakeLists.txt), with the
program, xdotool and the accessibility bus launcher as arguments. Starts the accessibility bus
(AT-SPI), then Pinelume with its accessibility on, and reads the window's tree of accessible
objects as a screen reader does, through pyatspi:

- every object the user can see has a name;
- the eleven fields have eleven different names, those that say what each one holds;
- each LED toggle tells its LED's state, and the state follows the LED: not shown yet, dark
  after its key (Alt and the LED's digit), lit after the screen reader presses it, dark again
  when undone; the picture's description tells the same;
- the show panel beside the picture, opened with a show of two figures, names each cell of its
  list after the figure of its row first, and shows its timeline as a slider whose value is the
  play's position out of the show's length.

Prints what it found, and every fault; exits 1 on any fault.
"""

import os
import subprocess
import sys
import tempfile
import time

FIELD_NAMES = {"Frame count (NB_Trame)", "Delay in ms (MilliSec)", "Figure name"} | {
    f"Blink order, step {step}" for step in range(1, 9)
}
LED_COUNT = 8

faults = []


def fault(text):
    faults.append(text)
    print("FAIL:", text)


def wait_for(what, timeout=10.0):
    """Polls what() until it returns something true; returns that, or what it last returned."""
    end = time.monotonic() + timeout
    while True:
        found = what()
        if found or time.monotonic() > end:
            return found
        time.sleep(0.02)


def bus_name_has_owner(name):
    from gi.repository import Gio, GLib

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus", "NameHasOwner", GLib.Variant("(s)", (name,)),
                          GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE, 1000, None)
    return reply.unpack()[0]


def walk(node, path=()):
    """Every object under node, with the roles and names that lead to it."""
    here = path + (f"{node.getRoleName()} '{node.name}'",)
    yield node, here
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child, here)


def is_main_window(name):
    """The window's title: "Pinelume", or "SHOW — Pinelume" once a show is open."""
    return name == "Pinelume" or name.endswith(" \u2014 Pinelume")


def find_application(pyatspi):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is None or application.name != "pinelume":
            continue
        # The window makes its controls before it shows.
        for window in range(application.childCount):
            frame = application.getChildAtIndex(window)
            if frame is not None and is_main_window(frame.name) and frame.getState().contains(
                    pyatspi.STATE_SHOWING):
                return application
    return None


def check_names(pyatspi, application):
    shown = [(node, path) for node, path in walk(application)
             if node.getState().contains(pyatspi.STATE_SHOWING)]
    # Qt lists the scroll bars a memo never shows too; no screen reader presents those. A table's
    # first child is the corner between its headers, a pane Qt gives no name (the show's list
    # has it switched off; select all is Ctrl+A).
    unnamed = [path for node, path in shown if not node.name and not (
        node.getRoleName() == "panel" and node.parent.getRoleName() == "table"
        and node.getIndexInParent() == 0)]
    controls = [node for node, _ in shown if node.getRoleName() in ("push button", "text")]
    print(f"{len(shown)} objects shown, {len(controls)} of them controls; {len(unnamed)} unnamed")
    for path in unnamed:
        fault("no name: " + " / ".join(path))

    # The fields are the editable texts of one line; two memos that label columns can be edited
    # too, as in the original program.
    fields = [node.name for node, _ in shown if node.getRoleName() == "text"
              and node.getState().contains(pyatspi.STATE_EDITABLE)
              and not node.getState().contains(pyatspi.STATE_MULTI_LINE)]
    if len(fields) != 11 or set(fields) != FIELD_NAMES:
        fault(f"the fields are named {sorted(fields)}, not {sorted(FIELD_NAMES)}")
    return {node.name: node for node, _ in shown}


def check_toggles(named, xdotool):
    found = subprocess.run([xdotool, "search", "--name", "Pinelume$"], capture_output=True,
                           text=True, check=True).stdout.split()
    window = next(id for id in found if is_main_window(subprocess.run(
        [xdotool, "getwindowname", id], capture_output=True, text=True).stdout.strip()))
    subprocess.run([xdotool, "windowfocus", "--sync", window], check=True)
    # The designer's keys work where the focus is in the designer.
    named["Frame count (NB_Trame)"].queryComponent().grabFocus()

    def expect(toggle, state, after):
        if not wait_for(lambda: toggle.description == state, 5.0):
            fault(f"{toggle.name} says '{toggle.description}' after {after}, not '{state}'")

    for led in range(LED_COUNT):
        toggle = named.get(f"LED {led} toggle")
        if toggle is None:
            fault(f"no control named 'LED {led} toggle'")
            continue
        action = toggle.queryAction()
        key = action.getKeyBinding(0)
        if key != f"Alt+{led}":
            fault(f"{toggle.name} has the key '{key}', not 'Alt+{led}'")
        expect(toggle, "Not shown yet", "the start")
        subprocess.run([xdotool, "key", f"alt+{led}"], check=True)
        expect(toggle, "Dark", f"alt+{led}")
        action.doAction(0)
        expect(toggle, "Lit", "the screen reader pressed it")

    subprocess.run([xdotool, "key", "ctrl+z"], check=True)
    last = named.get(f"LED {LED_COUNT - 1} toggle")
    if last is not None:
        expect(last, "Dark", "ctrl+z")

    picture = named.get("Tree picture")
    lit = ", ".join(f"LED {led}" for led in range(LED_COUNT - 1))
    described = f"Lit: {lit}. Dark: LED {LED_COUNT - 1}."
    if picture is None:
        fault("no control named 'Tree picture'")
    elif described not in picture.description:
        fault(f"the picture is described as '{picture.description}', without '{described}'")


# Red lights two lamps in turn three times, 200 ms each way: 2.4 s; Star its eight lamps once,
# 100 ms each way: 1.6 s.
SHOW = {"name": "Party.txt", "figures": ["Red", "Star"], "ms": 4000,
        "lines": "SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red\r\n"
                 "SomeOne (1,0,1,2,3,4,5,6,7,100);     //Star\r\n"}


def check_show(pyatspi, application):
    title = SHOW["name"] + " \u2014 Pinelume"
    frames = [application.getChildAtIndex(index) for index in range(application.childCount)]
    window = next((frame for frame in frames if frame is not None and frame.name == title), None)
    if window is None:
        fault(f"no window named '{title}' on the accessibility bus")
        return
    show = next((node for node, _ in walk(window) if node.getRoleName() == "table"
                 and node.name == "Figures of the show"), None)
    if show is None:
        fault("no list named 'Figures of the show' in the window")
        return
    cells = [node.name for node, _ in walk(show) if node.getRoleName() == "table cell"]
    by_figure = {figure: [name for name in cells if name.startswith(figure)]
                 for figure in SHOW["figures"]}
    print(f"the show's list: {len(cells)} cells, " + ", ".join(
        f"{len(named)} named after {figure}" for figure, named in by_figure.items()))
    for figure, named in by_figure.items():
        if not named:
            fault(f"no cell of the show's list is named after {figure}")
    strays = [name for name in cells if not any(name.startswith(f) for f in SHOW["figures"])]
    for name in strays[:5]:
        fault(f"a cell of the show's list is named '{name}', not after its figure")
    check_timeline(window)


def check_timeline(window):
    """The timeline is a slider whose value is the play's position, out of the show's length."""
    sliders = [node for node, _ in walk(window)
               if node.getRoleName() == "slider" and node.name == "Timeline"]
    if len(sliders) != 1:
        fault(f"{len(sliders)} sliders named 'Timeline' in the window, not one")
        return
    value = sliders[0].queryValue()
    print(f"the timeline: {value.currentValue:.0f} of {value.maximumValue:.0f} ms, "
          f"'{sliders[0].description}'")
    if value.currentValue != 0 or value.maximumValue != SHOW["ms"]:
        fault(f"the timeline reads {value.currentValue} of {value.maximumValue} ms before the "
              f"show plays, not 0 of {SHOW['ms']}")


def main(program, xdotool, launcher):
    started = time.monotonic()
    processes = []
    with tempfile.TemporaryDirectory() as folder:
        try:
            processes.append(subprocess.Popen([launcher, "--launch-immediately"]))
            if not wait_for(lambda: bus_name_has_owner("org.a11y.Bus")):
                fault("the accessibility bus did not start")
                return
            # Imported once the bus is there: pyatspi connects to it at once.
            import pyatspi

            # The registry starts as it is first asked: before the program looks for it, or
            # the program would find no one to register with.
            pyatspi.Registry.getDesktop(0).childCount

            environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            with open(os.path.join(folder, SHOW["name"]), "w", newline="") as show:
                show.write(SHOW["lines"])
            pinelume = subprocess.Popen([os.path.abspath(program), "--show", SHOW["name"]],
                                        cwd=folder, env=environment)
            processes.append(pinelume)
            application = wait_for(lambda: find_application(pyatspi), 20.0)
            if application is None:
                fault("Pinelume's window never showed on the accessibility bus")
                return
            wait_for(lambda: any(
                application.getChildAtIndex(index) is not None
                and application.getChildAtIndex(index).name.startswith(SHOW["name"])
                for index in range(application.childCount)))
            named = check_names(pyatspi, application)
            check_toggles(named, xdotool)
            check_show(pyatspi, application)
            if pinelume.poll() is not None:
                fault(f"Pinelume ended with status {pinelume.returncode}")
        finally:
            for process in reversed(processes):
                if process.poll() is None:
                    process.terminate()
                    process.wait(10)
            print(f"{time.monotonic() - started:.1f} s")


if __name__ == "__main__":
    main(*sys.argv[1:4])
    sys.exit(1 if faults else 0)
