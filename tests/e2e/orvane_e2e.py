#!/usr/bin/python3
"""Drives the real orvane program as a person does, through the accessibility bus and X input,
each scenario in a desktop session of its own, and checks the file system afterwards.
    orvane_e2e.py ORVANE ORVANE_CLI SCENARIO
Exits 77 (skipped) when the display or a bus cannot start, unless CI=true."""

import glob
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from session import Session, Unavailable, give_up, wait_for  # noqa: E402

try:
    import pyatspi  # noqa: E402
except ImportError:
    pyatspi = None

MOVED_BANNER = ("Moved to Trash. Recovery is not guaranteed. Reported sizes are estimates, "
                "not measured disk-space savings.")
FINDINGS = "Build output & dependencies"  # the list of findings
EXPLORED = "Explore a folder"  # the list of entries
ACKNOWLEDGEMENT = ("I reviewed these paths and understand that data loss is possible. "
                   "I have a backup of anything I need.")


# -- the tree each scenario makes -----------------------------------------------------------
def write(path, content=b"x"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(content)


def projects(home, web_bytes=40_000, tool_bytes=90_000):
    """Two projects with rebuildable output, and a file beside them that is no build output."""
    write(f"{home}/Projects/web/package.json", b"{}")
    write(f"{home}/Projects/web/node_modules/left-pad/index.js", b"x" * web_bytes)
    write(f"{home}/Projects/tool/Cargo.toml", b"[package]\n")
    write(f"{home}/Projects/tool/target/debug/tool", b"x" * tool_bytes)
    write(f"{home}/Projects/notes.txt", b"notes")


class Run:
    """One scenario's session, program and window, and what it checked."""

    def __init__(self, program, cli):
        self.cli = cli
        self.session = Session(program)
        self.home = self.session.home
        self.checks = []

    def start(self, grants=(), ahead=None):
        from desktop import Desktop
        for folder in grants:
            self.orvane_cli("grants", "add", folder)
        process = self.session.start_program(ahead=ahead)
        self.window = Desktop(self.session, process)
        self.window.find(pyatspi.ROLE_FRAME, "Orvane", timeout=60)
        return self.window

    def orvane_cli(self, *arguments):
        run = subprocess.run([self.cli, *arguments], env=self.session.env,
                             capture_output=True, text=True, timeout=60)
        if run.returncode != 0:
            raise AssertionError(f"orvane-cli {' '.join(arguments)} failed: {run.stderr}")
        return run.stdout

    def check(self, condition, what):
        if not condition:
            raise AssertionError("not so: " + what)
        self.checks.append(what)

    # -- on disk -----------------------------------------------------------------------------
    def trash(self):
        base = os.path.join(self.session.env["XDG_DATA_HOME"], "Trash")
        files = sorted(os.listdir(os.path.join(base, "files"))) if os.path.isdir(os.path.join(base, "files")) else []
        info = sorted(os.listdir(os.path.join(base, "info"))) if os.path.isdir(os.path.join(base, "info")) else []
        return files, info

    def log_records(self):
        records = []
        for log in glob.glob(os.path.join(self.session.env["XDG_DATA_HOME"], "orvane", "**", "*.log"), recursive=True):
            with open(log, encoding="utf-8", errors="replace") as reader:
                records += [line for line in reader.read().splitlines() if line.strip()]
        return records

    def grants(self):
        return [grant["path"] for grant in json.loads(self.orvane_cli("--json", "grants"))["grants"]]


# -- the scenarios ----------------------------------------------------------------------------
def build_files(run, keyboard=False):
    """Finds the build output of two projects made moments ago. Files changed in the last
    fifteen minutes are never moved, so both findings are listed, read with their path, size
    and verdict, and cannot be ticked; nothing can be reviewed and nothing moves."""
    home = run.home
    projects(home)
    window = run.start(grants=[f"{home}/Projects"])
    session = run.session
    if keyboard:
        window.focus_window()

    def activate(name, role=pyatspi.ROLE_PUSH_BUTTON):
        node = window.find(role, name)
        wait_for(lambda: enabled(node), what=f"“{name}” to be enabled")
        if keyboard:
            window.tab_to(lambda focused: focused.getRole() == role and focused.name == name, f"“{name}”")
            session.key("Return" if role == pyatspi.ROLE_PUSH_BUTTON else "space")
        else:
            window.press(node)

    # Orvane looks in its locations as it starts; the scenario asks again, as a person would.
    window.row(FINDINGS, "Rust build output Projects/tool/target", timeout=60)
    activate("Scan again")
    web = window.row(FINDINGS, "JavaScript libraries Projects/web/node_modules", timeout=60)
    tool = window.row(FINDINGS, "Rust build output Projects/tool/target", timeout=60)
    for row, path in ((web, "Projects/web/node_modules"), (tool, "Projects/tool/target")):
        wait_for(lambda: "Measuring" not in row.description, timeout=60, what=f"the size of {path}")
        run.check(row.description.startswith(f"{home}/{path} \u00b7 ") and " KB \u00b7 " in row.description,
                  f"the finding reads its path, size and verdict: {row.description}")
    run.check(len(window.rows(FINDINGS)) == 2, "two findings, nothing else")
    for row in (web, tool):
        run.check("Toggle" not in actions(row) and not checked(row),
                  f"the row offers no tick on the bus and reads unticked: {row.name} {actions(row)}")
    if keyboard:
        window.tab_to(lambda focused: focused.getRole() in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST),
                      "the findings")
        session.key("Home")
        first = wait_for(window.focus_key, what="a current row after Home")
        session.key("space", "Down")
        wait_for(lambda: window.focus_key() not in (None, first), what=f"Down to move on from {first}")
        second = window.focus_key()
        session.key("space")
        run.check({first[1], second[1]} == {web.name, tool.name},
                  f"Home and Down reach both rows: {first[1]}, {second[1]}")
    else:
        for row in (web, tool):
            window.click(row, dx=16, dy=22)  # where the window paints the row's check box
    # The clicks or keys have been handled once a later one has: the search field takes text.
    search = window.find(pyatspi.ROLE_TEXT, "Search projects or paths")
    if keyboard:
        window.tab_to(lambda focused: focused.name == "Search projects or paths", "the search field", backwards=True)
    else:
        window.click(search)
    session.type("tool")
    wait_for(lambda: len(window.rows(FINDINGS)) == 1, what="the search to keep one finding")
    run.check(not enabled(window.button("Review 0 selected\u2026")),
              "findings changed minutes ago cannot be ticked: “Review 0 selected…” stays disabled")
    files, info = run.trash()
    run.check((files, info) == ([], []), "the Trash's files/ and info/ are empty")
    run.check(os.path.isdir(f"{home}/Projects/web/node_modules") and os.path.isdir(f"{home}/Projects/tool/target"),
              "both build folders are where they were")
    run.check(run.log_records() == [], "the action log has no record")


