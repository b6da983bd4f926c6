#!/usr/bin/env python3
"""The README's tour: runs the built program on a scratch copy of the example
D'Bridge system under a frozen clock and turns what it writes into the
blocks that README.md embeds between <!-- tour:NAME --> and
<!-- /tour:NAME --> lines.

    tools/make_tour.py [--build DIR]                  print the blocks
    tools/make_tour.py [--build DIR] --update FILE    rewrite FILE's blocks
    tools/make_tour.py [--build DIR] --check FILE     exit 1 when FILE's blocks differ

Needs the built tolm and adfwriter (default build directory: build) and
faketime. Python standard library only.
"""

import argparse
import calendar
import difflib
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXAMPLE = os.path.join(ROOT, "examples", "dbridge")
CLOCK = "2026-01-05 10:00:00"          # the frozen clock of every run (UTC)
ADF_STAMP = (2026, 1, 4, 18, 30, 0)    # DBRIDGE.ADF's time stamp (UTC)
SHOWN_AREA_LINES = 6                   # area lines shown of each list form but the first
NETMAIL_OPTION = "/NCI21:4/0"


class TourError(Exception):
    pass


# ---- running the program ---------------------------------------------------

def example_files():
    """The example system's files as kept in the repository (leftovers of
    earlier runs, such as lists and new messages, are not part of it)."""
    try:
        out = subprocess.run(["git", "-C", ROOT, "ls-files", "-z", "examples/dbridge"],
                             capture_output=True, check=True).stdout
        files = [f for f in out.decode().split("\0") if f]
    except (OSError, subprocess.CalledProcessError):
        files = []
    if not files:  # not a git checkout: everything but the generated files
        for base, _, names in os.walk(EXAMPLE):
            for name in names:
                rel = os.path.relpath(os.path.join(base, name), ROOT)
                if not re.search(r"(Areas\.[^/]*|DBRIDGE\.ADF)$", rel):
                    files.append(rel)
    return sorted(files)


class System:
    """A scratch copy of the example system, and runs of the program in it."""

    def __init__(self, build, work):
        self.tolm = os.path.join(build, "tolm")
        adfwriter = os.path.join(build, "tools", "adfwriter")
        self.faketime = shutil.which("faketime")
        for path in (self.tolm, adfwriter):
            if not os.access(path, os.X_OK):
                raise TourError(f"{path} is missing: build the project first")
        if not self.faketime:
            raise TourError("faketime is missing (apt-get install faketime)")
        self.dir = os.path.join(work, "dbridge")
        for rel in example_files():
            target = os.path.join(self.dir, os.path.relpath(rel, "examples/dbridge"))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(os.path.join(ROOT, rel), target)
        os.makedirs(os.path.join(self.dir, "netmail"), exist_ok=True)
        adf = os.path.join(self.dir, "DBRIDGE.ADF")
        subprocess.run([adfwriter, os.path.join(self.dir, "areas.txt"), adf],
                       check=True, capture_output=True)
        stamp = calendar.timegm(ADF_STAMP + (0, 0, 0))
        os.utime(adf, (stamp, stamp))

    def run(self, *args):
        """Runs tolm with `args`; returns (exit status, console bytes)."""
        for name in os.listdir(self.dir):
            if name.startswith("Areas."):
                os.remove(os.path.join(self.dir, name))
        env = {"PATH": "/usr/bin:/bin", "TZ": "UTC", "NO_FAKE_STAT": "1",
               "NO_COLOR": "1", "TERM": "dumb", "LC_ALL": "C"}
        asan = os.environ.get("ASAN_OPTIONS")
        env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "verify_asan_link_order=0"
        done = subprocess.run([self.faketime, "-f", CLOCK, self.tolm, *args], cwd=self.dir,
                              env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              timeout=60)
        return done.returncode, done.stdout

    def read(self, name):
        with open(os.path.join(self.dir, name), "rb") as f:
            return f.read()


# ---- turning output into text ----------------------------------------------

