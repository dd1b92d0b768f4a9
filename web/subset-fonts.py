#!/usr/bin/python3
"""Makes the web build's fonts: the Latin fonts (DejaVu Sans) and the CJK font (Noto Sans CJK)
cut down to the characters the game can show, so a phone downloads little.

    subset-fonts.py ASSETS_DIR LATIN_OUT_DIR CJK_OUT_DIR

The characters are those of every text of the game (the tables and the Localization files), every
non-ASCII character of the sources' string literals, printable ASCII, Latin-1 and the common
punctuation and symbol blocks. The Latin fonts carry everything but the CJK characters; the CJK
font carries the CJK characters (the page loads it only for Korean, Japanese and Chinese). The CJK
file keeps the name the game looks for (NotoSansCJK-Regular.ttc), holding one face. Beside the
Latin fonts goes a CJK font of only the language names of the language list (LanguageTbl), so the
list shows 한국어 and 日本語 before the whole CJK font is there; that one replaces it."""
import os
import pathlib
import sys

from fontTools import subset

DEJAVU = "/usr/share/fonts/truetype/dejavu"
NOTO_CJK = "/usr/share/fonts/opentype/noto"


def is_cjk(c):
    o = ord(c)
    return (0x1100 <= o <= 0x11FF or 0x2E80 <= o <= 0x2FDF or 0x3000 <= o <= 0x9FFF
            or 0xA960 <= o <= 0xA97F or 0xAC00 <= o <= 0xD7FF or 0xF900 <= o <= 0xFAFF
            or 0xFE30 <= o <= 0xFE4F or 0xFF00 <= o <= 0xFFEF or 0x20000 <= o <= 0x2FFFF)


def game_characters(assets, sources):
    chars = set()
    for folder in (assets, sources):
        for path in pathlib.Path(folder).rglob("*"):
            if path.suffix in (".tsv", ".csv", ".txt", ".json", ".cpp", ".h") and path.is_file():
                chars.update(path.read_text(encoding="utf-8", errors="ignore"))
    base = [range(0x20, 0x7F), range(0xA0, 0x100), range(0x2000, 0x2070), range(0x2190, 0x2200),
            range(0x25A0, 0x2700)]
    for r in base:
        chars.update(chr(o) for o in r)
    return {c for c in chars if ord(c) >= 0x20}


def cut(source, out, chars, font_number=0):
    options = subset.Options()
    options.layout_features = ["*"]
    options.hinting = False
    options.desubroutinize = True
    options.font_number = font_number
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    tmp = out + ".part"
    subset.save_font(font, tmp, options)
    os.replace(tmp, out)


def main():
    assets, latin_dir, cjk_dir = sys.argv[1:4]
    sources = str(pathlib.Path(assets).parent / "src")
    chars = game_characters(assets, sources)
    latin = {c for c in chars if not is_cjk(c)}
    cjk = {c for c in chars if is_cjk(c)} | {chr(o) for o in range(0x20, 0x7F)}
    os.makedirs(latin_dir, exist_ok=True)
    os.makedirs(cjk_dir, exist_ok=True)
    for name in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"):
        cut(os.path.join(DEJAVU, name), os.path.join(latin_dir, name), latin)
    names_text = pathlib.Path(assets, "tables", "LanguageTbl.tsv").read_text(encoding="utf-8")
    names = {c for c in names_text if is_cjk(c)} | {" "}
    for name in ("NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc"):
        cut(os.path.join(NOTO_CJK, name), os.path.join(cjk_dir, name), cjk)
        cut(os.path.join(NOTO_CJK, name), os.path.join(latin_dir, name), names)
    print(f"subset-fonts: {len(latin)} Latin, {len(cjk)} CJK and {len(names) - 1} language-name characters")


if __name__ == "__main__":
    main()
