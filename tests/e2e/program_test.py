#!/usr/bin/env python3
"""End-to-end tests of the real program binary, run under a virtual display with a window manager.

They start the demo server and the program in a demo installation folder, and look at what a person would
see (window titles, message boxes, screenshots) and at what the server received.
"""

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

ARGS = None


def run(*cmd):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=30).stdout.strip()


def windows(name, visible=True):
    """X window ids whose title matches `name` exactly."""
    cmd = ["xdotool", "search"] + (["--onlyvisible"] if visible else []) + ["--name", "^%s$" % name]
    return [w for w in run(*cmd).split() if w]


def wait_for(predicate, seconds=30.0, step=0.1):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return predicate()


def screenshot(name):
    os.makedirs(ARGS.screenshots, exist_ok=True)
    subprocess.run(["import", "-window", "root", os.path.join(ARGS.screenshots, name)], capture_output=True)


def installed_version(folder):
    """`pro` of the folder's Config.INI: the version a server answers for "no newer version"."""
    with open(os.path.join(folder, "Config.INI"), encoding="gbk") as f:
        return re.search(r"^pro=(.*?)\r?$", f.read(), re.MULTILINE).group(1)


class Installation(unittest.TestCase):
    """A demo installation folder, the demo server, and the program started there."""

    @classmethod
    def setUpClass(cls):
        # A window manager, so that windows can be closed as a person closes them.
        cls.wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)

    @classmethod
    def tearDownClass(cls):
        cls.wm.terminate()

    install_name = "install"
    prepare_options = []

    def setUp(self):
        # A key an earlier test pressed must not still be down (it would repeat into this test's boxes).
        run("xdotool", "keyup", "Return")
        self.dir = tempfile.mkdtemp(prefix="zarnik-e2e-")
        self.install = os.path.join(self.dir, self.install_name)
        subprocess.run(["bash", ARGS.prepare, self.install, ARGS.make_jet_db] + self.prepare_options, check=True)
        self.installed_version = installed_version(self.install)
        # A stand-in upgrader that records that it ran.
        upgrader = os.path.join(self.install, "Upgrading.exe")
        with open(upgrader, "w") as f:
            f.write("#!/bin/sh\necho ran > upgrader-ran\n")
        os.chmod(upgrader, 0o755)
        self.version_file = os.path.join(self.dir, "version")
        self.log = os.path.join(self.dir, "server.log")
        port_file = os.path.join(self.dir, "port")
        self.start_server("0", port_file)
        self.assertTrue(wait_for(lambda: os.path.exists(port_file), 10))
        with open(port_file) as f:
            self.port = f.read().strip()
            self.host = "127.0.0.1:" + self.port
        self.program = None

    def start_server(self, port, port_file):
        self.server = subprocess.Popen([sys.executable, ARGS.server, "--port", port, "--port-file", port_file,
                                        "--log", self.log, "--version-file", self.version_file,
                                        "--visit-cookie", "--log-cookies"] + self.server_options(),
                                       stderr=subprocess.DEVNULL)

    def server_options(self):
        return []

    def program_environment(self):
        return {}

    def tearDown(self):
        if self.program and self.program.poll() is None:
            self.program.kill()
            self.program.wait()
        # What the program said, for a failure's diagnosis (sanitizer reports land here).
        failed = any(error for _, error in self._outcome.result.failures + self._outcome.result.errors
                     if _ is self)
        if failed:
            for name in sorted(os.listdir(self.dir)):
                if name.startswith("program-"):
                    with open(os.path.join(self.dir, name), errors="replace") as f:
                        sys.stderr.write("\n--- %s\n%s" % (name, f.read()[-4000:]))
        self.server.terminate()
        self.server.wait()
        shutil.rmtree(self.dir, ignore_errors=True)

    def start(self, version=None):
        """Starts the program; the version server answers `version`, by default the installed one."""
        version = self.installed_version if version is None else version
        with open(self.version_file, "w") as f:
            f.write(version)
        # A profile of its own for every run of the program, away from the developer's. No session bus unless
        # the test brings one: with none named, the D-Bus library would start one by forking the program from
        # a thread, and under the address sanitizer such a child can hang in the allocator before it runs
        # anything (its parent waiting for it).
        env = dict(os.environ, ZARNIK_TIKU_HOST=self.host, ZARNIK_VERSION_HOST=self.host,
                   XDG_DATA_HOME=os.path.join(self.dir, "data"), XDG_CACHE_HOME=os.path.join(self.dir, "cache"))
        env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(self.dir, "no-session-bus")
        env.update(self.program_environment())
        with open(os.path.join(self.dir, "program-%d.log" % time.monotonic_ns()), "w") as log:
            self.program = subprocess.Popen([ARGS.program], cwd=self.install, env=env,
                                            stdout=subprocess.DEVNULL, stderr=log)
        self.started = time.monotonic()

    def lines(self, fragment):
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="latin-1") as f:
            return [line.rstrip("\n") for line in f if fragment in line]

    def requests(self, fragment):
        return len(self.lines(fragment))

    def press_ok(self, box):
        """Presses Return in the box until it goes away (a key sent before the box has focus is lost)."""
        for _ in range(20):
            run("xdotool", "windowactivate", "--sync", box)
            run("xdotool", "key", "--window", box, "Return")
            if wait_for(lambda: box not in windows("考试软件"), 1.0):
                return
        self.fail("the message box did not close")

