"""Shell benchmark driver (see run.sh).

Start-to-mounted: from spawning the process to the moment the interface has
put its first element into #app, on the page's own clock, reported by the same
small beacon script in both cases: added at document start by the measuring
harness in the shell, and into index.html by the static server for Chromium.
The beacon posts to the harness in the shell (the interface's content security
policy lets the page fetch nothing from this local server) and to the server
in Chromium; either way the figure is the page's moment of mounting, not the
moment its report arrived.
"""

import http.server
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.getcwd()
BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
DIST = os.path.join(ROOT, "Frontend", "dist")
# Starts of each engine per run of this bench (make bench runs it QIVO_BENCH_RUNS times).
STARTS = int(os.environ.get("QIVO_SHELL_STARTS", "9"))
TIMEOUT = 30.0
CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"

BEACON = """(() => {
  let sent = false;
  const harness = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.qivoBench;
  const beacon = (path, body) => harness
    ? harness.postMessage(path.slice(1) + (body ? ' ' + body : ''))
    : fetch('http://127.0.0.1:%PORT%' + path, { method: body ? 'POST' : 'GET', body, mode: 'no-cors', cache: 'no-store' });
  const check = () => {
    const app = document.getElementById('app');
    if (sent || !app || app.childElementCount === 0) return;
    sent = true;
    const mounted = performance.now();
    beacon('/mounted');
    // Where the time went, sent once the mounted screen has been painted.
    requestAnimationFrame(() => setTimeout(() => {
      const painted = performance.now();
      const entries = (type) => performance.getEntriesByType(type).map((e) => e.toJSON());
      beacon('/report', JSON.stringify({
        timeOrigin: performance.timeOrigin, mounted, painted,
        navigation: entries('navigation'), resources: entries('resource'), paint: entries('paint'),
        timing: performance.timing.toJSON(),
      }));
    }));
  };
  new MutationObserver(check).observe(document, { childList: true, subtree: true });
})();"""

mounted = threading.Event()
reported = threading.Event()
report = {}


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=DIST, **kwargs)

    def log_message(self, *args):
        pass

    def do_POST(self):
        if self.path.split("?", 1)[0] == "/report":
            length = int(self.headers.get("Content-Length") or 0)
            try:
                report["page"] = json.loads(self.rfile.read(length))
            except ValueError:
                pass
            reported.set()
        self.send_response(204)
        self.end_headers()

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path == "/mounted":
            mounted.set()
            self.send_response(204)
            self.end_headers()
            return
        local = os.path.join(DIST, path.lstrip("/"))
        if path in ("/", "/index.html") or not os.path.isfile(local):
            with open(os.path.join(DIST, "index.html"), encoding="utf-8") as page:
                html = page.read().replace("<head>", "<head><script>" + self.server.beacon + "</script>", 1)
            body = html.encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()


def read_harness(stream):
    """The shell harness's lines: what the beacon posted to it."""
    for raw in stream:
        line = raw.decode(errors="replace").rstrip("\n")
        if not line.startswith("qivo-bench "):
            continue
        kind, _, body = line[len("qivo-bench "):].partition(" ")
        if kind == "mounted":
            mounted.set()
        elif kind == "report":
            try:
                report["page"] = json.loads(body)
            except ValueError:
                pass
            reported.set()


def timed_start(command, env=None, trace=None, harness=False):
    """One start: seconds from spawning `command` to the interface's mount on
    the page's clock (to the beacon's arrival when the page's report never
    came; None when the beacon never came), and what `milestones` reads."""
    mounted.clear()
    reported.clear()
    report.clear()
    spawn_wall = time.time()
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE if harness else subprocess.DEVNULL,
                               stderr=trace or subprocess.DEVNULL, start_new_session=True)
    reader = threading.Thread(target=read_harness, args=(process.stdout,), daemon=True) if harness else None
    if reader:
        reader.start()
    ok = mounted.wait(TIMEOUT)
    elapsed = time.monotonic() - start
    if ok and reported.wait(5):
        page = report["page"]
        elapsed = (page["timeOrigin"] + page["mounted"]) / 1000 - spawn_wall
    os.killpg(process.pid, signal.SIGTERM)
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
    if reader:
        reader.join(5)
        process.stdout.close()
    return (elapsed if ok else None), {"spawn_wall": spawn_wall, "spawn": start, "page": report.get("page")}


def shell_events(trace_file, spawn):
    """The shell's start-up trace as (ms after spawn, event), in order."""
    trace_file.seek(0)
    events = []
    for line in trace_file.read().decode(errors="replace").splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[0] == "qivo-startup":
            try:
                events.append((float(parts[1]) - spawn * 1000, parts[2]))
            except ValueError:
                pass
    return events


