#!/usr/bin/env python3
"""Writes seed corpora for the fuzz targets from the shipped assets (and a few command lines, tables and
texts).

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
    # csv_table: the first byte picks the delimiter (0 is ";").
    tables = [
        "key;English;German\nnotes\nhello; Hello ;Hallo\nbye;Bye",
        'key;English\r\n-\r\nq;"a;b\nc"\r\nr;"say ""hi"""\r\n',
        'key;English\n-\na;"open\nb;B;extra\n',
    ]
    for i, table in enumerate(tables):
        write(out / "fuzz_csv_table", "table%d" % i, b"\x00" + table.encode())
    write(out / "fuzz_replay_file", "replay", replay_text())
    texts = ["Hi {v:x}, {a} {i:coin} {c:gold}", "{v:v} {v:t} {{a}} {a-b} {\u65e5\u672c}", "plain"]
    for i, text in enumerate(texts):
        write(out / "fuzz_text_tokens", "text%d" % i, text.encode())


def replay_text():
    """A short replay as --record writes it: a press, a drag, a release, a level."""
    body = "galeway-replay 1\ngame 0.1.0\nseed 7\nscreen 540 960\nlevels 1\n"
    frames = ["f 3c888889 0", "f 3c888889 1 0 43870000 43900000 1", "level Level01Meadow",
              "f 3c888889 2 -1 43880000 43900000 1 1 41200000 42000000 0", "f 3c888889 0"]
    body += "".join(line + "\n" for line in frames)
    checksum = 14695981039346656037
    for byte in body.encode():
        checksum = ((checksum ^ byte) * 1099511628211) % (1 << 64)
    return (body + "end 4 %016x\n" % checksum).encode()


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