class Program(Installation):
    def test_newer_version_at_start_hands_over_before_the_window_is_seen(self):
        self.start("9.9.9")
        boxes = wait_for(lambda: windows("考试软件"))
        self.assertTrue(boxes, "no message box appeared; windows: " + run("wmctrl", "-l"))
        screenshot("newer-version-message.png")
        self.assertEqual(windows("民法", visible=False), [], "the main window was shown before the check")
        self.press_ok(boxes[0])
        self.assertTrue(wait_for(lambda: self.program.poll() is not None, 15), "the process did not end")
        self.assertEqual(self.program.returncode, 0)
        self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(self.install, "upgrader-ran")), 10),
                        "the upgrader did not run; folder: %s" % sorted(os.listdir(self.install)))
        self.assertEqual(self.requests("GET /sikao/down/pro/zarnik.asp"), 1)

    def test_same_version_keeps_running_and_checks_twice(self):
        self.start()
        self.assertTrue(wait_for(lambda: windows("民法")), "the main window did not appear")
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_up.asp") == 1))
        time.sleep(2)
        screenshot("main-window.png")
        # The whole window, title bar and frame included, fits the 1280 x 800 screen: the client area ends
        # inside it, below a title bar.
        info = run("xwininfo", "-id", windows("民法")[0])
        geometry = {k.strip(): v.strip() for k, _, v in (l.partition(":") for l in info.splitlines()) if v}
        left, top = int(geometry["Absolute upper-left X"]), int(geometry["Absolute upper-left Y"])
        width, height = int(geometry["Width"]), int(geometry["Height"])
        self.assertGreater(top, 0, info)
        self.assertLessEqual(left + width, 1280, info)
        self.assertLessEqual(top + height, 800, info)
        self.assertGreater(height, 700, info)
        # Ten seconds after the showing the check runs once more, then never again.
        time.sleep(max(0.0, 13 - (time.monotonic() - self.started)))
        self.assertEqual(self.requests("GET /sikao/down/pro/zarnik.asp"), 2)
        self.assertIsNone(self.program.poll())
        # Closing the main window plays the 900 ms animation and ends the process.
        closed = time.monotonic()
        run("wmctrl", "-c", "民法")
        self.assertTrue(wait_for(lambda: self.program.poll() is not None, 15), "the process did not end")
        self.assertGreaterEqual(time.monotonic() - closed, 0.85)
        self.assertFalse(os.path.exists(os.path.join(self.install, "upgrader-ran")))

    def test_a_close_just_before_the_ten_second_check_ends_the_process_and_nothing_else(self):
        self.start()
        # The showing's check marks the start of the countdown; its second check comes on the tick that
        # reads twenty seconds left, nine to ten seconds later.
        self.assertTrue(wait_for(lambda: self.requests("GET /sikao/down/pro/zarnik.asp") == 1, 30, 0.005))
        shown = time.monotonic()
        self.assertTrue(wait_for(lambda: windows("民法")), "the main window did not appear")
        # From now on the server would report a newer version: a check during the close would hand over.
        with open(self.version_file, "w") as f:
            f.write("9.9.9")
        # Closing here lets the 900 ms animation span that tick.
        time.sleep(max(0.0, 8.5 - (time.monotonic() - shown)))
        run("wmctrl", "-c", "民法")
        self.assertTrue(wait_for(lambda: self.program.poll() is not None, 15), "the process did not end")
        time.sleep(0.5)
        self.assertEqual(self.requests("GET /sikao/down/pro/zarnik.asp"), 1)
        self.assertEqual(windows("考试软件", visible=False), [])
        self.assertFalse(os.path.exists(os.path.join(self.install, "upgrader-ran")))

    def test_a_cookie_set_just_before_the_close_is_sent_at_the_next_start(self):
        self.start()
        self.assertTrue(wait_for(lambda: windows("民法")), "the main window did not appear")
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_up.asp") == 1))
        time.sleep(1)  # the header page's answer set the cookie a moment ago
        closed = time.monotonic()
        run("wmctrl", "-c", "民法")
        self.assertTrue(wait_for(lambda: self.program.poll() is not None, 15, 0.01), "the process did not end")
        sys.stderr.write("\n[close to process end: %.3f s] " % (time.monotonic() - closed))
        self.start()
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_up.asp") == 2))
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_left.asp") == 2))
        self.assertIn("ZARNIKVISIT=1", self.lines("GET /tiku/soft_left.asp")[1])
        self.assertIn("ZARNIKVISIT=1", self.lines("GET /tiku/soft_up.asp")[1])

    def test_a_missing_database_shows_one_error_and_the_program_goes_on(self):
        os.remove(os.path.join(self.install, "data", "$2800100$.mdb"))
        self.start()
        boxes = wait_for(lambda: windows("考试软件"))
        self.assertEqual(len(boxes), 1)
        screenshot("missing-database-error.png")
        self.press_ok(boxes[0])
        self.assertTrue(wait_for(lambda: windows("民法")), "the main window did not appear after the error")
        self.assertEqual(windows("考试软件"), [])


def stacking():
    """The managed windows, bottom to top, as the window manager stacks them."""
    value = run("xprop", "-root", "_NET_CLIENT_LIST_STACKING").partition("#")[2]
    return [int(w, 16) for w in value.replace(",", " ").split()]


def active():
    value = run("xprop", "-root", "_NET_ACTIVE_WINDOW").partition("#")[2].strip()
    return int(value, 16) if value else 0


def prop(window, name):
    """The property's value as xprop writes it; None when the window has no such property."""
    line = run("xprop", "-id", str(window), name)
    if "not found" in line or "no such atom" in line:
        return None
    return line.partition("=" if "=" in line else "#")[2].strip()


def outer(window):
    """The window's outer rectangle (x, y, width, height): its client area grown by the frame extents."""
    info = run("xwininfo", "-id", str(window))
    g = {k.strip(): v.strip() for k, _, v in (l.partition(":") for l in info.splitlines()) if v}
    left, right, top, bottom = (int(v) for v in prop(window, "_NET_FRAME_EXTENTS").split(","))
    return (int(g["Absolute upper-left X"]) - left, int(g["Absolute upper-left Y"]) - top,
            int(g["Width"]) + left + right, int(g["Height"]) + top + bottom)


def client_origin(window):
    x, y, _, _ = outer(window)
    left, _, top, _ = (int(v) for v in prop(window, "_NET_FRAME_EXTENTS").split(","))
    return x + left, y + top


def the_window(name, seconds=30):
    found = wait_for(lambda: windows(name), seconds)
    return int(found[0]) if found else None


def click_for_save_dialog(test, main):
    """Clicks the content page's file link (120 px down the pane) until the save dialog comes; returns it."""
    x, y = client_origin(main)
    dialog = None
    for _ in range(3):  # a click before the link has been laid out is lost
        run("xdotool", "mousemove", str(x + 258), str(y + 236), "click", "1")
        dialog = the_window("考试软件", 5)
        if dialog:
            break
    test.assertTrue(dialog, "no save dialog")
    return dialog


class OnTheDesktop(Installation):
    """The windows as a person sees them on a desktop with a window manager: where they are, which is in
    front, what their title bars say."""

    def main_window(self, caption="民法"):
        main = the_window(caption)
        self.assertTrue(main, "the main window did not appear; windows: " + run("wmctrl", "-l"))
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_up.asp") >= 1))
        time.sleep(1)
        return main

    def menu(self, main, title_x, item_row):
        """Chooses an item of the main window's menu: the title at `title_x`, then the item in `item_row`."""
        x, y = client_origin(main)
        run("xdotool", "mousemove", str(x + title_x), str(y + 10), "click", "1")
        time.sleep(0.5)
        run("xdotool", "mousemove", str(x + title_x + 4), str(y + 33 + 22 * item_row), "click", "1")

    def assertAbove(self, upper, lower):
        order = stacking()
        self.assertIn(upper, order)
        self.assertIn(lower, order)
        self.assertGreater(order.index(upper), order.index(lower), "stacking (bottom to top): %s" % order)

    def box_in_front_of(self, owner, picture):
        """The message box that came up: owned by `owner`, above it and active."""
        box = the_window("考试软件", 10)
        self.assertTrue(box, "no message box")
        time.sleep(0.5)
        screenshot(picture)
        self.assertAbove(box, owner)
        self.assertEqual(active(), box)
        self.assertEqual(prop(box, "WM_TRANSIENT_FOR"), hex(owner))
        return box

    def assertCentredOn(self, window, main, size):
        x, y, w, h = outer(window)
        mx, my, mw, mh = outer(main)
        self.assertEqual((w, h), size)
        self.assertLessEqual(abs((x + w / 2) - (mx + mw / 2)), 1)
        self.assertLessEqual(abs((y + h / 2) - (my + mh / 2)), 1)



def accessibility_python():
    """A Python that reads the accessibility tree (Debian's python3-pyatspi is for the system's Python)."""
    for python in (sys.executable, "/usr/bin/python3"):
        if subprocess.run([python, "-c", "import pyatspi"], capture_output=True).returncode == 0:
            return python
    return None