def enabled(node):
    return node.getState().contains(pyatspi.STATE_ENABLED)


def actions(node):
    from desktop import actions as offered
    return offered(node)


def act(node, name):
    from desktop import act as do
    do(node, name)


def old_projects(home):
    """Two projects whose build output is large enough to be suggested (a megabyte or more)."""
    projects(home, web_bytes=1_200_000, tool_bytes=1_500_000)


def check_both_moved(run, window):
    """After “Move 2 to Trash”: the banner, both build folders in the Trash (its files/ and
    info/, and gio's list) and gone from the projects, an intent and a move for each in the
    action log. Returns the log's records."""
    home = run.home
    web_path, tool_path = f"{home}/Projects/web/node_modules", f"{home}/Projects/tool/target"
    window.find(pyatspi.ROLE_LABEL, MOVED_BANNER, timeout=60)
    summary = window.find(pyatspi.ROLE_LABEL, "Moved 2 items", prefix=True)
    run.check(True, f"the banner: “{summary.name}” “{MOVED_BANNER}”")
    files, info = run.trash()
    run.check((files, info) == (["node_modules", "target"], ["node_modules.trashinfo", "target.trashinfo"]),
              f"the Trash's files/ and info/ hold both: {files}, {info}")
    listed = gio_trash_list(run)
    run.check(sorted(line.split("\t")[1] for line in listed) == [tool_path, web_path],
              f"gio trash --list lists both with their places: {listed}")
    run.check(not os.path.exists(web_path) and not os.path.exists(tool_path), "both build folders are gone from the projects")
    records = [json.loads(line) for line in run.log_records()]
    moves = sorted((record["action"], record["path"]) for record in records if record["action"] != "CLEANUP")
    run.check(moves == sorted([("MOVE_INTENT", web_path), ("TRASHED", web_path), ("MOVE_INTENT", tool_path),
                               ("TRASHED", tool_path)]),
              f"four action-log records: an intent and a move for each ({len(records)} records with the cleanup's own)")
    return records


def gio_trash_list(run):
    return subprocess.run(["gio", "trash", "--list"], env=run.session.env, capture_output=True, text=True,
                          timeout=30).stdout.splitlines()


