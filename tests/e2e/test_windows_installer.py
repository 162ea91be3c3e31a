"""The Windows installer and the package managers' manifests, made from the
Windows build tree by the commands scripts/package runs: the manifests name
the packages beside them, and the installer, run by Wine's msiexec in a Wine
prefix of its own, puts the program on PATH and takes all of it away again."""

from __future__ import annotations

import dataclasses
import hashlib
import json
import os
import pathlib
import re
import shutil
import subprocess
import urllib.parse
import zipfile

import pytest

from conftest import WINE_ATTEMPTS, Result, Target
from test_packages import build_dir, cpack, project_version

PACKAGING = pathlib.Path(__file__).resolve().parents[2] / "packaging" / "windows"

SYSTEM_ENVIRONMENT = r"HKLM\System\CurrentControlSet\Control\Session Manager\Environment"
USER_ENVIRONMENT = r"HKCU\Environment"
UNINSTALL_KEYS = (r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall",
                  r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall")
INSTALL_DIR = "C:\\Program Files\\Dirscry\\"
# Windows 10 and later give every user a PATH of their own; Wine gives none.
USER_PATH = r"%USERPROFILE%\AppData\Local\Microsoft\WindowsApps"


@dataclasses.dataclass
class Packages:
    version: str
    homepage: str  # the program's, as CMake hands it to CPack
    dir: pathlib.Path
    zip: pathlib.Path
    msi: pathlib.Path


def sha256(path: pathlib.Path) -> str:
    return hashlib.sha256(path.read_bytes()).hexdigest()


def script(name: str, *args) -> list[str]:
    r = subprocess.run([str(PACKAGING / name), *map(str, args)], capture_output=True, text=True,
                       timeout=300)
    assert r.returncode == 0, r.stdout + r.stderr
    return r.stdout.splitlines()


@pytest.fixture(scope="module")
def packages(dirscry, tmp_path_factory) -> Packages:
    if not dirscry.is_windows:
        pytest.skip("the Windows packages are made in the Windows tree")
    out = tmp_path_factory.mktemp("packages")
    [zip_file] = cpack(dirscry, out / "cpack")
    zip_file = zip_file.rename(out / zip_file.name)
    [msi] = script("build-msi", build_dir(dirscry), out)
    script("write-manifests", build_dir(dirscry), out)
    description = json.loads((build_dir(dirscry) / "packaging" / "windows-package.json").read_text())
    return Packages(project_version(dirscry), description["homepage"], out, zip_file, pathlib.Path(msi))


def msi_property(msi: pathlib.Path, name: str) -> str:
    table = subprocess.run(["msiinfo", "export", str(msi), "Property"], capture_output=True,
                           text=True, check=True).stdout
    return re.search(rf"^{name}\t(.*?)\r?$", table, re.M).group(1)


# --- the manifests -----------------------------------------------------------

def assert_download_url(url: str, packages: Packages, file: pathlib.Path) -> None:
    """A release file's address: on the home page's host, named as the file."""
    parts = urllib.parse.urlsplit(url)
    assert (parts.scheme, parts.netloc) == ("https", urllib.parse.urlsplit(packages.homepage).netloc)
    assert parts.path.endswith(f"/{packages.version}/{file.name}")


def test_scoop_manifest_installs_the_zip_beside_it(packages):
    manifest = json.loads((packages.dir / "dirscry.json").read_text())
    for field in ("version", "description", "homepage", "license", "url", "hash", "bin"):
        assert isinstance(manifest.get(field), str) and manifest[field], field
    assert (manifest["version"], manifest["homepage"]) == (packages.version, packages.homepage)
    assert manifest["hash"] == sha256(packages.zip)
    assert_download_url(manifest["url"], packages, packages.zip)
    # What Scoop puts on its shims' PATH is inside the folder it unpacks.
    with zipfile.ZipFile(packages.zip) as z:
        assert f"{manifest['extract_dir']}/{manifest['bin']}" in z.namelist()


# Each winget manifest: its type and the fields it must have besides the four
# of every type (schema 1.12.0).
WINGET_REQUIRED = {
    "Dirscry.Dirscry.yaml": ("version", ["DefaultLocale"]),
    "Dirscry.Dirscry.installer.yaml": ("installer", ["Installers"]),
    "Dirscry.Dirscry.locale.en-US.yaml": ("defaultLocale", ["PackageLocale", "Publisher", "PackageName",
                                                            "License", "ShortDescription"]),
}
WINGET_COMMON = ["PackageIdentifier", "PackageVersion", "ManifestType", "ManifestVersion"]
ID_PART = r"[^.\s\\/:*?\"<>|\x01-\x1f]{1,32}"
PACKAGE_IDENTIFIER = re.compile(rf"{ID_PART}(\.{ID_PART}){{1,7}}")


def test_winget_manifests_describe_the_msi_beside_them(packages):
    import yaml  # python3-yaml; imported here, as the Linux tree has no use for it
    folder = packages.dir / "winget"
    assert sorted(p.name for p in folder.iterdir()) == sorted(WINGET_REQUIRED)
    manifests = {}
    for name, (kind, fields) in WINGET_REQUIRED.items():
        text = (folder / name).read_text()
        m = yaml.safe_load(text)
        for field in WINGET_COMMON + fields:
            assert m.get(field), f"{name}: {field}"
            assert isinstance(m[field], list if field == "Installers" else str), f"{name}: {field}"
        assert m["ManifestType"] == kind
        assert re.fullmatch(r"\d+\.\d+\.\d+", m["ManifestVersion"])
        assert text.startswith("# yaml-language-server: $schema=https://aka.ms/winget-manifest."
                               f"{kind.lower()}.{m['ManifestVersion']}.schema.json\n"), name
        manifests[kind] = m
    # One package, one version, one schema in all three.
    [(identifier, version, _)] = {(m["PackageIdentifier"], m["PackageVersion"], m["ManifestVersion"])
                                  for m in manifests.values()}
    assert version == packages.version and PACKAGE_IDENTIFIER.fullmatch(identifier)
    assert manifests["version"]["DefaultLocale"] == manifests["defaultLocale"]["PackageLocale"]

    installer = manifests["installer"]
    [entry] = installer["Installers"]
    assert entry["Architecture"] == "x64" and installer["InstallerType"] == "msi"
    assert entry["InstallerSha256"].lower() == sha256(packages.msi)
    assert_download_url(entry["InstallerUrl"], packages, packages.msi)
    # winget knows the installed program by the ProductCode of this very file.
    assert installer["ProductCode"] == msi_property(packages.msi, "ProductCode")
    scoop_url = json.loads((packages.dir / "dirscry.json").read_text())["url"]
    assert scoop_url.rsplit("/", 1)[0] == entry["InstallerUrl"].rsplit("/", 1)[0]


# --- the installer under Wine -----------------------------------------------

class Wine:
    """Runs programs in one Wine prefix, with its own Wine server."""

    def __init__(self, prefix: pathlib.Path, wine_run: pathlib.Path) -> None:
        self.prefix = prefix
        self.wine_run = wine_run
        self.env = {**os.environ, "WINEPREFIX": str(prefix), "WINEDEBUG": "-all",
                    "WINEDLLOVERRIDES": "mscoree=;mshtml=", "LANG": "C.UTF-8"}

    def run(self, *args: str, cwd: pathlib.Path | None = None) -> Result:
        # A process Wine lost under load is started again, in the open, as
        # the other whole-program tests do.
        for attempt in range(1, WINE_ATTEMPTS + 1):
            done = subprocess.run([str(self.wine_run), *args], env=self.env, cwd=cwd,
                                  stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
            result = Result(done.returncode, done.stdout, done.stderr)
            fault = Target._wine_fault(result, None)
            if fault is None or attempt == WINE_ATTEMPTS:
                return result
            Target._note_retries([b"wine %s: retry: %s" % (" ".join(args).encode(), fault)])

    def reg_value(self, key: str, name: str) -> str | None:
        r = self.run("reg", "query", key, "/v", name)
        found = re.search(rf"^\s+{re.escape(name)}\s+REG_\w+\s+(.*?)\r?$", r.text, re.M)
        return found.group(1) if r.code == 0 and found else None

    def products(self) -> set[str]:
        """The ProductCodes of what is installed (the Uninstall keys' subkeys)."""
        codes = set()
        for key in UNINSTALL_KEYS:
            codes |= set(re.findall(r"\\(\{[0-9A-F-]{36}\})\r?$", self.run("reg", "query", key).text, re.M))
        return codes

    def path_values(self) -> dict[str, str | None]:
        return {key: self.reg_value(key, "PATH") for key in (SYSTEM_ENVIRONMENT, USER_ENVIRONMENT)}

    def program_files(self) -> pathlib.Path:
        return self.prefix / "drive_c" / "Program Files" / "Dirscry"


@pytest.fixture(scope="module")
def wine(dirscry, packages, tmp_path_factory):
    # A prefix of its own (the shared one of the other tests stays as it is),
    # under the build tree like pytest's other files; wine-run makes it. It
    # takes some 700 MB, so it goes when the tests are done.
    w = Wine(tmp_path_factory.mktemp("wine-prefix"), dirscry.wine_run)
    try:
        assert w.run("reg", "add", USER_ENVIRONMENT, "/v", "PATH", "/t", "REG_EXPAND_SZ",
                     "/d", USER_PATH, "/f").code == 0
        yield w
    finally:
        subprocess.run(["wineserver", "-k"], env=w.env, stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=60)
        shutil.rmtree(w.prefix, ignore_errors=True)


# Install properties (none: per machine, the default) -> the PATH it changes.
# Wine's msiexec reads a quoted empty value ALLUSERS="" as two backslashes;
# ALLUSERS= with nothing after it is the same empty value.
VARIANTS = {
    "per-machine": ([], SYSTEM_ENVIRONMENT),
    "per-user": (["ALLUSERS="], USER_ENVIRONMENT),
}


@pytest.mark.parametrize("variant", list(VARIANTS))
def test_installer_puts_the_program_on_path_and_uninstall_takes_it_away(
        dirscry, packages, wine, variant, tmp_path):
    properties, changed = VARIANTS[variant]
    msi = dirscry.path(packages.msi)
    product = msi_property(packages.msi, "ProductCode")
    before = wine.path_values()
    assert before[SYSTEM_ENVIRONMENT] and before[USER_ENVIRONMENT] == USER_PATH

    r = wine.run("msiexec", "/i", msi, "/qn", *properties)
    assert r.code == 0, r.err
    # The zip archive's files, byte for byte.
    with zipfile.ZipFile(packages.zip) as z:
        expected = {pathlib.PurePosixPath(n).name: z.read(n) for n in z.namelist() if not n.endswith("/")}
    installed = {p.name: p.read_bytes() for p in wine.program_files().iterdir()}
    assert installed.keys() == expected.keys() and installed == expected
    # Its folder first on the PATH chosen, the other one untouched.
    after = wine.path_values()
    assert after == {**before, changed: INSTALL_DIR + ";" + before[changed]}
    assert product in wine.products()
    # A new command prompt finds the program through PATH (tmp_path holds none).
    r = wine.run("cmd", "/c", "dirscry", "-vs", cwd=tmp_path)
    assert (r.code, r.text) == (0, packages.version)

    r = wine.run("msiexec", "/x", msi, "/qn")
    assert r.code == 0, r.err
    assert not wine.program_files().exists()
    assert wine.path_values() == before
    assert product not in wine.products()
    r = wine.run("cmd", "/c", "dirscry", "-vs", cwd=tmp_path)
    assert r.code != 0 and packages.version not in r.text


def test_a_newer_installer_replaces_the_older_one(dirscry, packages, wine, tmp_path):
    # The same files as a later version: build-msi run on a copy of this
    # tree's package description with another version.
    newer_tree, newer_dir = tmp_path / "tree", tmp_path / "newer"
    description = json.loads((build_dir(dirscry) / "packaging" / "windows-package.json").read_text())
    (newer_tree / "packaging").mkdir(parents=True)
    (newer_tree / "packaging" / "windows-package.json").write_text(
        json.dumps({**description, "version": packages.version + ".1"}))
    newer_dir.mkdir()
    shutil.copy(packages.zip, newer_dir)
    [newer] = map(pathlib.Path, script("build-msi", newer_tree, newer_dir))
    products = [msi_property(msi, "ProductCode") for msi in (packages.msi, newer)]
    assert products[0] != products[1]

    def installed() -> list[bool]:
        found = wine.products()
        return [p in found for p in products]

    before = wine.path_values()
    assert wine.run("msiexec", "/i", dirscry.path(packages.msi), "/qn").code == 0
    assert wine.run("msiexec", "/i", dirscry.path(newer), "/qn").code == 0
    # The older one is gone, and with it its PATH piece: the folder is there once.
    assert installed() == [False, True]
    with_newer = wine.path_values()
    assert with_newer == {**before, SYSTEM_ENVIRONMENT: INSTALL_DIR + ";" + before[SYSTEM_ENVIRONMENT]}
    # An older one does not replace a newer one.
    assert wine.run("msiexec", "/i", dirscry.path(packages.msi), "/qn").code != 0
    assert installed() == [False, True] and wine.path_values() == with_newer

    assert wine.run("msiexec", "/x", dirscry.path(newer), "/qn").code == 0
    assert installed() == [False, False] and wine.path_values() == before
    assert not wine.program_files().exists()