class BoxesReadAloud(OnTheDesktop):
    """The program on a desktop where assistive technology runs: a session bus of its own with the
    accessibility bus, so a message box's text is read as a screen reader reads it."""

    def setUp(self):
        self.python = accessibility_python()
        if not self.python:
            self.skipTest("pyatspi is not installed (python3-pyatspi)")
        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             capture_output=True, text=True, timeout=10).stdout.split()
        self.bus_address, bus_pid = bus[0], int(bus[1])
        self.addCleanup(os.kill, bus_pid, signal.SIGTERM)
        self.bus_env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.bus_address)
        launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                    env=self.bus_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(launcher.wait)
        self.addCleanup(launcher.terminate)
        time.sleep(0.5)
        super().setUp()

    def program_environment(self):
        return {"DBUS_SESSION_BUS_ADDRESS": self.bus_address, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

    def box_texts(self, *options):
        """The texts of the message boxes as they are read out: their labels, or with "--fields" their text
        fields."""
        out = subprocess.run([self.python, os.path.join(os.path.dirname(__file__), "box_text.py"), *options,
                              os.path.basename(ARGS.program)], env=self.bus_env, capture_output=True, text=True,
                             timeout=30)
        return json.loads(out.stdout or "[]")

    def box_text(self):
        """The text of the one message box, as it is read out."""
        texts = wait_for(self.box_texts, 10, 0.5)
        self.assertEqual(len(texts), 1, texts)
        return texts[0]


class ChineseTexts(BoxesReadAloud):
    def test_a_missing_database_is_reported_in_the_providers_chinese(self):
        os.remove(os.path.join(self.install, "data", "$2800100$.mdb"))
        self.start()
        self.assertTrue(the_window("考试软件"), "no message box")
        screenshot("missing-database-chinese.png")
        # The error box's rule adds a period after any character that sorts above it, the Chinese one too.
        self.assertEqual(self.box_text(), "找不到文件 '%s/data/$2800100$.mdb'。." % self.install)


class GbkStatusText(BoxesReadAloud):
    def server_options(self):
        return ["--version-status", "404", "--version-reason", "未找到"]

    def test_the_servers_status_line_is_shown_as_gbk_text(self):
        self.start()
        main = self.main_window()
        # The checks of their own stay silent; the update window shows the failure.
        self.assertEqual(windows("考试软件"), [])
        self.menu(main, 113, 0)
        update = the_window("升级更新", 10)
        self.assertTrue(update, "the update window did not appear")
        time.sleep(0.5)
        x, y = client_origin(update)
        run("xdotool", "mousemove", str(x + 454 + 37), str(y + 7 + 12), "click", "1")
        box = self.box_in_front_of(update, "gbk-status-box.png")
        self.assertEqual(self.box_text(), "HTTP/1.1 404 未找到.")
        self.press_ok(str(box))


class Desktop(OnTheDesktop):
    def test_information_windows_come_up_in_front_centred_on_the_main_window(self):
        self.start()
        main = self.main_window()
        for row, caption, size in ((0, "关于软件...", (493, 321)), (1, ".* — 诚邀加盟", (520, 345)),
                                   (2, "代理商加盟", (507, 335))):
            self.menu(main, 187, row)
            window = the_window(caption, 10)
            self.assertTrue(window, caption)
            time.sleep(0.5)
            screenshot("window-%s.png" % caption.strip(".* —"))
            self.assertCentredOn(window, main, size)
            self.assertAbove(window, main)
            self.assertEqual(active(), window)
            self.assertIn("_NET_WM_STATE_ABOVE", prop(window, "_NET_WM_STATE"))
            run("wmctrl", "-i", "-c", hex(window))
            self.assertTrue(wait_for(lambda: not windows(caption), 5))

    def test_the_close_takes_every_window_off_the_screen_before_the_process_ends(self):
        self.start()
        main = self.main_window()
        self.menu(main, 187, 0)
        about = the_window("关于软件...", 10)
        self.assertTrue(about, "the About window did not appear")
        # The windows' unmapping, as the display reports it; the About window's stops the program at once, so
        # that what is on the screen then can be looked at.
        unmapped = {}
        watchers = [subprocess.Popen(["stdbuf", "-oL", "xev", "-id", str(w), "-event", "structure"],
                                     stdout=subprocess.PIPE, text=True) for w in (main, about)]
        stopped = []

        def watch(window, watcher):
            for line in watcher.stdout:
                if line.startswith("UnmapNotify") and window not in unmapped:
                    unmapped[window] = time.monotonic()
                    if window == about and self.program.poll() is None:
                        os.kill(self.program.pid, signal.SIGSTOP)
                        stopped.append(self.program.poll() is None)

        threads = [threading.Thread(target=watch, args=(w, x), daemon=True) for w, x in zip((main, about), watchers)]
        for t in threads:
            t.start()
        time.sleep(0.5)
        closed = time.monotonic()
        run("wmctrl", "-i", "-c", hex(main))
        self.assertTrue(wait_for(lambda: stopped, 5), "the About window was never unmapped")
        try:
            # Stopped after the animation, still alive: nothing of the program is left on the screen.
            self.assertTrue(stopped[0], "the windows went only with the process")
            self.assertIn(main, unmapped)
            self.assertGreaterEqual(unmapped[main] - closed, 0.85)
            # The other windows go with the main one, not after the engine's shutdown (each window's watcher
            # reads its events on its own, so their order says nothing).
            self.assertLess(abs(unmapped[about] - unmapped[main]), 0.5)
            self.assertEqual(windows("民法"), [])
            self.assertEqual(windows("关于软件..."), [])
            screenshot("close-at-the-animations-end.png")
        finally:
            os.kill(self.program.pid, signal.SIGCONT)
            for x in watchers:
                x.terminate()
                x.wait()
        self.assertTrue(wait_for(lambda: self.program.poll() is not None, 15), "the process did not end")

    def test_the_web_site_line_is_a_link_over_its_text_only(self):
        self.start()
        main = self.main_window()
        self.menu(main, 187, 0)
        about = the_window("关于软件...", 10)
        self.assertTrue(about, "the About window did not appear")
        time.sleep(0.5)
        x, y = client_origin(about)
        line = (x + 185, y + 171, 300, 18)  # where the line starts, as wide as its old fixed box

        def red_pixels():
            shot = os.path.join(self.dir, "line.png")
            subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (line[2], line[3], line[0],
                            line[1]), shot], capture_output=True, timeout=30)
            out = run("convert", shot, "-fx", "r>0.7&&g<0.3&&b<0.3", "-format", "%[fx:mean*w*h]", "info:")
            return float(out or 0)

        # Right of the text, inside the box the line used to have: no link there.
        run("xdotool", "mousemove", str(line[0] + 290), str(line[1] + 9))
        time.sleep(0.5)
        self.assertEqual(red_pixels(), 0)
        # Over the text: the link lights up.
        run("xdotool", "mousemove", str(line[0] + 100), str(line[1] + 9))
        self.assertTrue(wait_for(lambda: red_pixels() > 20, 5), "the line did not light up over its text")
        screenshot("about-link-hovered.png")

    def test_the_update_result_stays_in_front_of_the_update_window(self):
        self.start()
        main = self.main_window()
        self.menu(main, 113, 0)
        update = the_window("升级更新", 10)
        self.assertTrue(update, "the update window did not appear")
        time.sleep(0.5)
        self.assertCentredOn(update, main, (570, 86))
        self.assertEqual(active(), update)
        screenshot("window-update.png")
        x, y = client_origin(update)
        run("xdotool", "mousemove", str(x + 454 + 37), str(y + 7 + 12), "click", "1")
        box = self.box_in_front_of(update, "update-result-box.png")
        self.press_ok(str(box))
        self.assertTrue(wait_for(lambda: not windows("升级更新"), 5), "the update window stayed open")

    def test_the_login_window_where_designed_stays_above_the_reloaded_main_window(self):
        self.start()
        main = self.main_window()
        # Its opener lies beneath the header pane: only the keyboard reaches it.
        run("xdotool", "windowactivate", "--sync", str(main))
        for _ in range(60):
            run("xdotool", "key", "shift+Tab")
            time.sleep(0.1)
            run("xdotool", "key", "space")
            if wait_for(lambda: windows("考生登陆"), 0.3):
                break
        login = the_window("考生登陆", 5)
        self.assertTrue(login, "the login window did not open from the keyboard")
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_Login.asp") >= 1))
        time.sleep(1)
        self.assertEqual(outer(login), (299, 138, 333, 355))
        self.assertAbove(login, main)
        screenshot("window-login.png")
        ups = self.requests("GET /tiku/soft_up.asp")
        x, y = client_origin(login)
        # The password field of the demo page, below the 57 px banner.
        run("xdotool", "mousemove", str(x + 145), str(y + 175), "click", "1")
        run("xdotool", "type", "demo")
        run("xdotool", "key", "Return")
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_up.asp") == ups + 1, 15),
                        "the main window was not shown again")
        time.sleep(1)
        self.assertAbove(login, main)
        self.assertTrue(windows("考生登陆"))


    def test_the_splitter_hint_comes_up_in_front_of_the_main_window_with_its_whole_text(self):
        self.start()
        main = self.main_window()
        x, y = client_origin(main)
        # The splitter's handle lies between the 136 px category list and the content pane.
        run("xdotool", "mousemove", str(x + 140), str(y + 400), "mousedown", "1")
        run("xdotool", "mousemove", str(x + 180), str(y + 400))
        run("xdotool", "mousemove", str(x + 220), str(y + 400), "mouseup", "1")
        box = self.box_in_front_of(main, "splitter-hint.png")
        # One line of text, wider than its title: the box is wider than tall and not cut to a stub.
        _, _, width, height = outer(box)
        self.assertGreater(width, 2 * height)
        self.press_ok(str(box))


