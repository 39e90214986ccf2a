#!/usr/bin/env python3
"""Collects the translatable texts of the test bench into its catalogue.

Texts are the string literals passed to tr_("..."), translate("brentatest", "...") and
QT_TRANSLATE_NOOP("brentatest", "..."). Existing translations are kept; texts no longer in the
sources are marked obsolete. Usage: scripts/update-translations.py [catalogue.ts]
"""
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(__file__).resolve().parent.parent
TS = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "apps/brentatest/translations/brentatest_en.ts"
FOLDERS = ["shell", "pages", "apps/brentatest", "driver"]
LITERAL = r'"((?:[^"\\]|\\.)*)"'
PATTERNS = [
    re.compile(r'\btr_\(\s*' + LITERAL),
    re.compile(r'\btranslate\(\s*"brentatest"\s*,\s*' + LITERAL),
    re.compile(r'\bQT_TRANSLATE_NOOP\(\s*"brentatest"\s*,\s*' + LITERAL),
]
ESCAPES = {'n': '\n', 't': '\t', '"': '"', "'": "'", '\\': '\\', 'r': '\r'}


def unescape(s):
    out, i = [], 0
    while i < len(s):
        if s[i] == '\\' and i + 1 < len(s):
            out.append(ESCAPES.get(s[i + 1], s[i + 1]))
            i += 2
        else:
            out.append(s[i])
            i += 1
    return ''.join(out)


def collect():
    texts = []
    for folder in FOLDERS:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            src = path.read_text(encoding="utf-8")
            for pattern in PATTERNS:
                for m in pattern.finditer(src):
                    t = unescape(m.group(1))
                    if t not in texts:
                        texts.append(t)
    return texts


def main():
    texts = collect()
    known = {}
    if TS.exists():
        for msg in ET.parse(TS).getroot().iter("message"):
            tr = msg.find("translation")
            if tr is not None and tr.text and tr.get("type") not in ("unfinished",):
                known[msg.findtext("source")] = tr.text
            elif tr is not None and tr.text:
                known.setdefault(msg.findtext("source"), tr.text)
    root = ET.Element("TS", version="2.1", language="en_US", sourcelanguage="ru_RU")
    ctx = ET.SubElement(root, "context")
    ET.SubElement(ctx, "name").text = "brentatest"
    missing = 0
    for t in texts:
        msg = ET.SubElement(ctx, "message")
        ET.SubElement(msg, "source").text = t
        tr = ET.SubElement(msg, "translation")
        if t in known:
            tr.text = known[t]
        else:
            tr.set("type", "unfinished")
            missing += 1
    for t, v in known.items():
        if t not in texts:
            msg = ET.SubElement(ctx, "message")
            ET.SubElement(msg, "source").text = t
            tr = ET.SubElement(msg, "translation", type="vanished")
            tr.text = v
    ET.indent(root)
    TS.parent.mkdir(parents=True, exist_ok=True)
    with open(TS, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        f.write(ET.tostring(root, encoding="unicode"))
        f.write("\n")
    print(f"{TS.relative_to(ROOT)}: {len(texts)} texts, {missing} without translation")


if __name__ == "__main__":
    main()
