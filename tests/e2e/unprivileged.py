"""Running the native program as an unprivileged user, for the states that
root never sees (no read or execute permission). The tests run as root;
pytest's own temporary directories are private to it, so these fixtures live
in a directory that every user may enter."""

from __future__ import annotations

import os
import pathlib
import shutil
import subprocess
import tempfile

import pytest

USER, GROUP = "nobody", "nogroup"
SETPRIV = shutil.which("setpriv")


def can_switch_user() -> bool:
    return os.geteuid() == 0 and SETPRIV is not None


@pytest.fixture
def shared_tmp():
    """A temporary directory that other users may enter (mode 0755)."""
    path = pathlib.Path(tempfile.mkdtemp(prefix="dirscry-e2e-"))
    os.chmod(path, 0o755)
    yield path
    for root, dirs, _ in os.walk(path):
        for d in dirs:
            try:
                os.chmod(os.path.join(root, d), 0o755)
            except OSError:
                pass
    shutil.rmtree(path, ignore_errors=True)


def run_as_nobody(dirscry, args, *, path, cwd):
    """The native program as `nobody`; skips where that is impossible."""
    if dirscry.is_windows:
        pytest.skip("Linux permissions")
    if not can_switch_user():
        pytest.skip("switching to an unprivileged user needs root and setpriv")
    command = [SETPRIV, f"--reuid={USER}", f"--regid={GROUP}", "--clear-groups",
               os.fspath(dirscry.exe), *args]
    env = dirscry._native_env(path, None)
    done = subprocess.run(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    from conftest import Result
    return Result(done.returncode, done.stdout, done.stderr)
