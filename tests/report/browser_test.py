#!/usr/bin/env python3
"""Opens generated battle reports in headless Chromium and checks them.

Plays two batches of the 5v5 sample (as it stands, and with a stronger hero),
writes the report of the first and the side-by-side report of both, then
drives Chromium through chromedriver (WebDriver over HTTP, standard library
only) and checks, for each page:
  - every chart is an inline SVG with its bars;
  - every table's numbers equal the JSON result (win rates and intervals
    recomputed here);
  - nothing was fetched (no resource entries, no src/href, no script);
  - text from the input (the scenario's name) arrives escaped;
  - the browser console shows no error (a canary page proves that errors
    are seen).
Screenshots of the pages stay in the output folder. A browser that cannot
start fails the test with a message saying why.
"""

import argparse
import base64
import json
import math
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

Z95 = 1.959963984540054
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
    return ok


def near(text, value, decimals):
    """True when a cell's text (maybe ending in %) is value to `decimals`."""
    try:
        shown = float(text.rstrip("%"))
    except ValueError:
        return False
    return abs(shown - value) <= 0.5 * 10 ** -decimals + 1e-9


# ---- WebDriver over HTTP -------------------------------------------------

class Driver:
    def __init__(self, chromedriver, chromium, workdir):
        self.proc = None
        try:
            self.start(chromedriver, chromium, workdir)
        except BaseException:
            self.stop()  # no chromedriver left behind when the browser did not start
            raise

    def start(self, chromedriver, chromium, workdir):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            self.port = s.getsockname()[1]
        self.log = open(os.path.join(workdir, "chromedriver.log"), "w")
        self.proc = subprocess.Popen(
            [chromedriver, "--port=%d" % self.port],
            stdout=self.log, stderr=subprocess.STDOUT)
        self.base = "http://127.0.0.1:%d" % self.port
        deadline = time.time() + 20
        while True:
            try:
                if self.call("GET", "/status").get("ready"):
                    break
            except (urllib.error.URLError, ConnectionError, OSError):
                pass
            if self.proc.poll() is not None or time.time() > deadline:
                raise RuntimeError("chromedriver did not start (see chromedriver.log)")
            time.sleep(0.2)
        args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-dev-shm-usage", "--window-size=1000,1200",
                "--user-data-dir=" + os.path.join(workdir, "profile")]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium refuses root otherwise
        caps = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:chromeOptions": {"binary": chromium, "args": args},
            "goog:loggingPrefs": {"browser": "ALL"}}}}
        answer = self.call("POST", "/session", caps)
        self.session = "/session/" + answer["sessionId"]

    def call(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=60) as r:
                return json.loads(r.read().decode()).get("value")
        except urllib.error.HTTPError as e:
            detail = e.read().decode(errors="replace")
            try:
                detail = json.loads(detail)["value"]["message"]
            except (ValueError, KeyError, TypeError):
                pass
            raise RuntimeError("%s %s: %s" % (method, path, detail)) from None

    def open(self, path):
        self.call("POST", self.session + "/url", {"url": "file://" + os.path.abspath(path)})

    def run(self, script):
        return self.call("POST", self.session + "/execute/sync", {"script": script, "args": []})

    def console(self):
        return self.call("POST", self.session + "/se/log", {"type": "browser"}) or []

    def screenshot(self, path):
        height = self.run("return document.documentElement.scrollHeight;")
        self.call("POST", self.session + "/window/rect",
                  {"width": 1000, "height": min(int(height) + 40, 16000)})
        with open(path, "wb") as f:
            f.write(base64.b64decode(self.call("GET", self.session + "/screenshot")))
        self.call("POST", self.session + "/window/rect", {"width": 1000, "height": 1200})

    def quit(self):
        try:
            if hasattr(self, "session"):
                self.call("DELETE", self.session)
        finally:
            self.stop()

    def stop(self):
        if self.proc is not None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
            self.proc = None
        if hasattr(self, "log"):
            self.log.close()


