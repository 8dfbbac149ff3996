#!/usr/bin/env python3
"""Long run of mangled exchange files through `kelvane-cli import-csv`.

Each round mangles a good exchange file (cut, line dropped or doubled, two lines joined, a byte
changed, a ';' added) and imports it over an existing group with --yes. Every run must end with
exit code 0 (imported whole) or 1 with one error naming its line or the file; a refused import
must leave the existing group byte for byte and no working file behind.

    scripts/fuzz-csv-import.py [--rounds N] [--seed S] [--cli build/bin/kelvane-cli] [FILE.csv]
"""

import argparse
import hashlib
import os
import random
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def mangle(good: bytes, rnd: random.Random) -> bytes:
    lines = good.split(b"\n")
    at = rnd.randrange(len(good))
    line = rnd.randrange(len(lines) - 1)
    kind = rnd.randrange(6)
    if kind == 0:
        return good[:at]
    if kind == 1:
        del lines[line]
    elif kind == 2:
        lines[line] = lines[line][:-1] + lines.pop(line + 1)
    elif kind == 3:
        return good[:at] + bytes([rnd.randrange(256)]) + good[at + 1:]
    elif kind == 4:
        lines.insert(line, lines[line])
    else:
        return good[:at] + b";" + good[at + 1:]
    return b"\n".join(lines)


def snapshot(folder: str) -> dict:
    out = {}
    for name in sorted(os.listdir(folder)):
        if name.startswith("G."):
            with open(os.path.join(folder, name), "rb") as f:
                out[name] = hashlib.sha256(f.read()).hexdigest()
    return out


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("--rounds", type=int, default=500)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--cli", default=os.path.join(HERE, "..", "build", "bin", "kelvane-cli"))
    ap.add_argument("file", nargs="?", default=os.path.join(HERE, "..", "tests", "fixtures", "Kleinregatta_V4.7.csv"))
    args = ap.parse_args()
    good = open(args.file, "rb").read()
    rnd = random.Random(args.seed)
    env = dict(os.environ, LC_ALL="C.UTF-8")
    counts = {"imported": 0, "refused": 0}
    with tempfile.TemporaryDirectory() as tmp:
        group = os.path.join(tmp, "G.r47")
        subprocess.run([args.cli, "import-csv", args.file, group], env=env, check=True, capture_output=True)
        before = snapshot(tmp)
        for round_ in range(args.rounds):
            source = os.path.join(tmp, "in.csv")
            with open(source, "wb") as f:
                f.write(mangle(good, rnd))
            r = subprocess.run([args.cli, "--yes", "import-csv", source, group], env=env, capture_output=True)
            err = r.stderr.decode("utf-8", "replace")
            stray = [n for n in os.listdir(tmp) if n.endswith(".db")]
            problem = None
            if r.returncode == 0:
                counts["imported"] += 1
                before = snapshot(tmp)  # a whole import replaces the group
            elif r.returncode == 1:
                counts["refused"] += 1
                if err.count("Fehler: ") != 1 or ("Zeile " not in err and "Die Datei " not in err):
                    problem = "refusal without line: " + err
                elif snapshot(tmp) != before:
                    problem = "refused import changed the group"
            else:
                problem = f"exit code {r.returncode}: {err}"
            if stray:
                problem = f"working files left: {stray}"
            if problem:
                kept = os.path.join(os.getcwd(), f"fuzz-failure-{args.seed}-{round_}.csv")
                with open(kept, "wb") as f:
                    f.write(open(source, "rb").read())
                print(f"round {round_}: {problem}\n(file kept as {kept})", file=sys.stderr)
                return 1
    print(f"{args.rounds} rounds: {counts['imported']} imported, {counts['refused']} refused")
    return 0


if __name__ == "__main__":
    sys.exit(main())