def screen(console):
    """The console text as a terminal leaves it: backspaces step back over
    what they follow, CR LF ends a line."""
    lines = []
    for raw in console.decode("utf-8", "replace").split("\r\n"):
        cells, col = [], 0
        for ch in raw:
            if ch == "\b":
                col = max(col - 1, 0)
            elif ch == "\r":
                col = 0
            else:
                if col < len(cells):
                    cells[col] = ch
                else:
                    cells.append(ch)
                col += 1
        lines.append("".join(cells).rstrip())
    while lines and lines[-1] == "":
        lines.pop()
    return lines


def text_lines(data):
    text = data.decode("cp437")
    if not text.endswith("\r\n") or "\n" in text.replace("\r\n", ""):
        raise TourError("a list line does not end with CR LF")
    return text[:-2].split("\r\n")


def fenced(lines):
    return "```text\n" + "\n".join(lines) + "\n```"


def session(command, status, lines):
    out = [f"$ {command}"] + lines
    if status != 0:
        out.append(f"(exit status {status})")
    return out


def list_parts(lines):
    """Header, column heading (three lines), area lines and footer of a list."""
    rule = next(i for i, line in enumerate(lines) if line.startswith(";---"))
    total = next(i for i, line in enumerate(lines) if line.startswith("; Total Number"))
    return lines[:rule - 1], lines[rule - 1:rule + 2], lines[rule + 2:total - 1], lines[total - 1:]


# ---- the netmail message ---------------------------------------------------

ATTRIBUTES = [(0x0001, "private"), (0x0002, "crash"), (0x0010, "file attached"),
              (0x0080, "kill after sending"), (0x0100, "local"), (0x0200, "hold")]
WORDS = ["times read", "destination node", "origin node", "cost", "origin net",
         "destination net", "destination zone", "origin zone", "destination point",
         "origin point", "reply to", "attribute", "next reply"]


def field_text(raw, cwd):
    """A text field: its text, then zero bytes up to the field's end."""
    text = raw.split(b"\0", 1)[0].decode("cp437")
    if cwd and text.startswith(cwd + "/"):
        text = "<cwd>" + text[len(cwd):]
    return f'"{text}"' + (", zero-filled" if b"\0" in raw else "")


def message_dump(name, data, cwd):
    if len(data) < 193 or data[-3:] != b"\0\0\0":
        raise TourError(f"{name} is not a stored message that ends in three zero bytes")
    rows = [f"[{name}, {len(data)} bytes, field by field]",
            "offset size  field              bytes  value"]
    for offset, size, field in ((0, 36, "from user name"), (36, 36, "to user name"),
                                (72, 72, "subject"), (144, 20, "date and time")):
        rows.append(f"{offset:6} {size:4}  {field:<18} {'':5}  "
                    + field_text(data[offset:offset + size], cwd))
    for k, field in enumerate(WORDS):
        offset = 164 + 2 * k
        (value,) = struct.unpack_from("<H", data, offset)
        hexed = data[offset:offset + 2].hex(" ")
        shown = str(value)
        if field == "attribute":
            shown = f"{value:04X}h: " + ", ".join(n for bit, n in ATTRIBUTES if value & bit)
        rows.append(f"{offset:6} {2:4}  {field:<18} {hexed}  {shown}")
    body = data[190:-3]
    rows.append(f"{190:6} {len(body):4}  {'message text':<18} {'':5}  kludge lines:")
    pieces = body.decode("cp437").split("\r\n")
    for k, line in enumerate(pieces):
        end = "<CR><LF>" if k < len(pieces) - 1 else ""
        if line or end:
            rows.append(" " * 39 + line.replace("\x01", "^A") + end)
    rows.append(f"{len(data) - 3:6} {3:4}  {'end':<18} {'':5}  00 00 00")
    return rows


# ---- the blocks ------------------------------------------------------------

