#!/usr/bin/env bash
# Damaged-files trial: a data folder with progress (an autoplayed player: games played, a best
# score, quests cleared, gold) is copied DAMAGE_RUNS times (default 300); each copy has one thing
# damaged, chosen in turn and at random (seeded by the run's number):
#   record:KEY    1-3 random bytes of one stored record (player, questbase, questclear, accumstage,
#                 settings, saveddate), in its value or in its last good copy
#   store:bytes   1-16 random bytes anywhere in prefs.sqlite3;  store:cut  the file cut short
#   store:pipe / store:zero / store:folder   the store replaced by a pipe, a link to /dev/zero, a folder
#   FILE:bytes / FILE:cut / FILE:pipe / FILE:zero / FILE:folder / FILE:huge   the same for
#                 remote-config.json, cloud/cloudsync.json and a file of the art cache (huge: 1 GB sparse)
# and the game is started on it (headless, fixed step, a script that dumps its state and quits).
# Each run is one of:
#   recovered   the progress is all there and the game says it took something back
#   refused     the progress is all there (or what the trial destroyed is gone) and the damaged
#               file was refused with a line, the player told where progress was touched
#   unaffected  the damage hit bytes nothing reads (free space in the file)
#   lost        progress differs from the undamaged run and the player was not told (goal: none)
#   crashed     the game exited with another code or a signal (goal: none)
#   hung        the game did not quit within DAMAGE_TIMEOUT seconds (default 60; goal: none)
# Prints a table per kind and the totals; exits 1 when anything was lost, crashed or hung.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${TORELLO_EXE:-build/release/torello}
runs=${DAMAGE_RUNS:-300}
timeout=${DAMAGE_TIMEOUT:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The player: two autoplayed games (slow and error-prone, so they end), a remote configuration.
mkdir -p "$work/base"
printf '{"RewardAdAmount": 300}\n' >"$work/base/remote-config.json"
"$exe" --headless --autoplay=new --fixed-dt 0.05 --seconds 900 --seed 1 --data-dir "$work/base" \
  >"$work/base.log" 2>&1

python3 - "$exe" "$work" "$runs" "$timeout" <<'PY'
import json, os, random, shutil, sqlite3, subprocess, sys, collections

exe, work, runs, timeout = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
base = os.path.join(work, "base")
store_name = "prefs.sqlite3"
records = ["player", "questbase", "questclear", "accumstage", "settings", "saveddate"]

def stored(path):
    # The trial's own reads must not hang on the odd files it made.
    if not os.path.isfile(path) or os.path.getsize(path) > (64 << 20):
        return None
    try:
        db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
        rows = dict(db.execute("SELECT key, value FROM prefs"))
        db.close()
        return rows
    except Exception:
        return None

base_values = stored(os.path.join(base, store_name))
art = sorted(os.path.relpath(os.path.join(d, f), base)
             for d, _, fs in os.walk(os.path.join(base, "cache")) for f in fs)

def play(folder):
    script = os.path.join(folder, "..", os.path.basename(folder) + ".txt")
    state = os.path.join(folder, "..", os.path.basename(folder) + ".json")
    with open(script, "w") as f:
        f.write("wait 1\ndump %s\nquit\n" % state)
    try:
        r = subprocess.run(["timeout", str(timeout), exe, "--headless", "--fixed-dt", "0.016666", "--seed", "7",
                            "--data-dir", folder, "--script", script],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        out, rc = r.stdout.decode("utf-8", "replace"), r.returncode
    finally:
        pass
    try:
        with open(state) as f:
            st = json.load(f)
    except Exception:
        st = None
    return rc, out, st

PROGRESS = ["gold", "tutorial", "gameCount", "scoreHigh", "scoreHighEasy", "scoreHighNormal", "scoreHighHard"]

def progress(st, folder):
    if st is None:
        return None
    p = {k: st.get(k) for k in PROGRESS}
    values = stored(os.path.join(folder, store_name)) or {}
    for key in ("questclear", "accumstage"):
        try:
            p[key] = json.loads(values.get(key, "null"))
        except Exception:
            p[key] = "unreadable"
    return p

def flip(path, rng, lo, hi, count):
    with open(path, "r+b") as f:
        data = bytearray(f.read())
        for _ in range(count):
            at = rng.randrange(lo, min(hi, len(data)))
            data[at] = (data[at] + rng.randrange(1, 256)) % 256
        f.seek(0)
        f.write(data)

def replace(path, how):
    if os.path.isdir(path) and not os.path.islink(path):
        shutil.rmtree(path)
    elif os.path.lexists(path):
        os.remove(path)
    if how == "pipe":
        os.mkfifo(path)
    elif how == "zero":
        os.symlink("/dev/zero", path)
    elif how == "folder":
        os.mkdir(path)
    elif how == "huge":
        with open(path, "wb") as f:
            f.truncate(1 << 30)

def damage(folder, kind, rng):
    target, how = kind.split(":")
    if target == "record":
        path = os.path.join(folder, store_name)
        value = base_values[how].encode()
        with open(path, "rb") as f:
            data = f.read()
        places = [i for i in range(len(data)) if data.startswith(value, i)]
        at = rng.choice(places)
        flip(path, rng, at, at + len(value), rng.randint(1, 3))
        return
    path = os.path.join(folder, {"store": store_name, "remote": "remote-config.json",
                                 "mirror": "cloud/cloudsync.json", "art": rng.choice(art) if art else "x"}[target])
    if how == "bytes":
        flip(path, rng, 0, os.path.getsize(path), rng.randint(1, 16))
    elif how == "cut":
        with open(path, "r+b") as f:
            f.truncate(rng.randrange(0, max(1, os.path.getsize(path))))
    else:
        replace(path, how)

kinds = (["record:" + r for r in records] + ["store:" + h for h in ("bytes", "cut", "pipe", "zero", "folder")] +
         [t + ":" + h for t in ("remote", "mirror", "art") for h in ("bytes", "cut", "pipe", "zero", "folder", "huge")])

# The undamaged run: what every damaged run is held to.
clean = os.path.join(work, "clean")
shutil.copytree(base, clean, symlinks=True)
rc, out, st = play(clean)
expected = progress(st, clean)
if rc != 0 or expected is None:
    print("damage-files: the undamaged run failed (%d)\n%s" % (rc, out[-2000:]))
    sys.exit(2)

RECOVERY = ("taken back from its last good copy", "read back from the file moved aside",
            "its copy is written again")

def complaints(out, folder):
    # The error and warning lines of a run, with its folder's name taken out.
    return {line.replace(folder, "DATA") for line in out.splitlines()
            if line.startswith("error:") or line.startswith("warning:")}

clean_complaints = complaints(out, clean)
table = collections.OrderedDict((k, collections.Counter()) for k in kinds)
examples = []
for i in range(runs):
    kind = kinds[i % len(kinds)]
    rng = random.Random(i)
    folder = os.path.join(work, "run%d" % i)
    shutil.copytree(base, folder, symlinks=True)
    damage(folder, kind, rng)
    rc, out, st = play(folder)
    told = st is not None and "ProgressNoticeWindow" in (st.get("windows") or [])
    if rc == 124:
        verdict = "hung"
    elif rc != 0 or st is None:
        verdict = "crashed"
    else:
        got = progress(st, folder)
        destroyed = kind.startswith("store:")  # the trial itself took the store away (in part)
        if got == expected:
            verdict = ("recovered" if told or any(s in out for s in RECOVERY) else
                       "refused" if complaints(out, folder) - clean_complaints else "unaffected")
        elif told:
            verdict = "refused" if destroyed or kind.startswith("record:") else "lost"
        else:
            verdict = "lost"
    table[kind][verdict] += 1
    if verdict in ("lost", "crashed", "hung") and len(examples) < 10:
        examples.append("run %d %s: %s (exit %d)\n%s" % (i, kind, verdict, rc, out[-1500:]))
    shutil.rmtree(folder, ignore_errors=True)

cols = ["recovered", "refused", "unaffected", "lost", "crashed", "hung"]
print("%-16s %s" % ("damage", " ".join("%10s" % c for c in cols)))
total = collections.Counter()
for kind, c in table.items():
    total.update(c)
    print("%-16s %s" % (kind, " ".join("%10d" % c[k] for k in cols)))
print("%-16s %s" % ("all %d runs" % runs, " ".join("%10d" % total[k] for k in cols)))
for e in examples:
    print("----\n" + e)
sys.exit(1 if total["lost"] or total["crashed"] or total["hung"] else 0)
PY