def review_sheet(window):
    """The review once it lists its items: the sheet and the rows that include an item."""
    sheet = window.find(pyatspi.ROLE_DIALOG, "Review before moving", timeout=60)
    included = wait_for(lambda: [row for row in window.all(pyatspi.ROLE_LIST_ITEM, within=sheet)
                                 if row.name.startswith("Include ")], what="the review's items")
    return sheet, included


def scenario_build_files_move(run):
    """Moves two findings to the Trash through the review, with the program's clock an hour
    ahead so that the files just made have passed the recent-change rule, and puts both back
    from Recently Moved."""
    home = run.home
    old_projects(home)
    window = run.start(grants=[f"{home}/Projects"], ahead="+1h")
    web_path, tool_path = f"{home}/Projects/web/node_modules", f"{home}/Projects/tool/target"
    window.press(window.button("Find build files", timeout=60))
    names = ("JavaScript libraries Projects/web/node_modules", "Rust build output Projects/tool/target")
    for name in names:
        row = window.row(FINDINGS, name, timeout=60)
        wait_for(lambda: "Measuring" not in row.description, timeout=60, what=f"the size of {name}")
        run.check(" \u00b7 Recognized \u00b7 " in row.description, f"the finding is recognized: {row.description}")
    wait_for(lambda: enabled(window.button("Scan again", timeout=60)), timeout=60, what="the scan to finish")
    # The first with the pointer where the window paints the row's check box, the second with
    # the row's own accessible action, as a screen reader ticks it; both read back from the rows.
    pointer, spoken = names
    window.click(window.steady(lambda: window.row(FINDINGS, pointer, timeout=5), pointer), dx=16, dy=22)
    wait_for(lambda: checked(window.row(FINDINGS, pointer, timeout=5)), what=f"{pointer} to read ticked")
    act(window.row(FINDINGS, spoken), "Toggle")
    wait_for(lambda: checked(window.row(FINDINGS, spoken, timeout=5)), what=f"{spoken} to read ticked")
    window.button("Review 2 selected\u2026", timeout=20)
    run.check(True, "a click on one check box and the other row's “Toggle” action: both rows read ticked on the bus, "
                    "“Review 2 selected…”")
    window.press(window.button("Review 2 selected\u2026"))
    sheet, included = review_sheet(window)
    items = [row.name for row in included]
    run.check(sorted(items) == ["Include node_modules", "Include target"], f"the review lists both: {items}")
    run.check(all(checked(row) and "Toggle" in actions(row) for row in included), "both read included and can be left out")
    # Left out and included again through the row's action: the button's count follows.
    target = next(row for row in included if row.name == "Include target")
    act(target, "Toggle")
    window.button("Move 1 to Trash", within=sheet)
    run.check(not checked(target), "“Toggle” leaves “target” out: “Move 1 to Trash”")
    act(target, "Toggle")
    move = window.button("Move 2 to Trash", within=sheet)
    run.check(checked(target), "and “Toggle” includes it again: “Move 2 to Trash”")
    run.check(not enabled(move), "“Move 2 to Trash” waits for the acknowledgement")
    window.press(window.find(pyatspi.ROLE_CHECK_BOX, ACKNOWLEDGEMENT, within=sheet))
    window.press(move)
    records = check_both_moved(run, window)

    # Put back, one at a time, from Recently Moved in the Orvane menu.
    window.click(window.find(pyatspi.ROLE_MENU_ITEM, "Orvane"))
    window.click(window.find(pyatspi.ROLE_MENU_ITEM, "Recently Moved"))
    moved = window.find(pyatspi.ROLE_DIALOG, "Recently Moved")
    for left in (2, 1):
        rows = wait_for(lambda: [row for row in window.all(pyatspi.ROLE_LIST_ITEM, within=moved)
                                 if row.name in ("node_modules", "target")], what="the moved items")
        run.check(len(rows) == left, f"Recently Moved lists {left}: {[row.name for row in rows]}")
        name = rows[0].name
        row = window.steady(lambda: next(row for row in window.all(pyatspi.ROLE_LIST_ITEM, within=moved)
                                         if row.name == name), name)
        width = row.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width
        window.click(row, dx=width - 40)  # the row's painted “Put back…” button, at its right end
        question = window.find(pyatspi.ROLE_PUSH_BUTTON, "Put back")
        window.press(question)
        wait_for(lambda: not [row for row in window.all(pyatspi.ROLE_LIST_ITEM, within=moved) if row.name == name],
                 timeout=60, what=f"{name} to leave Recently Moved")
    run.check(os.path.isfile(f"{web_path}/left-pad/index.js") and os.path.isfile(f"{tool_path}/debug/tool"),
              "“Put back…” returned both folders, with their files, to their places")
    files, info = run.trash()
    run.check((files, info) == ([], []), "the Trash's files/ and info/ are empty again")
    listed = subprocess.run(["gio", "trash", "--list"], env=run.session.env, capture_output=True, text=True,
                            timeout=30).stdout.splitlines()
    run.check(listed == [], "gio trash --list lists nothing")
    back = [(record["action"], record["path"]) for record in list(map(json.loads, run.log_records()))[len(records):]]
    run.check(sorted(back) == sorted([("RESTORE_INTENT", web_path), ("RESTORED", web_path),
                                      ("RESTORE_INTENT", tool_path), ("RESTORED", tool_path)]),
              f"the action log records an intent and a put back for each: {[action for action, _ in back]}")


