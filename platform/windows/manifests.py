#!/usr/bin/env python3
"""Writes the package managers' manifests of a release's Windows artefacts.

From the installer and the zip in DIST, named with the project's version:
winget's multi-file manifest (the version, default locale and installer
files, ManifestVersion 1.6.0) for the installer, and a Scoop manifest for
the zip, each file beside the artefacts. Every hash is of the artefact's
bytes as they are in DIST (the signed installer when the release signs it).
The download addresses are placeholders under DOWNLOAD_URL until the
project has a host for its releases.
    platform/windows/manifests.py SOURCE_DIR DIST [DOWNLOAD_URL]
"""
import hashlib
import json
import os
import re
import sys
import zipfile

MANIFEST_VERSION = "1.6.0"
IDENTIFIER = "Quorvel.Quorvel"
PUBLISHER = "Quorvel developers"
# The uninstall entry's key, CPACK_PACKAGE_INSTALL_REGISTRY_KEY of
# platform/windows/package.cmake: winget matches an installed version by it.
PRODUCT_CODE = "Quorvel"
PLACEHOLDER_DOWNLOAD_URL = "https://quorvel.example.org/releases"


def project(source_dir):
    """The version, description and home page of CMakeLists.txt's project()."""
    with open(os.path.join(source_dir, "CMakeLists.txt"), encoding="utf-8") as cmake:
        text = cmake.read()
    match = re.search(r'project\(quorvel VERSION ([0-9.]+) DESCRIPTION "([^"]*)"\s+HOMEPAGE_URL "([^"]*)"', text)
    if not match:
        raise SystemExit("No project(quorvel VERSION ... DESCRIPTION ... HOMEPAGE_URL ...) in CMakeLists.txt")
    return match.groups()


def sha256(path):
    with open(path, "rb") as artefact:
        return hashlib.sha256(artefact.read()).hexdigest()


def top_folder(zip_path):
    """The one folder that holds everything in the zip."""
    with zipfile.ZipFile(zip_path) as archive:
        tops = {name.split("/", 1)[0] for name in archive.namelist()}
    if len(tops) != 1:
        raise SystemExit(f"{zip_path}: expected one top folder, found {sorted(tops)}")
    return tops.pop()


def yaml_scalar(value):
    """A YAML scalar: quoted where a plain one would be read otherwise."""
    if re.fullmatch(r"[A-Za-z][A-Za-z0-9 .,/-]*", value) and not value.endswith(" "):
        return value
    return json.dumps(value)


def yaml_lines(mapping, indent=""):
    lines = []
    for key, value in mapping.items():
        if isinstance(value, dict):
            lines.append(f"{indent}{key}:")
            lines += yaml_lines(value, indent + "  ")
        elif isinstance(value, list):
            lines.append(f"{indent}{key}:")
            for item in value:
                if isinstance(item, dict):
                    item_lines = yaml_lines(item, indent + "  ")
                    lines.append(f"{indent}- {item_lines[0].lstrip()}")
                    lines += item_lines[1:]
                else:
                    lines.append(f"{indent}- {yaml_scalar(item)}")
        else:
            lines.append(f"{indent}{key}: {yaml_scalar(value)}")
    return lines


def write(path, header, text):
    with open(path, "w", encoding="utf-8", newline="\n") as manifest:
        manifest.write(header + text)


def winget_manifests(version, description, homepage, installer, download_url):
    common = {"PackageIdentifier": IDENTIFIER, "PackageVersion": version}
    footer = lambda kind: {"ManifestType": kind, "ManifestVersion": MANIFEST_VERSION}
    name = os.path.basename(installer)
    return {
        f"{IDENTIFIER}.yaml": ("version", {**common, "DefaultLocale": "en-US", **footer("version")}),
        f"{IDENTIFIER}.locale.en-US.yaml": ("defaultLocale", {
            **common,
            "PackageLocale": "en-US",
            "Publisher": PUBLISHER,
            "PublisherUrl": homepage,
            "PackageName": "Quorvel",
            "PackageUrl": homepage,
            "License": "MIT",
            "ShortDescription": description,
            **footer("defaultLocale"),
        }),
        f"{IDENTIFIER}.installer.yaml": ("installer", {
            **common,
            "InstallerType": "nullsoft",
            "Scope": "machine",
            "InstallModes": ["interactive", "silent", "silentWithProgress"],
            "InstallerSwitches": {"Silent": "/S", "SilentWithProgress": "/S"},
            "UpgradeBehavior": "install",
            "ProductCode": PRODUCT_CODE,
            "Installers": [{
                "Architecture": "x64",
                "InstallerUrl": f"{download_url}/{version}/{name}",
                "InstallerSha256": sha256(installer).upper(),
            }],
            **footer("installer"),
        }),
    }


def scoop_manifest(version, description, homepage, zip_path, download_url):
    return {
        "version": version,
        "description": description,
        "homepage": homepage,
        "license": "MIT",
        "url": f"{download_url}/{version}/{os.path.basename(zip_path)}",
        "hash": sha256(zip_path),
        "extract_dir": top_folder(zip_path),
        "bin": ["quorvel.exe", "quorvel-trace.exe"],
        "shortcuts": [["quorvel.exe", "Quorvel"]],
    }


def main(source_dir, dist, download_url=PLACEHOLDER_DOWNLOAD_URL):
    version, description, homepage = project(source_dir)
    installer = os.path.join(dist, f"quorvel-{version}-windows-x86_64.exe")
    zip_path = os.path.join(dist, f"quorvel-{version}-windows-x86_64.zip")
    note = f"# The download address is a placeholder under {download_url} until the project has a host.\n"
    if os.path.exists(installer):
        for name, (kind, fields) in winget_manifests(version, description, homepage, installer, download_url).items():
            header = (f"# yaml-language-server: $schema=https://aka.ms/winget-manifest.{kind}.{MANIFEST_VERSION}.schema.json\n"
                      f"# Written by tools/release.sh.\n" + note)
            write(os.path.join(dist, name), header, "\n".join(yaml_lines(fields)) + "\n")
    if os.path.exists(zip_path):
        write(os.path.join(dist, "quorvel.json"), "",
              json.dumps(scoop_manifest(version, description, homepage, zip_path, download_url), indent=4) + "\n")


if __name__ == "__main__":
    main(*sys.argv[1:])