READ_PAGE = """
const out = {title: document.title, svgs: {}, tables: {}};
for (const svg of document.querySelectorAll('svg')) {
  out.svgs[svg.id] = {bars: svg.querySelectorAll('rect.bar').length,
                      lines: svg.querySelectorAll('polyline').length,
                      bands: svg.querySelectorAll('polygon.band').length,
                      deaths: svg.querySelectorAll('circle.death').length,
                      width: svg.getBoundingClientRect().width,
                      ns: svg.namespaceURI};
}
for (const t of document.querySelectorAll('table')) {
  const cols = [...t.querySelectorAll('thead th')].map(th => th.dataset.col);
  const rows = {};
  const order = [];
  for (const tr of t.querySelectorAll('tbody tr')) {
    rows[tr.dataset.key] = [...tr.children].map(c => c.textContent);
    order.push(tr.dataset.key);
  }
  out.tables[t.id] = {cols, rows, order};
}
out.resources = performance.getEntriesByType('resource').map(e => e.name);
out.linked = [...document.querySelectorAll('[src],[href]')].map(
    e => e.getAttribute('src') || e.getAttribute('href'));
out.scripts = document.scripts.length;
const verdict = document.getElementById('verdict');
out.verdict = verdict ? verdict.textContent : '';
out.bold = document.querySelectorAll('b').length;
return out;
"""


# ---- What the tables must hold -------------------------------------------

def wilson(wins, n):
    if n == 0:
        return 0.0, 1.0
    p = wins / n
    z2 = Z95 * Z95
    centre = (p + z2 / (2 * n)) / (1 + z2 / n)
    half = Z95 * math.sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n)
    return max(0.0, centre - half), min(1.0, centre + half)


def newcombe(w1, n1, w2, n2):
    p1, p2 = w1 / n1, w2 / n2
    l1, u1 = wilson(w1, n1)
    l2, u2 = wilson(w2, n2)
    d = p2 - p1
    return (d - math.sqrt((p2 - l2) ** 2 + (u1 - p1) ** 2),
            d + math.sqrt((u2 - p2) ** 2 + (p1 - l1) ** 2))


SIDES = [("our", "wins_our"), ("enemy", "wins_enemy"), ("none", "draws")]


def cells(table, key):
    """The cells of a row as {column: text}, or None."""
    row = table["rows"].get(key)
    if row is None:
        return None
    return dict(zip(table["cols"], row))


def exact(x):
    """A number as the page writes ids: shortest text, no exponent for whole ones."""
    return str(int(x)) if float(x).is_integer() else repr(float(x))


def character_key(c):
    return "c" + exact(c["myid"]) + ("s" + exact(c["id"]) if c["summon"] else "")