OTHER_STORAGE = "Other storage \u2014 manage in its owning app"
PIP = "Python package caches (pip, uv, Poetry)"


def scenario_quick_clean(run):
    """Ticks one cache category, reviews it and moves it to the Trash (the program an hour
    ahead, as above), then puts it back from the banner; the owner-managed group stays
    collapsed and its rows cannot be ticked."""
    home = run.home
    write(f"{home}/.cache/pip/http/wheel", b"x" * 1_100_000)
    write(f"{home}/.cache/someapp/blob", b"x" * 1_300_000)  # an app's own cache: owner-managed
    pip = f"{home}/.cache/pip"
    window = run.start(grants=[home], ahead="+1h")
    window.press(window.find(pyatspi.ROLE_CHECK_BOX, "Cache review"))
    box = window.find(pyatspi.ROLE_CHECK_BOX, "Select " + PIP, timeout=60)
    window.find(pyatspi.ROLE_LABEL, "1.1 MB", timeout=60)
    group = window.find(pyatspi.ROLE_CHECK_BOX, OTHER_STORAGE)
    run.check(not checked(group), "“Other storage — manage in its owning app” starts collapsed")
    owned = wait_for(lambda: window.all(pyatspi.ROLE_CHECK_BOX, "Select Other tool caches (~/.cache)", only_showing=False),
                     what="the owner-managed row of ~/.cache")
    run.check(not any(showing(node) for node in owned), "its rows are not shown")
    run.check(not any(enabled(node) for node in owned), "its rows cannot be ticked")
    window.press(window.steady(lambda: window.find(pyatspi.ROLE_CHECK_BOX, "Select " + PIP, timeout=5), PIP))
    window.find(pyatspi.ROLE_LABEL, "1 categories selected", timeout=20)
    run.check(checked(window.find(pyatspi.ROLE_CHECK_BOX, "Select " + PIP)), "the category is ticked")
    window.press(window.button("Review selected items\u2026"))
    sheet, included = review_sheet(window)
    items = [row.description.split(" \u00b7 ")[0] for row in included]
    run.check(items == [pip], f"the review lists the category's folder: {items}")
    move = window.button("Move 1 to Trash", within=sheet)
    window.press(window.find(pyatspi.ROLE_CHECK_BOX, ACKNOWLEDGEMENT, within=sheet))
    window.press(move)
    window.find(pyatspi.ROLE_LABEL, MOVED_BANNER, timeout=60)
    run.check(True, "the banner: " + MOVED_BANNER)
    files, info = run.trash()
    run.check((files, info) == (["pip"], ["pip.trashinfo"]), f"the Trash's files/ and info/ hold the folder: {files}, {info}")
    listed = subprocess.run(["gio", "trash", "--list"], env=run.session.env, capture_output=True, text=True,
                            timeout=30).stdout.splitlines()
    run.check([line.split("\t")[1] for line in listed] == [pip], f"gio trash --list lists it: {listed}")
    run.check(os.path.isfile(f"{home}/.cache/someapp/blob"), "the app's own cache stays")
    records = [json.loads(line) for line in run.log_records()]
    moves = sorted((record["action"], record["path"]) for record in records if record["action"] != "CLEANUP")
    run.check(moves == [("MOVE_INTENT", pip), ("TRASHED", pip)], f"an intent and a move in the action log: {moves}")
    run.check(not checked(window.find(pyatspi.ROLE_CHECK_BOX, OTHER_STORAGE)), "the owner-managed group is still collapsed")

    window.press(window.button("Put back\u2026"))
    window.press(window.find(pyatspi.ROLE_PUSH_BUTTON, "Put back"))
    wait_for(lambda: os.path.isfile(f"{pip}/http/wheel"), timeout=60, what="the folder back in its place")
    wait_for(lambda: run.trash() == ([], []), what="the Trash to be empty again")
    run.check(True, "“Put back…” returned the folder and emptied the Trash's files/ and info/")