SHELL_EVENTS = (("main() entered", "main"), ("toolkit ready (GTK init)", "toolkit ready"),
                ("web context ready", "web context ready"), ("web view ready", "web view ready"),
                ("web process launching", "web process launching"),
                ("entry page requested", "entry page requested"), ("window shown", "window shown"),
                ("entry page asked of the shell", "asset requested"), ("load committed", "load committed"))


def milestones(info, events=()):
    """Milestones in ms after spawn: the shell's own events (when traced) and
    the page's timing, the same for both engines."""
    marks = {}
    for label, prefix in SHELL_EVENTS:
        marks[label] = next((at for at, name in events if name == prefix or name.startswith(prefix + " ")), None)
    for at, name in events:
        if name.startswith("asset served "):
            marks.setdefault("  " + asset_label(name.split(" ")[2]) + " served by the shell", at)
    page = info.get("page")
    if not page:
        return marks
    origin = page["timeOrigin"] - info["spawn_wall"] * 1000
    timing = page.get("timing") or {}
    since_nav = lambda key: origin + timing[key] - timing["navigationStart"] if timing.get(key) else None
    resources = [r for r in page.get("resources", []) if not r.get("name", "").endswith(("/mounted", "/report"))]
    critical = [r["responseEnd"] for r in resources if "/assets/index-" in r["name"] and r.get("responseEnd")]
    before_mount = [r["responseEnd"] for r in resources if 0 < r.get("responseEnd", 0) <= page["mounted"]]
    paints = {p["name"]: origin + p["startTime"] for p in page.get("paint", [])}
    marks.update({
        "navigation start (page time origin)": origin,
        "entry page received": since_nav("responseEnd"),
        "index script and styles received": origin + max(critical) if critical else None,
        "document parsed": since_nav("domInteractive"),
        "last asset before mount received": origin + max(before_mount) if before_mount else None,
        "first paint": paints.get("first-paint"),
        "first contentful paint": paints.get("first-contentful-paint"),
        "interface mounted": origin + page["mounted"],
        "mounted screen painted": origin + page["painted"],
        "assets fetched before mount": float(len(before_mount)),
    })
    for r in resources:
        if r.get("responseEnd") and r["responseEnd"] <= page["mounted"]:
            marks.setdefault("  " + asset_label(r["name"]) + " received", origin + r["responseEnd"])
    return marks


def asset_label(address):
    """"index js" for .../assets/index-D9nnjPOk.js: the same name in every build."""
    name = address.split("?", 1)[0].rsplit("/", 1)[-1]
    return name.split("-", 1)[0].split(".", 1)[0] + " " + name.rsplit(".", 1)[-1]


def shell_run(script_path):
    home = tempfile.mkdtemp(prefix="qivo-bench-")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=home + "/data", XDG_CACHE_HOME=home + "/cache",
               XDG_CONFIG_HOME=home + "/config", QIVO_STARTUP_TRACE="1")
    try:
        with tempfile.TemporaryFile() as trace:
            elapsed, info = timed_start([os.path.join(BUILD, "bench", "shell", "qivo-shell-bench"), "mount",
                                         script_path], env, trace, harness=True)
            return elapsed, milestones(info, shell_events(trace, info["spawn"]))
    finally:
        shutil.rmtree(home, ignore_errors=True)


def chromium_run(port):
    profile = tempfile.mkdtemp(prefix="qivo-bench-chromium-")
    try:
        elapsed, info = timed_start([CHROMIUM, f"--app=http://127.0.0.1:{port}/index.html",
                                     f"--user-data-dir={profile}", "--no-sandbox", "--no-first-run",
                                     "--no-default-browser-check", "--disable-gpu", "--disable-background-networking",
                                     "--disable-component-update", "--disable-sync", "--disable-quic",
                                     "--window-size=1366,768"])
        return elapsed, milestones(info)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def median_of(runs, key):
    values = [marks.get(key) for _, marks in runs if marks.get(key) is not None]
    return statistics.median(values) if values else None


def first_of(marks, *keys):
    return next((marks[k] for k in keys if marks.get(k) is not None), None)


def phases(marks):
    """Consecutive phases of one start in ms: each from the end of the one before
    (None when a milestone is missing). The custom scheme gives WebKit's page no
    resource timing, so the shell's own "served" events stand in for it."""
    points = [
        ("process start (spawn to main)", marks.get("main() entered")),
        ("GTK init", marks.get("toolkit ready (GTK init)")),
        ("web context (data manager, scheme)", marks.get("web context ready")),
        ("web view, entry page asked for", marks.get("entry page requested")),
        ("engine start to navigation start", marks.get("navigation start (page time origin)")),
        ("first asset (entry page)", first_of(marks, "  index html served by the shell", "entry page received")),
        ("index script and styles", first_of(marks, "  index css served by the shell",
                                             "index script and styles received")),
        ("script evaluation to mount", marks.get("interface mounted")),
        ("mounted screen painted (next frame)", marks.get("mounted screen painted")),
    ]
    result, previous = {}, 0.0
    for label, at in points:
        if at is None:
            continue
        result[label] = at - previous
        previous = at
    return result


