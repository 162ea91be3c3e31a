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
into LF) and ``lines``. ``stdout`` sends standard output elsewhere instead of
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
``run_console(...)`` does the same on both targets (on Windows through a Wine
console on the pseudo-terminal; see its docstring).

Other helpers on the fixture: ``path(p)`` spells a host path for the target
(``Z:\\...`` on Windows), ``path_dir(p)`` the same with a trailing delimiter,
``sep`` (PATH separator), ``dirsep``, ``exe_name``, ``is_windows``,
``make_tree(root, files)`` (a dict of relative paths to ``bytes``/``str``
contents; a key ending in "/" with value ``None`` makes a directory).
"""

from __future__ import annotations

import dataclasses
import os
import pathlib
import pty
import re
import select
import shlex
import subprocess
import termios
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

    @property
    def text(self) -> str:
        return self.out.decode("utf-8", errors="surrogateescape").replace("\r\n", "\n")

    @property
    def lines(self) -> list[str]:
        text = self.text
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
                timeout: float = 60) -> Result:
        if self.is_windows:
            pytest.skip("standard output is never a console under Wine")
        return self._run_on_pty(self._native_command(args, raw), self._native_env(path, env),
                                cwd, timeout, console=False)

    def run_console(self, args: Sequence[Arg] = (), *, path=None,
                    cwd: Optional[PathEntry] = None, env: Optional[Mapping[str, str]] = None,
                    timeout: float = 60) -> Result:
        """Standard output on a terminal on both targets: ``run_tty`` on Linux;
        on Windows the program runs under Wine with all three standard handles
        on a pseudo-terminal, so that it writes to a Wine console, which turns
        console attributes into SGR sequences (and adds its own cursor
        sequences and line wrapping at 80 columns)."""
        if not self.is_windows:
            return self.run_tty(args, path=path, cwd=cwd, env=env, timeout=timeout)
        command, environ = self._windows_command(args, path, None, env)
        return self._run_on_pty(command, environ, cwd, timeout, console=True)

    @staticmethod
    def _run_on_pty(command, environ, cwd, timeout, console: bool) -> Result:
        master, slave = pty.openpty()
        attrs = termios.tcgetattr(slave)
        attrs[1] &= ~termios.OPOST  # bytes exactly as written: no LF -> CR LF
        termios.tcsetattr(slave, termios.TCSANOW, attrs)
        try:
            proc = subprocess.Popen(command, cwd=cwd, env=environ,
                                    stdin=slave if console else subprocess.DEVNULL,
                                    stdout=slave, stderr=slave if console else subprocess.DEVNULL)
        finally:
            os.close(slave)
        chunks = []
        try:
            while True:
                ready, _, _ = select.select([master], [], [], timeout)
                if not ready:
                    proc.kill()
                    raise TimeoutError("the program wrote nothing for %s s" % timeout)
                try:
                    data = os.read(master, 65536)
                except OSError:  # EIO: the terminal's other side is closed
                    break
                if not data:
                    break
                chunks.append(data)
        finally:
            os.close(master)
        proc.wait(timeout=timeout)
        return Result(proc.returncode, Target._take_launcher_retries(b"".join(chunks)))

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
