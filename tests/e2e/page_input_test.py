#!/usr/bin/env python3
"""End-to-end tests of the real program binary: what a page or a server sends stays in its place.

A file's offered name stays a name in the downloads folder, a box's text is shown as written and kept whole, a
page's console does not reach the terminal, a page tidying its address while it loads is loaded once, a failed
address of any length gets its failure page and no retries once the user went on, a page that keeps opening
boxes is offered to stop them, and Ctrl+C ends the program the way the close does.
"""

import os
import signal
import socket
import sys
import threading
import time

import program_test
from program_test import (BoxesReadAloud, Installation, OnTheDesktop, click_for_save_dialog,
                          descendants, outer, rss_kib, run, screenshot, the_window, wait_for, windows)


def program_log(test):
    """What the program of the test's last start wrote to its terminal."""
    logs = sorted(name for name in os.listdir(test.dir) if name.startswith("program-"))
    with open(os.path.join(test.dir, logs[-1]), encoding="utf-8", errors="replace") as f:
        return f.read()


class Hostile:
    hostile = None

    def server_options(self):
        return ["--hostile", self.hostile]


class OfferedFileName(Hostile, OnTheDesktop):
    """The server offers a file as "../.config/autostart/zk-evil.desktop"; the user presses Enter."""

    hostile = "filename"

    def setUp(self):
        super().setUp()
        self.home = os.path.join(self.dir, "home")
        self.autostart = os.path.join(self.home, ".config", "autostart")
        self.downloads = os.path.join(self.home, "Downloads")
        os.makedirs(self.autostart)
        os.makedirs(self.downloads)

    def program_environment(self):
        return {"HOME": self.home, "XDG_CONFIG_HOME": os.path.join(self.home, ".config")}

    def test_the_name_as_offered_is_a_plain_name_in_the_downloads_folder(self):
        self.start()
        main = self.main_window()
        dialog = click_for_save_dialog(self, main)
        time.sleep(1)
        screenshot("download-offered-name.png")
        run("xdotool", "windowactivate", "--sync", str(dialog))
        time.sleep(0.3)
        run("xdotool", "key", "Return")
        run("xdotool", "keyup", "Return")
        saved = os.path.join(self.downloads, "-.config-autostart-zk-evil.desktop")
        self.assertTrue(wait_for(lambda: os.path.exists(saved), 15),
                        "downloads: %s, autostart: %s" % (os.listdir(self.downloads), os.listdir(self.autostart)))
        self.assertEqual(os.listdir(self.autostart), [])


MARKUP = ('<table border=1><tr><td><b>粗体</b></td></tr></table><a href="file:///etc/passwd">链接</a>'
          '<img src="file:///usr/share/pixmaps/debian-logo.png">')


class MarkupInAnAlert(Hostile, BoxesReadAloud):
    hostile = "markup"

    def test_the_alert_shows_its_markup_as_written(self):
        self.start()
        self.main_window()
        self.assertTrue(the_window("考试软件", 15), "no box came")
        time.sleep(0.5)
        screenshot("alert-markup-as-written.png")
        self.assertEqual(self.box_text(), MARKUP)


class LongResultList(Hostile, BoxesReadAloud):
    hostile = "longlist"

    def test_an_alert_of_three_hundred_lines_keeps_them_all_in_a_box_that_fits_the_screen(self):
        self.start()
        main = self.main_window()
        box = the_window("考试软件", 15)
        self.assertTrue(box, "no box came")
        time.sleep(0.5)
        screenshot("alert-long-list.png")
        texts = wait_for(lambda: self.box_texts("--fields"), 10, 0.5)
        self.assertEqual(len(texts), 1, texts)
        lines = texts[0].split("\n")
        self.assertEqual(lines, ["第%d题 答案：B" % n for n in range(1, 301)])
        _, _, width, height = outer(box)
        self.assertLess(width, 1280)
        self.assertLess(height, 700)
        self.assertEqual(int(program_test.prop(box, "WM_TRANSIENT_FOR"), 16), main)


class AlertsWithoutEnd(Hostile, OnTheDesktop):
    """An alert 1.3 s after the last one closed: never two within a second."""

    hostile = "slowalerts"

    def test_the_third_box_offers_to_stop_the_page_and_stopped_it_stays_quiet(self):
        self.start()
        self.main_window()
        heights = []
        box = None
        for n in range(3):
            box = the_window("考试软件", 10)
            self.assertTrue(box, "box %d did not come" % (n + 1))
            time.sleep(0.5)
            heights.append(outer(box)[3])
            if n < 2:
                self.press_ok(str(box))
                run("xdotool", "keyup", "Return")
        screenshot("third-alert-offers-stop.png")
        self.assertEqual(heights[0], heights[1], "the second box, 1.3 s after the first, offered to stop")
        self.assertGreater(heights[2], heights[0], "the third box did not offer to stop the page")
        # The offer lies after the button in the focus order: ticked, then OK.
        run("xdotool", "windowactivate", "--sync", str(box))
        for key in ("Tab", "space", "Return"):
            time.sleep(0.3)
            run("xdotool", "key", key)
        run("xdotool", "keyup", "Return")
        self.assertTrue(wait_for(lambda: not windows("考试软件"), 5))
        time.sleep(3)
        self.assertEqual(windows("考试软件"), [], "the page raised more boxes")


