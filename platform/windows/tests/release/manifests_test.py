#!/usr/bin/env python3
"""The winget and Scoop manifests that platform/windows/manifests.py writes
beside a release's Windows artefacts: every field their schemas require,
the values winget and Scoop need to install and upgrade Quorvel, and every
hash against the artefact's bytes.

The tables follow winget's manifest schemas 1.6.0 (version, defaultLocale
and installer) and Scoop's schema.json as its app manifests' reference
documents it (neither can be fetched where the tests run).

    manifests_test.py CHECKOUT CPACK_CONFIG [DIST]
Without DIST, it checks the manifests of a small release folder made here
(an installer and a zip of a few bytes each); with DIST, those of a release.
"""
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import zipfile

import yaml

# The fields each winget manifest's schema (1.6.0) requires.
WINGET_REQUIRED = {
    "version": ["PackageIdentifier", "PackageVersion", "DefaultLocale", "ManifestType", "ManifestVersion"],
    "defaultLocale": ["PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher", "PackageName",
                      "License", "ShortDescription", "ManifestType", "ManifestVersion"],
    "installer": ["PackageIdentifier", "PackageVersion", "Installers", "ManifestType", "ManifestVersion"],
}
WINGET_INSTALLER_REQUIRED = ["Architecture", "InstallerUrl", "InstallerSha256"]
WINGET_FILES = {"version": "{id}.yaml", "defaultLocale": "{id}.locale.en-US.yaml", "installer": "{id}.installer.yaml"}
# Scoop: what its schema requires, and what a manifest of a zip needs to
# install Quorvel's programs and Start menu entry.
SCOOP_REQUIRED = ["version", "homepage", "license", "url", "hash", "extract_dir", "bin", "shortcuts"]

failures = []


def fail(message):
    failures.append(message)


def sha256(path):
    with open(path, "rb") as artefact:
        return hashlib.sha256(artefact.read()).hexdigest()


def registry_key(cpack_config):
    with open(cpack_config, encoding="utf-8") as config:
        match = re.search(r'set\(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "([^"]*)"\)', config.read())
    return match.group(1)


def check_winget(dist, version, product_code):
    installer = os.path.join(dist, f"quorvel-{version}-windows-x86_64.exe")
    manifests = {}
    for kind, pattern in WINGET_FILES.items():
        path = os.path.join(dist, pattern.format(id="Quorvel.Quorvel"))
        if not os.path.exists(path):
            fail(f"no winget {kind} manifest {os.path.basename(path)}")
            continue
        with open(path, encoding="utf-8") as manifest:
            manifests[kind] = fields = yaml.safe_load(manifest)
        for field in WINGET_REQUIRED[kind]:
            if field not in fields:
                fail(f"{os.path.basename(path)}: no {field}")
        for field, expected in [("ManifestType", kind), ("ManifestVersion", "1.6.0"),
                                ("PackageIdentifier", "Quorvel.Quorvel"), ("PackageVersion", version)]:
            if fields.get(field) != expected:
                fail(f"{os.path.basename(path)}: {field} is {fields.get(field)!r}, not {expected!r}")
    if "installer" not in manifests:
        return
    fields = manifests["installer"]
    for field, expected in [("InstallerType", "nullsoft"), ("ProductCode", product_code),
                            ("InstallerSwitches", {"Silent": "/S", "SilentWithProgress": "/S"})]:
        if fields.get(field) != expected:
            fail(f"winget installer: {field} is {fields.get(field)!r}, not {expected!r}")
    installers = fields.get("Installers") or []
    if len(installers) != 1:
        fail(f"winget installer: {len(installers)} installers, not one")
        return
    entry = installers[0]
    for field in WINGET_INSTALLER_REQUIRED:
        if field not in entry:
            fail(f"winget installer: the installer has no {field}")
    if entry.get("Architecture") != "x64":
        fail(f"winget installer: Architecture is {entry.get('Architecture')!r}, not 'x64'")
    if str(entry.get("InstallerUrl", "")).rsplit("/", 1)[-1] != os.path.basename(installer):
        fail(f"winget installer: InstallerUrl {entry.get('InstallerUrl')!r} is not of {os.path.basename(installer)}")
    if str(entry.get("InstallerSha256", "")).lower() != sha256(installer):
        fail(f"winget installer: InstallerSha256 is not the installer's SHA-256 {sha256(installer)}")


def check_scoop(dist, version):
    zip_path = os.path.join(dist, f"quorvel-{version}-windows-x86_64.zip")
    path = os.path.join(dist, "quorvel.json")
    if not os.path.exists(path):
        fail("no Scoop manifest quorvel.json")
        return
    with open(path, encoding="utf-8") as manifest:
        fields = json.load(manifest)
    for field in SCOOP_REQUIRED:
        if field not in fields:
            fail(f"quorvel.json: no {field}")
    if fields.get("version") != version:
        fail(f"quorvel.json: version is {fields.get('version')!r}, not {version!r}")
    if str(fields.get("url", "")).rsplit("/", 1)[-1] != os.path.basename(zip_path):
        fail(f"quorvel.json: url {fields.get('url')!r} is not of {os.path.basename(zip_path)}")
    if fields.get("hash") != sha256(zip_path):
        fail(f"quorvel.json: hash is not the zip's SHA-256 {sha256(zip_path)}")
    with zipfile.ZipFile(zip_path) as archive:
        names = set(archive.namelist())
    folder = fields.get("extract_dir")
    if not any(name.startswith(f"{folder}/") for name in names):
        fail(f"quorvel.json: extract_dir {folder!r} is no folder of the zip")
    for program in fields.get("bin", []) + [shortcut[0] for shortcut in fields.get("shortcuts", [])]:
        if f"{folder}/{program}" not in names:
            fail(f"quorvel.json: {program} is not in the zip's {folder}")
    if ["quorvel.exe", "Quorvel"] not in fields.get("shortcuts", []):
        fail(f"quorvel.json: no Start menu entry Quorvel for quorvel.exe: {fields.get('shortcuts')!r}")


def small_release(checkout, dist, version):
    """A release folder with an installer and a zip of a few bytes each,
    and the manifests written for them."""
    with open(os.path.join(dist, f"quorvel-{version}-windows-x86_64.exe"), "wb") as installer:
        installer.write(b"MZ an installer")
    folder = f"quorvel-{version}-windows-x86_64"
    with zipfile.ZipFile(os.path.join(dist, f"{folder}.zip"), "w") as archive:
        for name in ["quorvel.exe", "quorvel-trace.exe", "README.txt"]:
            archive.writestr(f"{folder}/{name}", name)
    subprocess.run([sys.executable, os.path.join(checkout, "platform/windows/manifests.py"), checkout, dist],
                   check=True)


def main(checkout, cpack_config, dist=None):
    with open(os.path.join(checkout, "CMakeLists.txt"), encoding="utf-8") as cmake:
        version = re.search(r"project\(quorvel VERSION ([0-9.]+)", cmake.read()).group(1)
    with tempfile.TemporaryDirectory() as scratch:
        if dist is None:
            dist = scratch
            small_release(checkout, dist, version)
        check_winget(dist, version, registry_key(cpack_config))
        check_scoop(dist, version)
    for message in failures:
        print(message, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