def check_result(page, letter, r, name):
    t = page["tables"]
    n = r["battles"]
    per = max(1, n)
    # Runs.
    row = cells(t["runs"], letter)
    if check(row is not None, "%s: no row %s in the runs table" % (name, letter)):
        check(row["scenario"] == r["scenario"], "%s: scenario %r" % (name, row["scenario"]))
        check(row["first_seed"] == str(r["first_seed"]), name + ": first seed")
        check(row["last_seed"] == str(r["first_seed"] + r["seeds"] - 1), name + ": last seed")
        check(row["battles"] == str(n), name + ": battles")
    # Win rates with their intervals, recomputed here.
    for side, field in SIDES:
        row = cells(t["winrate"], letter + ":" + side)
        if not check(row is not None, "%s: no win rate of %s" % (name, side)):
            continue
        low, high = wilson(r[field], n)
        check(row["wins"] == str(r[field]) and row["battles"] == str(n),
              "%s: %s wins %s of %s" % (name, side, row["wins"], row["battles"]))
        check(near(row["rate"], 100 * r[field] / n, 2), "%s: %s rate %s" % (name, side, row["rate"]))
        check(near(row["low"], 100 * low, 2) and near(row["high"], 100 * high, 2),
              "%s: %s interval %s to %s, expected %.2f to %.2f"
              % (name, side, row["low"], row["high"], 100 * low, 100 * high))
    # Durations: every battle in its bin, the mean and spread.
    bins = t["durations"]
    counted = 0
    for key in bins["order"]:
        row = cells(bins, key)
        lo, hi = float(row["from"]), float(row["to"])
        expected = sum(d[1] for d in r["durations"] if lo <= d[0] < hi)
        check(row[letter] == str(expected),
              "%s: %s ticks holds %s battles, expected %d" % (name, row["bin"], row[letter], expected))
        counted += int(row[letter])
    check(counted == n, "%s: the histogram holds %d battles of %d" % (name, counted, n))
    row = cells(t["duration-stats"], letter)
    mean = r["ticks_sum"] / n
    sd = math.sqrt(max(0.0, (r["ticks_sq_sum"] - n * mean * mean) / (n - 1))) if n > 1 else 0
    check(near(row["mean"], mean, 1) and near(row["sd"], sd, 1),
          "%s: duration mean %s sd %s, expected %.1f %.1f" % (name, row["mean"], row["sd"], mean, sd))
    ticks = [d[0] for d in r["durations"]]
    check(float(row["min"]) == min(ticks) and float(row["max"]) == max(ticks),
          name + ": shortest and longest battle")
    # Characters: totals as the JSON has them, per battle rounded.
    for c in r["characters"]:
        key = letter + ":" + character_key(c)
        row = cells(t["characters"], key)
        if not check(row is not None, "%s: no row %s in the characters table" % (name, key)):
            continue
        for field in ("count", "hurt_dealt", "hurt_taken", "heals_given", "heals_received",
                      "kills", "ultras", "deaths"):
            check(float(row[field]) == c[field],
                  "%s: %s %s is %s, the result says %s" % (name, key, field, row[field], c[field]))
        if "alive_ticks" in c:
            check(near(row["mean_alive"], c["alive_ticks"] / max(1, c["count"]), 1),
                  "%s: %s mean ticks alive %s" % (name, key, row["mean_alive"]))
        for field in ("heals", "deaths", "ultras"):
            total = c["heals_given" if field == "heals" else field]
            check(near(row[field + "_per_battle"], total / per, 2),
                  "%s: %s %s per battle" % (name, key, field))
        # Hurt by skill of the character: its rows add up to its hurt dealt.
        hurt = t["hurt"]
        prefix = key + ":"
        rows = {k[len(prefix):]: cells(hurt, k) for k in hurt["order"] if k.startswith(prefix)}
        for skill, amount in c["hurt_by_skill"]:
            row = rows.get(exact(skill))
            check(row is not None and float(row["hurt"]) == amount,
                  "%s: %s hurt of skill %g" % (name, key, skill))
        total = sum(float(row["hurt"]) for row in rows.values())
        check(abs(total - c["hurt_dealt"]) < 1e-6 * max(1.0, c["hurt_dealt"]),
              "%s: %s hurt by skill adds to %s, hurt dealt %s" % (name, key, total, c["hurt_dealt"]))
    # Stopped battles, listed by seed.
    for seed, tick, message in r.get("faults", []):
        row = cells(t.get("faults", {"rows": {}, "cols": []}), "%s:%d" % (letter, seed))
        check(row is not None and float(row["tick"]) == tick and row["message"] == message,
              "%s: stopped battle of seed %d" % (name, seed))
    # Hurt by skill, all characters.
    all_hurt = sum(h for _, h in r["hurt_by_skill"])
    for skill, amount in r["hurt_by_skill"]:
        row = cells(t["skills"], letter + ":" + exact(skill))
        if check(row is not None, "%s: no row of skill %g" % (name, skill)):
            check(float(row["hurt"]) == amount, "%s: skill %g hurt" % (name, skill))
            check(near(row["share"], 100 * amount / all_hurt, 2), "%s: skill %g share" % (name, skill))


def check_charts(page, results, name):
    svgs = page["svgs"]
    sources = len(results)
    characters = {character_key(c) for r in results for c in r["characters"]}
    skills = {s for r in results for s, _ in r["hurt_by_skill"]}
    bins = len(page["tables"]["durations"]["order"])
    expected = {"chart-winrate": 3 * sources, "chart-duration": bins * sources}
    if sources == 1:
        # Side by side these are in the comparison of every figure instead.
        expected.update({"chart-heals": len(characters), "chart-deaths": len(characters),
                         "chart-ultras": len(characters), "chart-skills": len(skills)})
    if sources == 2:
        expected["chart-change"] = 3
    for chart, bars in expected.items():
        svg = svgs.get(chart)
        if check(svg is not None, "%s: no chart %s" % (name, chart)):
            check(svg["bars"] == bars, "%s: %s has %d bars, expected %d" % (name, chart, svg["bars"], bars))
            check(svg["ns"] == "http://www.w3.org/2000/svg", "%s: %s is not SVG" % (name, chart))
            check(svg["width"] > 100, "%s: %s is not laid out" % (name, chart))
    # One stacked segment per row of the hurt table (character, skill).
    hurt = svgs.get("chart-hurt")
    segments = len(page["tables"]["hurt"]["order"])
    if check(hurt is not None, name + ": no chart chart-hurt"):
        check(hurt["bars"] == segments and segments >= len(characters),
              "%s: chart-hurt has %d segments, its table %d rows" % (name, hurt["bars"], segments))


