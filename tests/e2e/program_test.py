#!/usr/bin/env python3
"""End-to-end tests of the real program binary, run under a virtual display with a window manager.

They start the demo server and the program in a demo installation folder, and look at what a person would
see (window titles, message boxes, screenshots) and at what the server received.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

ARGS = None


def run(*cmd):
    return subprocess.run(cmd, capture_output=True, text=True).stdout.strip()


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

    def setUp(self):
        # A key an earlier test pressed must not still be down (it would repeat into this test's boxes).
        run("xdotool", "keyup", "Return")
        self.dir = tempfile.mkdtemp(prefix="zarnik-e2e-")
        self.install = os.path.join(self.dir, self.install_name)
        subprocess.run(["bash", ARGS.prepare, self.install, ARGS.make_jet_db], check=True)
        # A stand-in upgrader that records that it ran.
        upgrader = os.path.join(self.install, "Upgrading.exe")
        with open(upgrader, "w") as f:
            f.write("#!/bin/sh\necho ran > upgrader-ran\n")
        os.chmod(upgrader, 0o755)
        self.version_file = os.path.join(self.dir, "version")
        self.log = os.path.join(self.dir, "server.log")
        port_file = os.path.join(self.dir, "port")
        self.server = subprocess.Popen([sys.executable, ARGS.server, "--port", "0", "--port-file", port_file,
                                        "--log", self.log, "--version-file", self.version_file,
                                        "--visit-cookie", "--log-cookies"] + self.server_options(),
                                       stderr=subprocess.DEVNULL)
        self.assertTrue(wait_for(lambda: os.path.exists(port_file), 10))
        with open(port_file) as f:
            self.host = "127.0.0.1:" + f.read().strip()
        self.program = None

    def server_options(self):
        return []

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

    def start(self, version):
        with open(self.version_file, "w") as f:
            f.write(version)
        # A profile of its own for every run of the program, away from the developer's.
        env = dict(os.environ, ZARNIK_TIKU_HOST=self.host, ZARNIK_VERSION_HOST=self.host,
                   XDG_DATA_HOME=os.path.join(self.dir, "data"), XDG_CACHE_HOME=os.path.join(self.dir, "cache"))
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
        self.start("1.0.0")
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
        self.start("1.0.0")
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
        self.start("1.0.0")
        self.assertTrue(wait_for(lambda: windows("民法")), "the main window did not appear")
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_up.asp") == 1))
        time.sleep(1)  # the header page's answer set the cookie a moment ago
        closed = time.monotonic()
        run("wmctrl", "-c", "民法")
        self.assertTrue(wait_for(lambda: self.program.poll() is not None, 15, 0.01), "the process did not end")
        sys.stderr.write("\n[close to process end: %.3f s] " % (time.monotonic() - closed))
        self.start("1.0.0")
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_up.asp") == 2))
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_left.asp") == 2))
        self.assertIn("ZARNIKVISIT=1", self.lines("GET /tiku/soft_left.asp")[1])
        self.assertIn("ZARNIKVISIT=1", self.lines("GET /tiku/soft_up.asp")[1])

    def test_a_missing_database_shows_one_error_and_the_program_goes_on(self):
        os.remove(os.path.join(self.install, "data", "$2800100$.mdb"))
        self.start("1.0.0")
        boxes = wait_for(lambda: windows("考试软件"))
        self.assertEqual(len(boxes), 1)
        screenshot("missing-database-error.png")
        self.press_ok(boxes[0])
        self.assertTrue(wait_for(lambda: windows("民法")), "the main window did not appear after the error")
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
        self.start("1.0.0")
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
        self.start("1.0.0")
        self.assertTrue(wait_for(lambda: windows("民法"), 30), "the main window did not appear")
        self.assertEqual(windows("考试软件"), [])
        # The whole program, engine processes included, as after any start.
        self.assertLess(rss_kib(self.program.pid), 600 * 1024)


class FolderWithSeparators(Installation):
    install_name = "exam;Data Source=elsewhere;'quoted\""

    def test_the_database_opens_whatever_the_folder_is_called(self):
        self.start("1.0.0")
        self.assertTrue(wait_for(lambda: windows("民法"), 30), "the main window did not appear")
        time.sleep(1)
        self.assertEqual(windows("考试软件"), [], "an error box appeared")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for name in ("program", "make-jet-db", "server", "prepare", "screenshots"):
        parser.add_argument("--" + name, required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
