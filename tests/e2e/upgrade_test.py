#!/usr/bin/env python3
"""The package's own upgrade on real parts: the package the build writes, installed system-wide; a signed APT
repository of the maker's served on 127.0.0.1; a private system bus with polkitd and packagekitd on it.

Run as root under a virtual display. It installs the package and takes it away again, with everything it
added: the machine is left as it was found. Skipped where it cannot run (not root, the package already
installed, PackageKit or polkit missing).
"""

import argparse
import fcntl
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import program_test
from program_test import run, wait_for, windows

ARGS = None
FOLDER = "/opt/zarnik"
KEYRING = "/usr/share/keyrings/zarnik-archive-keyring.asc"
PACKAGEKIT_STATE = "/var/lib/PackageKit/transactions.db"
DAEMONS = ("/usr/libexec/packagekitd", "/usr/lib/polkit-1/polkitd", "/usr/bin/dbus-daemon")

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=%s</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_type="method_return"/>
    <allow send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="signal"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
  </policy>
</busconfig>
"""


def installed_version():
    done = subprocess.run(["dpkg-query", "-W", "-f", "${Version} ${db:Status-Status}", "zarnik"],
                          capture_output=True, text=True)
    return done.stdout.strip() if done.returncode == 0 else ""


class Upgrade(unittest.TestCase):
    """Version A installed, the version server answering B, B in the maker's repository."""

    A, B = "1.0.1", "1.0.2"

    @classmethod
    def setUpClass(cls):
        if os.geteuid() != 0:
            raise unittest.SkipTest("installs a package system-wide: needs root")
        if installed_version():
            raise unittest.SkipTest("the package is installed on this machine already; left alone")
        missing = [d for d in DAEMONS if not os.path.exists(d)]
        if missing:
            raise unittest.SkipTest("missing %s (tools/install-deps.sh installs them)" % ", ".join(missing))
        cls.dir = tempfile.mkdtemp(prefix="zarnik-upgrade-")
        # polkitd runs as its own user and must reach the bus's socket in here.
        os.chmod(cls.dir, 0o755)
        cls.had_packagekit_state = os.path.exists(PACKAGEKIT_STATE)
        cls.processes = []
        try:
            cls.wm = cls.spawn(["openbox"])
            cls.start_server()
            cls.make_packages()
            cls.start_system_bus()
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["dpkg", "--purge", "zarnik"], capture_output=True)
        for process in reversed(cls.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
        if not cls.had_packagekit_state and os.path.exists(PACKAGEKIT_STATE):
            os.remove(PACKAGEKIT_STATE)
        shutil.rmtree(cls.dir, ignore_errors=True)

    @classmethod
    def spawn(cls, command, **kwargs):
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=kwargs.pop("stderr", subprocess.DEVNULL),
                                   **kwargs)
        cls.processes.append(process)
        return process

    @classmethod
    def start_server(cls):
        cls.repository = os.path.join(cls.dir, "repository")
        cls.version_file = os.path.join(cls.dir, "version")
        cls.log = os.path.join(cls.dir, "server.log")
        port_file = os.path.join(cls.dir, "port")
        cls.spawn([sys.executable, ARGS.server, "--port", "0", "--port-file", port_file, "--log", cls.log,
                   "--version-file", cls.version_file, "--repository", cls.repository, "--visit-cookie",
                   "--log-cookies"])
        assert wait_for(lambda: os.path.exists(port_file), 10)
        with open(port_file) as f:
            cls.host = "127.0.0.1:" + f.read().strip()

    @classmethod
    def make_packages(cls):
        subprocess.run(["cmake", "--build", ARGS.build, "--target", "package"], check=True, capture_output=True)
        # This build's package, not one an earlier version of the build left beside it.
        built = os.path.join(ARGS.build, "zarnik_%s_amd64.deb" % ARGS.version)
        cls.debs = {}
        for version in (cls.A, cls.B):
            cls.debs[version] = os.path.join(cls.dir, "zarnik_%s_amd64.deb" % version)
            subprocess.run(["bash", ARGS.derive, built, cls.debs[version], version,
                            "http://%s/apt" % cls.host], check=True)

    @classmethod
    def start_system_bus(cls):
        """A bus of the test's own standing in for the system bus, polkit and PackageKit on it; APT sees only
        the maker's source and keeps its lists and downloads in the test's folder."""
        socket = os.path.join(cls.dir, "system_bus_socket")
        config = os.path.join(cls.dir, "bus.conf")
        with open(config, "w") as f:
            f.write(BUS_CONFIG % socket)
        cls.bus_address = "unix:path=" + socket
        cls.spawn(["dbus-daemon", "--config-file=" + config, "--nofork"])
        assert wait_for(lambda: os.path.exists(socket), 10)
        apt = os.path.join(cls.dir, "apt")
        for sub in ("sources.list.d", "lists/partial", "cache/archives/partial"):
            os.makedirs(os.path.join(apt, sub))
        os.symlink("/etc/apt/sources.list.d/zarnik.sources", os.path.join(apt, "sources.list.d", "zarnik.sources"))
        cls.apt_config = os.path.join(cls.dir, "apt.conf")
        with open(cls.apt_config, "w") as f:
            f.write('Dir::Etc::sourcelist "/dev/null";\nDir::Etc::sourceparts "%s/sources.list.d";\n'
                    'Dir::State::lists "%s/lists";\nDir::Cache "%s/cache";\n'
                    'Dir::Cache::archives "%s/cache/archives";\n' % (apt, apt, apt, apt))
        cls.environment = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=cls.bus_address)
        cls.spawn(["/usr/lib/polkit-1/polkitd", "--no-debug"], env=cls.environment)
        assert cls.wait_for_name("org.freedesktop.PolicyKit1")
        cls.packagekit = None
        cls.start_packagekit()

    @classmethod
    def wait_for_name(cls, name):
        ask = ["dbus-send", "--system", "--print-reply", "--dest=" + name, "/", "org.freedesktop.DBus.Peer.Ping"]
        return wait_for(lambda: subprocess.run(ask, env=cls.environment, capture_output=True).returncode == 0, 20)

    @classmethod
    def start_packagekit(cls, apt_config=None):
        cls.packagekit = cls.spawn(["/usr/libexec/packagekitd", "--keep-environment", "--disable-timer"],
                                   env=dict(cls.environment, APT_CONFIG=apt_config or cls.apt_config))
        assert cls.wait_for_name("org.freedesktop.PackageKit")

    # --- each test ----------------------------------------------------------------------------------------
    def setUp(self):
        run("xdotool", "keyup", "Return")
        self.run_dir = tempfile.mkdtemp(dir=self.dir)
        self.install(self.A)
        self.serve(self.debs[self.B])
        self.answer(self.B)
        open(self.log, "w").close()

    def ours(self):
        """The processes this test started, directly or through the program and the upgrader: they carry its
        mark in their environment."""
        mark = ("ZARNIK_UPGRADE_TEST=%s" % self.run_dir).encode()
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open("/proc/%s/environ" % pid, "rb") as f:
                    if mark in f.read().split(b"\0"):
                        found.append(int(pid))
            except OSError:
                pass
        return found

    def tearDown(self):
        for pid in self.ours():
            try:
                os.kill(pid, 9)
            except OSError:
                pass
        failed = any(error for test, error in self._outcome.result.failures + self._outcome.result.errors
                     if test is self)
        if failed:
            with open(os.path.join(self.run_dir, "program.log"), errors="replace") as f:
                sys.stderr.write("\n--- program and upgrader\n%s" % f.read()[-6000:])
        subprocess.run(["dpkg", "--purge", "zarnik"], capture_output=True)

    def install(self, version):
        subprocess.run(["dpkg", "-i", self.debs[version]], check=True, capture_output=True)
        self.assertEqual(installed_version(), version + " installed")

    def serve(self, *debs, key=None):
        subprocess.run(["bash", ARGS.make_repository, self.repository, key or ARGS.key] + list(debs), check=True)

    def answer(self, version):
        with open(self.version_file, "w") as f:
            f.write(version)

    def start(self, program="zarnik"):
        """Starts the program (or the upgrader) as the menu entry does: in the installation folder."""
        env = dict(self.environment, ZARNIK_TIKU_HOST=self.host, ZARNIK_VERSION_HOST=self.host,
                   XDG_DATA_HOME=os.path.join(self.dir, "data"), XDG_CACHE_HOME=os.path.join(self.dir, "cache"),
                   ZARNIK_UPGRADER_LOCK_WAIT="4", QT_LOGGING_RULES="zarnik.upgrader=true",
                   ZARNIK_UPGRADE_TEST=self.run_dir)
        env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(self.dir, "no-session-bus")
        with open(os.path.join(self.run_dir, "program.log"), "a") as log:
            return subprocess.Popen([os.path.join(FOLDER, program)], cwd=FOLDER, env=env,
                                    stdout=subprocess.DEVNULL, stderr=log)

    def lines(self, fragment):
        with open(self.log, encoding="latin-1") as f:
            return [line for line in f if fragment in line]

    def said(self, fragment):
        with open(os.path.join(self.run_dir, "program.log"), errors="replace") as f:
            return fragment in f.read()

    def hand_over(self):
        program = self.start()
        boxes = wait_for(lambda: windows("考试软件"), 30)
        self.assertTrue(boxes, "no message box; windows: " + run("wmctrl", "-l"))
        program_test.Installation.press_ok(self, boxes[0])
        # A key whose release went to a window already gone would repeat into the next window's default button.
        run("xdotool", "keyup", "Return")
        self.assertTrue(wait_for(lambda: program.poll() is not None, 15), "the program did not end")

    def assert_intact(self):
        self.assertEqual(installed_version(), self.A + " installed")
        self.assertEqual(subprocess.run(["dpkg", "--audit"], capture_output=True, text=True).stdout, "")

    def continue_with_installed(self):
        """继续使用当前版本 from the keyboard: the program comes up without its automatic check."""
        window = windows("升级更新")[0]
        run("xdotool", "windowactivate", "--sync", window)
        run("xdotool", "key", "--window", window, "Tab", "space")
        self.assertTrue(wait_for(lambda: windows("民法"), 40), "the program did not come up; windows: "
                        + run("wmctrl", "-l"))
        self.assertFalse(windows("升级更新"))
        time.sleep(1)
        self.assertEqual(self.lines("GET /sikao/down/pro/zarnik.asp"), [])

    # --- the tests ----------------------------------------------------------------------------------------
    def test_a_newer_version_installs_itself_and_the_new_program_keeps_the_login(self):
        # A first run with the installed version: the pages' cookie lands in the profile.
        self.answer(self.A)
        first = self.start()
        self.assertTrue(wait_for(lambda: windows("民法"), 40), "the program did not come up")
        self.assertTrue(wait_for(lambda: self.lines("GET /tiku/soft_up.asp"), 20))
        time.sleep(1)
        run("wmctrl", "-c", "民法")
        self.assertTrue(wait_for(lambda: first.poll() is not None, 15))
        self.answer(self.B)
        open(self.log, "w").close()

        self.hand_over()
        self.assertTrue(wait_for(lambda: windows("升级更新"), 15), "the upgrader's window did not appear")
        program_test.screenshot("upgrader.png")
        self.assertTrue(wait_for(lambda: installed_version() == self.B + " installed", 120),
                        "not updated: " + installed_version())
        self.assertTrue(wait_for(lambda: windows("民法"), 40), "the new program did not come up; windows: "
                        + run("wmctrl", "-l"))
        self.assertTrue(wait_for(lambda: len(self.lines("GET /sikao/down/pro/zarnik.asp")) == 2, 20))
        self.assertTrue(wait_for(lambda: self.lines("GET /tiku/soft_up.asp"), 20))
        self.assertIn("ZARNIKVISIT=", self.lines("GET /tiku/soft_up.asp")[-1])
        self.assertFalse(windows("考试软件"))
        self.assertFalse(windows("升级更新"))

    def test_a_dealer_edited_configuration_brings_no_second_hand_over(self):
        config = "/etc/opt/zarnik/Config.INI"
        with open(config, "rb") as f:
            edited = f.read().replace(b"ksbh=7", b"ksbh=8")
        with open(config, "wb") as f:
            f.write(edited)
        self.hand_over()
        self.assertTrue(wait_for(lambda: installed_version() == self.B + " installed", 120))
        self.assertTrue(wait_for(lambda: windows("民法"), 40), "the new program did not come up")
        time.sleep(2)
        with open(config, "rb") as f:
            self.assertEqual(f.read(), edited)
        self.assertEqual(len(self.lines("GET /sikao/down/pro/zarnik.asp")), 2)
        self.assertFalse(windows("考试软件"))
        self.assertFalse(windows("升级更新"))

    def fails_so(self, kind, prepare=None, upgrader=None):
        if prepare:
            prepare()
        (upgrader or self.start)("zarnik-upgrader")
        self.assertTrue(wait_for(lambda: windows("升级更新"), 15), "the upgrader's window did not appear")
        self.assertTrue(wait_for(lambda: self.said("upgrade failed: " + kind), 90),
                        "no failure '%s' was reported" % kind)
        program_test.screenshot("upgrader-%s.png" % kind.replace(" ", "-"))
        self.assert_intact()
        self.continue_with_installed()

    def test_an_unreachable_repository(self):
        def elsewhere():
            sources = "/etc/apt/sources.list.d/zarnik.sources"
            with open(sources) as f:
                text = f.read()
            with open(sources, "w") as f:
                f.write(text.replace(self.host, "127.0.0.1:9"))
        self.fails_so("repository unreachable", elsewhere)

    def test_a_repository_signed_with_another_key(self):
        home = tempfile.mkdtemp(dir=self.run_dir)
        env = dict(os.environ, GNUPGHOME=home)
        subprocess.run(["gpg", "--batch", "--passphrase", "", "--quick-gen-key", "other <other@example.test>",
                        "ed25519", "sign", "never"], env=env, check=True, capture_output=True)
        other = os.path.join(self.run_dir, "other.asc")
        with open(other, "wb") as f:
            f.write(subprocess.run(["gpg", "--armor", "--export-secret-keys"], env=env, check=True,
                                   capture_output=True).stdout)
        self.fails_so("signature", lambda: self.serve(self.debs[self.B], key=other))

    def test_a_missing_key(self):
        self.fails_so("signature", lambda: os.remove(KEYRING))

    def test_no_newer_package(self):
        self.fails_so("no newer package", lambda: self.serve(self.debs[self.A]))

    def test_another_package_manager_holding_the_lock(self):
        lock = open("/var/lib/dpkg/lock-frontend", "w")
        try:
            fcntl.lockf(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            self.fails_so("locked")
        finally:
            lock.close()

    def test_no_packagekit(self):
        self.packagekit.terminate()
        self.packagekit.wait(10)
        try:
            self.fails_so("no package manager")
        finally:
            self.start_packagekit()

    def restart_packagekit(self, apt_config=None):
        self.packagekit.terminate()
        self.packagekit.wait(10)
        self.start_packagekit(apt_config)

    def test_a_full_disk(self):
        # The packages are downloaded to a disk too small for them.
        tiny = os.path.join(self.run_dir, "tiny")
        os.makedirs(tiny)
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=128k", "tmpfs", tiny], check=True)
        try:
            os.makedirs(os.path.join(tiny, "partial"))
            config = os.path.join(self.run_dir, "apt.conf")
            with open(self.apt_config) as f, open(config, "w") as out:
                out.write(f.read() + 'Dir::Cache::archives "%s";\n' % tiny)
            self.restart_packagekit(config)
            self.fails_so("disk full")
        finally:
            self.restart_packagekit()
            subprocess.run(["umount", tiny], check=True)

    def test_authorisation_refused_to_a_user_without_an_agent(self):
        home = tempfile.mkdtemp(dir=self.run_dir)
        os.chmod(self.run_dir, 0o755)
        shutil.chown(home, "nobody", "nogroup")
        log = os.path.join(self.run_dir, "program.log")
        open(log, "a").close()
        shutil.chown(log, "nobody", "nogroup")

        def as_nobody(program):
            env = dict(self.environment, HOME=home, XDG_DATA_HOME=home, XDG_CACHE_HOME=home,
                       ZARNIK_TIKU_HOST=self.host, ZARNIK_VERSION_HOST=self.host,
                       QT_LOGGING_RULES="zarnik.upgrader=true", XAUTHORITY=self.xauthority(home),
                       ZARNIK_UPGRADE_TEST=self.run_dir)
            with open(log, "a") as out:
                return subprocess.Popen(["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                         os.path.join(FOLDER, program)], cwd=FOLDER, env=env,
                                        stdout=subprocess.DEVNULL, stderr=out)
        self.fails_so("not authorised", upgrader=as_nobody)

    def xauthority(self, home):
        """The display's cookie, readable by the other user."""
        source = os.environ.get("XAUTHORITY")
        if not source:
            return ""
        copy = os.path.join(home, "Xauthority")
        shutil.copy(source, copy)
        shutil.chown(copy, "nobody", "nogroup")
        return copy


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for name in ("build", "version", "server", "derive", "make-repository", "key", "screenshots"):
        parser.add_argument("--" + name, required=True)
    ARGS, rest = parser.parse_known_args()
    program_test.ARGS = ARGS
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