def check_change(page, a, b, name):
    for side, field in SIDES:
        row = cells(page["tables"]["change"], side)
        if not check(row is not None, "%s: no change row of %s" % (name, side)):
            continue
        pa, pb = a[field] / a["battles"], b[field] / b["battles"]
        low, high = newcombe(a[field], a["battles"], b[field], b["battles"])
        check(near(row["a_rate"], 100 * pa, 2) and near(row["b_rate"], 100 * pb, 2),
              "%s: %s rates" % (name, side))
        check(near(row["change"], 100 * (pb - pa), 2), "%s: %s change %s" % (name, side, row["change"]))
        check(near(row["low"], 100 * low, 2) and near(row["high"], 100 * high, 2),
              "%s: %s change interval %s to %s, expected %.2f to %.2f"
              % (name, side, row["low"], row["high"], 100 * low, 100 * high))
        verdict = "higher in B" if low > 0 else "lower in B" if high < 0 else "no clear change"
        check(row["verdict"] == verdict, "%s: %s verdict %r" % (name, side, row["verdict"]))


SKILL_FIELDS = ["casts", "execs", "landings", "hits", "crits", "misses", "dodges", "blocked",
                "hurt", "heals"]


def mean95(total, squares, n):
    mean = total / n if n else 0.0
    if n < 2:
        return mean, mean
    var = max(0.0, (squares - n * mean * mean) / (n - 1))
    half = Z95 * math.sqrt(var / n)
    return mean - half, mean + half


def check_abilities(page, letter, r, name):
    """The per-skill table holds each skill's figures of the JSON, per battle."""
    t = page["tables"].get("abilities")
    if not check(t is not None, name + ": no abilities table"):
        return
    n = max(1, r["battles"])
    side_hurt = {}
    for c in r["characters"]:
        for skill, sums, _ in c["skills"]:
            side_hurt[c["side"]] = side_hurt.get(c["side"], 0) + sums[8]
    rows = 0
    for c in r["characters"]:
        for skill, sums, squares in c["skills"]:
            key = "%s:%s:%s" % (letter, character_key(c), exact(skill))
            row = cells(t, key)
            if not check(row is not None, "%s: no abilities row %s" % (name, key)):
                continue
            rows += 1
            for i, field in enumerate(SKILL_FIELDS[:8]):
                check(near(row[field], sums[i] / n, 2),
                      "%s: %s %s per battle %s, the result says %s" % (name, key, field, row[field], sums[i] / n))
            check(float(row["hurt"]) == sums[8], "%s: %s hurt %s" % (name, key, row["hurt"]))
            low, high = mean95(sums[8], squares[8], r["battles"])
            check(near(row["hurt_per_battle"], sums[8] / n, 1) and near(row["hurt_low"], low, 1)
                  and near(row["hurt_high"], high, 1),
                  "%s: %s hurt per battle %s (%s to %s), expected %.1f (%.1f to %.1f)"
                  % (name, key, row["hurt_per_battle"], row["hurt_low"], row["hurt_high"],
                     sums[8] / n, low, high))
            low, high = mean95(sums[9], squares[9], r["battles"])
            check(near(row["heals_per_battle"], sums[9] / n, 1) and near(row["heals_low"], low, 1),
                  "%s: %s heals per battle" % (name, key))
            share = sums[8] / side_hurt[c["side"]] if side_hurt[c["side"]] else 0
            check(near(row["share"], 100 * share, 2), "%s: %s share %s" % (name, key, row["share"]))
    check(rows > 10, "%s: only %d abilities rows" % (name, rows))


