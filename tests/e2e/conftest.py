"""Whole-program tests: run the real dirscry binary on the current target.

CTest runs every ``test_*.py`` file here once per build tree (see
CMakeLists.txt): natively against ``build/native/dirscry`` and, in the Windows
tree, against ``build/windows/dirscry.exe`` under Wine. By hand::

    python3 -m pytest tests/e2e                     # build/native/dirscry
    DIRSCRY_EXE=build/windows/dirscry.exe DIRSCRY_TARGET=windows \\
      DIRSCRY_LAUNCHER=build/windows/tests/e2e/wine_launcher.exe python3 -m pytest tests/e2e

A test takes the ``dirscry`` fixture (one ``Target``) and usually pytest's
``tmp_path``::

    def test_finds_exe(dirscry, tmp_path):
        tree = dirscry.make_tree(tmp_path, {"bin/a.exe": b"MZ", "bin/b.txt": "text", "empty/": None})
        r = dirscry.run(["*.exe", "-n"], path=[tree / "bin", tree / "empty"], cwd=tree)
        assert r.code == 0
        assert r.lines == ["1. " + dirscry.path(tree / "bin" / "a.exe")]   # whatever the output is

``run(args, path=None, cwd=None, env=None, raw=None, timeout=60, stdout=None, stdin=None)``
returns a ``Result`` with ``code`` (exit status), ``out`` (stdout bytes exactly
as written), ``err`` (stderr bytes), ``text`` (decoded UTF-8, CR LF turned
into LF) and ``lines``, and ``err_text`` and ``err_lines`` the same for
standard error, where messages go. ``stdout`` sends standard output elsewhere instead of
the pipe (``out`` is then empty): a file name such as ``"/dev/full"``, or
``"closed"`` for a closed standard output. ``stdin`` (bytes) is what the
program reads on standard input (none: an empty one). Under Wine, a run whose outcome
Wine decided (a lost process, a loader failure at exit; see ``_wine_fault``)
is made again; each retry is printed and logged, never silent.

* ``args`` is the argument list as the Linux program receives it (after the
  shell removed its quotes). On Windows it is joined into one command line;
  an argument holding blanks is put in double quotes (``-x=a b`` becomes
  ``-x="a b"``), as a user would type it there. ``raw`` instead gives the
  exact text after the program name on Windows (and is split at blanks on
  Linux, quotes kept) for tests of the Windows splitting itself.
* ``path``: ``None`` leaves PATH unset; a list of entries (``Path`` objects are
  turned into the target's spelling, strings are used as they are, so ``""``
  is an empty piece) joined with the target's list separator; a string is
  the whole PATH value as is.
* ``cwd``: the current directory (a host path; Wine reaches it through Z:).
* ``env``: extra environment variables for the program. Wine hands them on
  to the Windows process, and the launcher sets them there once more, since
  Wine's registry values (such as PATHEXT) would win; PATH is not among them
  there, use ``path``.

``run_tty(...)`` (same arguments, Linux only; it skips the test elsewhere)
runs the program with standard output on a pseudo-terminal, so colours come
out as SGR sequences in ``out``; the terminal does no newline translation.
``tty="err"`` puts standard error on the terminal instead (``err``), standard
output on a pipe (``out``); ``tty="both"`` puts both on one terminal
(``out`` holds what it showed).
``run_console(...)`` does the same on both targets (on Windows through a Wine
console on the pseudo-terminal; see its docstring). ``start_on_terminal(...)``
starts the program with chosen streams on a terminal, for the progress line
and Ctrl-C on both targets (``TerminalRun``).

Other helpers on the fixture: ``path(p)`` spells a host path for the target
(``Z:\\...`` on Windows), ``path_dir(p)`` the same with a trailing delimiter,
``sep`` (PATH separator), ``dirsep``, ``exe_name``, ``is_windows``,
``make_tree(root, files)`` (a dict of relative paths to ``bytes``/``str``
contents; a key ending in "/" with value ``None`` makes a directory).
"""

from __future__ import annotations

