#!/usr/bin/env python3
"""Bounded fuzz of the whole refresh: damaged transfer files against the demo target.

Set-up (once): the demo source and target installations, the demo structure files with their
empty DBF files, a PREPARE at the source; the prepared DBF files and LUNAMEMO.txt are the
pristine set. One clean REFRESH of a copy of the target from the pristine set gives the
reference dump of the target's tables (done twice, so that a refresh that is not repeatable
is noticed before it is blamed on a damaged file).

Each run: a copy of the target, the pristine set with one DBF file damaged, one REFRESH under
a timeout. The run is classified by how zvt ended (crash, hang, exit 0/1/2) and, at exit 0,
by whether the target's tables are those of the clean refresh. A refresh that refuses a
damaged table (exit 2) and leaves it as it was is fine; exit 0 with tables that differ from
the clean refresh is a fault ("wrong data at exit 0"), kept with the damaged file and the
diff under the output folder.

Only the Python standard library is used; the installations are read with its sqlite3 module.
"""

import argparse
import difflib
import os
import random
import re
import shutil
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time

REFRESHED = ["FA100ART", "PO061SPG", "KG000SS0"]
MASTERS = ["KA061GRP", "KR031ORG"]
DBF_FILES = REFRESHED + MASTERS
SCHEMAS = ["VRBA", "FAKTUR"]
# Bytes that Windows-1250 leaves undefined: a file holding one cannot be read right.
CP1250_UNDEFINED = [0x81, 0x83, 0x88, 0x90, 0x98]
SANITIZER_MARKS = ("AddressSanitizer", "UndefinedBehaviorSanitizer", "LeakSanitizer",
                   "runtime error:", "ThreadSanitizer", "MemorySanitizer")


# ---------------------------------------------------------------------------------------
# Set-up

def column_kinds(path):
    """Column name -> Oracle type of a structure file (the kind of value a DBF field carries)."""
    kinds, cols = {}, False
    with open(path, encoding="cp1250", newline="") as f:
        for line in f.read().replace("\r", "").split("\n"):
            parts = line.split(",")
            if cols and parts[0] != "" and len(parts) > 2:
                kinds[parts[0].strip().upper()] = parts[2].strip().upper()
            if "STRUKTURA" in line:
                cols = True
    return kinds


def zvt_env(root):
    env = dict(os.environ)
    env.update(ZVT_BATCH="1", ZVT_CONFIG_DIR=os.path.join(root, "cfg"),
               ZVT_DATABASES=os.path.join(root, "databases"), ZVT_SERVED=SERVED,
               QT_QPA_PLATFORM="offscreen")
    return env


def must(cmd, **kw):
    r = subprocess.run(cmd, capture_output=True, text=True, **kw)
    if r.returncode != 0:
        sys.exit("refresh-fuzz: %s ended with %d\n%s%s" % (" ".join(cmd), r.returncode, r.stdout, r.stderr))
    return r


def write_command_file(path, lines):
    with open(path, "wb") as f:
        f.write("".join(l + "\r\n" for l in lines).encode("ascii"))


def setup(work):
    root = os.path.join(work, "setup")
    for d in ("cfg", "databases", "prenos", "log"):
        os.makedirs(os.path.join(root, d))
    env = zvt_env(root)
    must([ZVT_INSTALL, os.path.join(root, "databases", "ZVTSOURCE"), "--demo", "source"], env=env)
    must([ZVT_INSTALL, os.path.join(root, "databases", "ZVTTARGET"), "--demo", "target"], env=env)
    prenos = os.path.join(root, "prenos")
    general = os.path.join(SERVED, "general")
    kinds = {}
    for name in sorted(os.listdir(general)):
        base, ext = os.path.splitext(name)
        if ext not in (".str", ".mst"):
            continue
        shutil.copy(os.path.join(general, name), prenos)
        kinds[base] = column_kinds(os.path.join(general, name))
        # The empty transfer file by the program's own rules (a .mst gets no POPRAVI).
        must([ZVT_DBF, "create", "--force", "--structure", os.path.join(prenos, name)], env=env)
    prepare = os.path.join(root, "priprava.txt")
    write_command_file(prepare, ["CONNECT VRBA DEMO ZVTSOURCE", "PREPARE KA061GRP.mst,KR031ORG.mst",
                                 "PREPARE " + ",".join(REFRESHED)])
    must([ZVT, "@" + prepare, "NULL", "NULL", "ALL", prenos + "/", os.path.join(root, "log") + "/"],
         env=env, cwd=root)
    pristine = os.path.join(work, "pristine")
    os.makedirs(pristine)
    for name in os.listdir(prenos):
        shutil.copy(os.path.join(prenos, name), pristine)
    for t in DBF_FILES:
        if not os.path.isfile(os.path.join(pristine, t + ".DBF")):
            sys.exit("refresh-fuzz: the preparation wrote no %s.DBF" % t)
    target = os.path.join(work, "target-before")
    shutil.copytree(os.path.join(root, "databases", "ZVTTARGET"), target)
    return pristine, target, kinds