class EmptyExamName(OnTheDesktop):
    prepare_options = [""]

    def test_the_exam_choice_comes_up_in_front_where_designed_and_the_caption_stays_empty(self):
        self.start()
        exam = the_window("组卷考试")
        self.assertTrue(exam, "the exam-choice window did not appear")
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_scrj.asp") >= 1))
        time.sleep(1.5)
        screenshot("window-exam-choice.png")
        main = next(w for w in stacking() if w != exam)
        # Nothing in its place (Qt would write the application's name), in both names tools read.
        self.assertEqual(prop(main, "_NET_WM_NAME"), "")
        self.assertEqual(prop(main, "WM_NAME"), "")
        self.assertAbove(exam, main)
        self.assertEqual(active(), exam)
        self.assertEqual(outer(exam), (427, 136, 403, 273))
        # Owned by the main window: bringing the main window forward leaves it in front.
        run("xdotool", "windowactivate", "--sync", str(main))
        time.sleep(0.5)
        self.assertAbove(exam, main)


def nodes(tree, path=()):
    """Every node of an accessibility tree with the names of the nodes above it, depth first."""
    for item in tree:
        yield item, path
        yield from nodes(item["children"], path + (item["name"],))


def find(tree, role, name):
    return next((n for n, _ in nodes(tree) if n["role"] == role and n["name"] == name), None)


