#!/usr/bin/env python3
"""End-to-end tests of the real program binary: windows a page asks for by itself are announced, not opened."""

import time

import program_test
from program_test import ScreenReader, client_origin, nodes, run, screenshot, wait_for, windows


class PopupsAnnounced(ScreenReader):
    def server_options(self):
        # Forty windows opened by the content pane's start page as it loads.
        return ["--hostile", "popups"]

    def test_a_bar_says_so_and_opens_the_last_one_on_the_users_word(self):
        self.start()
        main = self.main_window()
        time.sleep(1)
        screenshot("popups-blocked-bar.png")
        self.assertEqual(len(run("wmctrl", "-l").splitlines()), 1, "windows opened by script")
        # A screen reader reads the bar too.
        names = [n["name"] for n, _ in nodes([self.window_tree("民法")]) if n["showing"]]
        self.assertIn("此网页想打开 40 个弹出窗口，已被阻止。", names)
        self.assertIn("打开弹出窗口", names)
        # 打开弹出窗口, at the right end of the bar along the top of the content pane.
        x, y = client_origin(main)
        run("xdotool", "mousemove", str(x + 1190), str(y + 118), "click", "1")
        self.assertTrue(wait_for(lambda: windows("第1题"), 10), "the blocked window did not open")
        time.sleep(1)
        self.assertEqual(self.requests("GET /tiku/soft_question.asp"), 1)
        self.assertEqual(len(run("wmctrl", "-l").splitlines()), 2)


if __name__ == "__main__":
    program_test.main()