def check_compare(page, a, b, name, flagged_key):
    """A beside B for every per-skill figure, with Welch's interval of the change."""
    t = page["tables"].get("compare")
    if not check(t is not None, name + ": no compare table"):
        return
    na, nb = a["battles"], b["battles"]
    def skills(r):
        return {(character_key(c), s): (sums, sq) for c in r["characters"] for s, sums, sq in c["skills"]}
    sa, sb = skills(a), skills(b)
    zero = ([0] * 10, [0] * 10)
    for key in set(sa) | set(sb):
        (ua, qa), (ub, qb) = sa.get(key, zero), sb.get(key, zero)
        for i, field in enumerate(SKILL_FIELDS):
            if ua[i] == 0 and ub[i] == 0:
                continue
            row = cells(t, "%s:%s:%s" % (key[0], exact(key[1]), field))
            if not check(row is not None, "%s: no compare row %s %s" % (name, key, field)):
                continue
            ma, mb = ua[i] / na, ub[i] / nb
            va = max(0.0, (qa[i] - na * ma * ma) / (na - 1))
            vb = max(0.0, (qb[i] - nb * mb * mb) / (nb - 1))
            half = Z95 * math.sqrt(va / na + vb / nb)
            ok = near(row["a"], ma, 2) and near(row["b"], mb, 2) and near(row["change"], mb - ma, 2) \
                and near(row["low"], mb - ma - half, 2) and near(row["high"], mb - ma + half, 2)
            check(ok, "%s: compare %s %s: %s" % (name, key, field, row))
            flagged = mb - ma - half > 0 or mb - ma + half < 0
            check((row["flag"] != "") == flagged, "%s: compare %s %s flag %r" % (name, key, field, row["flag"]))
    row = cells(t, flagged_key)
    check(row is not None and row["flag"] == "higher in B", "%s: %s not flagged higher" % (name, flagged_key))
    diff = page["tables"].get("config-diff")
    if check(diff is not None, name + ": no config-diff table"):
        rows = [cells(diff, k) for k in diff["order"]]
        check(len(rows) == 1 and rows[0]["field"] == "conf 10 baseapfactor" and rows[0]["record"] == "20014"
              and rows[0]["before"] == "400" and rows[0]["after"] == "1600",
              "%s: config diff %s" % (name, rows))


def check_sweep(page, sweep, name):
    svg = page["svgs"].get("chart-sweep")
    if check(svg is not None, name + ": no chart-sweep"):
        check(svg["lines"] == 1 and svg["bands"] == 1 and svg["ns"] == "http://www.w3.org/2000/svg",
              "%s: chart-sweep has %d lines, %d bands" % (name, svg["lines"], svg["bands"]))
    t = page["tables"].get("sweep")
    if not check(t is not None, name + ": no sweep table"):
        return
    check(len(t["order"]) == len(sweep["points"]), name + ": sweep rows")
    for i, p in enumerate(sweep["points"]):
        r = p["result"]
        row = cells(t, "p%d" % i)
        low, high = wilson(r["wins_our"], r["battles"])
        check(row is not None and row["value"] == exact(p["values"][0])
              and near(row["rate"], 100 * r["wins_our"] / r["battles"], 2)
              and near(row["low"], 100 * low, 2) and near(row["high"], 100 * high, 2),
              "%s: sweep point %d %s" % (name, i, row))


def check_battle(page, log_lines, name):
    events = [json.loads(l) for l in log_lines[1:]]
    hurt = {}
    for e in events:
        if e["event"] == "hurt" and e["source"] > 0 and e["lost"] > 0:
            hurt[e["source"]] = hurt.get(e["source"], 0) + e["lost"]
    deaths = {e["character"] for e in events if e["event"] == "death"}
    t = page["tables"].get("battle-characters")
    svg = page["svgs"].get("chart-hp")
    if check(svg is not None and t is not None, name + ": no chart-hp or table"):
        check(svg["lines"] == len(t["order"]), "%s: %d lines for %d characters" % (name, svg["lines"], len(t["order"])))
        check(svg["deaths"] == len(deaths), "%s: %d deaths marked, %d died" % (name, svg["deaths"], len(deaths)))
        for myid, amount in hurt.items():
            row = cells(t, "c" + exact(myid))
            check(row is not None and float(row["hurt"]) == amount, "%s: hurt of %s" % (name, myid))
    listed = page["tables"].get("battle-events")
    wanted = sum(1 for e in events if e["event"] in ("hurt", "death", "summon")
                 or (e["event"] == "ultra" and e["skill"] > 0))
    check(listed is not None and len(listed["order"]) == wanted, name + ": events listed")
    draws = sum(1 for e in events if e["event"] == "draw" and e["hook"] != "order")
    shown = sum(len([d for d in cells(listed, k)["draws"].split("; ") if d]) for k in listed["order"])
    check(shown <= draws and shown > 0, "%s: %d draws shown of %d" % (name, shown, draws))


