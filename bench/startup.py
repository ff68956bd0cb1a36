#!/usr/bin/env python3
"""Start-up time and memory of quillcast beside a bare QWebEngineView.

Run through startup.sh. For each repetition, each program is started with
fresh, empty data, cache and configuration folders and pointed at a small
HTTP listener run here, which notes when each request arrives:

  quillcast --maker-host http://127.0.0.1:P --data-dir <empty>
      with no site list its feed reader fetches the feed,
      /directory/rss.php?c=473, then the browser shows the built-in start
      page; nothing outside shows when that has loaded.
  quillcast with a full list: the same, with a fresh ADConfig.dll of 32767
      sites and the five article files in the data folder; it asks for
      /nextver.txt first (answered "0": no newer version), then reads the
      list into the article editor's site list.
  bench_bare_view http://127.0.0.1:P/directory/rss.php?c=473
      prints "loaded" when the page has loaded.
  bench_bare_view --persistent ...: the same with a profile set up as
      quillcast's is (named, on disk, session cookies kept).
  bench_bare_view --persistent --then qrc:/quillcast/start.html
      http://127.0.0.1:P/nextver.txt: the floor for the full-list run, the
      same two pages in the same order; sampled as quillcast is, for a
      second after its first request.

The listener serves the feed quillcast-sim serves (fetched from it once).
Each program runs until its first page has loaded and then SETTLE seconds
more, while its process tree is sampled; then it is ended.
"""

import argparse
import http.server
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

FEED_PATH = "/directory/rss.php"
FEED_QUERY = "c=473"
MARKER_PATH = "/nextver.txt"
FULL_LIST = 32767

QUILLCAST = "quillcast"
QUILLCAST_FULL = "quillcast, 32767-site list"
BARE = "bench_bare_view"
BARE_PERSISTENT = "bench_bare_view --persistent"
BARE_TWO_PAGES = "bench_bare_view --persistent, marker then start page"
KINDS = [QUILLCAST, QUILLCAST_FULL, BARE, BARE_PERSISTENT, BARE_TWO_PAGES]
START_PAGE = "qrc:/quillcast/start.html"


def log(*args):
    print(*args, file=sys.stderr, flush=True)


# --- the listener -----------------------------------------------------------

class Arrivals:
    """Requests seen by the listener: (monotonic time, path), oldest first."""

    def __init__(self):
        self.lock = threading.Lock()
        self.changed = threading.Condition(self.lock)
        self.items = []

    def add(self, when, path):
        with self.lock:
            self.items.append((when, path))
            self.changed.notify_all()

    def clear(self):
        with self.lock:
            self.items = []

    def wait_for(self, path, count, timeout):
        """Time of the count-th request for path, or None after timeout."""
        deadline = time.monotonic() + timeout
        with self.lock:
            while True:
                hits = [t for t, p in self.items if p.split("?")[0] == path]
                if len(hits) >= count:
                    return hits[count - 1]
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self.changed.wait(left)


def make_handler(arrivals, feed):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            arrivals.add(time.monotonic(), self.path)
            if self.path.split("?")[0] == FEED_PATH:
                body, status, kind = feed, 200, "application/rss+xml"
            elif self.path == MARKER_PATH:
                body, status, kind = b"0", 200, "text/plain"
            else:
                body, status, kind = b"not found\n", 404, "text/plain"
            self.send_response(status)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    return Handler


