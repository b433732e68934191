#!/usr/bin/env python3
"""Checks a translated string table against the English one.

Usage: strings_check.py TRANSLATION.json en_US.json DATA_DIR [ID_HEADER]

The program uses every text as written, so a translation must keep what the
code relies on: the same ids, the %1/%2 placeholders that arg() fills, one
"&" accelerator where the English has one, the spaces at either end of texts
that are joined to others, numbers that are read as numbers (a menu picture's
number may name another built-in menu picture), and file names that point at
files the program ships. With ID_HEADER (src/model/text/textid.h), also checks
that the code's names of the ids are the English table's ids, no more, no
fewer. Prints one line per fault and exits with 1 if there is any, 2 if a
file cannot be read.
"""

import json
import os
import re
import sys

PLACEHOLDER = re.compile(r"%(\d+)")
# Data files the texts name: the tips, the help page, the licence.
FILE_NAME = re.compile(r"[\w.-]+\.(?:txt|html?)\b", re.IGNORECASE)
WEB_ADDRESS = re.compile(r"^https?://\S+$")
NUMBER = re.compile(r"^\s*[-+]?\d+(?:\.\d+)?\s*$")


def load_table(path):
    """The table as an ordered list of (id, text); raises ValueError on a bad file."""

    class Pairs(list):
        pass

    def no_duplicates(pairs):
        seen = set()
        for key, _ in pairs:
            if key in seen:
                raise ValueError(f'id "{key}" appears twice')
            seen.add(key)
        return Pairs(pairs)

    with open(path, encoding="utf-8") as f:
        pairs = json.load(f, object_pairs_hook=no_duplicates)
    if not isinstance(pairs, Pairs):
        raise ValueError("not a JSON object")
    for key, value in pairs:
        if not key.isdigit():
            raise ValueError(f'id "{key}" is not a number')
        if not isinstance(value, str):
            raise ValueError(f'id "{key}" holds no text')
    return pairs


# The menu pictures, built in: a translation may choose its own by number.
MENU_PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "menu")


def swaps_menu_picture(en, text):
    def picture(number):
        return NUMBER.match(number) and os.path.isfile(os.path.join(MENU_PICTURES, number.strip() + ".png"))

    return picture(en) and picture(text)


def accelerators(text):
    # "&&" is a literal ampersand, not an accelerator.
    return text.replace("&&", "").count("&")


def edge(text):
    stripped = text.strip()
    if not stripped:
        return text, ""
    start = text.index(stripped[0])
    return text[:start], text[start + len(stripped) :]


def data_files(data_dir):
    """Each file name under the data folder, with the folders that hold it."""
    names = {}
    for folder, _, files in os.walk(data_dir):
        for name in files:
            names.setdefault(name, set()).add(os.path.relpath(folder, data_dir))
    return names


def check(translation, english, shipped):
    """Returns the faults found, one message each."""
    faults = []
    ours = dict(translation)
    theirs = dict(english)

    for key in theirs:
        if key not in ours:
            faults.append(f"{key}: missing (English: {theirs[key]!r})")
    for key in ours:
        if key not in theirs:
            faults.append(f"{key}: not in the English table")
    common_english = [k for k, _ in english if k in ours]
    common_ours = [k for k, _ in translation if k in theirs]
    if common_english != common_ours:
        faults.append("the ids are not in the English table's order")

    # A bare file name in English (e.g. the tips file) maps to ours, so that a
    # text naming that file elsewhere names the translated one.
    renamed = {}
    for key, en in theirs.items():
        if key in ours and FILE_NAME.fullmatch(en.strip()):
            renamed[en.strip()] = ours[key].strip()

    for key, en in theirs.items():
        if key not in ours:
            continue
        text = ours[key]
        wanted = sorted(set(PLACEHOLDER.findall(en)))
        found = sorted(set(PLACEHOLDER.findall(text)))
        for n in wanted:
            if n not in found:
                faults.append(f"{key}: placeholder %{n} is lost")
        for n in found:
            if n not in wanted:
                faults.append(f"{key}: placeholder %{n} is not in the English text")

        amps = accelerators(text)
        if amps > 1:
            faults.append(f'{key}: {amps} "&" accelerators in {text!r}')
        elif amps != accelerators(en):
            need = "one" if accelerators(en) else "no"
            faults.append(f'{key}: needs {need} "&" accelerator like the English {en!r}, has {amps}')

        if edge(text) != edge(en):
            faults.append(f"{key}: leading/trailing whitespace differs from the English {en!r}: {text!r}")

        if NUMBER.match(en) and text.strip() != en.strip() and not swaps_menu_picture(en, text):
            faults.append(f"{key}: the number {en.strip()!r} must stay, found {text!r}")
        if WEB_ADDRESS.match(en.strip()) and not WEB_ADDRESS.match(text.strip()):
            faults.append(f"{key}: must stay a web address, found {text!r}")

        if FILE_NAME.fullmatch(en.strip()):
            if not FILE_NAME.fullmatch(text.strip()):
                faults.append(f"{key}: must be a file name like {en!r}, found {text!r}")
            elif text.strip() in shipped and en.strip() in shipped:
                # The program looks for it in the folder of the English file.
                folders = shipped[en.strip()]
                if not folders & shipped[text.strip()]:
                    where = ", ".join(sorted(folders))
                    faults.append(f"{key}: {text.strip()!r} is not in the folder of {en.strip()!r} ({where})")
        for name in FILE_NAME.findall(text):
            if name not in shipped:
                faults.append(f"{key}: names {name!r}, which is not under the data folder")
        for en_name in FILE_NAME.findall(en):
            if en_name in renamed and renamed[en_name] not in text:
                faults.append(f"{key}: should name {renamed[en_name]!r} as the table's file name does")
    return faults


ID_NAME = re.compile(r"^\s*(\w+)\s*=\s*(\d+)\s*,", re.MULTILINE)


def check_ids(header_text, english):
    """Faults between the named ids of the code and the English table's ids."""
    named = {}
    faults = []
    for name, number in ID_NAME.findall(header_text):
        if number in named:
            faults.append(f"{number}: named twice, {named[number]} and {name}")
        named[number] = name
    table = {key for key, _ in english}
    faults += [f"{n}: named {named[n]} in the code but not in the English table" for n in sorted(set(named) - table)]
    faults += [f"{n}: in the English table but has no name in the code" for n in sorted(table - set(named))]
    return faults


def main(argv):
    if len(argv) not in (4, 5):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    translation_path, english_path, data_dir = argv[1:4]
    try:
        translation = load_table(translation_path)
        english = load_table(english_path)
    except (OSError, ValueError) as e:
        print(f"cannot read the tables: {e}", file=sys.stderr)
        return 2
    if not os.path.isdir(data_dir):
        print(f"no data folder at {data_dir}", file=sys.stderr)
        return 2

    faults = check(translation, english, data_files(data_dir))
    if len(argv) == 5:
        try:
            with open(argv[4], encoding="utf-8") as header:
                faults += check_ids(header.read(), english)
        except OSError as e:
            print(f"cannot read the ids: {e}", file=sys.stderr)
            return 2
    name = os.path.basename(translation_path)
    for fault in faults:
        print(f"{name}: {fault}")
    if faults:
        print(f"{name}: {len(faults)} fault(s)")
        return 1
    print(f"{name}: {len(translation)} texts agree with {os.path.basename(english_path)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