def scenario_build_files(run):
    build_files(run, keyboard=False)


def scenario_build_files_keyboard(run):
    build_files(run, keyboard=True)


def choose_in_picker(run, folder):
    """The folder picker: the path typed into its name field, then “Allow Access”."""
    window = run.window
    field = wait_for(lambda: next((node for node in window.all(pyatspi.ROLE_TEXT)
                                   if node.getState().contains(pyatspi.STATE_EDITABLE) and
                                   node.name not in ("Search projects or paths",)
                                   and "folderPicker" not in node.name and showing(node)
                                   and is_in_dialog(node)), None), what="the picker's name field")
    field.queryEditableText().setTextContents(folder)
    wait_for(lambda: field.queryText().getText(0, -1) == folder, what="the path in the field")
    window.press(window.button("Allow Access"))


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def is_in_dialog(node):
    while node is not None:
        if node.getRole() == pyatspi.ROLE_DIALOG:
            return True
        node = node.parent
    return False


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def scenario_first_run_card(run):
    home = run.home
    projects(home)
    window = run.start()
    window.press(window.button("Choose Folder\u2026"))
    choose_in_picker(run, f"{home}/Projects")
    window.gone(pyatspi.ROLE_PUSH_BUTTON, "Choose Folder\u2026", timeout=30)
    run.check(True, "the card went away after “Allow Access”")
    run.check(f"{home}/Projects" in run.grants(), f"the settings grant {home}/Projects")


def scenario_lost_click(run):
    """Presses the first-run card's “Choose Folder…”, lets a drive refresh arrive while the
    button is held down, then releases: the folder picker opens. A card rebuilt by the
    refresh between the press and the release would lose the click."""
    window = run.start()
    choose = window.steady(lambda: window.button("Choose Folder\u2026", timeout=5), "“Choose Folder…”")
    wait_for(lambda: enabled(choose), what="“Choose Folder…” to be enabled")
    checked_at = window.find(pyatspi.ROLE_LABEL, "\u00b7 checked ", prefix=True)
    before = checked_at.name
    x, y = window.centre(choose)
    run.session.xdotool("mousemove", "--sync", str(x), str(y), "mousedown", "1")
    # The refresh a person would wait for, asked for at once: “Check again” through its
    # accessible action (the pointer is busy holding the card's button).
    time.sleep(1.1)  # the time shown has whole seconds: a refresh in the same second reads alike
    again = window.button("Check again")
    actions = again.queryAction()
    actions.doAction(next(index for index in range(actions.nActions) if actions.getName(index).lower() == "press"))
    wait_for(lambda: window.find(pyatspi.ROLE_LABEL, "\u00b7 checked ", prefix=True).name != before, timeout=30,
             what="the drives to be checked again")
    run.check(True, f"a drive refresh arrived while the button was down ({before} → "
                    f"{window.find(pyatspi.ROLE_LABEL, chr(0xb7) + ' checked ', prefix=True).name})")
    run.session.xdotool("mouseup", "1")
    window.find(pyatspi.ROLE_PUSH_BUTTON, "Allow Access", timeout=30)
    run.check(True, "the release opened the folder picker (“Allow Access”)")


def brightness(run, x, y):
    """The screen's brightness (0–255) at one point, as the X server shows it."""
    pixel = subprocess.run(["import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"],
                           env=run.session.env, capture_output=True, text=True, timeout=30).stdout
    red, green, blue = (int(value) for value in pixel.splitlines()[-1].split("(")[1].split(")")[0].split(",")[:3])
    return (red + green + blue) // 3


def stored_appearance(run):
    with open(os.path.join(run.session.env["XDG_CONFIG_HOME"], "orvane", "orvane.conf")) as reader:
        return next((line.split("=", 1)[1].strip() for line in reader if line.startswith("appearance=")), None)