class ScreenReader(OnTheDesktop):
    """The program as a screen reader meets it: a private session bus with its own AT-SPI bus, switched on as
    the desktop's accessibility setting switches it on, and the tree read with pyatspi."""

    def setUp(self):
        super().setUp()
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.bus_address = self.bus.stdout.readline().strip()
        self.assertTrue(self.bus_address, "no session bus")
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.bus_address)
        self.launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        switch = ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                  "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                  "variant:boolean:true"]
        self.assertTrue(wait_for(lambda: subprocess.run(switch, env=env, capture_output=True, timeout=10)
                                 .returncode == 0, 10), "the accessibility bus did not start")

    def tearDown(self):
        super().tearDown()
        for process in (self.launcher, self.bus):
            process.terminate()
            process.wait()
        # The launcher leaves its bus's address on the display, where the next program would look for it.
        run("xprop", "-root", "-remove", "AT_SPI_BUS")

    def program_environment(self):
        return {"DBUS_SESSION_BUS_ADDRESS": self.bus_address}

    def tree(self):
        result = subprocess.run(["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "a11y_tree.py")],
                                env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.bus_address),
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        apps = json.loads(result.stdout)
        self.assertEqual(len(apps), 1, "the program is not on the accessibility bus")
        return apps[0]["children"]

    def window_tree(self, caption):
        """The window's subtree, once its contents are there."""
        def found():
            return next((w for w in self.tree() if w["role"] == "frame" and re.fullmatch(caption, w["name"])),
                        None)
        window = wait_for(found, 15, 0.5)
        self.assertTrue(window, "%s is not in the accessibility tree" % caption)
        return window

    def focused_pane(self):
        main = self.window_tree("民法")
        panes = [n["name"] for n, _ in nodes([main]) if n["role"] == "filler" and n["focused"]
                 and n["name"] in ("标题导航", "左侧分类", "题目内容")]
        return panes[0] if len(panes) == 1 else panes

    def assertNamed(self, window):
        """Everything of the program's own that is showing and read out has a name (pages speak for
        themselves)."""
        def own(item):
            if item["role"] == "document web":
                return
            yield item
            for child in item["children"]:
                yield from own(child)
        unnamed = [n["role"] for n in own(window) if n["showing"] and not n["name"].strip()
                   and n["role"] in ("push button", "label", "link", "progress bar", "text", "image")]
        self.assertEqual(unnamed, [], "unnamed controls in %s" % window["name"])

    def key(self, window, *keys):
        run("xdotool", "windowactivate", "--sync", str(window))
        run("xdotool", "key", *keys)


class Accessible(ScreenReader):
    def test_the_pages_reach_the_screen_reader_and_the_keyboard_starts_in_the_content_pane(self):
        self.start()
        main = self.main_window()
        tree = wait_for(lambda: (lambda t: t if find(t, "heading", "科目分类") else None)(self.tree()), 20, 0.5)
        self.assertTrue(tree, "the pages' contents are not in the tree")
        panes = {n["name"]: n for n, _ in nodes(tree) if n["role"] == "filler"}
        self.assertTrue(find([panes["题目内容"]], "heading", "欢迎使用 民法 训练题库"))
        self.assertTrue(find([panes["题目内容"]], "link", "开始做题"))
        self.assertTrue(find([panes["左侧分类"]], "link", "刑法"))
        self.assertTrue(find([panes["标题导航"]], "link", "首页"))
        self.assertEqual(self.focused_pane(), "题目内容")
        # Covered controls are there under their names, but not showing; the engine's drawing windows have
        # names of their own.
        button = find(tree, "push button", "打开考生登陆窗口")
        self.assertTrue(button and not button["showing"])
        self.assertFalse(find(tree, "label", "再   见")["showing"])
        self.assertNotIn("Offscreen", [n["name"] for n, _ in nodes(tree)])
        self.assertNamed(self.window_tree("民法"))

        # F6 and Shift+F6 go round the panes.
        for keys, pane in ((["F6"], "标题导航"), (["F6"], "左侧分类"), (["shift+F6"], "标题导航"),
                           (["shift+F6"], "题目内容")):
            self.key(main, *keys)
            self.assertTrue(wait_for(lambda: self.focused_pane() == pane, 5, 0.3),
                            "%s did not reach %s: %s" % (keys, pane, self.focused_pane()))
        # F10 opens the menu; Esc closes it.
        self.key(main, "F10")
        self.assertTrue(wait_for(lambda: find(self.tree(), "menu item", "扩展区域")["showing"], 5, 0.3))
        self.key(main, "Escape", "Escape")

    def test_the_small_windows_are_named_close_on_esc_and_answer_enter(self):
        self.start()
        main = self.main_window()
        for row, caption in ((0, "关于软件..."), (1, ".* — 诚邀加盟"), (2, "代理商加盟")):
            self.menu(main, 187, row)
            window = the_window(caption, 10)
            self.assertTrue(window, caption)
            tree = self.window_tree(caption)
            self.assertNamed(tree)
            ok = find([tree], "push button", "确定")
            self.assertTrue(ok["focused"], "the focus is not on 确定")
            if row == 0:
                link = next(n for n, _ in nodes([tree]) if n["role"] == "link")
                self.assertTrue(link["name"].startswith("网    站：") and link["focusable"])
                self.key(window, "Return")
            else:
                # The partner sentence broken over two lines is read once, whole.
                if row == 1:
                    names = [n["name"] for n, _ in nodes([tree]) if n["showing"]]
                    self.assertTrue([n for n in names if n.endswith("》诚邀您合作开发各种考试软件，欢迎老师加盟，我们为您提供专业平台。")],
                                    names)
                    self.assertNotIn("种考试软件，欢迎老师加盟，我们为您提供专业平台。", names)
                self.key(window, "Escape")
            self.assertTrue(wait_for(lambda: not windows(caption), 5), "%s stayed open" % caption)
            self.assertTrue(wait_for(lambda: self.focused_pane() == "题目内容", 5, 0.3),
                            "the focus did not return to the content pane: %s" % self.focused_pane())

        # The update window: Enter is its button's (the check and its box), Esc closes it.
        self.menu(main, 113, 0)
        update = the_window("升级更新", 10)
        self.assertTrue(update)
        self.assertNamed(self.window_tree("升级更新"))
        versions = self.requests("GET /sikao/down/pro/")
        self.key(update, "Return")
        box = the_window("考试软件", 10)
        self.assertTrue(box, "Enter did not press 在线升级")
        self.assertGreater(self.requests("GET /sikao/down/pro/"), versions)
        self.press_ok(str(box))
        if windows("升级更新"):
            self.key(update, "Escape")
        self.assertTrue(wait_for(lambda: not windows("升级更新"), 5))

        # The login window: Tab from the content pane's last link reaches the title-area button.
        run("xdotool", "windowactivate", "--sync", str(main))
        for _ in range(30):
            run("xdotool", "key", "Tab")
            time.sleep(0.1)
            button = find(self.tree(), "push button", "打开考生登陆窗口")
            if button["focused"]:
                break
        self.assertTrue(button["focused"], "Tab did not reach the title-area button")
        run("xdotool", "key", "space")
        login = the_window("考生登陆", 10)
        self.assertTrue(login)
        self.assertTrue(wait_for(lambda: find([self.window_tree("考生登陆")], "document web", "考生登录"), 10, 0.5))
        self.assertNamed(self.window_tree("考生登陆"))
        self.key(login, "Escape")
        self.assertTrue(wait_for(lambda: not windows("考生登陆"), 5), "Esc left the login window open")


class AccessibleExamChoice(ScreenReader):
    prepare_options = [""]

    def test_the_exam_choice_is_named_and_closes_on_esc(self):
        self.start()
        exam = the_window("组卷考试")
        self.assertTrue(exam, "the exam-choice window did not appear")
        tree = self.window_tree("组卷考试")
        self.assertTrue(find([tree], "progress bar", "组卷进度"))
        self.assertNamed(tree)
        self.key(exam, "Escape")
        self.assertTrue(wait_for(lambda: not windows("组卷考试"), 5), "Esc left the exam choice open")


class DoubleScale(OnTheDesktop):
    """The windows on a 1920 x 1080 screen scaled to 200 %: a display of their own, with its window manager."""

    @classmethod
    def setUpClass(cls):
        cls.display = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten",
                                        "tcp"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        number = cls.display.stdout.readline().strip()
        cls.previous_display = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = ":" + number
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.display.terminate()
        cls.display.wait()
        if cls.previous_display is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = cls.previous_display

    def program_environment(self):
        return {"QT_SCALE_FACTOR": "2"}

    def menu(self, main, title_x, item_row):
        x, y = client_origin(main)
        run("xdotool", "mousemove", str(x + 2 * title_x), str(y + 20), "click", "1")
        time.sleep(0.5)
        run("xdotool", "mousemove", str(x + 2 * title_x + 8), str(y + 66 + 44 * item_row), "click", "1")

    def assertOnScreen(self, window):
        x, y, w, h = outer(window)
        self.assertTrue(x >= 0 and y >= 0 and x + w <= 1920 and y + h <= 1080, "outside the screen: %s" %
                        ((x, y, w, h),))


class AtDoubleScale(DoubleScale):
    def test_every_window_fits_the_screen(self):
        self.start()
        main = self.main_window()
        # As large as the screen, title bar included, and no larger (the frame's odd device pixels round to
        # whole logical ones at 200 %).
        self.assertOnScreen(main)
        x, y, w, h = outer(main)
        self.assertLessEqual(max(x, y, 1920 - x - w, 1080 - y - h), 2, (x, y, w, h))
        # The icon is offered at the sizes a title bar and a task list take at this scale (Qt draws each from the
        # nearest drawing), not as one picture the window manager would have to scale.
        offered = re.findall(r"Icon \((\d+) x \1\)", run("xprop", "-id", str(main), "_NET_WM_ICON"))
        self.assertLessEqual({32, 64}, set(map(int, offered)), offered)
        screenshot("scale200-main.png")
        for row, caption, picture in ((0, "关于软件...", "about"), (1, ".* — 诚邀加盟", "teachers"),
                                      (2, "代理商加盟", "agents")):
            self.menu(main, 187, row)
            window = the_window(caption, 10)
            self.assertTrue(window, caption)
            time.sleep(0.5)
            self.assertOnScreen(window)
            screenshot("scale200-%s.png" % picture)
            run("xdotool", "windowactivate", "--sync", str(window), "key", "Escape")
            self.assertTrue(wait_for(lambda: not windows(caption), 5))
        self.menu(main, 113, 0)
        update = the_window("升级更新", 10)
        self.assertTrue(update)
        time.sleep(0.5)
        self.assertOnScreen(update)
        screenshot("scale200-update.png")
        run("xdotool", "windowactivate", "--sync", str(update), "key", "Return")
        box = the_window("考试软件", 10)
        self.assertTrue(box)
        time.sleep(0.5)
        self.assertOnScreen(box)
        screenshot("scale200-update-box.png")
        self.press_ok(str(box))
        if windows("升级更新"):
            run("xdotool", "windowactivate", "--sync", str(update), "key", "Escape")
        run("xdotool", "windowactivate", "--sync", str(main))
        for _ in range(30):
            run("xdotool", "key", "Tab")
            time.sleep(0.1)
            run("xdotool", "key", "space")
            if wait_for(lambda: windows("考生登陆"), 0.3):
                break
        login = the_window("考生登陆", 5)
        self.assertTrue(login, "the login window did not open from the keyboard")
        time.sleep(1)
        self.assertOnScreen(login)
        screenshot("scale200-login.png")


class ExamChoiceAtDoubleScale(DoubleScale):
    prepare_options = [""]

    def test_the_exam_choice_fits_the_screen(self):
        self.start()
        exam = the_window("组卷考试")
        self.assertTrue(exam)
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_scrj.asp") >= 1))
        time.sleep(1.5)
        self.assertOnScreen(exam)
        screenshot("scale200-exam-choice.png")


class ServerDownAtStart(Installation):
    def test_the_failure_pages_fit_their_panes_and_reload_once_the_server_answers(self):
        self.server.terminate()
        self.server.wait()
        self.start()
        self.assertTrue(wait_for(lambda: windows("民法")), "the main window did not appear")
        time.sleep(3)
        screenshot("server-down.png")
        self.assertEqual(self.requests("GET /tiku/"), 0)
        self.start_server(self.port, os.path.join(self.dir, "port-again"))
        for page in ("soft_up.asp", "soft_left.asp", "soft_MyUser.asp"):
            self.assertTrue(wait_for(lambda: self.requests("GET /tiku/" + page) == 1, 40),
                            page + " was not loaded again by itself")
        time.sleep(1)
        screenshot("server-back.png")
        self.assertEqual(windows("考试软件"), [])


def rss_kib(pid):
    total = 0
    for p in [pid] + [int(c) for c in run("pgrep", "-P", str(pid)).split()]:
        try:
            with open("/proc/%d/status" % p) as f:
                total += next(int(l.split()[1]) for l in f if l.startswith("VmRSS:"))
        except (OSError, StopIteration):
            pass
    return total


class SilentVersionServer(Installation):
    def server_options(self):
        return ["--version-delay", "100000"]

    def test_the_main_window_appears_after_the_read_limit_and_the_program_works(self):
        self.start()
        self.assertTrue(wait_for(lambda: self.requests("GET /sikao/down/pro/zarnik.asp") == 1, 20))
        # The pages load while the check waits; the window follows when the check gives up, silently.
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_up.asp") == 1, 10))
        self.assertTrue(wait_for(lambda: windows("民法"), 40), "the main window did not appear within 40 s")
        self.assertEqual(windows("考试软件"), [])
        self.assertIsNone(self.program.poll())


class EndlessVersionServer(Installation):
    def server_options(self):
        return ["--version-endless"]

    def test_the_answer_is_cut_off_and_memory_stays_bounded(self):
        self.start()
        self.assertTrue(wait_for(lambda: windows("民法"), 30), "the main window did not appear")
        self.assertEqual(windows("考试软件"), [])
        # The whole program, engine processes included, as after any start.
        self.assertLess(rss_kib(self.program.pid), 600 * 1024)


class HeaderRefreshingItself(Installation):
    def server_options(self):
        return ["--header", "reload"]

    def test_the_refresh_reloads_the_header_pane_and_not_the_content_pane(self):
        self.start()
        self.assertTrue(wait_for(lambda: self.lines("GET /tiku/soft_up_reloaded.asp"), 30),
                        "the header page was not refreshed: %s" % self.lines("GET /tiku/"))
        time.sleep(1)
        # Shown in the 81-pixel header strip, not in the content area.
        height = int(self.lines("GET /tiku/soft_up_reloaded.asp")[0].split("?h=")[1].split()[0])
        self.assertLess(height, 100)
        self.assertEqual(self.requests("GET /tiku/soft_up.asp"), 2)
        self.assertEqual(self.requests("GET /tiku/soft_up_reloaded.asp"), 1)


class CategoryMovingWhileLoading(Installation):
    def server_options(self):
        return ["--category", "script"]

    def test_the_move_opens_in_the_content_pane_and_the_category_page_loads_to_its_end(self):
        self.start()
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_list.asp?km=4 "), 30))
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_left_parsed.asp"), 10),
                        "the category page stopped at its early script: %s" % self.lines("GET /tiku/"))
        time.sleep(1)
        self.assertEqual(self.requests("GET /tiku/soft_left.asp"), 1)
        self.assertEqual(self.requests("GET /tiku/soft_list.asp?km=4 "), 1)


