"""Checks `zqwcce-cli pack` from outside: the package it writes is read back
by unzip, card first and notes second under bare names; packing twice leaves
one entry of each name; failures exit 2 with one line and write nothing; a
notes link the editor would ask about (out of the card's folder) or not open
(not a regular file) is refused unless --notes names the file or the user
linked that pair in the editor.

usage: pack_command_test.py ZQWCCE_CLI
"""
import os
import subprocess
import sys
import tempfile

cli = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run(*args, cwd=None):
    result = subprocess.run([cli, *args], capture_output=True, cwd=cwd, timeout=60, env=env)
    return result.returncode, result.stdout.decode(), result.stderr.decode()


def listing(package):
    """Entry names in archive order, as unzip -Z1 lists them."""
    out = subprocess.run(["unzip", "-Z1", package], capture_output=True, check=True).stdout
    return out.decode().splitlines()


def member(package, name):
    return subprocess.run(["unzip", "-p", package, name], capture_output=True, check=True).stdout


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


with tempfile.TemporaryDirectory() as work:
    work = os.path.realpath(work)
    # A per-user store of this test's own.
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"))
    cards = os.path.join(work, "cards")
    os.makedirs(cards)
    card = os.path.join(cards, "club system.ccf")
    notes = os.path.join(cards, "club notes.txt")
    # The notes are linked by a path that no longer exists: found beside the
    # card, as the card reader finds them.
    card_bytes = b"ZQW1.0C:\\Old folder\\club notes.txt\r\n$20\r\n1#}\tNatural\t\r\n"
    notes_bytes = b"Note:..1: Stayman\r\n"
    write(card, card_bytes)
    write(notes, notes_bytes)
    package = os.path.join(work, "club.zqw")

    rc, out, err = run("pack", card, package)
    check(rc == 0 and out == "" and err == f"zqwcce-cli pack: packed the notes file {notes}\n",
          f"pack: exit 0, the notes named ({rc}, {err!r})")
    check(listing(package) == ["club system.ccf", "club notes.txt"], f"entries {listing(package)}")
    check(member(package, "club system.ccf") == card_bytes, "card bytes unchanged")
    check(member(package, "club notes.txt") == notes_bytes, "notes bytes unchanged")
    # unzip's own listing shows the card first.
    table = subprocess.run(["unzip", "-l", package], capture_output=True).stdout.decode()
    check(table.index("club system.ccf") < table.index("club notes.txt"), "unzip -l order")

    # Another tool's entry is kept, after card and notes; packing twice
    # leaves one entry of each name.
    write(os.path.join(work, "extra.txt"), b"extra")
    subprocess.run(["zip", "-q", "-j", package, os.path.join(work, "extra.txt")], check=True)
    write(card, card_bytes + b"1#}\tchanged\t\r\n")
    for _ in range(2):
        rc, _, err = run("pack", card, package)
        check(rc == 0, f"pack again: {err}")
    check(listing(package) == ["club system.ccf", "club notes.txt", "extra.txt"],
          f"entries after packing twice: {listing(package)}")
    check(member(package, "club system.ccf").endswith(b"changed\t\r\n"), "card replaced")
    test = subprocess.run(["unzip", "-tq", package], capture_output=True)
    check(test.returncode == 0, f"unzip -t: {test.stdout!r}")

    # No notes anywhere: the card alone.
    lonely = os.path.join(work, "lonely.ccf")
    write(lonely, b"ZQW1.0/nowhere/notes.txt\r\n")
    rc, _, err = run("pack", lonely, os.path.join(work, "lonely.zqw"))
    check(rc == 0 and listing(os.path.join(work, "lonely.zqw")) == ["lonely.ccf"], "card alone")
    check(err == "zqwcce-cli pack: packed no notes file: the linked notes file /nowhere/notes.txt"
          " is not there\n", f"card alone: {err!r}")

    # Links a received card may use against the user: files of the home
    # folder, reached directly, through "..", or through a symbolic link.
    home = os.path.join(work, "home")
    downloads = os.path.join(home, "Downloads")
    os.makedirs(os.path.join(home, ".ssh"))
    os.makedirs(downloads)
    key = os.path.join(home, ".ssh", "id_ed25519")
    write(key, b"-----BEGIN OPENSSH PRIVATE KEY-----\n")
    os.symlink(key, os.path.join(downloads, "notes.txt"))
    os.mkfifo(os.path.join(downloads, "pipe.txt"))
    received = os.path.join(downloads, "received.ccf")
    refusals = [
        (b"ZQW1.0" + key.encode(), key, "outside"),
        (b"ZQW1.0../.ssh/id_ed25519", key, "outside"),
        (b"ZQW1.0notes.txt", key, "outside"),
        (b"ZQW1.0pipe.txt", os.path.join(downloads, "pipe.txt"), "pipe"),
    ]
    for header, target, kind in refusals:
        write(received, header + b"\r\n$20\r\n")
        out_package = os.path.join(downloads, "received.zqw")
        rc, out, err = run("pack", received, out_package)
        if kind == "outside":
            expected = (f"zqwcce-cli pack: not packed: the card links the notes file {target},"
                        f" outside the card's folder; name it with --notes {target} to pack it\n")
        else:
            expected = f"zqwcce-cli pack: not packed: the notes file {target} is not a regular file\n"
        check(rc == 2 and out == "" and err == expected, f"{header!r}: refused ({rc}, {err!r})")
        check(not os.path.exists(out_package), f"{header!r}: no package written")

    # Named on the command line, the file is the user's choice.
    write(received, b"ZQW1.0" + key.encode() + b"\r\n")
    own_notes = os.path.join(home, "system notes.txt")
    write(own_notes, b"Note:..1: ours\r\n")
    chosen = os.path.join(downloads, "chosen.zqw")
    rc, _, err = run("pack", received, chosen, "--notes", own_notes)
    check(rc == 0 and err == f"zqwcce-cli pack: packed the notes file {own_notes}\n",
          f"--notes: {rc} {err!r}")
    check(listing(chosen) == ["received.ccf", "system notes.txt"], f"--notes: {listing(chosen)}")

    # A pair the user linked in the editor is packed as the editor opens it.
    own_card = os.path.join(home, "cards", "system.ccf")
    os.makedirs(os.path.dirname(own_card))
    write(own_card, b"ZQW1.0" + own_notes.encode() + b"\r\n")
    rc, _, _ = run("pack", own_card, os.path.join(home, "system.zqw"))
    check(rc == 2, "a pair not remembered is refused")
    os.makedirs(env["XDG_CONFIG_HOME"], exist_ok=True)
    with open(os.path.join(env["XDG_CONFIG_HOME"], "ZQW_VEZ.conf"), "w") as store:
        store.write(f'[notesLinks]\npairs="{own_card}", "{own_notes}"\n')
    rc, _, err = run("pack", own_card, os.path.join(home, "system.zqw"))
    check(rc == 0 and err == f"zqwcce-cli pack: packed the notes file {own_notes}\n",
          f"remembered pair: {rc} {err!r}")
    check(listing(os.path.join(home, "system.zqw")) == ["system.ccf", "system notes.txt"],
          "remembered pair packed")
    # The pair is this card's alone.
    rc, _, _ = run("pack", received, os.path.join(home, "other.zqw"))
    check(rc == 2, "another card linking the same notes is refused")

    # Failures: exit 2, one line on standard error, nothing written.
    before = sorted(os.listdir(work))
    write(os.path.join(work, "plain.txt"), b"no card")
    cases = [
        (["pack", os.path.join(work, "missing.ccf"), os.path.join(work, "x.zqw")],
         "cannot read the card file " + os.path.join(work, "missing.ccf") + ": No such file or directory"),
        (["pack", os.path.join(work, "plain.txt"), os.path.join(work, "x.zqw")],
         "cannot read the card file " + os.path.join(work, "plain.txt") + ": not a card file"),
        (["pack", card, os.path.join(work, "none", "x.zqw")],
         "Unable to produce the ZQW file " + os.path.join(work, "none", "x.zqw") +
         ": No such file or directory"),
        (["pack", card], "usage: zqwcce-cli pack CARD OUT.zqw [--notes FILE]"),
        (["pack", card, os.path.join(work, "x.zqw"), "--notes"],
         "usage: zqwcce-cli pack CARD OUT.zqw [--notes FILE]"),
    ]
    for args, message in cases:
        rc, out, err = run(*args)
        check(rc == 2, f"{args}: exit {rc}")
        check(err == "zqwcce-cli pack: " + message + "\n", f"{args}: stderr {err!r}")
        check(out == "", f"{args}: stdout {out!r}")
    check(sorted(os.listdir(work)) == sorted(before + ["plain.txt"]), "failures wrote nothing")

print(f"{0 if failures else 1} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
