#!/usr/bin/env python3
"""Start-up benchmark: the program against Debian's Chromium on the same three question-bank pages.

Measures, per run, the time from process start to the load event of all three pages (header, category,
content) as the demo server sees their load beacons, and the summed PSS of the whole process tree (the browser
engine's helper processes included) at that moment. Program and Chromium alternate; medians are printed.
Chromium opens the demo server's frameset page holding the same three pages in one window. With --bare, a
bare program that only opens the three pages in three engine views shows what the engine itself allows.
Where xev is installed it also reports when the first window is mapped, and when the version request
arrives. With --idle it also measures the CPU time the program's process tree uses from 12 s to 42 s after start.

Run under a display, e.g.:
  xvfb-run -a -s "-screen 0 1280x800x24" python3 tools/bench_startup.py --program build/app/zarnik \\
      --make-jet-db build/tools/make_jet_db
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

PAGES = ("/tiku/soft_up.asp", "/tiku/soft_left.asp", "/tiku/soft_MyUser.asp")
VERSION_PATH = "/sikao/down/pro/"
HERE = os.path.dirname(os.path.abspath(__file__))


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                children.setdefault(int(fields[1]), []).append(int(entry))
            except OSError:
                pass
    tree, todo = [], [pid]
    while todo:
        p = todo.pop()
        tree.append(p)
        todo.extend(children.get(p, []))
    return tree


def proc_read(pid, name):
    """The text of /proc/<pid>/<name>, or "" when the process is gone."""
    try:
        with open("/proc/%d/%s" % (pid, name)) as f:
            return f.read()
    except OSError:
        return ""


def pss_kib(pids):
    return sum(int(line.split()[1]) for p in pids for line in proc_read(p, "smaps_rollup").splitlines()
               if line.startswith("Pss:"))


def cpu_seconds(pids):
    ticks = 0
    for p in pids:
        stat = proc_read(p, "stat")
        if stat:
            fields = stat.rsplit(")", 1)[1].split()
            ticks += int(fields[11]) + int(fields[12])
    return ticks / os.sysconf("SC_CLK_TCK")


class Server:
    def __init__(self, workdir):
        self.log = os.path.join(workdir, "server.log")
        port_file = os.path.join(workdir, "port")
        self.process = subprocess.Popen([sys.executable, os.path.join(HERE, "demo_server.py"), "--port", "0",
                                         "--port-file", port_file, "--log", self.log, "--beacons"],
                                        stderr=subprocess.DEVNULL)
        for _ in range(200):
            if os.path.exists(port_file):
                break
            time.sleep(0.05)
        with open(port_file) as f:
            self.host = "127.0.0.1:" + f.read().strip()

    def requests_since(self, t0):
        """(time stamp, request line) of every request the server saw from t0 on."""
        rows = []
        try:
            with open(self.log, encoding="latin-1") as f:
                for line in f:
                    stamp, _, request = line.partition(" ")
                    if float(stamp) >= t0:
                        rows.append((float(stamp), request))
        except OSError:
            pass
        return rows

    def beacons_since(self, t0):
        seen = {}
        for stamp, request in self.requests_since(t0):
            for page in PAGES:
                if "/tiku/loaded.asp?p=" + page.replace("/", "%2F") in request and page not in seen:
                    seen[page] = stamp
        return seen

    def stop(self):
        self.process.terminate()
        self.process.wait()


class MapWatch:
    """When the display first maps a top-level window: the moment the first window can be painted."""

    def __init__(self):
        self.first = None
        self.process = None
        if shutil.which("xev"):
            self.process = subprocess.Popen(["xev", "-root", "-event", "substructure"], stdout=subprocess.PIPE,
                                            stderr=subprocess.DEVNULL, text=True, bufsize=1)
            threading.Thread(target=self._read, daemon=True).start()
            time.sleep(0.2)  # xev listens before the subject starts

    def _read(self):
        for line in self.process.stdout:
            if line.startswith("MapNotify") and self.first is None:
                self.first = time.time()

    def stop(self):
        if self.process:
            self.process.terminate()
            self.process.wait()


def measure(command, cwd, env, server, timeout=60.0):
    """Seconds to the three load events, PSS then, seconds to the first mapped window (None without xev), and
    the start time the others count from."""
    watch = MapWatch()
    t0 = time.time()
    process = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        while time.time() - t0 < timeout:
            seen = server.beacons_since(t0)
            if len(seen) == len(PAGES):
                memory = pss_kib(descendants(process.pid))
                return max(seen.values()) - t0, memory, (watch.first - t0 if watch.first else None), t0
            time.sleep(0.01)
        raise RuntimeError("pages did not load within %.0f s: %s" % (timeout, " ".join(command)))
    finally:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
        watch.stop()
        time.sleep(0.5)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--make-jet-db", required=True)
    parser.add_argument("--chromium", default="/usr/bin/chromium",
                        help="Debian's Chromium; 'none' (or a path that is not there) leaves it out")
    parser.add_argument("--bare", help="also measure this bare three-view engine program (build/tools/bare_panes)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle", action="store_true", help="also measure the program's CPU use when idle")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="zarnik-bench-")
    server = Server(work)
    install = os.path.join(work, "install")
    subprocess.run(["bash", os.path.join(HERE, "prepare_demo.sh"), install, os.path.abspath(args.make_jet_db)],
                   check=True)
    with_chromium = args.chromium != "none" and os.path.exists(args.chromium)
    if not with_chromium and not args.bare:
        sys.exit("nothing to compare the program with: no Chromium at %s and no --bare" % args.chromium)
    subjects = ["program"] + (["chromium"] if with_chromium else []) + (["bare"] if args.bare else [])
    results = {who: [] for who in subjects}
    try:
        for run in range(args.runs):
            for who in subjects:
                home = tempfile.mkdtemp(prefix="home-", dir=work)  # a cold profile for both, every run
                env = dict(os.environ, HOME=home, XDG_DATA_HOME=home + "/data", XDG_CACHE_HOME=home + "/cache",
                           XDG_CONFIG_HOME=home + "/config", ZARNIK_TIKU_HOST=server.host,
                           ZARNIK_VERSION_HOST=server.host)
                if who == "program":
                    command = [os.path.abspath(args.program)]
                elif who == "bare":
                    command = [os.path.abspath(args.bare)]
                else:
                    command = [args.chromium, "--no-sandbox", "--disable-gpu", "--no-first-run",
                               "--disable-background-networking", "--disable-component-update", "--disable-sync",
                               "--disable-quic", "--user-data-dir=" + home + "/chromium", "--window-size=1280,800",
                               "http://%s/tiku/frameset.asp?kaoshi=%%C3%%F1%%B7%%A8&ksbh=7&HZSID=3" % server.host]
                seconds, kib, window, t0 = measure(command, install, env, server)
                results[who].append((seconds, kib, window))
                line = "run %d %-8s %6.3f s %8.1f MiB" % (run + 1, who, seconds, kib / 1024)
                if window is not None:
                    line += "   first window mapped %.3f s" % window
                version = [stamp for stamp, request in server.requests_since(t0) if VERSION_PATH in request]
                if version:
                    line += ", version request at %.3f s" % (version[0] - t0)
                print(line, flush=True)
        print()
        med = {}
        for who, rows in results.items():
            med[who] = (statistics.median(r[0] for r in rows), statistics.median(r[1] for r in rows))
            windows = [r[2] for r in rows if r[2] is not None]
            print("median %-8s %6.3f s %8.1f MiB" % (who, med[who][0], med[who][1] / 1024)
                  + ("   first window mapped %.3f s" % statistics.median(windows) if windows else ""))
        for who, base in (("program", "chromium"), ("bare", "chromium"), ("program", "bare")):
            if who in med and base in med:
                print("ratio %s/%s: time %.2f x, memory %.2f x" % (who, base, med[who][0] / med[base][0],
                                                                 med[who][1] / med[base][1]))
                # Subjects alternate, so each run's pair met the same moment of the machine: the spread of
                # these says how far one median of the ratio can be trusted.
                paired = [mine[0] / theirs[0] for mine, theirs in zip(results[who], results[base])]
                if len(paired) >= 4:
                    low, middle, high = statistics.quantiles(paired, n=4)
                    print("  run by run: time %.2f x (quartiles %.2f-%.2f)" % (middle, low, high))
        if args.idle:
            home = tempfile.mkdtemp(prefix="home-", dir=work)
            env = dict(os.environ, HOME=home, XDG_DATA_HOME=home + "/data", XDG_CACHE_HOME=home + "/cache",
                       ZARNIK_TIKU_HOST=server.host, ZARNIK_VERSION_HOST=server.host)
            process = subprocess.Popen([os.path.abspath(args.program)], cwd=install, env=env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
            time.sleep(12)
            before = cpu_seconds(descendants(process.pid))
            time.sleep(30)
            after = cpu_seconds(descendants(process.pid))
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            print("idle: %.2f s of CPU from 12 s to 42 s after start" % (after - before))
    finally:
        server.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