class VersionServerSilentAfterItsFirstAnswer(Installation):
    def server_options(self):
        return ["--version-silent-after", "1"]

    def test_the_ten_second_check_sends_its_request_once(self):
        self.start()
        self.assertTrue(wait_for(lambda: windows("民法"), 30), "the main window did not appear")
        # The second check goes on the connection the first one kept, and the server stays silent on it.
        self.assertTrue(wait_for(lambda: self.requests("GET /sikao/down/pro/zarnik.asp") == 2, 20))
        asked = time.monotonic()
        # 30 s without a byte is "Read timed out."; the request is not sent again after it.
        time.sleep(36 - (time.monotonic() - asked))
        self.assertEqual(self.requests("GET /sikao/down/pro/zarnik.asp"), 2)
        self.assertEqual(windows("考试软件"), [])
        self.assertIsNone(self.program.poll())


def descendants(pid):
    found, todo = [], [pid]
    while todo:
        children = [int(c) for c in run("pgrep", "-P", str(todo.pop())).split()]
        found += children
        todo += children
    return found


def renderers(pid):
    """The engine's page processes among the descendants of `pid`: what its zygotes forked."""
    def cmdline(p):
        try:
            with open("/proc/%d/cmdline" % p, "rb") as f:
                return f.read()
        except OSError:
            return b""
    zygotes = [p for p in descendants(pid) if b"--type=zygote" in cmdline(p)]
    return [int(c) for z in zygotes for c in run("pgrep", "-P", str(z)).split()]


class EnginePeer(OnTheDesktop):
    """The engine's page processes die or hang; the panes come back by themselves."""

    def pages_requested(self, times):
        return all(self.requests("GET /tiku/%s" % page) >= times
                   for page in ("soft_up.asp", "soft_left.asp", "soft_MyUser.asp"))

    def kill_page_processes(self):
        pids = renderers(self.program.pid)
        self.assertTrue(pids, "no page process")
        for pid in pids:
            os.kill(pid, signal.SIGKILL)

    def click_first_category(self, main):
        x, y = client_origin(main)
        run("xdotool", "mousemove", str(x + 40), str(y + 189), "click", "1")


class PageProcessesKilled(EnginePeer):
    def test_the_panes_come_back_after_each_kill_and_the_category_still_routes(self):
        self.start()
        main = self.main_window()
        self.assertTrue(wait_for(lambda: self.pages_requested(1), 30))
        for times in (2, 3):
            time.sleep(1)
            self.kill_page_processes()
            # The second time after a pause of its own.
            self.assertTrue(wait_for(lambda: self.pages_requested(times), 20),
                            "not loaded again: %s" % self.lines("GET /tiku/"))
        time.sleep(2)
        screenshot("after-page-processes-killed.png")
        self.click_first_category(main)
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_list.asp?km=0 "), 10),
                        "the category click went nowhere")
        self.assertEqual(self.requests("GET /tiku/soft_left.asp"), 3)


class PageProcessKilledUnderABox(EnginePeer):
    def server_options(self):
        return ["--hostile", "alert"]

    def test_the_box_closes_and_the_panes_come_back(self):
        self.start()
        self.main_window()
        self.assertTrue(the_window("考试软件", 15), "the page's box did not come")
        self.kill_page_processes()
        self.assertTrue(wait_for(lambda: not windows("考试软件"), 10), "the box of the dead page stayed")
        self.assertTrue(wait_for(lambda: self.pages_requested(2), 20),
                        "not loaded again: %s" % self.lines("GET /tiku/"))
        self.assertIsNone(self.program.poll())


class FolderWithSeparators(Installation):
    install_name = "exam;Data Source=elsewhere;'quoted\""

    def test_the_database_opens_whatever_the_folder_is_called(self):
        self.start()
        self.assertTrue(wait_for(lambda: windows("民法"), 30), "the main window did not appear")
        time.sleep(1)
        self.assertEqual(windows("考试软件"), [], "an error box appeared")