def print_milestones(shell, chromium):
    """Where the time goes: phases of the start, medians, the shell's and
    Chromium's side by side (Chromium has no earlier events: its whole start to navigation is one phase)."""
    shell_phases = [(None, phases(marks)) for _, marks in shell]
    chromium_phases = [(None, phases(marks)) for _, marks in chromium]
    labels = []
    for _, marks in shell_phases + chromium_phases:
        labels += [k for k in marks if k not in labels]
    fmt = lambda v: "       -" if v is None else f"{v:8.0f}"
    print("  where the time goes (median ms of each phase; the shell's events from QIVO_STARTUP_TRACE=1,"
          " Chromium's start to navigation is one phase)")
    print(f"    {'phase':<44}{'shell':>8}{'Chromium':>10}")
    for label in labels:
        print(f"    {label:<44}{fmt(median_of(shell_phases, label))}  {fmt(median_of(chromium_phases, label))}")
    count = "assets fetched before mount"
    print(f"    {count:<44}{fmt(median_of(shell, count))}  {fmt(median_of(chromium, count))}"
          "   (the shell's come from its table)")


START_RATIO_TARGET = 0.75


def record_figure(figure, engine, value, unit, target=None):
    """Keeps the figure for the summary over make bench's runs (see Frontend/bench/support/figures.ts)."""
    path = os.environ.get("QIVO_BENCH_FIGURES")
    if not path or value is None:
        return
    line = {"run": int(os.environ.get("QIVO_BENCH_RUN", "1")), "figure": figure, "engine": engine,
            "value": value, "unit": unit}
    if target:
        line["target"] = target
    with open(path, "a", encoding="utf-8") as out:
        out.write(json.dumps(line) + "\n")


def median_ms(runs):
    good = [elapsed for elapsed, _ in runs if elapsed is not None]
    return statistics.median(good) * 1000 if good else None


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    port = server.server_address[1]
    server.beacon = BEACON.replace("%PORT%", str(port))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    with tempfile.NamedTemporaryFile("w", suffix=".js", delete=False) as script:
        script.write(server.beacon)

    shell, chromium = [], []
    try:
        # One untimed start of each first: the first start after a build reads
        # the engines' libraries and the assets from disk, which no later start
        # (nor a cashier's start on a machine in use) does.
        shell_run(script.name)
        if os.path.exists(CHROMIUM):
            chromium_run(port)
        for _ in range(STARTS):  # alternated, so both see the same machine load
            shell.append(shell_run(script.name))
            if os.path.exists(CHROMIUM):
                chromium.append(chromium_run(port))
    finally:
        server.shutdown()
        os.unlink(script.name)

    assets = json.loads(subprocess.check_output([os.path.join(BUILD, "bench", "shell", "qivo-shell-bench"), "assets"]))
    exe_bytes = os.path.getsize(os.path.join(BUILD, "qivo-pos"))

    shell_ms, chromium_ms = median_ms(shell), median_ms(chromium)
    fmt = lambda v: "n/a" if v is None else f"{v:.0f} ms"
    print("QIVO POS shell benchmark")
    print(f"  start to interface mounted (median of {STARTS}, cold profile each run)")
    print(f"    shell (WebKitGTK, embedded table)      {fmt(shell_ms)}   runs: {[fmt(s and s * 1000) for s, _ in shell]}")
    print(f"    Chromium --app (local static server)   {fmt(chromium_ms)}   runs: {[fmt(s and s * 1000) for s, _ in chromium]}")
    record_figure("shell start to interface mounted", "WebKitGTK", shell_ms, "ms")
    record_figure("shell start to interface mounted", "Chromium", chromium_ms, "ms")
    if shell_ms and chromium_ms:
        print(f"    ratio shell / Chromium                 {shell_ms / chromium_ms:.2f}   (target: <= {START_RATIO_TARGET})")
        record_figure("shell start to mounted, ratio to Chromium app mode", "shell", shell_ms / chromium_ms, "x",
                      {"atMost": START_RATIO_TARGET})
    print_milestones(shell, chromium)
    print(f"  asset request (lookup + Brotli decompression), {assets['entries']} assets x "
          f"{assets['requests'] // max(assets['entries'], 1)} rounds")
    print(f"    median {assets['median_us']:.1f} us   p99 {assets['p99_us']:.1f} us   max {assets['max_us']:.1f} us"
          "   (target: p99 < 2000 us)")
    print("  sizes")
    print(f"    executable build/qivo-pos              {exe_bytes / 1e6:.2f} MB   (target: < 8 MB)")
    print(f"    asset table compressed                 {assets['compressed_bytes'] / 1e6:.3f} MB")
    print(f"    asset table uncompressed               {assets['uncompressed_bytes'] / 1e6:.3f} MB")


if __name__ == "__main__":
    main()