def simulator_feed(build):
    """The feed quillcast-sim serves at /directory/rss.php?c=473."""
    sim = subprocess.Popen([os.path.join(build, "simulator", "quillcast-sim"), "--port", "0",
                            "--sites", "3"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                           text=True)
    try:
        line = sim.stdout.readline().split()
        if len(line) != 2 or line[0] != "listening":
            raise RuntimeError("quillcast-sim did not start")
        url = f"http://127.0.0.1:{line[1]}{FEED_PATH}?{FEED_QUERY}"
        with urllib.request.urlopen(url, timeout=10) as reply:
            return reply.read()
    finally:
        sim.terminate()
        sim.wait()


# --- the process tree -------------------------------------------------------

def children_map():
    kids = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat", "rb") as f:
                stat = f.read()
        except OSError:
            continue
        # The command name is in parentheses and may hold blanks.
        fields = stat[stat.rfind(b")") + 2:].split()
        kids.setdefault(int(fields[1]), []).append(int(name))
    return kids


def tree(root):
    kids = children_map()
    pids, todo = [], [root]
    while todo:
        pid = todo.pop()
        pids.append(pid)
        todo.extend(kids.get(pid, []))
    return pids


def status_kib(pid, keys):
    values = {}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                key, _, rest = line.partition(":")
                if key in keys:
                    values[key] = int(rest.split()[0])
    except OSError:
        return None
    return values


def pss_kib(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


class Sampler(threading.Thread):
    """Samples a process tree until stopped.

    Always: each process's VmRSS and VmHWM (its own peak RSS). Once
    with_pss is set: also each process's PSS, whose sum is what the tree
    costs with shared pages split among the processes sharing them.
    """

    def __init__(self, root, interval=0.05):
        super().__init__(daemon=True)
        self.root = root
        self.interval = interval
        self.with_pss = False
        self.stopping = threading.Event()
        self.hwm = {}           # pid -> highest VmHWM seen, KiB
        self.peak_rss_sum = 0   # KiB
        self.peak_pss_sum = 0   # KiB
        self.max_processes = 0
        self.last_pids = []

    def sample(self):
        pids = tree(self.root)
        self.last_pids = pids
        rss_sum = pss_sum = alive = 0
        for pid in pids:
            values = status_kib(pid, ("VmRSS", "VmHWM"))
            if not values or "VmRSS" not in values:
                continue  # gone, or a zombie
            alive += 1
            rss_sum += values["VmRSS"]
            self.hwm[pid] = max(self.hwm.get(pid, 0), values.get("VmHWM", 0))
            if self.with_pss:
                pss_sum += pss_kib(pid) or 0
        self.peak_rss_sum = max(self.peak_rss_sum, rss_sum)
        self.peak_pss_sum = max(self.peak_pss_sum, pss_sum)
        self.max_processes = max(self.max_processes, alive)

    def run(self):
        while not self.stopping.wait(self.interval):
            self.sample()

    def finish(self):
        self.stopping.set()
        self.join()
        self.with_pss = True
        self.sample()


# --- one run ----------------------------------------------------------------

def write_full_data(data_dir):
    """A fresh site list of FULL_LIST distinct, unsorted sites and an empty
    article, written as quillcast writes them."""
    words = ["article", "ezine", "content", "writer", "submit", "directory", "post", "free",
             "best", "top", "web", "hub", "zone", "world", "daily", "expert", "page", "pen"]
    lines = []
    n = 0
    while len(lines) < FULL_LIST:
        a, b = words[n % len(words)], words[(n // len(words)) % len(words)]
        www = "www." if n % 2 else ""
        lines.append(f"http://{www}{b}{a}{n * 7919 % 100003}.com/")
        n += 1
    with open(os.path.join(data_dir, "ADConfig.dll"), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode())
    for part in ("title", "summary", "body", "resource", "keywords"):
        with open(os.path.join(data_dir, f"{part}.dll"), "wb") as f:
            f.write(b"\r\n")

def run_once(kind, build, listener_port, arrivals, settle, timeout):
    work = tempfile.mkdtemp(prefix=f"quillcast-startup-{kind}-")
    try:
        env = dict(os.environ)
        for name in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"):
            folder = os.path.join(work, name.lower())
            os.makedirs(folder, mode=0o700)
            env[name] = folder
        data_dir = os.path.join(work, "data")
        os.makedirs(data_dir)
        host = f"http://127.0.0.1:{listener_port}"
        first_path = FEED_PATH
        if kind in (QUILLCAST, QUILLCAST_FULL):
            command = [os.path.join(build, "quillcast"), "--maker-host", host,
                       "--data-dir", data_dir]
            if kind == QUILLCAST_FULL:
                write_full_data(data_dir)
                first_path = MARKER_PATH
        elif kind == BARE_TWO_PAGES:
            command = [os.path.join(build, "bench", "bench_bare_view"), "--persistent",
                       "--then", START_PAGE, f"{host}{MARKER_PATH}"]
            first_path = MARKER_PATH
        else:
            command = [os.path.join(build, "bench", "bench_bare_view"),
                       f"{host}{FEED_PATH}?{FEED_QUERY}"]
            if kind == BARE_PERSISTENT:
                command.insert(1, "--persistent")

        arrivals.clear()
        loaded_at = []
        with open(os.path.join(work, "stderr"), "wb") as errors:
            start = time.monotonic()
            process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE,
                                       stderr=errors, stdin=subprocess.DEVNULL,
                                       start_new_session=True)
            sampler = Sampler(process.pid)
            sampler.start()

            def read_output():
                for line in process.stdout:
                    if line.startswith(b"loaded") and not loaded_at:
                        loaded_at.append(time.monotonic())

            reader = threading.Thread(target=read_output, daemon=True)
            reader.start()
            try:
                first = arrivals.wait_for(first_path, 1, timeout)
                if first is None:
                    raise RuntimeError(f"{kind}: no request for {first_path} within {timeout} s")
                sampler.with_pss = True
                if kind in (QUILLCAST, QUILLCAST_FULL, BARE_TWO_PAGES):
                    # The feed reader fetches the feed itself and the browser
                    # then goes to the built-in start page (after the update
                    # check, with a full list): nothing outside shows when
                    # that page has loaded, so a second more is sampled. The
                    # two-page floor is sampled the same way.
                    time.sleep(1.0)
                    loaded = float("nan")
                else:
                    deadline = time.monotonic() + timeout
                    while not loaded_at and time.monotonic() < deadline \
                            and process.poll() is None:
                        time.sleep(0.01)
                    loaded = loaded_at[0] if loaded_at else None
                if loaded is None:
                    raise RuntimeError(f"{kind}: the first page did not load within {timeout} s")
                time.sleep(settle)
                sampler.finish()
            finally:
                sampler.stopping.set()
                stop_tree(process, sampler)
                reader.join(timeout=5)
        return {
            "first": (first - start) * 1000,
            "loaded": (loaded - start) * 1000,
            "main_hwm": sampler.hwm.get(process.pid, 0) / 1024,
            "sum_hwm": sum(sampler.hwm.values()) / 1024,
            "peak_pss": sampler.peak_pss_sum / 1024,
            "peak_rss": sampler.peak_rss_sum / 1024,
            "processes": sampler.max_processes,
        }
    except Exception:
        errors_path = os.path.join(work, "stderr")
        if os.path.exists(errors_path):
            with open(errors_path, "rb") as f:
                log(f.read().decode(errors="replace")[-3000:])
        raise
    finally:
        shutil.rmtree(work, ignore_errors=True)


def stop_tree(process, sampler):
    """Ends the program, then any of its helpers still there, by their ids."""
    helpers = [pid for pid in tree(process.pid) if pid != process.pid] or \
        [pid for pid in sampler.last_pids if pid != process.pid]
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    time.sleep(0.2)
    for pid in helpers:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


# --- the table --------------------------------------------------------------

COLUMNS = [
    ("first", "first request ms", "{:.0f}"),
    ("loaded", "page loaded ms", "{:.0f}"),
    ("main_hwm", "main peak RSS", "{:.1f}"),
    ("sum_hwm", "tree sum of peak RSS", "{:.1f}"),
    ("peak_rss", "peak tree RSS", "{:.1f}"),
    ("peak_pss", "peak tree PSS", "{:.1f}"),
    ("processes", "processes", "{:.0f}"),
]


def print_table(results, reps, settle):
    print(f"startup: {reps} repetitions of each program, alternating; medians; memory in MiB, "
          f"sampled every 50 ms until {settle:g} s after the first page loaded")
    widths = [len(title) + 2 for _, title, _ in COLUMNS]
    first = max(len("program"), *(len(n) for n in results)) + 1
    print("program".ljust(first) +
          "".join(title.rjust(w) for (_, title, _), w in zip(COLUMNS, widths)))
    medians = {}
    for name, runs in results.items():
        medians[name] = {key: statistics.median(r[key] for r in runs) for key, _, _ in COLUMNS}
        cells = [fmt.format(medians[name][key]).replace("nan", "-")
                 for key, _, fmt in COLUMNS]
        print(name.ljust(first) + "".join(c.rjust(w) for c, w in zip(cells, widths)))
    print("ratios of the medians (goal: at most 1.10):")
    pairs = [(program, floor) for program in (QUILLCAST, QUILLCAST_FULL)
             for floor in (BARE, BARE_PERSISTENT)] + [(QUILLCAST_FULL, BARE_TWO_PAGES)]
    for program, floor in pairs:
        if program in medians and floor in medians:
            m, f = medians[program], medians[floor]
            print(f"  {program} / {floor}: first request {m['first'] / f['first']:.2f}, "
                  f"peak tree PSS {m['peak_pss'] / f['peak_pss']:.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="the build folder")
    parser.add_argument("--reps", type=int, default=5)
    parser.add_argument("--settle", type=float, default=1.0,
                        help="seconds to run on after the first page loaded")
    parser.add_argument("--timeout", type=float, default=60.0)
    parser.add_argument("--verbose", action="store_true", help="print every run")
    args = parser.parse_args()

    feed = simulator_feed(args.build)
    arrivals = Arrivals()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler(arrivals, feed))
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    port = server.server_address[1]

    kinds = list(KINDS)
    # One run of each, not counted, so that both find the libraries in the
    # page cache.
    for kind in kinds:
        run_once(kind, args.build, port, arrivals, 0.2, args.timeout)
    results = {kind: [] for kind in kinds}
    for rep in range(args.reps):
        # Each program goes first as often as the others: the order turns
        # by one place every repetition, and is reversed every other turn.
        turned = kinds[rep % len(kinds):] + kinds[:rep % len(kinds)]
        order = turned if rep % 2 == 0 else list(reversed(turned))
        for kind in order:
            result = run_once(kind, args.build, port, arrivals, args.settle, args.timeout)
            results[kind].append(result)
            if args.verbose:
                log(f"{kind} run {rep + 1}: " +
                    ", ".join(f"{k} {v:.1f}" for k, v in result.items()))
    server.shutdown()
    print_table(results, args.reps, args.settle)


if __name__ == "__main__":
    main()