class LinksThatAreNotWebPages(OnTheDesktop):
    """The content pane's start page links to engine pages, a local file and another program's address."""

    def server_options(self):
        return ["--hostile", "links"]

    def start(self, version=None):
        # A desktop opener that records what it was asked to open.
        fake = os.path.join(self.dir, "bin")
        os.makedirs(fake, exist_ok=True)
        self.opened = os.path.join(self.dir, "opened")
        with open(os.path.join(fake, "xdg-open"), "w") as f:
            f.write("#!/bin/sh\necho \"$@\" >> '%s'\n" % self.opened)
        os.chmod(os.path.join(fake, "xdg-open"), 0o755)
        os.environ["PATH"] = fake + os.pathsep + self.saved_path
        super().start(version)

    def setUp(self):
        self.saved_path = os.environ["PATH"]
        super().setUp()

    def tearDown(self):
        os.environ["PATH"] = self.saved_path
        super().tearDown()

    def link(self, main, row):
        """Where the link in `row` of the page is, on the screen."""
        x, y = client_origin(main)
        return x + 198, y + 236 + 40 * row

    def open_in_new_window(self, main, row):
        x, y = self.link(main, row)
        run("xdotool", "mousemove", str(x), str(y), "click", "3")
        time.sleep(0.7)
        # The menu opens at the pointer; "open link in a new window" is its seventh line.
        run("xdotool", "mousemove", str(x + 40), str(y + 124), "click", "1")
        time.sleep(0.3)
        run("xdotool", "key", "Escape")

    def test_the_context_menu_opens_web_pages_alone_and_other_programs_are_asked_for(self):
        self.start()
        main = self.main_window()
        self.open_in_new_window(main, 0)
        popup = the_window("第2题", 10)
        self.assertTrue(popup, "a web link did not open in a new window")
        run("wmctrl", "-i", "-c", hex(popup))
        self.assertTrue(wait_for(lambda: not windows("第2题"), 5))
        for row in (1, 2, 3):  # chrome://inducebrowsercrashforrealz, chrome://kill, file:///etc/passwd
            with self.subTest(row=row):
                self.open_in_new_window(main, row)
                time.sleep(1.5)
                self.assertIsNone(self.program.poll(), "the program ended")
                self.assertEqual(len(run("wmctrl", "-l").splitlines()), 1, run("wmctrl", "-l"))
        screenshot("links-not-opened.png")
        self.assertEqual(self.requests("GET /tiku/soft_MyUser.asp"), 1)
        # Another program's address: asked first; opened on yes, not on no.
        for answer, opened in (("Return", True), ("Escape", False)):
            with self.subTest(answer=answer):
                if os.path.exists(self.opened):
                    os.remove(self.opened)
                x, y = self.link(main, 4)
                run("xdotool", "mousemove", str(x), str(y), "click", "1")
                box = self.box_in_front_of(main, "link-to-another-program.png")
                time.sleep(0.5)
                self.assertFalse(os.path.exists(self.opened), "opened before the user agreed")
                run("xdotool", "key", "--window", str(box), answer)
                run("xdotool", "keyup", answer)  # not repeated into the page, whose link has the focus
                self.assertTrue(wait_for(lambda: not windows("考试软件"), 5))
                time.sleep(1)
                self.assertEqual(os.path.exists(self.opened), opened)
                if opened:
                    with open(self.opened) as f:
                        self.assertEqual(f.read().strip(), "zarnik-demo-app:open?id=2")
        self.assertIsNone(self.program.poll())


class BoxesWithoutEnd(OnTheDesktop):
    hostile = "alerts"

    def server_options(self):
        return ["--hostile", self.hostile]

    def close_with_box_open(self):
        self.assertTrue(the_window("考试软件", 15), "no box came")
        run("wmctrl", "-c", "民法")
        self.assertTrue(wait_for(lambda: self.program.poll() is not None, 15), "the box kept the window open")
        self.assertEqual(self.program.returncode, 0)


class AlertLoop(BoxesWithoutEnd):
    def test_the_second_box_in_a_row_offers_to_stop_the_page_and_the_window_closes_over_a_box(self):
        self.start()
        main = self.main_window()
        first = self.box_in_front_of(main, "alert-first.png")
        self.press_ok(str(first))
        run("xdotool", "keyup", "Return")
        second = self.box_in_front_of(main, "alert-second-offers-stop.png")
        # Two million characters, cut to what fits on the screen.
        _, _, width, height = outer(second)
        self.assertLess(height, 600)
        self.assertLess(width, 1280)
        # The offer lies after the button in the focus order: ticked, then OK.
        run("xdotool", "windowactivate", "--sync", str(second))
        for key in ("Tab", "space", "Return"):
            time.sleep(0.3)
            run("xdotool", "key", key)
        run("xdotool", "keyup", "Return")
        time.sleep(0.5)
        screenshot("alert-stopped.png")
        self.assertTrue(wait_for(lambda: not windows("考试软件"), 5))
        time.sleep(3)
        self.assertEqual(windows("考试软件"), [], "the page raised more boxes")
        run("wmctrl", "-c", "民法")
        self.assertTrue(wait_for(lambda: self.program.poll() is not None, 15))
        self.start()
        self.close_with_box_open()


class PrintLoop(BoxesWithoutEnd):
    hostile = "prints"

    def test_two_hundred_prints_raise_one_dialog_and_the_window_closes_over_it(self):
        self.start()
        self.main_window()
        self.assertTrue(the_window("考试软件", 15), "no print dialog came")
        time.sleep(3)
        screenshot("print-loop.png")
        self.assertEqual(len(windows("考试软件")), 1)
        self.close_with_box_open()


