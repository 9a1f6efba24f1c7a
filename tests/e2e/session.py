"""A desktop session of its own for one run of the real program: a temporary home with its XDG
folders, an X display (Xvfb), a session bus, an accessibility bus, and the program on them,
read and driven through the accessibility bus (pyatspi) and X input (xdotool)."""

import glob
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77  # ctest's SKIP_RETURN_CODE for this suite
FAKETIME_LIBRARY = next(iter(glob.glob("/usr/lib/*/faketime/libfaketime.so.1")), "libfaketime.so.1")


class Unavailable(Exception):
    """The display, a bus or a tool cannot start on this machine."""


def give_up(reason):
    """Skips with the reason, except in CI, where everything the suite needs is installed."""
    if os.environ.get("CI") == "true":
        print("FAILED (CI): " + reason, file=sys.stderr)
        sys.exit(1)
    print("SKIPPED: " + reason, file=sys.stderr)
    sys.exit(SKIP)


def wait_for(condition, timeout=20.0, what="a condition", interval=0.05):
    """Polls until `condition` returns something true; fails with `what` after `timeout`."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except Exception as error:  # the tree changes under the walk; try again
            last_error = error
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what + (f" (last error: {last_error!r})" if last_error else ""))
        time.sleep(interval)


def forget_faketime_state(pid):
    """libfaketime keeps a semaphore and a shared memory named by the process number in
    /dev/shm and removes them at a normal exit; a program this session stopped leaves them,
    and a later faked program given the same number would meet them. Only this run's own."""
    for name in (f"sem.faketime_sem_{pid}", f"faketime_shm_{pid}"):
        try:
            os.unlink(os.path.join("/dev/shm", name))
        except OSError:
            pass


class Session:
    def __init__(self, program):
        self.program = program
        self.processes = []
        self.root = tempfile.mkdtemp(prefix="orvane-e2e.")
        self.home = os.path.join(self.root, "home")
        self.env = dict(os.environ)
        for variable in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                         "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "SESSION_MANAGER"):
            self.env.pop(variable, None)
        runtime = os.path.join(self.root, "run")
        os.makedirs(runtime, mode=0o700)
        self.env.update({
            "HOME": self.home,
            "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_STATE_HOME": os.path.join(self.home, ".local/state"),
            "XDG_RUNTIME_DIR": runtime,
            "TZ": "UTC",
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        })
        for key in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
            os.makedirs(self.env[key], exist_ok=True)

    # -- the session -----------------------------------------------------------------------
    def start_display_and_buses(self):
        for tool in ("Xvfb", "dbus-daemon", "xdotool"):
            if not shutil.which(tool):
                raise Unavailable(tool + " is not installed (scripts/setup-deps installs it)")
        launcher = "/usr/libexec/at-spi-bus-launcher"
        if not os.access(launcher, os.X_OK):
            raise Unavailable("at-spi-bus-launcher is not installed (at-spi2-core)")
        for attempt in range(5):
            number = self._start_xvfb()
            if number:
                break
        else:
            raise Unavailable("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=self.env, text=True)
        self.processes.append(bus)
        address = bus.stdout.readline().strip()
        if not address:
            raise Unavailable("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ.update({"DISPLAY": self.env["DISPLAY"], "DBUS_SESSION_BUS_ADDRESS": address,
                           "XDG_RUNTIME_DIR": self.env["XDG_RUNTIME_DIR"], "HOME": self.home})
        a11y = subprocess.Popen([launcher, "--launch-immediately"], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, env=self.env)
        self.processes.append(a11y)
        try:
            wait_for(lambda: subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                 "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True, timeout=10).returncode == 0,
                timeout=30, what="the accessibility bus")
        except AssertionError as error:
            raise Unavailable(str(error))

    def _start_xvfb(self):
        # A number far from the ones xvfb-run -a and -displayfd hand out (they count up from
        # 99 and 0), so that other sessions on the machine do not race this one for it.
        number = str(random.randrange(300, 3000))
        if os.path.exists(f"/tmp/.X{number}-lock"):
            return None
        xvfb = subprocess.Popen(["Xvfb", ":" + number, "-screen", "0", "1280x900x24", "-nolisten", "tcp",
                                 # no reset when the last client leaves: a program starting then would find no display
                                 "-noreset"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=self.env)
        try:
            wait_for(lambda: xvfb.poll() is not None or subprocess.run(
                ["xdotool", "getdisplaygeometry"], env=dict(self.env, DISPLAY=":" + number),
                capture_output=True, timeout=20).returncode == 0, timeout=30, what="Xvfb")
        except AssertionError:
            pass
        if xvfb.poll() is None:
            self.processes.append(xvfb)
            return number
        xvfb.wait()
        return None

    def start_program(self, *arguments, ahead=None):
        """The program with Qt's accessibility bridge on; with `ahead` (say "+1h"), its clock
        that far ahead (libfaketime), so files the scenario made have passed the rule that
        holds anything changed in the last fifteen minutes."""
        env = dict(self.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1", QT_STYLE_OVERRIDE="Fusion")
        if ahead:
            if not os.path.exists(FAKETIME_LIBRARY):
                raise Unavailable("libfaketime is not installed (scripts/setup-deps installs faketime)")
            # Only the wall clock: the monotonic clock drives Qt's timers and the bounded
            # checks' timed waits, which an offset clock stalls (the drives read "not connected").
            env.update({"LD_PRELOAD": FAKETIME_LIBRARY, "FAKETIME": ahead, "FAKETIME_DONT_FAKE_MONOTONIC": "1"})
        line = [self.program, *arguments]
        self.log = open(os.path.join(self.root, "program.log"), "w")
        process = subprocess.Popen(line, env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.processes.append(process)
        self.program_process = process
        return process

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
            forget_faketime_state(process.pid)
        if os.environ.get("ORVANE_E2E_KEEP"):
            print("kept " + self.root, file=sys.stderr)
            return
        for folder, names, files in os.walk(self.root):
            for name in names:
                try:
                    os.chmod(os.path.join(folder, name), 0o700)
                except OSError:
                    pass
        # Test scaffolding only: the temporary root this run made.
        shutil.rmtree(self.root, ignore_errors=True)

    def program_output(self):
        self.log.flush()
        with open(os.path.join(self.root, "program.log")) as reader:
            return reader.read()

    # -- input -----------------------------------------------------------------------------
    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.env, check=True, timeout=20)

    def key(self, *keys):
        for key in keys:
            self.xdotool("key", "--clearmodifiers", key)

    def type(self, text):
        self.xdotool("type", "--delay", "20", text)
