#!/usr/bin/env python3
"""End-to-end tests of the real program binary: every pane reloads in place, F5 or its menu's 刷新."""

import time

import program_test
from program_test import OnTheDesktop, client_origin, run, screenshot, wait_for


class PanesRefreshing(OnTheDesktop):
    def loads(self):
        return {page: self.requests("GET /tiku/" + page) for page in ("soft_up.asp", "soft_left.asp",
                                                                       "soft_MyUser.asp")}

    def test_the_header_and_the_category_pane_reload_in_place(self):
        self.start()
        main = self.main_window()
        self.assertTrue(wait_for(lambda: all(self.loads().values()), 20))
        x, y = client_origin(main)
        # F5 in the header strip, clicked on its blank right side.
        run("xdotool", "mousemove", str(x + 1000), str(y + 60), "click", "1")
        time.sleep(0.5)
        run("xdotool", "key", "F5")
        self.assertTrue(wait_for(lambda: self.loads()["soft_up.asp"] == 2, 10), "F5 did not reload the header")
        # 刷新, the first line of the category pane's context menu, below its list.
        run("xdotool", "mousemove", str(x + 60), str(y + 600), "click", "3")
        time.sleep(0.7)
        screenshot("category-context-menu.png")
        run("xdotool", "mousemove", str(x + 90), str(y + 612), "click", "1")
        self.assertTrue(wait_for(lambda: self.loads()["soft_left.asp"] == 2, 10),
                        "刷新 did not reload the category pane")
        # F5 in the category pane too.
        run("xdotool", "mousemove", str(x + 60), str(y + 600), "click", "1")
        time.sleep(0.5)
        run("xdotool", "key", "F5")
        self.assertTrue(wait_for(lambda: self.loads()["soft_left.asp"] == 3, 10),
                        "F5 did not reload the category pane")
        time.sleep(1)
        # In place: the content pane kept its page, nothing was routed.
        self.assertEqual(self.loads(), {"soft_up.asp": 2, "soft_left.asp": 3, "soft_MyUser.asp": 1})
        self.assertEqual(self.requests("GET /tiku/soft_list.asp"), 0)
        self.assertIsNone(self.program.poll())


if __name__ == "__main__":
    program_test.main()
