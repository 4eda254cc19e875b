#!/usr/bin/env python3
"""A catalogue's messages as a table, and a table's translations into a catalogue.

  catalogue.py export CATALOGUE.ts TABLE.tsv   every message: number, context,
                                               source, translation (unfinished: empty)

A message told apart from another of the same text by a disambiguation has
its context written "<context>#<disambiguation>".
  catalogue.py import CATALOGUE.ts TABLE.tsv   the table's translations into the
                                               catalogue, each marked finished

In the table a line break is written \\n and a tab \\t. A row is matched by its
context and source, so a table made before the texts moved still fits; a row
whose translation is empty leaves its message as it was.
"""
import sys
import xml.etree.ElementTree as ET


def escape(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")


def unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append({"n": "\n", "t": "\t", "\\": "\\"}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def messages(tree):
    for context in tree.getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            comment = message.findtext("comment")
            yield (name + "#" + comment if comment else name), message


def export(ts, table):
    tree = ET.parse(ts)
    with open(table, "w", encoding="utf-8") as out:
        for number, (context, message) in enumerate(messages(tree), 1):
            translation = message.find("translation")
            done = translation is not None and translation.get("type") not in ("unfinished", "vanished", "obsolete")
            cells = [str(number), context, escape(message.findtext("source") or ""),
                     escape(translation.text or "") if done else ""]
            out.write("\t".join(cells) + "\n")


def import_(ts, table):
    given = {}
    with open(table, encoding="utf-8") as rows:
        for line in rows:
            cells = line.rstrip("\n").split("\t")
            if len(cells) >= 4 and cells[3]:
                given[(cells[1], unescape(cells[2]))] = unescape(cells[3])
    tree = ET.parse(ts)
    filled = 0
    for context, message in messages(tree):
        key = (context, message.findtext("source") or "")
        if key not in given:
            continue
        translation = message.find("translation")
        if translation is None:
            translation = ET.SubElement(message, "translation")
        translation.text = given[key]
        translation.attrib.pop("type", None)
        filled += 1
    tree.write(ts, encoding="utf-8", xml_declaration=True)
    print(f"{ts}: {filled} translation(s) from {table}")


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[1] not in ("export", "import"):
        sys.exit(__doc__)
    (export if sys.argv[1] == "export" else import_)(sys.argv[2], sys.argv[3])
