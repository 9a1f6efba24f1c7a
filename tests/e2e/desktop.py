"""The program's window read through the accessibility bus, and a person's pointer and keys."""

import subprocess
import time

import pyatspi

from session import wait_for


def describe(node):
    return f"{node.getRoleName()} “{node.name}”"


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def enabled(node):
    return node.getState().contains(pyatspi.STATE_ENABLED)


def actions(node):
    """The names of the accessible actions the object offers ("Toggle", "Press", …)."""
    try:
        offered = node.queryAction()
    except NotImplementedError:
        return []
    return [offered.getName(index) for index in range(offered.nActions)]


def act(node, name):
    """Does the object's accessible action `name`, as a screen reader does."""
    offered = node.queryAction()
    names = [offered.getName(index) for index in range(offered.nActions)]
    if name not in names:
        raise AssertionError(f"{describe(node)} offers no “{name}”, only {names}")
    offered.doAction(names.index(name))


class FocusEvents:
    """What the program gives the keyboard to, as the bus announces it: the only way to meet a
    popup menu, which the application's tree does not list."""

    def __init__(self):
        self.heard = []
        pyatspi.Registry.registerEventListener(self._heard, "object:state-changed:focused")

    def _heard(self, event):
        if event.detail1:
            self.heard.append(event.source)

    def pump(self):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def last(self, role=None):
        """The last object that took the focus (of `role`), once the events so far are in."""
        self.pump()
        for node in reversed(self.heard):
            try:
                if role is None or node.getRole() == role:
                    return node
            except Exception:  # gone since
                continue
        return None

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._heard, "object:state-changed:focused")


def focused(node):
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def is_row(node):
    return node.getRole() in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL)