def scenario_preferences(run):
    """Preferences from the Orvane menu: Dark darkens the window and is kept in the settings
    file; Light and then System bring it back."""
    window = run.start(grants=[run.home])
    frame = window.find(pyatspi.ROLE_FRAME, "Orvane")
    box = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    # Beside the list, below the dialog's usual place: the window's own background.
    x, y = box.x + box.width - 12, box.y + box.height * 3 // 4
    start = brightness(run, x, y)
    window.click(window.find(pyatspi.ROLE_MENU_ITEM, "Orvane"))
    window.click(window.find(pyatspi.ROLE_MENU_ITEM, "Preferences\u2026"))
    sheet = window.find(pyatspi.ROLE_DIALOG, "Preferences")
    for choice, looks in (("Dark", lambda value: value < 90), ("Light", lambda value: value > 170),
                          ("System", lambda value: value == start)):
        window.press(window.find(pyatspi.ROLE_CHECK_BOX, choice, within=sheet))
        wait_for(lambda: checked(window.find(pyatspi.ROLE_CHECK_BOX, choice, within=sheet)), what=choice + " chosen")
        shade = wait_for(lambda: (lambda value: value if looks(value) else None)(brightness(run, x, y)),
                         what=f"the window to look {choice}")
        wait_for(lambda: stored_appearance(run) == choice, what=f"appearance={choice} in the settings file")
        run.check(True, f"{choice}: the window's background reads {shade} (at start {start}); appearance={choice} stored")


def scenario_explore_double_click(run):
    home = run.home
    write(f"{home}/Tree/a/b/c/deep.bin", b"x" * 5_000)
    write(f"{home}/Tree/a/b/beside.txt", b"x")
    write(f"{home}/Tree/a/inside.txt", b"x")
    window = run.start(grants=[f"{home}/Tree"])
    window.press(window.find(pyatspi.ROLE_CHECK_BOX, "Explore folders"))
    window.press(window.button("Choose\u2026"))
    choose_in_picker(run, f"{home}/Tree")
    a = window.row(EXPLORED, "a", timeout=60)
    window.click(a, repeat=2)
    window.row(EXPLORED, "b", timeout=30)
    # The folder measured: long after a second click's navigation would have shown its crumb.
    wait_for(lambda: window.all(pyatspi.ROLE_PUSH_BUTTON, "a"), what="the crumb of “a”")
    wait_for(lambda: [label for label in window.all(pyatspi.ROLE_LABEL) if label.name.endswith(" here")],
             timeout=60, what="“{total} here” once “a” is measured")
    names = [name for name, _, _ in window.rows(EXPLORED)]
    run.check(sorted(names) == ["b", "inside.txt"], f"a double-click entered exactly one level: {names}")
    run.check(not window.all(pyatspi.ROLE_PUSH_BUTTON, "b"), "no crumb for “b”")


FINDING_NAMES = ("JavaScript libraries Projects/web/node_modules", "Rust build output Projects/tool/target")


def scenario_build_files_keyboard_move(run):
    """The Build Files move with the keyboard alone, no pointer event at all: Tab to the
    findings, Space ticks each (read back from the row on the bus), Tab to “Review 2
    selected…” and Space; in the sheet, Tab to the acknowledgement and Space, Tab to “Move 2
    to Trash” and Space. The program runs an hour ahead, so the findings can be ticked."""
    home = run.home
    old_projects(home)
    window = run.start(grants=[f"{home}/Projects"], ahead="+1h")
    session = run.session
    window.focus_window()
    for name in FINDING_NAMES:
        row = window.row(FINDINGS, name, timeout=60)
        wait_for(lambda: "Measuring" not in row.description and "Toggle" in actions(row), timeout=60,
                 what=f"{name} measured and offering a tick")
    wait_for(lambda: enabled(window.button("Scan again", timeout=60)), timeout=60, what="the scan to finish")

    from desktop import is_row
    window.tab_to(lambda focused: is_row(focused) or focused.getRole() == pyatspi.ROLE_LIST, "the findings")
    session.key("Home")
    ticked = []
    for step in range(2):
        if step:
            before = window.focus_key()
            session.key("Down")
            wait_for(lambda: window.focus_key() not in (None, before), what=f"Down to move on from {before}")
        row = wait_for(lambda: (lambda node: node if node is not None and is_row(node) else None)(window.focused_object()),
                       what="a current finding")
        name = row.name
        session.key("space")
        wait_for(lambda: checked(window.row(FINDINGS, name, timeout=5)), what=f"Space to tick {name}")
        ticked.append(name)
    run.check(sorted(ticked) == sorted(FINDING_NAMES), f"Home, Space, Down, Space: both findings read ticked on the bus: {ticked}")

    review = window.button("Review 2 selected\u2026", timeout=20)
    wait_for(lambda: enabled(review), what="“Review 2 selected…” to be enabled")
    window.tab_to(lambda focused: focused.name == "Review 2 selected\u2026", "“Review 2 selected…”")
    session.key("space")
    sheet = window.find(pyatspi.ROLE_DIALOG, "Review before moving", timeout=60)
    window.focus_window(title="Review before moving")
    box = window.tab_to(lambda focused: focused.name == ACKNOWLEDGEMENT, "the acknowledgement")
    session.key("space")
    wait_for(lambda: checked(box), what="Space to tick the acknowledgement")
    move = window.button("Move 2 to Trash", within=sheet)
    wait_for(lambda: enabled(move), what="“Move 2 to Trash” to be enabled")
    window.tab_to(lambda focused: focused.name == "Move 2 to Trash", "“Move 2 to Trash”")
    session.key("space")
    run.check(True, "Tab to the acknowledgement, Space; Tab to “Move 2 to Trash”, Space")
    check_both_moved(run, window)


