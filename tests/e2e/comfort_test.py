#!/usr/bin/env python3
"""End-to-end tests of the real program for hours of practice: what the desktop learns of its windows, the
text size kept per pane and site across starts (also at 200 %), the find bar's counts, the bubble of a slow
load and the frame that shows where F6 took the focus.

Run like program_test.py, whose fixtures they use (openbox, xdotool, the demo server, the screen reader's bus).
"""

import os
import re
import subprocess
import time
import urllib.parse

import program_test
from program_test import (DoubleScale, OnTheDesktop, ScreenReader, client_origin, nodes, prop, run, screenshot,
                          wait_for)

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def desktop_entry():
    """The package's desktop entry: its file name without ".desktop" and its keys."""
    folder = os.path.join(SOURCE, "packaging")
    name = next(n for n in os.listdir(folder) if n.endswith(".desktop.in"))
    with open(os.path.join(folder, name), encoding="utf-8") as f:
        keys = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    return name[: -len(".desktop.in")], keys


def quoted(value):
    return '"%s"' % value


class DesktopEntry(OnTheDesktop):
    def test_every_window_names_the_menu_entry_it_belongs_to(self):
        entry, keys = desktop_entry()
        self.start()
        main = self.main_window()
        self.menu(main, 188, 1)  # 联系我们 → 加盟我们
        partner = wait_for(lambda: program_test.windows("泽尼克司法考试训练题库 — 诚邀加盟"), 10)
        self.assertTrue(partner, "the partner window did not appear")
        for window in (main, int(partner[0])):
            with self.subTest(window=window):
                self.assertEqual(prop(window, "_GTK_APPLICATION_ID"), quoted(entry))
                self.assertEqual(prop(window, "_KDE_NET_WM_DESKTOP_FILE"), quoted(entry))
                # Docks that go by the window class find the entry through its StartupWMClass.
                classes = re.findall(r'"([^"]*)"', prop(window, "WM_CLASS"))
                self.assertIn(keys["StartupWMClass"], classes)


class TextSizeAcrossStarts(OnTheDesktop):
    """Ctrl+plus in the content pane, Ctrl+minus in the category pane and Ctrl+wheel in the header pane, then a
    new start: each pane shows the site at the size chosen there. The pages report their size to the demo
    server (the device pixel ratio, in which the display scale and the zoom multiply)."""

    scale = 1

    def server_options(self):
        return ["--report-zoom"]

    def reported(self, page, since=0):
        """The sizes `page` reported, in percent of the display scale, from log line `since` on."""
        sizes = []
        for line in self.lines("GET /tiku/zoom.asp")[since:]:
            query = urllib.parse.parse_qs(urllib.parse.urlsplit(line.split()[1]).query)
            if query["p"][0].endswith(page):
                sizes.append(round(int(query["r"][0]) / self.scale))
        return sizes

    def test_each_pane_shows_the_site_at_its_size_after_a_restart(self):
        self.start()
        main = self.main_window()
        # The keyboard starts in the content pane; two F6 presses take it to the category pane.
        run("xdotool", "windowactivate", "--sync", str(main))
        run("xdotool", "key", "ctrl+plus", "ctrl+plus")
        time.sleep(0.3)
        screenshot("zoom-indicator-%d.png" % (100 * self.scale))
        run("xdotool", "key", "F6", "F6", "ctrl+minus")
        # The header pane under the pointer, two turns of the wheel down with Ctrl held.
        ox, oy = client_origin(main)
        run("xdotool", "mousemove", str(ox + 600 * self.scale), str(oy + 60 * self.scale), "keydown", "ctrl",
            "click", "5", "click", "5", "keyup", "ctrl")
        sizes = {"soft_MyUser.asp": 125, "soft_left.asp": 90, "soft_up.asp": 80}
        for page, size in sizes.items():
            self.assertTrue(wait_for(lambda: size in self.reported(page), 10), "%s: %s" % (page, self.reported(page)))

        run("wmctrl", "-c", "民法")
        self.assertTrue(wait_for(lambda: self.program.poll() is not None, 15), "the process did not end")
        since = len(self.lines("GET /tiku/zoom.asp"))
        self.start()
        self.main_window()
        for page, size in sizes.items():
            self.assertTrue(wait_for(lambda: self.reported(page, since)[-1:] == [size], 10),
                            "%s: %s" % (page, self.reported(page, since)))
        screenshot("zoom-after-restart-%d.png" % (100 * self.scale))