import dataclasses
import fcntl
import os
import pathlib
import pty
import re
import select
import shlex
import signal
import struct
import subprocess
import termios
import time
from typing import Iterable, Mapping, Optional, Sequence, Union

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]

# A line of tests/e2e/wine_launcher.c saying that it starts the program again.
LAUNCHER_RETRY = re.compile(rb"wine_launcher: retry: [^\r\n]*\r?\n")

# glibc's loader failing inside a Wine process as it exits, after the program
# ran: the launcher's exit status (127) or standard error is then not the
# program's. Such a run, and one Wine lost (see Target._wine_fault), is made
# again, up to WINE_ATTEMPTS times in all.
WINE_EXIT_FAULT = re.compile(rb"Inconsistency detected by ld\.so: dl-fini\.c: \d+: _dl_fini: "
                             rb"Assertion [^\n]* failed!\n")
WINE_ATTEMPTS = 3

PathEntry = Union[str, os.PathLike]
Arg = Union[str, bytes]


@dataclasses.dataclass
class Result:
    code: int
    out: bytes
    err: bytes = b""

    text = property(lambda self: _text(self.out))
    lines = property(lambda self: _lines(self.text))
    err_text = property(lambda self: _text(self.err))
    err_lines = property(lambda self: _lines(self.err_text))


def _text(data: bytes) -> str:
    return data.decode("utf-8", errors="surrogateescape").replace("\r\n", "\n")


def _lines(text: str) -> list[str]:
    if text.endswith("\n"):
        text = text[:-1]
    return text.split("\n") if text else []


def _win_quote(arg: str) -> str:
    if arg and not any(c in arg for c in " \t"):
        return arg
    if arg[:1] in ("-", "/") and "=" in arg:
        name, value = arg.split("=", 1)
        return f'{name}="{value}"'
    return f'"{arg}"'


