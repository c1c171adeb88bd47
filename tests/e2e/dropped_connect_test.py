#!/usr/bin/env python3
"""End-to-end tests of the real program binary: a version host that drops connection attempts."""

import socket
import time

import program_test
from program_test import Installation, wait_for, windows


class VersionHostDroppingConnections(Installation):
    def setUp(self):
        super().setUp()
        # A listener whose accept queue is full: the system drops further connection attempts unanswered, as a
        # firewall that drops packets does.
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(0)
        self.fillers = []
        for _ in range(4):
            filler = socket.socket()
            filler.setblocking(False)
            filler.connect_ex(self.listener.getsockname())
            self.fillers.append(filler)
        time.sleep(0.1)

    def tearDown(self):
        for s in self.fillers + [self.listener]:
            s.close()
        super().tearDown()

    def program_environment(self):
        return {"ZARNIK_VERSION_HOST": "127.0.0.1:%d" % self.listener.getsockname()[1]}

    def test_the_main_window_appears_within_25_seconds(self):
        self.start()
        self.assertTrue(wait_for(lambda: windows("民法"), 25), "the main window did not appear within 25 s")
        # It waited for the connect: the check ran before the window.
        self.assertGreater(time.monotonic() - self.started, 15)
        self.assertTrue(wait_for(lambda: self.requests("GET /tiku/soft_up.asp") >= 1, 10))
        time.sleep(1)
        self.assertEqual(windows("考试软件"), [], "the automatic check is silent on its failure")
        self.assertIsNone(self.program.poll())


if __name__ == "__main__":
    program_test.main()