def scenario_explore_review_cancel(run):
    """Chooses a folder in Explore, asks for a review of one entry from its context menu (a
    right click, the menu read on the bus, Down to its item, Return) and cancels the review:
    nothing moved and nothing logged as moved. The program runs an hour ahead, so the entry
    passes the review and could have moved."""
    home = run.home
    write(f"{home}/Tree/old/kept.bin", b"x" * 5_000)
    write(f"{home}/Tree/old/deeper/more.bin", b"x" * 3_000)
    write(f"{home}/Tree/other.txt", b"x")
    old = f"{home}/Tree/old"
    window = run.start(grants=[f"{home}/Tree"], ahead="+1h")
    focus = window.focus_events
    window.press(window.find(pyatspi.ROLE_CHECK_BOX, "Explore folders"))
    window.press(window.button("Choose\u2026"))
    choose_in_picker(run, f"{home}/Tree")
    wait_for(lambda: [label for label in window.all(pyatspi.ROLE_LABEL) if label.name.endswith(" here")],
             timeout=60, what="the folder measured")
    row = window.steady(lambda: window.row(EXPLORED, "old", timeout=5), "“old”")
    run.check("ShowMenu" in actions(row), f"the row offers its menu to a screen reader too: {actions(row)}")
    window.click(row, button=3)
    # The menu is not in the window's tree: its items are met as the keys give them the focus.
    for wanted in ("Show in File Manager", "Review move to Trash\u2026"):
        run.session.key("Down")
        item = wait_for(lambda: (lambda node: node if node is not None and node.name == wanted else None)(
            focus.last(pyatspi.ROLE_MENU_ITEM)), what=f"the menu item “{wanted}” to take the focus")
    menu = item.parent
    shown = [menu.getChildAtIndex(index).name for index in range(menu.childCount)]
    run.check(shown == ["Show in File Manager", "Review move to Trash\u2026"], f"the context menu on the bus: {shown}")
    run.check(enabled(item), "“Review move to Trash…” is enabled")
    run.session.key("Return")
    sheet, included = review_sheet(window)
    items = [row.description.split(" \u00b7 ")[0] for row in included]
    run.check(items == [old], f"the review lists the entry: {items}")
    move = window.button("Move 1 to Trash", within=sheet)
    window.press(window.find(pyatspi.ROLE_CHECK_BOX, ACKNOWLEDGEMENT, within=sheet))
    wait_for(lambda: enabled(move), what="“Move 1 to Trash” to be enabled")
    run.check(True, "the entry passed the review: “Move 1 to Trash” is enabled once acknowledged")
    window.press(window.button("Cancel", within=sheet))
    window.gone(pyatspi.ROLE_DIALOG, "Review before moving")
    run.check(True, "Cancel closed the review")
    run.check(run.trash() == ([], []), "the Trash's files/ and info/ are empty")
    run.check(gio_trash_list(run) == [], "gio trash --list lists nothing")
    run.check(os.path.isfile(f"{old}/kept.bin") and os.path.isfile(f"{old}/deeper/more.bin"), "the entry is in place with its files")
    records = [json.loads(line) for line in run.log_records()]
    run.check(not [record for record in records if record["action"] in ("MOVE_INTENT", "TRASHED")],
              f"the action log holds no intent and no move ({len(records)} records)")
    window.row(EXPLORED, "old")
    run.check(True, "the window still lists the entry")