class Target:
    def __init__(self) -> None:
        self.runs: list[tuple[list, Result]] = []  # this test's runs, shown when it fails
        self.name = os.environ.get("DIRSCRY_TARGET", "native")
        self.is_windows = self.name == "windows"
        default = ROOT / "build" / self.name / ("dirscry.exe" if self.is_windows else "dirscry")
        self.exe = pathlib.Path(os.environ.get("DIRSCRY_EXE", default)).resolve()
        self.exe_name = self.exe.name
        self.sep = ";" if self.is_windows else ":"
        self.dirsep = "\\" if self.is_windows else "/"
        if self.is_windows:
            self.launcher = pathlib.Path(os.environ["DIRSCRY_LAUNCHER"]).resolve()
            self.wine_run = pathlib.Path(os.environ.get("DIRSCRY_WINE_RUN", ROOT / "cmake" / "wine-run"))
            self.wine_started = False

    # --- paths -----------------------------------------------------------
    def path(self, p: PathEntry) -> str:
        s = os.fspath(p)
        if self.is_windows:
            return "Z:" + s.replace("/", "\\")
        return s

    def path_dir(self, p: PathEntry) -> str:
        s = self.path(p)
        return s if s.endswith(("/", "\\")) else s + self.dirsep

    def path_value(self, path: Union[None, str, Iterable[PathEntry]]) -> Optional[str]:
        if path is None or isinstance(path, str):
            return path
        return self.sep.join(e if isinstance(e, str) else self.path(e) for e in path)

    @staticmethod
    def make_tree(root: PathEntry, files: Mapping[str, Union[bytes, str, None]]) -> pathlib.Path:
        root = pathlib.Path(root)
        for rel, content in files.items():
            target = root / rel
            if rel.endswith("/") or content is None:
                target.mkdir(parents=True, exist_ok=True)
                continue
            target.parent.mkdir(parents=True, exist_ok=True)
            if isinstance(content, str):
                content = content.encode("utf-8")
            target.write_bytes(content)
        return root

    # --- running -----------------------------------------------------------
    def _native_command(self, args: Sequence[Arg], raw: Optional[str]) -> list:
        if raw is not None:
            args = shlex.split(raw, posix=False)
        return [os.fspath(self.exe), *args]

    def _native_env(self, path, env) -> dict:
        environ = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "DIRSCRY_"))}
        environ.pop("PATH", None)
        environ["LANG"] = "C.UTF-8"
        value = self.path_value(path)
        if value is not None:
            environ["PATH"] = value
        environ.update(env or {})
        return environ

    def _windows_command(self, args: Sequence[Arg], path, raw: Optional[str],
                         env: Optional[Mapping[str, str]] = None) -> tuple[list, dict]:
        if raw is None:
            for a in args:
                if isinstance(a, bytes):
                    pytest.skip("byte arguments exist only on Linux")
            raw = " ".join(_win_quote(a) for a in args)
        exe = self.path(self.exe)
        cmdline = f'"{exe}"' + (" " + raw if raw else "")
        environ = {k: v for k, v in os.environ.items() if not k.startswith(("LC_",))}
        environ.update({
            "LANG": "C.UTF-8",
            "DIRSCRY_E2E_EXE": exe,
            "DIRSCRY_E2E_CMDLINE": cmdline,
            # A crash ends the program at once with its exception's status,
            # never through Wine's crash debugger (cmake/wine-test).
            "WINEDLLOVERRIDES": (environ.get("WINEDLLOVERRIDES") or "mscoree=;mshtml=")
                                + ";winedbg.exe=d",
        })
        for name, value in (env or {}).items():
            environ["DIRSCRY_E2E_SET_" + name] = value
        environ.pop("DIRSCRY_E2E_PATH", None)
        environ.update(env or {})
        value = self.path_value(path)
        if value is not None:
            environ["DIRSCRY_E2E_PATH"] = "x" + value
        return [os.fspath(self.wine_run), os.fspath(self.launcher)], environ

    def run(self, args: Sequence[Arg] = (), *, path=None, cwd: Optional[PathEntry] = None,
            env: Optional[Mapping[str, str]] = None, raw: Optional[str] = None,
            timeout: float = 60, stdout: Optional[str] = None,
            stdin: Optional[bytes] = None) -> Result:
        if self.is_windows:
            command, environ = self._windows_command(args, path, raw, env)
        else:
            command, environ = self._native_command(args, raw), self._native_env(path, env)
        shown = [environ["DIRSCRY_E2E_CMDLINE"]] if self.is_windows else command
        for attempt in range(1, WINE_ATTEMPTS + 1):
            result = self._run_once(command, environ, cwd, timeout, stdout, stdin)
            self.runs.append((shown, result))  # every attempt, for a failure's report
            fault = self._wine_fault(result, stdout) if self.is_windows else None
            if fault is None or attempt == WINE_ATTEMPTS:
                break
            # The run's outcome is not the program's: run it again, in the open.
            self._note_retries([b"e2e runner: retry: %s, run again (attempt %d of %d)"
                                % (fault, attempt, WINE_ATTEMPTS)])
        return result

    @staticmethod
    def _wine_fault(result: Result, stdout: Optional[str]) -> Optional[bytes]:
        """How a run shows that Wine, not the program, decided its outcome."""
        fault = WINE_EXIT_FAULT.search(result.err)
        if fault is not None:
            return b"a Wine process failed at its exit (" + fault.group().strip() + b")"
        # Every way the program ends with exit code 1 writes a message first
        # (the error, or the write error on standard error); a process that
        # Wine lost ends with 1 and nothing on either stream.
        if result.code == 1 and stdout is None and not result.out and not result.err:
            return b"exit code 1 with nothing on either stream (Wine lost the process)"
        return None

    def _run_once(self, command, environ, cwd, timeout, stdout, stdin=None) -> Result:
        close_stdout = None
        if stdout is None:
            target = subprocess.PIPE
        elif stdout == "closed":
            target = subprocess.DEVNULL
            close_stdout = lambda: os.close(1)  # runs after the standard handles are set up
        else:
            target = open(stdout, "wb")
        try:
            given = {"stdin": subprocess.DEVNULL} if stdin is None else {"input": stdin}
            done = subprocess.run(command, cwd=cwd, env=environ, **given,
                                  stdout=target, stderr=subprocess.PIPE, timeout=timeout,
                                  preexec_fn=close_stdout)
        finally:
            if stdout not in (None, "closed"):
                target.close()
        return Result(done.returncode, done.stdout or b"", self._take_launcher_retries(done.stderr))

    def run_tty(self, args: Sequence[Arg] = (), *, path=None, cwd: Optional[PathEntry] = None,
                env: Optional[Mapping[str, str]] = None, raw: Optional[str] = None,
                timeout: float = 60, tty: str = "out") -> Result:
        if self.is_windows:
            pytest.skip("a Linux pseudo-terminal; under Wine run_console gives a console")
        return self._run_on_pty(self._native_command(args, raw), self._native_env(path, env),
                                cwd, timeout, console=False, tty=tty)

    def run_console(self, args: Sequence[Arg] = (), *, path=None,
                    cwd: Optional[PathEntry] = None, env: Optional[Mapping[str, str]] = None,
                    timeout: float = 60) -> Result:
        """Standard output and standard error on a terminal on both targets:
        ``run_tty`` with both streams on it on Linux;
        on Windows the program runs under Wine with all three standard handles
        on a pseudo-terminal, so that it writes to a Wine console, which turns
        console attributes into SGR sequences (and adds its own cursor
        sequences; the terminal is 1000 columns wide, so it breaks no line).
        ``search_fixtures.console_output`` turns that into what the Linux
        build writes."""
        if not self.is_windows:
            # Like a console, the terminal takes both streams.
            return self.run_tty(args, path=path, cwd=cwd, env=env, timeout=timeout, tty="both")
        command, environ = self._windows_command(args, path, None, env)
        return self._run_on_pty(command, environ, cwd, timeout, console=True)

    def start_on_terminal(self, args: Sequence[Arg], *, path=None, stdout_tty: bool,
                          stderr_tty: bool) -> "TerminalRun":
        """The program running with the chosen streams on a terminal and the
        others on pipes, for the progress line and Ctrl-C (``TerminalRun``).
        Linux: each chosen stream on a pseudo-terminal of its own; Ctrl-C is
        SIGINT. Windows: standard input and the chosen streams on one Wine
        console, a pseudo-terminal that is the controlling terminal of a
        session of its own; ^C typed on it reaches the program as
        CTRL_C_EVENT (Wine turns the terminal's SIGINT into it), and the
        launcher leaves it to the program, as a shell does."""
        if not self.is_windows:
            return TerminalRun.native(self._native_command(args, None),
                                      self._native_env(path, None), stdout_tty, stderr_tty)
        if not self.wine_started:
            # The Wine server and services start outside the program's session,
            # so that no ^C typed there reaches them.
            subprocess.run([os.fspath(self.wine_run), "cmd", "/c", "exit"], stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
            self.wine_started = True
        command, environ = self._windows_command(args, path, None)
        return TerminalRun.console(command, environ, stdout_tty, stderr_tty)

    @staticmethod
    def _run_on_pty(command, environ, cwd, timeout, console: bool, tty: str = "out") -> Result:
        """tty: which of standard output and standard error are on the
        terminal ("out", "err" or "both"; a console has all three there).
        A stream not on it is a pipe (standard output) or /dev/null (standard
        error under "out")."""
        assert tty in ("out", "err", "both"), tty
        master, slave = open_pty(wide=console)
        out_on_tty = console or tty in ("out", "both")
        err_on_tty = console or tty in ("err", "both")
        try:
            proc = subprocess.Popen(command, cwd=cwd, env=environ,
                                    stdin=slave if console else subprocess.DEVNULL,
                                    stdout=slave if out_on_tty else subprocess.PIPE,
                                    stderr=slave if err_on_tty else subprocess.DEVNULL)
        finally:
            os.close(slave)
        shown, piped = [], []
        open_fds = [master] + ([] if out_on_tty else [proc.stdout.fileno()])
        try:
            while open_fds:
                ready, _, _ = select.select(open_fds, [], [], timeout)
                if not ready:
                    proc.kill()
                    raise TimeoutError("the program wrote nothing for %s s" % timeout)
                for fd in ready:
                    try:
                        data = os.read(fd, 65536)
                    except OSError:  # EIO: the terminal's other side is closed
                        data = b""
                    if not data:
                        open_fds.remove(fd)
                    (shown if fd == master else piped).append(data)
        finally:
            os.close(master)
            if proc.stdout is not None:
                proc.stdout.close()
        proc.wait(timeout=timeout)
        on_tty = Target._take_launcher_retries(b"".join(shown))
        if out_on_tty:
            return Result(proc.returncode, on_tty)
        return Result(proc.returncode, b"".join(piped), on_tty)

    @staticmethod
    def _take_launcher_retries(stream: bytes) -> bytes:
        """The stream without the Windows launcher's notes of a start it had to
        try again (Wine lost the new process); each note goes to the retry log
        (DIRSCRY_E2E_RETRY_LOG, which the test command prints) and to this
        test's output, so that no retry passes unseen."""
        notes = LAUNCHER_RETRY.findall(stream)
        if not notes:
            return stream
        Target._note_retries(notes)
        return LAUNCHER_RETRY.sub(b"", stream)

    @staticmethod
    def _note_retries(notes: list[bytes]) -> None:
        test = os.environ.get("PYTEST_CURRENT_TEST", "?").rsplit(" ", 1)[0]
        lines = "".join(f"{test}: {n.decode(errors='replace').rstrip()}\n" for n in notes)
        print(lines, end="")
        log = os.environ.get("DIRSCRY_E2E_RETRY_LOG")
        if log:
            with open(log, "a", encoding="utf-8") as f:
                f.write(lines)

    def describe_runs(self) -> str:
        """This test's runs: command, exit code and both streams (the start
        of a long stream), for the report of a failed test."""
        def stream(data: bytes) -> str:
            text = data.decode("utf-8", errors="backslashreplace")
            return repr(text) if len(text) <= 2000 else repr(text[:2000]) + f" ... ({len(data)} bytes)"
        return "\n".join(f"$ {' '.join(map(str, command))}\n  exit code {r.code}\n"
                         f"  stdout: {stream(r.out)}\n  stderr: {stream(r.err)}"
                         for command, r in self.runs)


def open_pty(wide: bool = False) -> tuple[int, int]:
    """A pseudo-terminal (master, slave) that passes bytes exactly as written
    (no LF -> CR LF). `wide`: 1000 columns, so that a Wine console, which
    takes its width from the terminal, never breaks a line."""
    master, slave = pty.openpty()
    attrs = termios.tcgetattr(slave)
    attrs[1] &= ~termios.OPOST
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    if wide:
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 1000, 0, 0))
    return master, slave