class PopupFlood(OnTheDesktop):
    def server_options(self):
        return ["--hostile", "popups"]

    def test_windows_open_on_a_click_alone_and_closed_ones_are_freed(self):
        self.start()
        main = self.main_window()
        time.sleep(1)
        self.assertEqual(len(run("wmctrl", "-l").splitlines()), 1, "forty windows opened by script")
        self.assertEqual(self.requests("GET /tiku/soft_question.asp"), 0)
        x, y = client_origin(main)

        def cycle(times):
            for n in range(times):
                closing = self.requests("GET /tiku/closing.asp")
                run("xdotool", "mousemove", str(x + 258), str(y + 236), "click", "1")
                self.assertTrue(wait_for(lambda: windows("自动关闭"), 10), "no window on the click")
                self.assertEqual(self.requests("GET /tiku/closing.asp"), closing + 1, "one click, one window")
                self.assertTrue(wait_for(lambda: not windows("自动关闭"), 10), "the window did not close")

        cycle(5)
        time.sleep(2)
        before = rss_kib(self.program.pid)
        cycle(50)
        time.sleep(3)
        after = rss_kib(self.program.pid)
        sys.stderr.write("\n[program and engine RSS: %d MiB before 50 pop-ups, %d MiB after] "
                         % (before // 1024, after // 1024))
        # A sanitizer keeps freed memory in quarantine on purpose: the bound speaks of the plain build.
        if "ASAN_OPTIONS" not in os.environ:
            self.assertLess(after - before, 20 * 1024)


class CookieBomb(Installation):
    def server_options(self):
        return ["--hostile", "cookies"]

    def test_the_panes_load_again_after_a_page_set_cookies_without_end(self):
        self.start()
        self.assertTrue(wait_for(lambda: windows("民法")), "the main window did not appear")
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_MyUser.asp") == 1))
        time.sleep(3)
        run("wmctrl", "-c", "民法")
        self.assertTrue(wait_for(lambda: self.program.poll() is not None, 15))
        # The next start: the server accepts the panes' requests (it refuses a header over 64 KiB unlogged).
        self.start()
        for page in ("soft_up.asp", "soft_left.asp", "soft_MyUser.asp"):
            self.assertTrue(wait_for(lambda: self.requests("GET /tiku/" + page) >= 2, 20), page)
            cookie = self.lines("GET /tiku/" + page)[1].partition("[Cookie: ")[2]
            self.assertIn("bomb168=", cookie)
            self.assertLessEqual(len(cookie), 8 * 1024 + 64, page)


class Downloads(BoxesReadAloud):
    """The content pane's start page links to a file of 8 MB; the test saves it where it says."""

    def server_options(self):
        return ["--hostile", "download"]

    def save_into(self, folder):
        """Starts the download and answers the save dialog with `folder`/jiangyi.txt; returns that path."""
        main = self.main_window()
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_MyUser.asp") >= 1))
        dialog = click_for_save_dialog(self, main)
        target = os.path.join(folder, "jiangyi.txt")
        run("xdotool", "windowactivate", "--sync", str(dialog))
        time.sleep(0.5)
        run("xdotool", "key", "ctrl+a")
        run("xdotool", "type", "--delay", "20", target)
        run("xdotool", "key", "Return")
        run("xdotool", "keyup", "Return")
        return main, target

    def failure_box(self, reason):
        """Waits for the failure message; the progress window is the only other window of the program."""
        text = "下载失败：%s" % reason
        texts = wait_for(lambda: [t for t in self.box_texts() if text in t], 60, 0.5)
        self.assertTrue(texts, "no failure message; texts: %s" % self.box_texts())
        screenshot("download-failed.png")
        self.assertEqual(len(windows("考试软件")), 2, run("wmctrl", "-l"))


class DownloadBrokenOff(Downloads):
    def server_options(self):
        return ["--hostile", "download", "--download-break-after", "1000000"]

    def test_a_file_the_server_breaks_off_keeps_one_window_says_why_and_leaves_nothing_after_cancel(self):
        folder = os.path.join(self.dir, "saved")
        os.makedirs(folder)
        self.start()
        _, target = self.save_into(folder)
        # The engine starts the file again by itself; one progress window follows it all the while.
        most = 0
        end = time.monotonic() + 60
        while time.monotonic() < end and self.requests("GET /tiku/download.asp") < 6:
            most = max(most, len(windows("考试软件")))
            time.sleep(0.1)
        self.assertEqual(self.requests("GET /tiku/download.asp"), 6)
        self.assertEqual(most, 1, "progress windows stacked")
        self.failure_box("服务器发送的文件不完整")
        # 取消, in the box (the newest window of the two): a key sent before the box has the focus is lost.
        for _ in range(5):
            shown = windows("考试软件")
            if not shown:
                break
            box = str(max(int(w) for w in shown))
            run("xdotool", "windowactivate", "--sync", box)
            run("xdotool", "key", "--window", box, "Escape")
            if wait_for(lambda: box not in windows("考试软件"), 2):
                break
        self.assertTrue(wait_for(lambda: not windows("考试软件"), 10), run("wmctrl", "-l"))
        time.sleep(1)
        self.assertEqual(os.listdir(folder), [])
        self.assertIsNone(self.program.poll())


class DownloadIntoAFullFolder(Downloads):
    def setUp(self):
        if os.geteuid() != 0:
            self.skipTest("mounting a small folder needs root")
        super().setUp()
        self.full = os.path.join(self.dir, "full")
        os.makedirs(self.full)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", self.full]).returncode != 0:
            self.skipTest("no tmpfs could be mounted")
        self.addCleanup(subprocess.run, ["umount", "-l", self.full])

    def test_the_failure_is_reported_and_the_partial_file_goes_when_the_program_ends(self):
        self.start()
        self.save_into(self.full)
        self.failure_box("磁盘空间不足")
        self.assertEqual(os.listdir(self.full), ["jiangyi.txt.download"])
        # Closed over the message: nothing is being received, so nothing is asked.
        run("wmctrl", "-c", "民法")
        self.assertTrue(wait_for(lambda: self.program.poll() is not None, 15), "the process did not end")
        self.assertEqual(os.listdir(self.full), [])


class DownloadUnderWay(Downloads):
    def server_options(self):
        return ["--hostile", "download", "--download-hold-after", "1000000"]

    def test_closing_asks_first_and_the_partial_file_goes_with_the_program(self):
        folder = os.path.join(self.dir, "saved")
        os.makedirs(folder)
        self.start()
        self.save_into(folder)
        self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(folder, "jiangyi.txt.download")), 10))
        for answer, ends in (("Escape", False), ("Return", True)):  # 否 is the default and the escape
            with self.subTest(answer=answer):
                run("wmctrl", "-c", "民法")
                texts = wait_for(lambda: [t for t in self.box_texts() if "正在下载文件，确实要退出吗？" in t], 10, 0.5)
                self.assertTrue(texts, "no question; texts: %s" % self.box_texts())
                box = active()
                if ends:
                    run("xdotool", "key", "--window", str(box), "Left")  # onto 是
                    time.sleep(0.3)
                run("xdotool", "key", "--window", str(box), answer)
                run("xdotool", "keyup", answer)
                self.assertEqual(wait_for(lambda: self.program.poll() is not None, 10 if ends else 2), ends)
        self.assertEqual(os.listdir(folder), [])


class EndedBySignal(Installation):
    def server_options(self):
        return ["--hostile", "autologin", "--lasting-login"]

    def test_a_login_made_just_before_a_terminating_signal_is_there_at_the_next_start(self):
        for number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=number):
                shutil.rmtree(os.path.join(self.dir, "data"), ignore_errors=True)
                logins = self.requests("POST /tiku/soft_Login.asp")
                self.start()
                self.assertTrue(wait_for(lambda: self.requests("POST /tiku/soft_Login.asp") == logins + 1),
                                "the page did not sign in")
                time.sleep(0.5)
                self.program.send_signal(number)
                self.assertTrue(wait_for(lambda: self.program.poll() is not None, 15), "the process did not end")
                self.assertEqual(self.program.returncode, 0)
                # The next start's first header request carries the session of the login.
                ups = self.requests("GET /tiku/soft_up.asp")
                self.start()
                self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_up.asp") > ups), "no header request")
                self.assertIn("ZARNIKSESSION=", self.lines("GET /tiku/soft_up.asp")[ups])
                self.program.kill()
                self.program.wait()


def main():
    """Runs the test classes of the file started, with the arguments every suite on the real binary takes."""
    global ARGS
    parser = argparse.ArgumentParser()
    for name in ("program", "make-jet-db", "server", "prepare", "screenshots"):
        parser.add_argument("--" + name, required=True)
    ARGS, rest = parser.parse_known_args()
    first = unittest.main(module="__main__", argv=[sys.argv[0]] + rest, verbosity=2, exit=False).result
    failed = [test.id().split(".", 1)[1] for test, _ in first.failures + first.errors]
    if not failed:
        sys.exit(0)
    # A test that fails is run once more, on its own: some of these depend on xdotool and the X server keeping
    # pace with each other, which a machine loaded by other work does not always do. Each such case is named
    # in the output, so a test that passes only the second time is seen, not hidden.
    sys.stderr.write("\nRunning again, once each: %s\n" % ", ".join(failed))
    again = unittest.TextTestRunner(verbosity=2).run(
        unittest.defaultTestLoader.loadTestsFromNames(failed, sys.modules["__main__"]))
    sys.stderr.write("passed only when run again: %s\n" % ", ".join(
        name for name in failed
        if not any(test.id().split(".", 1)[1] == name for test, _ in again.failures + again.errors)))
    sys.exit(0 if again.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
