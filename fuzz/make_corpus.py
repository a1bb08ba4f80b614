#!/usr/bin/env python3
"""Writes seed corpora for the fuzz targets from the shipped assets (and a few command lines).

Usage: fuzz/make_corpus.py OUT_DIR   -> OUT_DIR/<target>/ for every target that reads assets.
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"


def write(folder, name, data):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def main(out):
    out = pathlib.Path(out)
    files = sorted(p for p in ASSETS.rglob("*.json"))
    for path in files:
        text = path.read_bytes()
        stem = str(path.relative_to(ASSETS)).replace("/", "_")
        # asset_file: mode 0 reads a scene, 1 a data asset, 2 the fields of one game type.
        if b'"objects"' in text:
            write(out / "fuzz_asset_file", stem, b"\x00\x00" + text)
        if b'"type"' in text and b'"fields"' in text:
            write(out / "fuzz_asset_file", "data_" + stem, b"\x01\x00" + text)
    kinds = {"levels": 0, "config": 1, "data": 2, "settings/world.json": 3, "physics": 4}
    for path in files:
        rel = str(path.relative_to(ASSETS))
        for prefix, kind in kinds.items():
            if rel.startswith(prefix):
                fields = json.dumps(json.loads(path.read_text()).get("fields", {}), indent=1).encode()
                write(out / "fuzz_asset_file", "fields_" + rel.replace("/", "_"), bytes([2, kind]) + fields)
    for path in sorted(ASSETS.rglob("*.glb")):
        write(out / "fuzz_glb_mesh", str(path.relative_to(ASSETS)).replace("/", "_"), path.read_bytes())
    for path in sorted(ASSETS.rglob("*.png")):
        write(out / "fuzz_png_texture", str(path.relative_to(ASSETS)).replace("/", "_"), path.read_bytes())
    write(out / "fuzz_catalogue", "catalogue.json", (ASSETS / "catalogue.json").read_bytes())
    write(out / "fuzz_build_list", "build_scenes.json", (ASSETS / "settings/build_scenes.json").read_bytes())
    settings = (ASSETS / "settings/build_settings.json").read_bytes()
    write(out / "fuzz_build_settings", "plain", settings)
    write(out / "fuzz_build_settings", "overrides",
          settings + b"\x00saveKey=00112233445566778899aabbccddeeff\nsaveLibraryName=Other")
    lines = [
        ["--headless", "--autoplay", "--levels", "3"],
        ["--headless", "--seed", "-5", "--max-frames", "100", "--log-level", "warning"],
        ["--setting", "saveKey=00", "--setting", "saveIv=11", "--frames", "2"],
        ["--report", "/tmp/r.json", "--data-dir", "/tmp", "--assets", str(ASSETS)],
        ["--help"],
        ["--version"],
        ["--levels", "1", "--levels", "2"],
    ]
    for i, args in enumerate(lines):
        write(out / "fuzz_command_line", "line%d" % i, b"\x00".join(a.encode() for a in args))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