# The launcher's note of a Windows exit status above 255 (wine_launcher.c).
LAUNCHER_STATUS = re.compile(rb"wine_launcher: exit status 0x([0-9A-F]{8})")


class TerminalRun:
    """A running program (Target.start_on_terminal). ``interrupt()`` is Ctrl-C;
    ``read_until(text, timeout)`` waits until a terminal stream showed text;
    ``finish(timeout)`` returns (exit code, stdout bytes, stderr bytes). On
    Windows a stream on the console gets the console's whole output (both,
    when both are there), and the exit code is the whole Windows status
    (0xC000013A after Ctrl-C), read from the launcher's note."""

    def __init__(self, proc, streams, master: Optional[int]) -> None:
        self.proc = proc
        self.streams = streams  # [(fd, chunks, is_tty)] for stdout and stderr
        self.master = master    # the Wine console's terminal (Windows only)

    @classmethod
    def native(cls, command, environ, stdout_tty: bool, stderr_tty: bool) -> "TerminalRun":
        ends, streams = [], []
        for tty in (stdout_tty, stderr_tty):
            read, write = open_pty() if tty else os.pipe()
            ends.append(write)
            streams.append((read, [], tty))
        proc = subprocess.Popen(command, env=environ, stdin=subprocess.DEVNULL,
                                stdout=ends[0], stderr=ends[1])
        for fd in ends:
            os.close(fd)
        return cls(proc, streams, None)

    @classmethod
    def console(cls, command, environ, stdout_tty: bool, stderr_tty: bool) -> "TerminalRun":
        master, slave = open_pty(wide=True)
        attrs = termios.tcgetattr(slave)
        attrs[3] &= ~(termios.ECHO | termios.ECHOCTL)  # ^C is typed, not shown
        termios.tcsetattr(slave, termios.TCSANOW, attrs)
        ends, streams, console = [], [], None
        for tty in (stdout_tty, stderr_tty):
            if tty:
                ends.append(slave)
                if console is None:
                    console = (master, [], True)
                    streams.append(console)
                else:
                    streams.append(console)  # the same console, read once
            else:
                read, write = os.pipe()
                ends.append(write)
                streams.append((read, [], False))

        def own_session():  # the console's terminal: ^C on it is SIGINT to the program
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        proc = subprocess.Popen(command, env=environ, stdin=slave, stdout=ends[0],
                                stderr=ends[1], preexec_fn=own_session)
        for fd in {slave, *ends}:
            os.close(fd)
        if console is None:
            streams.append((master, [], True))  # drained, never returned
        return cls(proc, streams, master)

    def _fds(self):
        return {fd: chunks for fd, chunks, _ in self.streams}

    def _drain(self, until: float) -> None:
        fds = self._fds()
        while fds and time.monotonic() < until:
            ready, _, _ = select.select(list(fds), [], [], 0.05)
            if not ready:
                return
            for fd in ready:
                try:
                    data = os.read(fd, 65536)
                except OSError:  # EIO: the terminal's other side is closed
                    data = b""
                if data:
                    fds[fd].append(data)
                else:
                    del fds[fd]

    def read_until(self, text: bytes, timeout: float) -> None:
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and self.proc.poll() is None:
            self._drain(time.monotonic() + 0.1)
            if any(text in b"".join(chunks) for _, chunks, tty in self.streams if tty):
                return
        pytest.fail(f"no {text!r} on the terminal within {timeout} s")

    def interrupt(self) -> None:
        if self.master is None:
            self.proc.send_signal(signal.SIGINT)
        else:
            os.write(self.master, b"\x03")

    def finish(self, timeout: float) -> tuple[int, bytes, bytes]:
        deadline = time.monotonic() + timeout
        while self.proc.poll() is None and time.monotonic() < deadline:
            self._drain(deadline)
        self._drain(time.monotonic() + 1)
        if self.proc.poll() is None:
            self.proc.kill()
            pytest.fail(f"still running after {timeout} s")
        for fd in self._fds():
            os.close(fd)
        out, err = (b"".join(chunks) for _, chunks, _ in self.streams[:2])
        code = self.proc.returncode
        if self.master is not None:
            # The console spells a line in pieces, blanks as moves to the
            # right; its text is whole once the cursor sequences are gone.
            text = re.sub(rb"\x1b\[(\d*)C", lambda m: b" " * int(m.group(1) or 1), err)
            note = LAUNCHER_STATUS.search(re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", text))
            code = int(note.group(1), 16) if note else code
        return code, out, err


_target: Optional[Target] = None


@pytest.fixture(scope="session")
def dirscry() -> Target:
    global _target
    target = Target()
    if not target.exe.exists():
        pytest.fail(f"no program at {target.exe}: build it first")
    _target = target
    return target


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    """A failed test's report shows every run of the program it made."""
    outcome = yield
    report = outcome.get_result()
    if _target is None:
        return
    if call.when == "setup":
        _target.runs.clear()
    elif report.failed and _target.runs:
        report.sections.append(("dirscry runs", _target.describe_runs()))
