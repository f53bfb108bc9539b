"""Shell benchmark driver (see run.sh).

Start-to-mounted: from spawning the process to the moment the interface has
put its first element into #app, reported by the same small beacon script in
both cases: added at document start by the measuring harness in the shell,
and into index.html by the static server for Chromium.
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
RUNS = int(os.environ.get("QIVO_BENCH_RUNS", "5"))
TIMEOUT = 30.0
CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"

BEACON = """(() => {
  let sent = false;
  const check = () => {
    const app = document.getElementById('app');
    if (sent || !app || app.childElementCount === 0) return;
    sent = true;
    fetch('http://127.0.0.1:%PORT%/mounted', { mode: 'no-cors', cache: 'no-store' });
  };
  new MutationObserver(check).observe(document, { childList: true, subtree: true });
})();"""

mounted = threading.Event()


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=DIST, **kwargs)

    def log_message(self, *args):
        pass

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


def timed_start(command, env=None):
    """Seconds from spawning `command` to the mount beacon, or None."""
    mounted.clear()
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    ok = mounted.wait(TIMEOUT)
    elapsed = time.monotonic() - start
    os.killpg(process.pid, signal.SIGTERM)
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
    return elapsed if ok else None


def shell_run(script_path):
    home = tempfile.mkdtemp(prefix="qivo-bench-")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=home + "/data", XDG_CACHE_HOME=home + "/cache",
               XDG_CONFIG_HOME=home + "/config")
    try:
        return timed_start([os.path.join(BUILD, "bench", "shell", "qivo-shell-bench"), "mount", script_path], env)
    finally:
        shutil.rmtree(home, ignore_errors=True)


def chromium_run(port):
    profile = tempfile.mkdtemp(prefix="qivo-bench-chromium-")
    try:
        return timed_start([CHROMIUM, f"--app=http://127.0.0.1:{port}/index.html", f"--user-data-dir={profile}",
                            "--no-sandbox", "--no-first-run", "--no-default-browser-check", "--disable-gpu",
                            "--disable-background-networking", "--disable-component-update", "--disable-sync",
                            "--disable-quic", "--window-size=1366,768"])
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def median_ms(samples):
    good = [s for s in samples if s is not None]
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
        for _ in range(RUNS):  # alternated, so both see the same machine load
            shell.append(shell_run(script.name))
            chromium.append(chromium_run(port) if os.path.exists(CHROMIUM) else None)
    finally:
        server.shutdown()
        os.unlink(script.name)

    assets = json.loads(subprocess.check_output([os.path.join(BUILD, "bench", "shell", "qivo-shell-bench"), "assets"]))
    exe_bytes = os.path.getsize(os.path.join(BUILD, "qivo-pos"))

    shell_ms, chromium_ms = median_ms(shell), median_ms(chromium)
    fmt = lambda v: "n/a" if v is None else f"{v:.0f} ms"
    print("QIVO POS shell benchmark")
    print(f"  start to interface mounted (median of {RUNS}, cold profile each run)")
    print(f"    shell (WebKitGTK, embedded table)      {fmt(shell_ms)}   runs: {[fmt(s and s * 1000) for s in shell]}")
    print(f"    Chromium --app (local static server)   {fmt(chromium_ms)}   runs: {[fmt(s and s * 1000) for s in chromium]}")
    if shell_ms and chromium_ms:
        print(f"    ratio shell / Chromium                 {shell_ms / chromium_ms:.2f}   (target: <= 1.00)")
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