FORMS = [("tag", ["/A"]), ("group", ["/B"]), ("detail", ["/D"]),
         ("filter", ["/S100"]), ("xcs", ["/X"])]


def make_blocks(build):
    blocks = {}
    with tempfile.TemporaryDirectory(prefix="tolm-tour-") as work:
        system = System(build, work)

        status, console = system.run()
        blocks["run"] = fenced(session("tolm", status, screen(console)))
        plain = text_lines(system.read("Areas.Bbs"))
        blocks["plain"] = fenced(["$ cat Areas.Bbs"] + plain)

        for name, args in FORMS:
            status, _ = system.run(*args)
            if status != 0:
                raise TourError(f"tolm {' '.join(args)} ended with exit status {status}")
            header, heading, areas, footer = list_parts(text_lines(system.read("Areas.Bbs")))
            shown = areas[:SHOWN_AREA_LINES]
            more = len(areas) - len(shown)
            lines = [f"$ tolm {' '.join(args)} >/dev/null && cat Areas.Bbs",
                     f"[... {len(header)} header lines ...]"] + heading + shown
            if more:
                lines.append(f"[... {more} more area lines ...]")
            blocks[name] = fenced(lines + footer)

        status, console = system.run("/J")
        made = sorted(n for n in os.listdir(system.dir) if n.startswith("Areas."))
        blocks["day"] = fenced([f"$ tolm /J >/dev/null; echo $?; ls Areas.*", str(status)] + made)

        status, console = system.run("--help")
        blocks["usage"] = fenced(session("tolm --help", status, screen(console)))

        before = set(os.listdir(os.path.join(system.dir, "netmail")))
        status, _ = system.run(NETMAIL_OPTION)
        after = sorted(os.listdir(os.path.join(system.dir, "netmail")))
        new = [n for n in after if n not in before]
        if status != 0 or len(new) != 1:
            raise TourError(f"tolm {NETMAIL_OPTION}: exit status {status}, new files {new}")
        message = "netmail/" + new[0]
        blocks["netmail"] = fenced(
            [f"$ tolm {NETMAIL_OPTION} >/dev/null; echo $?; ls netmail", str(status),
             "  ".join(after), ""]
            + message_dump(message, system.read(message), os.path.realpath(system.dir)))
    return blocks


MARK = re.compile(r"<!-- tour:([a-z]+) -->\n(.*?)<!-- /tour:\1 -->", re.S)


def embedded(text):
    return {m.group(1): m.group(2).removesuffix("\n") for m in MARK.finditer(text)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--update", metavar="FILE")
    group.add_argument("--check", metavar="FILE")
    options = parser.parse_args()
    try:
        blocks = make_blocks(os.path.abspath(options.build))
    except (TourError, subprocess.CalledProcessError, subprocess.TimeoutExpired) as e:
        print(f"make_tour: {e}", file=sys.stderr)
        return 2

    if not options.update and not options.check:
        for name, block in blocks.items():
            print(f"<!-- tour:{name} -->\n{block}\n<!-- /tour:{name} -->\n")
        return 0

    path = options.update or options.check
    with open(path, encoding="utf-8") as f:
        text = f.read()
    found = embedded(text)
    missing = [name for name in blocks if name not in found]
    unknown = [name for name in found if name not in blocks]
    if missing or unknown:
        print(f"make_tour: {path}: blocks missing {missing}, unknown {unknown}", file=sys.stderr)
        return 1
    if options.update:
        text = MARK.sub(lambda m: f"<!-- tour:{m.group(1)} -->\n{blocks[m.group(1)]}\n"
                                  f"<!-- /tour:{m.group(1)} -->", text)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return 0
    stale = False
    for name, block in blocks.items():
        if found[name] != block:
            stale = True
            sys.stdout.writelines(difflib.unified_diff(
                found[name].splitlines(True), block.splitlines(True),
                f"{path} (tour:{name})", "regenerated"))
            print()
    if stale:
        print(f"make_tour: the tour in {path} is stale; run tools/make_tour.py --update {path}",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