class TextSizeAcrossStartsAtDoubleScale(DoubleScale, TextSizeAcrossStarts):
    scale = 2


class FindCounts(ScreenReader):
    def labels(self):
        main = self.window_tree("民法")
        return [n["name"] for n, _ in nodes([main]) if n["role"] == "label" and n["showing"]]

    def open_find_bar(self, main):
        """Ctrl+F, and the wait until the bar's text field has the keyboard."""
        self.key(main, "ctrl+f")
        def ready():
            return any(n["role"] == "text" and n["name"] == "查找内容" and n["focused"]
                       for n, _ in nodes([self.window_tree("民法")]))
        self.assertTrue(wait_for(ready, 10, 0.3), "the find bar did not take the keyboard")

    def type_sought(self, text, first):
        """Types what is sought into the bar. xdotool types a character the keyboard map lacks by mapping it
        to a spare key for a moment, which a busy machine can miss: typed again until the bar has counted."""
        for _ in range(3):
            run("xdotool", "key", "ctrl+a")
            run("xdotool", "type", text)
            if wait_for(lambda: first in self.labels(), 5, 0.3):
                return
        self.assertCount(first)

    def assertCount(self, text):
        found = wait_for(lambda: text in self.labels(), 10, 0.3)
        self.assertTrue(found, "no %r among the labels %s" % (text, self.labels()))

    def test_the_find_bar_says_which_match_of_how_many(self):
        self.start()
        main = self.main_window()
        # The content pane has the focus; its start page says 编号 twice ("考试编号", "合作编号").
        self.open_find_bar(main)
        self.type_sought("编号", "第 1 项，共 2 项")
        self.key(main, "F3")
        self.assertCount("第 2 项，共 2 项")
        self.key(main, "shift+F3")
        self.assertCount("第 1 项，共 2 项")
        self.key(main, "Return")
        self.assertCount("第 2 项，共 2 项")
        screenshot("find-bar.png")
        run("xdotool", "type", "X")
        self.assertCount("找不到")
        self.key(main, "Escape")
        self.assertTrue(wait_for(lambda: "找不到" not in self.labels(), 10, 0.3), "the find bar stayed")
        # Every pane finds: the category list names two procedural subjects (刑事诉讼法, 民事诉讼法).
        self.key(main, "F6", "F6")
        self.open_find_bar(main)
        self.type_sought("诉讼", "第 1 项，共 2 项")


class SlowPage(ScreenReader):
    def server_options(self):
        return ["--slow-question", "6"]

    def bubbles(self):
        main = self.window_tree("民法")
        return [n["name"] for n, _ in nodes([main])
                if n["role"] == "label" and n["showing"] and n["name"].startswith("正在")]

    def test_a_slow_page_shows_that_it_waits_until_it_comes(self):
        self.start()
        main = self.main_window()
        self.assertEqual(self.bubbles(), [], "a bubble after the fast loads of the start")
        ox, oy = client_origin(main)
        run("xdotool", "mousemove", str(ox + 245), str(oy + 62), "click", "1")  # the header's 每日一练
        seen = []
        waiting = wait_for(lambda: seen.append(self.bubbles()) or "正在等待 127.0.0.1 的响应…" in seen[-1], 5, 0.2)
        self.assertTrue(waiting, "bubbles seen: %s" % seen)
        self.assertLessEqual({b for bubbles in seen for b in bubbles},
                             {"正在连接 127.0.0.1…", "正在等待 127.0.0.1 的响应…"})
        screenshot("slow-page-bubble.png")
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_question.asp") == 1, 5))
        self.assertTrue(wait_for(lambda: not self.bubbles(), 15, 0.5), "the bubble stayed after the load")


class FocusFrame(OnTheDesktop):
    def test_each_f6_shows_the_pane_it_went_to(self):
        self.start()
        main = self.main_window()
        run("xdotool", "windowactivate", "--sync", str(main))
        pictures = []
        for step in range(3):
            run("xdotool", "key", "F6")
            time.sleep(0.5)
            name = "f6-%d.png" % step
            screenshot(name)
            path = os.path.join(program_test.ARGS.screenshots, name)
            pictures.append(subprocess.run(["identify", "-format", "%#", path], capture_output=True,
                                           text=True).stdout)
        self.assertEqual(len(set(pictures)), 3, "the screen looked the same after two F6 presses")


if __name__ == "__main__":
    program_test.main()