def scenario_tray(run):
    """The tray as a desktop panel meets it: a stand-in host on the session bus, the program
    started at login (no window while the tray is there), its menu read over D-Bus, then
    “Open Orvane…” shows the window and “Quit Orvane” ends the program."""
    import dbus
    from desktop import Desktop
    session = run.session
    host = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "tray_host.py")],
                            env=session.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    session.processes.append(host)
    if read_line(host, 30) != "ready":
        raise AssertionError("the stand-in tray host did not start: " + host.stderr.read())
    process = session.start_program("--login-item")
    line = read_line(host, 60)
    run.check(line.startswith("item "), f"the program's tray item registered with the host: {line}")
    sender = line.split()[2]
    bus = dbus.bus.BusConnection(session.env["DBUS_SESSION_BUS_ADDRESS"])
    menu = dbus.Interface(bus.get_object(sender, "/MenuBar", introspect=False), "com.canonical.dbusmenu")

    def layout():
        _, (_, _, children) = menu.GetLayout(0, -1, dbus.Array([], signature="s"))
        return [(int(child[0]), {str(key): value for key, value in child[1].items()}) for child in children]

    def label(properties):
        return "---" if properties.get("type") == "separator" else str(properties.get("label", ""))

    items = layout()
    labels = [label(properties) for _, properties in items]
    run.check(labels[0].startswith("This Computer: ") and labels[-4:] == [
        "Open Orvane\u2026", "---", "Open at login (stays in the system tray)", "Quit Orvane"],
        f"its menu over com.canonical.dbusmenu: {labels}")
    ids = {label(properties): number for number, properties in items}
    time.sleep(1)  # a window shown at login would be up by now
    run.check(not visible_windows(session, process), "started at login with the tray there: no window")

    menu.Event(dbus.Int32(ids["Open Orvane\u2026"]), "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0))
    run.window = Desktop(session, process)
    run.window.find(pyatspi.ROLE_FRAME, "Orvane", timeout=60)
    wait_for(lambda: visible_windows(session, process), what="the window on the X display")
    run.check(True, "“Open Orvane…” showed the window (on the X display and on the accessibility bus)")

    try:
        menu.Event(dbus.Int32(ids["Quit Orvane"]), "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0))
    except dbus.exceptions.DBusException:
        pass  # the program may be gone before it answers
    try:
        code = process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        raise AssertionError("“Quit Orvane” did not end the program") from None
    run.check(code == 0, f"“Quit Orvane” ended the program (exit status {code})")
    run.check(not bus.name_has_owner(sender), "its name left the session bus")


def read_line(process, timeout):
    """The next line `process` writes, or "" after `timeout` seconds."""
    import select
    ready, _, _ = select.select([process.stdout], [], [], timeout)
    return process.stdout.readline().strip() if ready else ""


def visible_windows(session, process):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)], env=session.env,
                          capture_output=True, text=True, timeout=20).stdout.split()



SCENARIOS = {
    "first-run-card": scenario_first_run_card,
    "build-files": scenario_build_files,
    "build-files-keyboard": scenario_build_files_keyboard,
    "build-files-move": scenario_build_files_move,
    "quick-clean": scenario_quick_clean,
    "lost-click": scenario_lost_click,
    "preferences": scenario_preferences,
    "explore-double-click": scenario_explore_double_click,
    "explore-review-cancel": scenario_explore_review_cancel,
    "build-files-keyboard-move": scenario_build_files_keyboard_move,
    "tray": scenario_tray,
}


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in SCENARIOS:
        print("usage: orvane_e2e.py ORVANE ORVANE_CLI " + "|".join(SCENARIOS), file=sys.stderr)
        return 2
    if pyatspi is None:
        give_up("python3-pyatspi is not installed (scripts/setup-deps installs it)")
    run = Run(sys.argv[1], sys.argv[2])
    started = time.monotonic()
    try:
        try:
            run.session.start_display_and_buses()
        except Unavailable as error:
            give_up(str(error))
        SCENARIOS[sys.argv[3]](run)
    except AssertionError as error:
        print(f"FAILED {sys.argv[3]}: {error}", file=sys.stderr)
        for done in run.checks:
            print("  checked: " + done, file=sys.stderr)
        if hasattr(run, "window"):
            try:
                print("the window:\n" + run.window.outline(), file=sys.stderr)
            except Exception as outline_error:
                print(f"the window could not be read: {outline_error!r}", file=sys.stderr)
        if hasattr(run.session, "log"):
            print("program output:\n" + run.session.program_output()[-3000:], file=sys.stderr)
        return 1
    finally:
        run.session.close()
    print(f"{sys.argv[3]}: passed in {time.monotonic() - started:.1f} s")
    for done in run.checks:
        print("  checked: " + done)
    return 0


if __name__ == "__main__":
    sys.exit(main())