class Desktop:
    def __init__(self, session, process):
        self.session = session
        self.process = process
        self.app = wait_for(self._find_app, timeout=60, what="the program on the accessibility bus")
        # Read every state afresh: a cached state is only kept true by events this client
        # does not listen to, so focus and checked states would go stale.
        from gi.repository import Atspi
        self.app.set_cache_mask(Atspi.Cache.NONE)
        self.app.clear_cache()
        self.focus_events = FocusEvents()

    def _find_app(self):
        if self.process.poll() is not None:
            raise AssertionError("the program exited:\n" + self.session.program_output())
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.process.pid:
                return app
            if app is not None and app.name == "orvane":
                return app
        return None

    # -- finding ----------------------------------------------------------------------------
    def all(self, role=None, name=None, within=None, only_showing=True, prefix=False):
        """Every object with `role` (a pyatspi role) and `name` (exact, or its start)."""
        found = []

        def matches(node):
            if role is not None and node.getRole() != role:
                return False
            if name is not None:
                if prefix and not node.name.startswith(name):
                    return False
                if not prefix and node.name != name:
                    return False
            return True

        def walk(node, depth):
            if node is None or depth > 40:
                return
            if only_showing and depth > 1 and not showing(node):
                return
            if matches(node):
                found.append(node)
            for index in range(node.childCount):
                walk(node.getChildAtIndex(index), depth + 1)

        walk(within or self.app, 0)
        return found

    def find(self, role, name, timeout=30, within=None, prefix=False):
        return wait_for(lambda: next(iter(self.all(role, name, within, prefix=prefix)), None), timeout=timeout,
                        what=f"{pyatspi.Role(role).value_nick if hasattr(pyatspi.Role(role), 'value_nick') else role} “{name}”")

    def gone(self, role, name, timeout=30, prefix=False):
        wait_for(lambda: not self.all(role, name, prefix=prefix), timeout=timeout, what=f"“{name}” to go away")

    def button(self, name, timeout=30, within=None):
        return self.find(pyatspi.ROLE_PUSH_BUTTON, name, timeout, within)

    def rows(self, list_name):
        """The rows of the named list, as (name, description, node)."""
        lists = self.all(pyatspi.ROLE_LIST, list_name) + self.all(pyatspi.ROLE_TABLE, list_name)
        if not lists:
            return []
        rows = []
        for index in range(lists[0].childCount):
            row = lists[0].getChildAtIndex(index)
            if row is not None and row.getRole() in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL):
                rows.append((row.name, row.description, row))
        return rows

    def row(self, list_name, name, timeout=30):
        try:
            return wait_for(lambda: next((node for row_name, _, node in self.rows(list_name) if row_name == name), None),
                            timeout=timeout, what=f"the row “{name}” in “{list_name}”")
        except AssertionError as error:
            shown = [row_name for row_name, _, _ in self.rows(list_name)]
            lists = [node.name for node in self.all(pyatspi.ROLE_LIST) + self.all(pyatspi.ROLE_TABLE)]
            raise AssertionError(f"{error}; its rows: {shown}; the lists shown: {lists}") from None

    def outline(self, limit=400):
        """The showing objects, one a line, for a failure's report."""
        lines = []

        def walk(node, depth):
            if node is None or depth > 30 or len(lines) >= limit:
                return
            if depth > 1 and not showing(node):
                return
            lines.append("  " * depth + describe(node) + (f" — {node.description}" if node.description else ""))
            for index in range(node.childCount):
                walk(node.getChildAtIndex(index), depth + 1)

        walk(self.app, 0)
        return "\n".join(lines)

    # -- a person's pointer -------------------------------------------------------------------
    def centre(self, node, dx=None, dy=None):
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if box.width <= 0 or box.height <= 0:
            raise AssertionError(describe(node) + " has no area on the screen")
        return (box.x + (box.width // 2 if dx is None else dx), box.y + (box.height // 2 if dy is None else dy))

    def steady(self, find, what, settle=0.3):
        """The object `find` returns, once it has stayed in one place for `settle` seconds: a
        click aimed at a row the layout is still moving, or whose list is being rebuilt,
        would land beside it. Found afresh each time, as a rebuilt list's rows are new objects."""
        state = {"at": None, "since": 0.0, "node": None}

        def still():
            node = find()
            box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            now, at = time.monotonic(), (box.x, box.y, box.width, box.height)
            if at != state["at"]:
                state.update(at=at, since=now)
            state["node"] = node
            return now - state["since"] >= settle
        wait_for(still, what=what + " to stay in place")
        return state["node"]

    def click(self, node, dx=None, dy=None, repeat=1, button=1):
        x, y = self.centre(node, dx, dy)
        arguments = ["mousemove", "--sync", str(x), str(y), "click"]
        if repeat > 1:
            arguments += ["--repeat", str(repeat), "--delay", "90"]
        self.session.xdotool(*arguments, str(button))

    def press(self, node):
        """Presses a button the way a person does: the pointer, once it is enabled."""
        wait_for(lambda: enabled(node), what=describe(node) + " to be enabled")
        self.click(node)

    # -- a person's keyboard ------------------------------------------------------------------
    def focus_window(self, title=None):
        """Gives the window (the one with `title`) the keyboard as a window manager would when
        it is clicked or switched to. Without a window manager the X server sends keys to
        whatever is under the pointer and Qt, which ignores such focus, never becomes the
        active application."""
        search = ["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)]
        if title:
            search += ["--name", "^" + title + "$"]
        ids = wait_for(lambda: subprocess.run(search, env=self.session.env, capture_output=True, text=True).stdout.split(),
                       what="the program's window on the X display")
        for window in ids:
            subprocess.run(["xdotool", "windowfocus", "--sync", window], env=self.session.env, capture_output=True,
                           timeout=10)
        # The focus may start on a control the accessibility bus does not show: the first Tab
        # that lands on one it shows is awaited by tab_to.

    def focused_object(self):
        """What has the keyboard: the last object the bus announced taking the focus, while it
        still has it (a screen reader follows the focus the same way); otherwise found by
        walking the window, which costs a call on the bus for every object."""
        node = self.focus_events.last()
        try:
            if node is not None and focused(node) and node.get_process_id() == self.process.pid:
                if node.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE):
                    # A focused list: its current row is what a person hears.
                    return next((node.getChildAtIndex(index) for index in range(node.childCount)
                                 if focused(node.getChildAtIndex(index))), node)
                if not is_row(node) or (node.parent is not None and focused(node.parent)):
                    return node
        except Exception:  # gone since it was announced
            pass
        return self.walk_to_focus()

    def walk_to_focus(self):
        found = []

        def walk(node, depth):
            if node is None or depth > 40 or found:
                return
            if depth > 1 and not showing(node):
                return
            if depth > 0 and focused(node):
                # Qt marks a list's current row focused even when the list is not; such a row
                # has the focus only while its list has.
                row = node.getRole() in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL)
                if not row or (node.parent is not None and focused(node.parent)):
                    if node.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE):
                        # A focused list: its current row is what a person hears.
                        for index in range(node.childCount):
                            child = node.getChildAtIndex(index)
                            if child is not None and focused(child):
                                found.append(child)
                                return
                    found.append(node)
                    return
            for index in range(node.childCount):
                walk(node.getChildAtIndex(index), depth + 1)

        walk(self.app, 0)
        return found[0] if found else None

    def focus_key(self):
        node = self.focused_object()
        if node is None:
            return None
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (node.getRoleName(), node.name, box.x, box.y)

    def tab_to(self, predicate, what, limit=80, backwards=False):
        """Presses Tab until the focused object is the one wanted."""
        for _ in range(limit):
            node = self.focused_object()
            if node is not None and predicate(node):
                return node
            before = self.focus_key()
            self.session.key("shift+Tab" if backwards else "Tab")
            # The focus moves when Qt has handled the key: wait for the change, not a time. A
            # move between controls the bus does not show cannot be seen: after a while, the
            # next Tab.
            try:
                wait_for(lambda: self.focus_key() != before, timeout=10 if before else 3,
                         what=f"the focus to move on from {before} on the way to {what}")
            except AssertionError:
                if before is not None:
                    raise
        raise AssertionError("Tab never reached " + what)
