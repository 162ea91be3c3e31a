"""What users install: `cmake --install` and the Debian package on Linux,
the zip archive on Windows, each made from this build tree by CMake and
CPack as scripts/package makes them, then unpacked and checked."""

from __future__ import annotations

import copy
import gzip
import os
import pathlib
import re
import subprocess
import zipfile

import pytest


def build_dir(dirscry) -> pathlib.Path:
    return dirscry.exe.parent


def project_version(dirscry) -> str:
    cache = (build_dir(dirscry) / "CMakeCache.txt").read_text()
    return re.search(r"^CMAKE_PROJECT_VERSION:\w+=(.*)$", cache, re.M).group(1)


def cpack(dirscry, out: pathlib.Path) -> list[pathlib.Path]:
    r = subprocess.run(["cpack", "--config", str(build_dir(dirscry) / "CPackConfig.cmake"), "-B", str(out)],
                       capture_output=True, text=True, timeout=300)
    assert r.returncode == 0, r.stdout + r.stderr
    return sorted(p for p in out.iterdir() if p.is_file())


def generated(dirscry, kind: str) -> bytes:
    r = dirscry.run([f"--generate={kind}"])
    assert r.code == 0
    return r.out


# Installed file -> what it holds (a --generate kind, or a source file).
LINUX_LAYOUT = {
    "bin/dirscry": None,
    "share/man/man1/dirscry.1": "man",
    "share/bash-completion/completions/dirscry": "complete-bash",
    "share/zsh/vendor-completions/_dirscry": "complete-zsh",
    "share/fish/vendor_completions.d/dirscry.fish": "complete-fish",
    "share/doc/dirscry/README.md": "README.md",
    "share/doc/dirscry/LICENSE": "LICENSE",
}


def expected_content(dirscry, source: str) -> bytes:
    if source.startswith(("man", "complete-")):
        return generated(dirscry, source)
    return (pathlib.Path(__file__).resolve().parents[2] / source).read_bytes()


def test_cmake_install_lays_out_program_page_completions_and_docs(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("the Windows build is shipped as a zip archive")
    prefix = tmp_path / "prefix"
    r = subprocess.run(["cmake", "--install", str(build_dir(dirscry)), "--prefix", str(prefix)],
                       capture_output=True, text=True, timeout=120)
    assert r.returncode == 0, r.stderr
    installed = {str(p.relative_to(prefix)) for p in prefix.rglob("*") if p.is_file()}
    assert installed == set(LINUX_LAYOUT)
    for rel, source in LINUX_LAYOUT.items():
        if source:
            assert (prefix / rel).read_bytes() == expected_content(dirscry, source), rel
    assert os.access(prefix / "bin/dirscry", os.X_OK)
    r = subprocess.run([str(prefix / "bin/dirscry"), "-vs"], capture_output=True, timeout=60)
    assert r.stdout.decode() == project_version(dirscry)


def test_debian_package(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("Linux only")
    version = project_version(dirscry)
    files = cpack(dirscry, tmp_path / "out")
    assert [f.name for f in files] == [f"dirscry_{version}_amd64.deb"]
    deb = files[0]

    def field(name):
        return subprocess.run(["dpkg-deb", "--field", str(deb), name], capture_output=True,
                              text=True, check=True).stdout.strip()

    assert field("Package") == "dirscry" and field("Version") == version
    # Worked out from the binary by dpkg-shlibdeps: at least the C library.
    assert re.search(r"\blibc6 \(>= [\d.]+\)", field("Depends"))
    # Named by hand, as no tool sees it: the package of the libcrypto that
    # the digests open at run time.
    owner = subprocess.run(["dpkg-query", "-S", "*/libcrypto.so.3"], capture_output=True, text=True,
                           check=True).stdout.split(":")[0]
    assert re.search(rf"(^|, ){re.escape(owner)} \(>= 3\.0\.0\)(,|$)", field("Depends"))
    root = tmp_path / "root"
    subprocess.run(["dpkg-deb", "-x", str(deb), str(root)], check=True)
    usr = root / "usr"
    installed = {str(p.relative_to(usr)) for p in usr.rglob("*") if p.is_file()}
    # Debian's layout: the page compressed, a copyright file and a changelog.
    expected = set(LINUX_LAYOUT) - {"share/man/man1/dirscry.1"}
    expected |= {"share/man/man1/dirscry.1.gz", "share/doc/dirscry/copyright",
                 "share/doc/dirscry/changelog.gz"}
    assert installed == expected
    assert gzip.decompress((usr / "share/man/man1/dirscry.1.gz").read_bytes()) == generated(dirscry, "man")
    changelog = gzip.decompress((usr / "share/doc/dirscry/changelog.gz").read_bytes()).decode()
    assert changelog.startswith(f"dirscry ({version}) ")
    assert "Copyright: 2018-2026 The Dirscry developers" in (usr / "share/doc/dirscry/copyright").read_text()


def test_windows_archive_unpacks_and_runs(dirscry, tmp_path):
    if not dirscry.is_windows:
        pytest.skip("Windows only")
    version = project_version(dirscry)
    files = cpack(dirscry, tmp_path / "out")
    top = f"dirscry-{version}-windows-x86_64"
    assert [f.name for f in files] == [top + ".zip"]
    with zipfile.ZipFile(files[0]) as z:
        assert sorted(z.namelist()) == sorted(f"{top}/{n}" for n in ("dirscry.exe", "README.md", "LICENSE"))
        z.extractall(tmp_path / "unpacked")
    unpacked = copy.copy(dirscry)
    unpacked.exe = tmp_path / "unpacked" / top / "dirscry.exe"
    r = unpacked.run(["-vs"])
    assert (r.code, r.text) == (0, version)