class ConsoleFlood(Hostile, Installation):
    """A page writes console errors without end and closes a window it did not open."""

    hostile = "console"
    rules = None

    def program_environment(self):
        return {"QT_LOGGING_RULES": self.rules} if self.rules else {}

    def flood(self, seconds):
        """Starts the program and lets the page write for `seconds`; returns the growth of its memory in KiB."""
        self.start()
        self.assertTrue(wait_for(lambda: windows("民法")), "the main window did not appear")
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_MyUser.asp") >= 1))
        time.sleep(2)
        before = rss_kib(self.program.pid)
        time.sleep(seconds)
        after = rss_kib(self.program.pid)
        self.assertIsNone(self.program.poll())
        sys.stderr.write("\n[program and engine RSS: %d MiB, %d MiB after %d s of console errors] "
                         % (before // 1024, after // 1024, seconds))
        return after - before

    def test_the_terminal_stays_quiet_and_memory_bounded(self):
        growth = self.flood(8)
        log = program_log(self)
        self.assertLess(len(log), 4096, log[-2000:])
        self.assertNotIn("控制台错误", log)
        self.assertNotIn("Scripts may close", log)
        # A sanitizer keeps freed memory in quarantine on purpose: the bound speaks of the plain build.
        if "ASAN_OPTIONS" not in os.environ:
            self.assertLess(growth, 64 * 1024)


class ConsoleFloodLogged(ConsoleFlood):
    rules = "zarnik.page.console=true"

    def test_the_terminal_stays_quiet_and_memory_bounded(self):
        self.flood(8)
        log = program_log(self)
        self.assertIn("控制台错误", log)
        # A burst, then twenty a second, each cut to a thousand characters.
        self.assertLess(len(log.encode("utf-8")), 1024 * 1024)


class AddressTidiedWhileLoading(Hostile, Installation):
    hostile = "tidy"

    def test_the_page_is_loaded_once(self):
        self.start()
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_MyUser.asp") >= 1, 30))
        time.sleep(4)
        self.assertEqual(self.requests("GET /tiku/soft_MyUser.asp"), 1, self.lines("soft_MyUser.asp")[:3])


class BreakingServer:
    """Takes connections on 127.0.0.1, reads the start of each request and closes it unanswered."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(16)
        self.listener.settimeout(0.2)
        self.port = self.listener.getsockname()[1]
        self.starts = []
        self.running = True
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        while self.running:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                continue
            with connection:
                connection.settimeout(2)
                try:
                    self.starts.append(connection.recv(64))
                except OSError:
                    pass

    def tries(self):
        """The requests for the long address (the engine may also open a connection it sends nothing on)."""
        return [start for start in self.starts if start.startswith(b"GET /x.asp?q=aaaa")]

    def stop(self):
        self.running = False
        self.thread.join(5)
        self.listener.close()


class LongFailedAddress(Hostile, OnTheDesktop):
    """The content page goes, once, to an address of about 1.9 MB on a server that breaks off every request."""

    hostile = "longfail"

    def setUp(self):
        self.breaker = BreakingServer()
        self.addCleanup(self.breaker.stop)
        super().setUp()

    def server_options(self):
        return super().server_options() + ["--fail-port", str(self.breaker.port)]

    def test_the_failure_page_comes_and_its_retries_end_when_the_user_goes_on(self):
        self.start()
        main = self.main_window()
        # The first try, and the failure page's first quiet retry two seconds after it.
        self.assertTrue(wait_for(lambda: len(self.breaker.tries()) >= 2, 20), self.breaker.starts)
        time.sleep(0.5)
        screenshot("long-address-failure-page.png")
        # The user goes on: F6 to the header pane, whose first link opens the start page in the content pane.
        pages = self.requests("GET /tiku/soft_MyUser.asp")
        run("xdotool", "windowactivate", "--sync", str(main))
        for key in ("F6", "Tab", "Return"):
            time.sleep(0.4)
            run("xdotool", "key", key)
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_MyUser.asp") > pages, 10),
                        "the start page was not opened again")
        tries = len(self.breaker.tries())
        time.sleep(12)
        self.assertEqual(len(self.breaker.tries()), tries, "the failed address was tried again")
        alive = self.requests("p=alive")
        time.sleep(2.5)
        self.assertGreater(self.requests("p=alive"), alive, "the page the user went to was replaced")


class EndedByCtrlC(Installation):
    def server_options(self):
        return ["--hostile", "autologin", "--lasting-login"]

    def test_a_login_made_just_before_ctrl_c_is_there_at_the_next_start(self):
        self.start()
        self.assertTrue(wait_for(lambda: self.requests("POST /tiku/soft_Login.asp") == 1), "the page did not sign in")
        time.sleep(0.5)
        # Ctrl+C in a terminal reaches every process of its foreground group: the program and the engine's.
        for pid in [self.program.pid] + descendants(self.program.pid):
            try:
                os.kill(pid, signal.SIGINT)
            except ProcessLookupError:
                pass
        self.assertTrue(wait_for(lambda: self.program.poll() is not None, 15), "the process did not end")
        self.assertEqual(self.program.returncode, 0)
        self.assertEqual(program_log(self), "", "the terminal was not left quiet")
        ups = self.requests("GET /tiku/soft_up.asp")
        self.start()
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_up.asp") > ups), "no header request")
        self.assertIn("ZARNIKSESSION=", self.lines("GET /tiku/soft_up.asp")[ups])


if __name__ == "__main__":
    program_test.main()
