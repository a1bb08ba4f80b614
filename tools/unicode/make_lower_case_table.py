#!/usr/bin/env python3
"""Writes src/kit/text/lower_case_table.h: Unicode's simple lower-case mappings as runs.

Each run maps first, first + step, ... last by adding delta. The data is the running Python's
Unicode database; re-run this to move to a newer Unicode version.
"""
import pathlib
import unicodedata

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "src" / "kit" / "text" / "lower_case_table.h"


def simple_lower(cp):
    # The full mapping of U+0130 has two code points; its simple mapping is a plain i.
    if cp == 0x130:
        return 0x69
    lower = chr(cp).lower()
    return ord(lower) if len(lower) == 1 else cp


def runs():
    out = []
    for cp in range(0x110000):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        delta = simple_lower(cp) - cp
        if delta == 0:
            continue
        if out:
            first, last, d, step = out[-1]
            if d == delta and ((step == 0 and cp - last in (1, 2)) or (step and cp - last == step)):
                out[-1] = (first, cp, d, step or cp - last)
                continue
        out.append((cp, cp, delta, 0))
    return [(f, l, d, s or 1) for f, l, d, s in out]


def main():
    lines = [
        "#pragma once",
        f"// Written by tools/unicode/make_lower_case_table.py (Unicode {unicodedata.unidata_version}); do not edit.",
        "",
        "#include <cstdint>",
        "",
        "namespace Tellwick::Kit::Core::detail {",
        "",
        "struct LowerCaseRun {",
        "  std::uint32_t first;",
        "  std::uint32_t last;",
        "  std::int32_t delta;",
        "  std::uint32_t step;",
        "};",
        "",
        "// clang-format off",
        "inline constexpr LowerCaseRun kLowerCaseRuns[] = {",
    ]
    for f, l, d, s in runs():
        lines.append(f"    {{0x{f:04X}, 0x{l:04X}, {d}, {s}}},")
    lines += ["};", "// clang-format on", "", "}  // namespace Tellwick::Kit::Core::detail", ""]
    OUT.write_text("\n".join(lines))


if __name__ == "__main__":
    main()
