#!/usr/bin/env python3
"""End-to-end tests of the real program binary: pages that keep their page process busy, and boxes that hold
up the engine. A busy page is stopped only when the user says so."""

import time

import program_test
from program_test import EnginePeer, renderers, run, screenshot, the_window, wait_for, windows

QUESTION = "页面无响应"


class BusyPage(EnginePeer):
    def assertNothingLeftBehind(self):
        self.assertEqual(windows(QUESTION), [])
        self.assertEqual(windows("考试软件"), [])
        self.assertIsNone(self.program.poll())

    def answer(self, question, keys):
        """Answers the question with `keys`, typed as a person types them; it goes away."""
        for _ in range(10):
            run("xdotool", "windowactivate", "--sync", str(question))
            run("xdotool", "key", *keys)
            if wait_for(lambda: str(question) not in windows(QUESTION), 1.0):
                return
        self.fail("the question did not close")

    def wait(self, question):
        self.answer(question, ["Escape"])

    def stop(self, question):
        # 等待 has the focus; 停止页面 stands before it.
        self.answer(question, ["shift+Tab", "space"])

    def hold_then_close(self, box):
        """Leaves `box` open longer than the watch waits for an answer, and than it waited before it knew about
        such boxes, then closes it: no page is taken for hung meanwhile or afterwards, and none is ended."""
        pages = sorted(renderers(self.program.pid))
        time.sleep(20)
        self.assertEqual(windows(QUESTION), [])
        self.assertEqual(sorted(renderers(self.program.pid)), pages, "page processes were ended")
        self.press_ok(str(box))
        time.sleep(4)
        self.assertEqual(windows(QUESTION), [])
        self.assertEqual(sorted(renderers(self.program.pid)), pages, "page processes were ended")
        self.assertIsNone(self.program.poll())


class ContentPageWaitingOnASlowServer(BusyPage):
    def server_options(self):
        return ["--busy", "request"]

    def test_the_question_comes_and_goes_by_itself_and_the_page_finishes_once(self):
        self.start()
        self.main_window()
        asked = wait_for(lambda: windows(QUESTION), 30)
        self.assertTrue(asked, "the question about the busy page did not come")
        screenshot("busy-page-question.png")
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/done.asp?busy=request"), 15),
                        "the page did not finish its request")
        self.assertTrue(wait_for(lambda: not windows(QUESTION), 5), "the question stayed after the page answered")
        time.sleep(1)
        self.assertEqual(self.requests("GET /tiku/soft_MyUser.asp"), 1)
        self.assertNothingLeftBehind()


class ContentPageComputing(BusyPage):
    def server_options(self):
        return ["--busy", "compute"]

    def test_the_page_finishes_once_and_nothing_is_left_behind(self):
        self.start()
        self.main_window()
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/done.asp?busy=compute"), 30),
                        "the page did not finish its computation")
        time.sleep(1)
        self.assertEqual(self.requests("GET /tiku/soft_MyUser.asp"), 1)
        self.assertNothingLeftBehind()


class ContentPageBusyBetweenFragments(BusyPage):
    def server_options(self):
        return ["--busy", "fragment"]

    def test_moving_its_fragment_does_not_keep_the_question_away(self):
        self.start()
        self.main_window()
        question = the_window(QUESTION, 40)
        self.assertTrue(question, "a page that moves its fragment was never asked about")
        # Its moments of answering between the busy spells do not take the question away.
        time.sleep(9)
        self.assertEqual(windows(QUESTION), [str(question)])
        self.assertEqual(self.requests("GET /tiku/soft_MyUser.asp"), 1)


class HeaderPageSpinning(BusyPage):
    def server_options(self):
        return ["--header", "spin"]

    def test_the_user_decides_while_the_other_panes_keep_working(self):
        self.start()
        main = self.main_window()
        started = time.monotonic()
        self.click_first_category(main)
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_list.asp?km=0 "), 10),
                        "the category click went nowhere")
        # Asked about, modal to the window the header is in; nothing is stopped or loaded again meanwhile.
        question = the_window(QUESTION, 30)
        self.assertTrue(question, "the question about the spinning page did not come")
        self.assertGreaterEqual(time.monotonic() - started, 14)
        self.assertEqual(program_test.prop(question, "WM_TRANSIENT_FOR"), hex(main))
        screenshot("header-page-question.png")
        # 等待: asked again only after another whole wait.
        self.wait(question)
        waited = time.monotonic()
        again = the_window(QUESTION, 25)
        self.assertTrue(again, "the question did not come again")
        self.assertGreaterEqual(time.monotonic() - waited, 14)
        self.assertEqual(self.requests("GET /tiku/soft_up.asp"), 1)
        # 停止页面: stopped, shown as stopped, not loaded again; the other panes still work.
        pages = set(renderers(self.program.pid))
        self.stop(again)
        self.assertTrue(wait_for(lambda: pages - set(renderers(self.program.pid)), 10), "the page was not stopped")
        time.sleep(3)
        screenshot("header-page-stopped.png")
        self.assertEqual(self.requests("GET /tiku/soft_up.asp"), 1)
        self.assertEqual(windows(QUESTION), [])
        self.click_first_category(main)
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_list.asp?km=0 ") == 2, 10),
                        "the category click went nowhere after the stop")
        self.assertIsNone(self.program.poll())


class HeaderBoxLeftOpen(BusyPage):
    def server_options(self):
        return ["--header-box"]

    def test_no_page_is_taken_for_hung_while_the_box_holds_up_the_engine(self):
        self.start()
        self.main_window()
        box = the_window("考试软件", 15)
        self.assertTrue(box, "the header page's box did not come")
        loads = [self.requests("GET /tiku/" + page) for page in ("soft_up.asp", "soft_left.asp", "soft_MyUser.asp")]
        self.hold_then_close(box)
        self.assertEqual([self.requests("GET /tiku/" + page)
                          for page in ("soft_up.asp", "soft_left.asp", "soft_MyUser.asp")], loads)


class ExamNumberLeftOpen(BusyPage):
    """The exam-choice window's box with the chosen exam's number opens inside the engine's question about a
    navigation: while it is open, no page can answer either."""

    prepare_options = [""]

    def test_no_page_is_taken_for_hung_while_the_exam_number_is_shown(self):
        self.start()
        exam = the_window("组卷考试")
        self.assertTrue(exam, "the exam-choice window did not appear")
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_scrj.asp") >= 1))
        time.sleep(1.5)
        box = None
        for _ in range(3):  # a key before the page has the focus is lost
            run("xdotool", "windowactivate", "--sync", str(exam))
            run("xdotool", "key", "Tab", "Return")
            box = the_window("考试软件", 5)
            if box:
                break
        self.assertTrue(box, "choosing an exam showed no number")
        self.hold_then_close(box)


if __name__ == "__main__":
    program_test.main()