def check_page_safety(page, console, name):
    check(not page["resources"], "%s: fetched %s" % (name, page["resources"]))
    check(not page["linked"], "%s: links to %s" % (name, page["linked"]))
    check(page["scripts"] == 0, "%s: holds scripts" % name)
    check(page["bold"] == 0, "%s: markup from the input reached the page" % name)
    errors = [e for e in console if e.get("level") in ("SEVERE", "ERROR")]
    check(not errors, "%s: console errors: %s" % (name, errors))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--battleai", required=True)
    ap.add_argument("--scenario", required=True, help="A: the 5v5 sample")
    ap.add_argument("--changed", required=True, help="B: the 5v5 after a change")
    ap.add_argument("--out", required=True, help="folder for the pages and screenshots")
    ap.add_argument("--seeds", type=int, default=60)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)

    chromium = os.environ.get("BATTLEAI_CHROMIUM") or shutil.which("chromium") \
        or shutil.which("chromium-browser") or shutil.which("google-chrome")
    chromedriver = os.environ.get("BATTLEAI_CHROMEDRIVER") or shutil.which("chromedriver")
    if not chromium or not chromedriver:
        print("FAIL: the browser test needs Chromium and chromedriver on PATH (or "
              "BATTLEAI_CHROMIUM, BATTLEAI_CHROMEDRIVER); on Debian: scripts/deps.sh browser "
              "installs chromium and chromium-driver", file=sys.stderr)
        return 1

    a_json = os.path.join(args.out, "report_a.json")
    b_json = os.path.join(args.out, "report_b.json")
    single = os.path.join(args.out, "report_5v5.html")
    both = os.path.join(args.out, "report_compare.html")
    run = lambda *cmd: subprocess.run([args.battleai, *cmd], check=True, stdout=subprocess.DEVNULL)
    run("batch", args.scenario, "--seeds", str(args.seeds), "--threads", "2",
        "--json", a_json, "--report", single)
    run("batch", args.changed, "--seeds", str(args.seeds), "--threads", "2", "--json", b_json)
    run("report", a_json, b_json, "-o", both, "--force")  # B is another scenario file
    with open(a_json) as f:
        a = json.load(f)
    with open(b_json) as f:
        b = json.load(f)
    # A designer's change: the asymmetric 5v5 with the Archer's Piercing
    # Shot (hurt exec 20014) at factor 1600 instead of 400, from a copied
    # configuration folder; its A/B page, a sweep of the field, one battle.
    battles = os.path.dirname(os.path.abspath(args.scenario))
    asym = os.path.join(battles, "5v5_asym.json")
    changed = os.path.join(args.out, "config_piercing")
    shutil.rmtree(changed, ignore_errors=True)
    shutil.copytree(os.path.join(battles, "..", "config_battle"), changed)
    hurt_file = os.path.join(changed, "_skill_hurt.txt")
    text = open(hurt_file).read()
    text = text.replace('"20014": {"conf":[20014,1,0,0,0,8,5,0,0,400,', '"20014": {"conf":[20014,1,0,0,0,8,5,0,0,1600,')
    open(hurt_file, "w").write(text)
    ab_a, ab_b = os.path.join(args.out, "asym_a.json"), os.path.join(args.out, "asym_b.json")
    ab = os.path.join(args.out, "report_ab.html")
    run("batch", asym, "--seeds", "300", "--threads", "2", "--json", ab_a)
    run("batch", asym, "--config", changed, "--seeds", "300", "--threads", "2", "--json", ab_b)
    run("report", ab_a, ab_b, "-o", ab)
    refused = subprocess.run([args.battleai, "report", ab_a, ab_a, "-o", os.path.join(args.out, "never.html")],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    check(refused.returncode == 1 and "same configuration" in refused.stderr, "A against itself: %r" % refused.stderr)
    with open(ab_a) as f:
        asym_a = json.load(f)
    with open(ab_b) as f:
        asym_b = json.load(f)
    sweep_json, sweep_html = os.path.join(args.out, "sweep.json"), os.path.join(args.out, "report_sweep.html")
    run("sweep", asym, "--set", "_skill_hurt/20014/baseapfactor=400:1600:400", "--seeds", "40",
        "--threads", "2", "--json", sweep_json, "--report", sweep_html)
    with open(sweep_json) as f:
        sweep = json.load(f)
    log = os.path.join(args.out, "battle.jsonl")
    battle_html = os.path.join(args.out, "report_battle.html")
    run("simulate", asym, "--log", log)
    run("report", log, "-o", battle_html)
    with open(log) as f:
        log_lines = f.read().splitlines()

    workdir = tempfile.mkdtemp(prefix="battleai-browser-")
    try:
        try:
            driver = Driver(chromedriver, chromium, workdir)
        except Exception as e:  # noqa: BLE001 - any failure to start is reported as such
            log = os.path.join(workdir, "chromedriver.log")
            tail = open(log).read()[-2000:] if os.path.exists(log) else ""
            print("FAIL: the browser did not start: %s\n%s" % (e, tail), file=sys.stderr)
            return 1
        try:
            # The console check sees errors: a page that logs one.
            canary = os.path.join(args.out, "canary.html")
            with open(canary, "w") as f:
                f.write("<!DOCTYPE html><title>canary</title>"
                        "<script>console.error('canary error')</script>")
            driver.open(canary)
            seen = [e for e in driver.console() if "canary error" in e.get("message", "")]
            check(seen, "the console check does not see a page's console.error")

            driver.open(single)
            page = driver.run(READ_PAGE)
            console = driver.console()
            driver.screenshot(os.path.join(args.out, "report_5v5.png"))
            check(page["title"] == "Battle report: " + a["scenario"], "single: title %r" % page["title"])
            check_charts(page, [a], "single")
            check_result(page, "A", a, "single")
            check_abilities(page, "A", a, "single")
            check_page_safety(page, console, "single")

            driver.open(both)
            page = driver.run(READ_PAGE)
            console = driver.console()
            driver.screenshot(os.path.join(args.out, "report_compare.png"))
            check(b["scenario"] in page["title"], "compare: the title lacks B's name as given: %r"
                  % page["title"])
            check_charts(page, [a, b], "compare")
            check_result(page, "A", a, "compare")
            check_result(page, "B", b, "compare")
            check_change(page, a, b, "compare")
            check_page_safety(page, console, "compare")

            for html, shot, label, checks in [
                    (ab, "report_ab.png", "A/B", lambda p: (
                        check_result(p, "A", asym_a, "A/B"), check_result(p, "B", asym_b, "A/B"),
                        check_abilities(p, "A", asym_a, "A/B"), check_abilities(p, "B", asym_b, "A/B"),
                        check_compare(p, asym_a, asym_b, "A/B", "c3:2014:hurt"),
                        check("Piercing Shot (2014) deals" in p["verdict"], "A/B verdict %r" % p["verdict"]))),
                    (sweep_html, "report_sweep.png", "sweep", lambda p: check_sweep(p, sweep, "sweep")),
                    (battle_html, "report_battle.png", "battle", lambda p: check_battle(p, log_lines, "battle"))]:
                driver.open(html)
                page = driver.run(READ_PAGE)
                console = driver.console()
                driver.screenshot(os.path.join(args.out, shot))
                checks(page)
                check_page_safety(page, console, label)
        finally:
            driver.quit()
    finally:
        shutil.rmtree(workdir, ignore_errors=True)

    for f in failures:
        print("FAIL: " + f, file=sys.stderr)
    if failures:
        return 1
    print("browser test passed: %s, %s, %s, %s, %s (screenshots in %s)"
          % (single, both, ab, sweep_html, battle_html, args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