# ---------------------------------------------------------------------------------------
# One refresh and the target's tables

def stamp_of_run(value, window):
    """Stamps the database writes itself while the refresh runs (a trigger's sysdate) cannot
    match those of another run; a date-time inside the run's time window reads as one mark."""
    if window is None or not isinstance(value, str) or len(value) != 19:
        return value
    try:
        t = time.mktime(time.strptime(value, "%Y-%m-%d %H:%M:%S"))
    except ValueError:
        return value
    return "<time of the refresh>" if window[0] - 2 <= t <= window[1] + 2 else value


def dump_target(dbdir, window=None):
    """Every table of the served schemas (the installation's own bookkeeping tables aside),
    rows sorted, as text lines: the same data gives the same lines."""
    lines = []
    for schema in SCHEMAS:
        con = sqlite3.connect("file:%s?mode=ro" % os.path.join(dbdir, schema + ".db"), uri=True)
        try:
            tables = [r[0] for r in con.execute(
                "select name from sqlite_master where type='table' order by name")]
            for t in tables:
                if t.lower().startswith("zvt_"):
                    continue
                cur = con.execute('select * from "%s"' % t)
                cols = [d[0] for d in cur.description]
                rows = sorted(repr(tuple(stamp_of_run(v, window) for v in r)) for r in cur.fetchall())
                lines.append("== %s.%s (%s)" % (schema, t, ",".join(cols)))
                lines.extend("%s.%s %s" % (schema, t, r) for r in rows)
        finally:
            con.close()
    return lines


SEQUENCE_TABLE = "VRBA.KA999SEQ"


def tables_of(dump):
    """Table name -> its lines. The counters of getSequence are one row per table and live
    outside the refresh's transactions, so each row stands for itself there: a refused table
    may have drawn numbers while the others advanced theirs as a clean run does."""
    out, cur = {}, None
    for line in dump:
        if line.startswith("== "):
            cur = line.split()[1]
            out[cur] = [line]
        elif cur == SEQUENCE_TABLE:
            out.setdefault("%s[%s]" % (cur, line.split("'")[1]), []).append(line)
        else:
            out[cur].append(line)
    return out


def refresh(run_dir, target_before, transfer_files, timeout):
    """Refreshes a copy of the target from the given transfer files; returns
    (status, returncode, (wall-clock start, end), stderr+stdout)."""
    for d in ("cfg", "log"):
        os.makedirs(os.path.join(run_dir, d))
    shutil.copytree(target_before, os.path.join(run_dir, "databases", "ZVTTARGET"))
    prenos = os.path.join(run_dir, "prenos")
    shutil.copytree(transfer_files, prenos)
    cmd_file = os.path.join(run_dir, "osvezitev.txt")
    write_command_file(cmd_file, ["CONNECT VRBA DEMO ZVTTARGET", "REFRESH " + ",".join(REFRESHED)])
    start = time.time()
    p = subprocess.Popen([ZVT, "@" + cmd_file, "NULL", "NULL", "ALL", prenos + "/",
                          os.path.join(run_dir, "log") + "/"],
                         cwd=run_dir, env=zvt_env(run_dir), stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, start_new_session=True)
    try:
        out, _ = p.communicate(timeout=timeout)
        rc = p.returncode
        status = None
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)  # the group of the zvt started just above
        out, _ = p.communicate()
        rc = p.returncode
        status = "hang"
    window = (start, time.time())
    text = out.decode("utf-8", "replace")
    if status is None:
        if rc < 0:
            status = "crash"
        elif any(m in text for m in SANITIZER_MARKS):
            status = "crash"
        elif rc in (0, 1, 2):
            status = "exit%d" % rc
        else:
            status = "crash"  # an end the program never chooses (e.g. a runtime's abort code)
    return status, rc, window, text


# ---------------------------------------------------------------------------------------
# Damage

class Dbf:
    def __init__(self, data):
        self.data = data
        self.count, self.header_len, self.record_len = struct.unpack_from("<IHH", data, 4)
        self.fields = []  # (name, type, length, decimals, offset in record, descriptor offset)
        pos, offset = 32, 1
        while pos + 32 <= self.header_len and pos + 32 <= len(data) and data[pos] != 0x0D:
            name = data[pos:pos + 11].split(b"\0")[0].decode("latin-1")
            length = data[pos + 16]
            self.fields.append((name, chr(data[pos + 11]), length, data[pos + 17], offset, pos))
            offset += length
            pos += 32

    def record_start(self, i):
        return self.header_len + self.record_len * i


def pick(rng, *values):
    return rng.choice(values)


def damage_version(d, rng, kinds):
    b = bytearray(d.data)
    old = b[0]
    b[0] = pick(rng, 0x00, 0x02, 0x04, 0x30, 0x83, 0x84, 0x8B, 0xF5, rng.randrange(256))
    return b, "version byte 0x%02X -> 0x%02X" % (old, b[0])


def damage_header_count(d, rng, kinds):
    b = bytearray(d.data)
    new = pick(rng, 0, 0xFFFFFFFF, 0x7FFFFFFF, 0x10000, d.count * 2 + 1, rng.randrange(1 << 32))
    struct.pack_into("<I", b, 4, new)
    return b, "header record count %d -> %d" % (d.count, new)


def damage_header_len(d, rng, kinds):
    b = bytearray(d.data)
    h = d.header_len
    new = pick(rng, h - 1, h + 1, h - 32, h + 32, h + d.record_len, 0, 32, 33, 0xFFFF,
               rng.randrange(1 << 16)) & 0xFFFF
    struct.pack_into("<H", b, 8, new)
    return b, "header length %d -> %d" % (h, new)


def damage_record_len(d, rng, kinds):
    b = bytearray(d.data)
    r = d.record_len
    new = pick(rng, r - 1, r + 1, r * 2, r // 2, 0, 1, 4801, 0xFFFF, rng.randrange(1 << 16)) & 0xFFFF
    struct.pack_into("<H", b, 10, new)
    return b, "record length %d -> %d" % (r, new)


def damage_field_name(d, rng, kinds):
    b = bytearray(d.data)
    name, _, _, _, _, pos = rng.choice(d.fields)
    how = rng.randrange(5)
    if how == 0:
        i = rng.randrange(len(name))
        b[pos + i] = pick(rng, ord("X"), ord("_"), ord("0"), 0x00, rng.randrange(1, 256))
        what = "byte %d of the name set to 0x%02X" % (i, b[pos + i])
    elif how == 1:
        b[pos:pos + 11] = bytes(11)
        what = "name emptied"
    elif how == 2:
        other = rng.choice([f for f in d.fields if f[0] != name] or d.fields)
        b[pos:pos + 11] = other[0].encode("latin-1").ljust(11, b"\0")
        what = "renamed to %s (a second field of that name)" % other[0]
    elif how == 3:
        b[pos:pos + 11] = name.lower().encode("latin-1").ljust(11, b"\0")
        what = "name in lower case (reads as the same name)"
    else:
        b[pos:pos + 11] = (name + "XXXXXXXXXXX").encode("latin-1")[:11]
        what = "name filled to 11 bytes without its 0x00"
    new = b[pos:pos + 11].split(b"\0")[0].decode("latin-1")
    return b, "field %s: %s (now %r)" % (name, what, new)


def damage_field_type(d, rng, kinds):
    b = bytearray(d.data)
    name, typ, _, _, _, pos = rng.choice(d.fields)
    new = pick(rng, b"N", b"D", b"L", b"M", b"F", b"B", b"X", b"c", b"\0", bytes([rng.randrange(256)]))
    b[pos + 11] = new[0]
    return b, "field %s: type %s -> 0x%02X" % (name, typ, new[0])


def damage_field_length(d, rng, kinds):
    b = bytearray(d.data)
    name, _, length, _, _, pos = rng.choice(d.fields)
    new = pick(rng, length - 1, length + 1, 0, 1, 255, rng.randrange(256)) & 0xFF
    b[pos + 16] = new
    return b, "field %s: length %d -> %d" % (name, length, new)


def damage_field_decimals(d, rng, kinds):
    b = bytearray(d.data)
    name, _, length, dec, _, pos = rng.choice(d.fields)
    new = pick(rng, 1, 2, length, length + 1, 255, rng.randrange(256))
    b[pos + 17] = new
    return b, "field %s: decimals %d -> %d" % (name, dec, new)


def damage_truncate(d, rng, kinds):
    cut = rng.randrange(len(d.data))
    return bytearray(d.data[:cut]), "cut to %d of %d bytes" % (cut, len(d.data))


def damage_garbage(d, rng, kinds):
    n = pick(rng, 1, 2, d.record_len - 1, d.record_len, d.record_len + 1, 512, rng.randrange(1, 2000))
    n = max(n, 1)
    tail = bytes(rng.randrange(256) for _ in range(n))
    if n == 1 and tail == b"\x1a":
        tail = b"\x00"  # one 0x1A after the records is the end mark some writers add: no damage
    return bytearray(d.data) + tail, "%d bytes of garbage appended" % n


def damage_count(d, rng, kinds):
    b = bytearray(d.data)
    if d.count == 0:
        new = rng.randrange(1, 4)
    elif rng.random() < 0.5:
        new = max(d.count - rng.randrange(1, 4), 0)
    else:
        new = d.count + rng.randrange(1, 4)
    struct.pack_into("<I", b, 4, new)
    return b, "record count %d -> %d (%s)" % (d.count, new, "too low" if new < d.count else "too high")


def field_at(d, record_offset):
    for f in d.fields:
        if f[4] <= record_offset < f[4] + f[2]:
            return f
    return None


def damage_record_invalid(d, rng, kinds):
    """A byte in a record set to a value no well-formed file carries at that place: a deletion
    flag other than blank and '*', a non-digit inside a number or a date, a byte Windows-1250
    does not define inside a text. A refresh that reads such a record may refuse it, never
    carry something else at exit 0."""
    if d.count == 0:
        return damage_truncate(d, rng, kinds)
    b = bytearray(d.data)
    rec = rng.randrange(d.count)
    start = d.record_start(rec)
    table_kinds = kinds
    choices = ["flag"]
    for f in d.fields:
        kind = table_kinds.get(f[0], "")
        value = bytes(b[start + f[4]:start + f[4] + f[2]]).strip(b" ")
        if kind in ("NUMBER", "INTEGER", "DATE") and value:
            choices.append(f)
        elif kind in ("VARCHAR2", "CHAR", "CLOB") and f[1] == "C" and value:
            choices.append(f)
    what = rng.choice(choices)
    if what == "flag":
        b[start] = pick(rng, 0x00, ord("D"), ord("#"), 0xFF, 0x2B)
        return b, "record %d: deletion flag set to 0x%02X" % (rec + 1, b[start])
    name, _, length, _, off, _ = what
    raw = bytes(b[start + off:start + off + length])
    first = len(raw) - len(raw.lstrip(b" "))
    last = len(raw.rstrip(b" "))
    i = rng.randrange(first, last)
    kind = table_kinds.get(name, "")
    if kind in ("NUMBER", "INTEGER", "DATE"):
        new = pick(rng, ord("x"), ord("O"), ord("/"), ord("-") if i > first else ord("x"), 0x00)
        if kind == "DATE":
            new = pick(rng, ord("x"), ord("O"), 0x00, ord("+"))
    else:
        new = rng.choice(CP1250_UNDEFINED)
    old = b[start + off + i]
    b[start + off + i] = new
    return b, "record %d field %s (%s): byte %d 0x%02X -> 0x%02X" % (rec + 1, name, kind, i, old, new)


def damage_record_any(d, rng, kinds):
    """Random bytes of records changed. The file may stay well-formed and simply carry other
    values, which a refresh carries too; such a run is reported apart, not as a fault."""
    if d.count == 0:
        return damage_truncate(d, rng, kinds)
    b = bytearray(d.data)
    notes = []
    for _ in range(rng.randrange(1, 4)):
        pos = rng.randrange(d.header_len, d.header_len + d.count * d.record_len)
        old = b[pos]
        b[pos] ^= rng.randrange(1, 256)
        rec, off = divmod(pos - d.header_len, d.record_len)
        f = field_at(d, off)
        notes.append("record %d %s byte 0x%02X -> 0x%02X" % (
            rec + 1, ("field %s" % f[0]) if f else "deletion flag", old, b[pos]))
    return b, "; ".join(notes)


NUMBER_TEXT = re.compile(rb"^-?[0-9]*\.?[0-9]*$")
DATE_TEXT = re.compile(rb"^([0-9]{2})\.([0-9]{2})\.([0-9]{4})( ([0-9]{2}):([0-9]{2}):([0-9]{2}))?$")


def invalid_values(d, kinds):
    """The values of a file that no well-formed transfer file carries: a deletion flag other
    than blank and '*', a POPRAVI other than blank and '*', a number or a date that is not one,
    a byte Windows-1250 does not define. (A memo field holds its text itself when the text is
    short, so any text there is plausible.) Empty
    when every record holds plausible values (another file could carry them)."""
    bad = []
    for rec in range(d.count):
        start = d.record_start(rec)
        raw = d.data[start:start + d.record_len]
        if len(raw) < d.record_len:
            break
        if raw[0] not in (0x20, 0x2A):
            bad.append("record %d: deletion flag 0x%02X" % (rec + 1, raw[0]))
        for name, typ, length, _, off, _ in d.fields:
            value = raw[off:off + length].rstrip(bytes(range(0, 33)))
            kind = kinds.get(name, "")
            problem = None
            if any(b in CP1250_UNDEFINED for b in value):
                problem = "byte undefined in Windows-1250"
            elif name == "POPRAVI" and value not in (b"", b"*"):
                problem = "mark %r" % value
            elif kind in ("NUMBER", "INTEGER") and (not NUMBER_TEXT.match(value) or value in (b"-", b".", b"-.")):
                problem = "number %r" % value
            elif kind == "DATE" and value:
                m = DATE_TEXT.match(value)
                ok = bool(m) and 1 <= int(m.group(1)) <= 31 and 1 <= int(m.group(2)) <= 12 and (
                    not m.group(4) or (int(m.group(5)) < 24 and int(m.group(6)) < 60 and int(m.group(7)) < 60))
                if not ok:
                    problem = "date %r" % value
            if problem:
                bad.append("record %d field %s: %s" % (rec + 1, name, problem))
    return bad


DAMAGES = [
    ("header-version", damage_version),
    ("header-count", damage_header_count),
    ("header-length", damage_header_len),
    ("header-record-length", damage_record_len),
    ("field-name", damage_field_name),
    ("field-type", damage_field_type),
    ("field-length", damage_field_length),
    ("field-decimals", damage_field_decimals),
    ("truncated", damage_truncate),
    ("garbage-appended", damage_garbage),
    ("record-count-off", damage_count),
    ("record-invalid-byte", damage_record_invalid),
    ("record-random-bytes", damage_record_any),
]
# Damage after which the file may still be a well-formed file with other values.
CONTENT_DAMAGE = {"record-random-bytes"}


# ---------------------------------------------------------------------------------------

def main():
    global ZVT, ZVT_DBF, ZVT_INSTALL, SERVED
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("build", nargs="?", default=None)
    ap.add_argument("runs", nargs="?", type=int, default=300)
    ap.add_argument("seed", nargs="?", type=int, default=None)
    ap.add_argument("--timeout", type=float, default=30.0)
    ap.add_argument("--out", default=None, help="output folder (default bench/refresh-fuzz/out)")
    ap.add_argument("--keep-all", action="store_true", help="keep every run's files, not only faults")
    a = ap.parse_args()
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.dirname(os.path.dirname(here))
    build = os.path.abspath(a.build or os.path.join(repo, "build"))
    ZVT, ZVT_DBF, ZVT_INSTALL = (os.path.join(build, t) for t in ("zvt", "zvt-dbf", "zvt-install"))
    SERVED = os.path.join(repo, "served")
    for t in (ZVT, ZVT_DBF, ZVT_INSTALL):
        if not os.access(t, os.X_OK):
            sys.exit("refresh-fuzz: %s not found; build the targets zvt, zvt-dbf and zvt-install" % t)
    seed = a.seed if a.seed is not None else int(time.time()) % 100000
    out = os.path.abspath(a.out or os.path.join(here, "out"))
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    rng = random.Random(seed)
    commit = subprocess.run(["git", "-C", repo, "rev-parse", "--short", "HEAD"],
                            capture_output=True, text=True).stdout.strip() or "?"
    print("refresh-fuzz: build %s, commit %s, seed %d, %d runs, timeout %g s, output %s"
          % (build, commit, seed, a.runs, a.timeout, out), flush=True)

    work = tempfile.mkdtemp(prefix="refresh-fuzz.")
    try:
        pristine, target_before, kinds = setup(work)
        before = dump_target(target_before)
        reference = None
        for i in (1, 2):
            run_dir = os.path.join(work, "clean%d" % i)
            if i == 2:
                time.sleep(1.5)  # a second apart, so that stamps of the run itself are seen
            status, rc, window, text = refresh(run_dir, target_before, pristine, a.timeout)
            if status != "exit0":
                sys.exit("refresh-fuzz: the clean refresh ended %s (%s)\n%s" % (status, rc, text))
            dump = dump_target(os.path.join(run_dir, "databases", "ZVTTARGET"), window)
            if reference is None:
                reference = dump
            elif dump != reference:
                sys.exit("refresh-fuzz: two clean refreshes left different tables; no reference")
            shutil.rmtree(run_dir)
        if reference == before:
            sys.exit("refresh-fuzz: the clean refresh changed nothing; the reference shows nothing")
        with open(os.path.join(out, "reference.txt"), "w") as f:
            f.write("\n".join(reference) + "\n")
        ref_tables, before_tables = tables_of(reference), tables_of(before)

        counts = {k: 0 for k in ("crash", "hang", "exit0", "exit1", "exit2")}
        wrong, content_changed, mixed = [], [], []
        per_kind = {}
        cases = open(os.path.join(out, "runs.tsv"), "w")
        cases.write("run\tfile\tdamage\tstatus\trc\tseconds\ttables\tdescription\n")
        for run in range(1, a.runs + 1):
            table = rng.choice(DBF_FILES)
            kind, fn = rng.choice(DAMAGES)
            with open(os.path.join(pristine, table + ".DBF"), "rb") as f:
                dbf = Dbf(f.read())
            damaged, desc = fn(dbf, rng, kinds.get(table, {}))
            if bytes(damaged) == dbf.data:
                desc += " (file unchanged)"
            files = os.path.join(work, "files")
            shutil.copytree(pristine, files)
            with open(os.path.join(files, table + ".DBF"), "wb") as f:
                f.write(damaged)
            run_dir = os.path.join(work, "run")
            status, rc, window, text = refresh(run_dir, target_before, files, a.timeout)
            seconds = window[1] - window[0]
            counts[status] += 1
            after = dump_target(os.path.join(run_dir, "databases", "ZVTTARGET"), window) \
                if status not in ("crash", "hang") else None
            verdict = ""
            fault = status in ("crash", "hang")
            if after is not None:
                after_tables = tables_of(after)
                differing = [t for t in ref_tables if after_tables.get(t) != ref_tables[t]]
                if status == "exit0" and differing:
                    invalid = invalid_values(Dbf(bytes(damaged)), kinds.get(table, {}))
                    if kind in CONTENT_DAMAGE and not invalid:
                        verdict = "content changed: " + ",".join(differing)
                        content_changed.append(run)
                    else:
                        verdict = "WRONG DATA AT EXIT 0: " + ",".join(differing)
                        if kind in CONTENT_DAMAGE:
                            verdict += " (values no file carries: %s)" % "; ".join(invalid)
                        wrong.append(run)
                        fault = True
                elif status != "exit0":
                    # Each table should be either as before or as a clean refresh leaves it
                    # (a refused table untouched, the others refreshed); rows carried before a
                    # refusal are shown, not counted as faults.
                    odd = [t for t in ref_tables
                           if after_tables.get(t) not in (ref_tables[t], before_tables.get(t))]
                    verdict = ("partly refreshed (neither as before nor as clean): " + ",".join(odd)) if odd else ""
                    if odd:
                        mixed.append(run)
            pk = per_kind.setdefault(kind, {k: 0 for k in counts})
            pk[status] += 1
            cases.write("%d\t%s\t%s\t%s\t%s\t%.2f\t%s\t%s\n" % (run, table, kind, status, rc, seconds,
                                                                  verdict, desc))
            cases.flush()
            if fault or verdict or a.keep_all:
                keep = os.path.join(out, "run%04d-%s-%s-%s" % (run, table, kind, status))
                os.makedirs(keep)
                shutil.copy(os.path.join(files, table + ".DBF"), keep)
                with open(os.path.join(keep, "damage.txt"), "w") as f:
                    f.write("file %s.DBF\ndamage %s: %s\nstatus %s (return code %s), %.2f s\n%s\n"
                            % (table, kind, desc, status, rc, seconds, verdict))
                with open(os.path.join(keep, "zvt-output.txt"), "w") as f:
                    f.write(text)
                for sub in ("log", os.path.join("prenos", "rezultati")):
                    src = os.path.join(run_dir, sub)
                    if os.path.isdir(src):
                        shutil.copytree(src, os.path.join(keep, os.path.basename(sub)))
                if after is not None:
                    diff = difflib.unified_diff(reference, after, "clean refresh", "this run",
                                                lineterm="", n=1)
                    with open(os.path.join(keep, "diff-against-clean.txt"), "w") as f:
                        f.write("\n".join(diff) + "\n")
                    diff = difflib.unified_diff(before, after, "before the refresh", "this run",
                                                lineterm="", n=1)
                    with open(os.path.join(keep, "diff-against-before.txt"), "w") as f:
                        f.write("\n".join(diff) + "\n")
            if fault:
                print("run %d: %s.DBF %s (%s): %s %s" % (run, table, kind, desc, status, verdict), flush=True)
            shutil.rmtree(run_dir)
            shutil.rmtree(files)
            if run % 50 == 0:
                print("... %d runs" % run, flush=True)
        cases.close()

        with open(os.path.join(out, "by-damage.txt"), "w") as f:
            f.write("%-22s %6s %6s %6s %6s %6s\n" % ("damage", "crash", "hang", "exit0", "exit1", "exit2"))
            for kind, _ in DAMAGES:
                pk = per_kind.get(kind, {k: 0 for k in counts})
                f.write("%-22s %6d %6d %6d %6d %6d\n" % (kind, pk["crash"], pk["hang"], pk["exit0"],
                                                         pk["exit1"], pk["exit2"]))
        with open(os.path.join(out, "by-damage.txt")) as f:
            sys.stdout.write(f.read())
        print("refresh-fuzz: seed %d, commit %s: runs %d, crashes %d, hangs %d, exit 0: %d, exit 1: %d, "
              "exit 2: %d, wrong data at exit 0: %d (content changed by random record bytes at exit 0: %d; "
              "exit 1/2 with a table partly refreshed: %d)"
              % (seed, commit, a.runs, counts["crash"], counts["hang"], counts["exit0"], counts["exit1"],
                 counts["exit2"], len(wrong), len(content_changed), len(mixed)))
        return 1 if counts["crash"] or counts["hang"] or wrong else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
