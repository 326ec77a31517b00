#!/usr/bin/env python3
"""Writes verse files of mixed formatting for the RTF benchmark.

make_input.py OUTDIR [MB ...] writes OUTDIR/verses-<MB>mb.rtf for each size (default
1 3 10). Paragraphs average about 350 bytes, so 10 MB holds about 30,000 of them.
The inputs are generated, never committed.
"""
import os
import random
import sys

WORDS = ("Herr Hirte Aue Wasser Seele Weg Stab Tisch Becher Gnade Haus Licht Wort "
         "Frieden Himmel Erde Brot Weinstock Zeit Liebe Hoffnung Glaube Trost").split()
SPECIAL = [r"\'e4", r"\'f6", r"\'fc", r"\'df", r"\'c4", r"\u8364?", r"\emdash ",
           r"\ldblquote ", r"\rdblquote ", r"\~", r"\u1076?"]
HEADER = (r"{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}"
          r"{\f1\froman\fcharset0 Times New Roman;}{\f2\fmodern\fcharset0 Courier New;}"
          r"{\f3\froman\fcharset204 Times New Roman CYR;}}" "\r\n"
          r"{\colortbl ;\red192\green0\blue0;\red0\green0\blue160;\red0\green128\blue0;}"
          "\r\n" r"{\*\generator Msftedit 5.41.21.2510;}\viewkind4\uc1" "\r\n")


def word(rng):
    w = rng.choice(WORDS)
    if rng.random() < 0.15:
        w += rng.choice(SPECIAL)
    return w


def run(rng):
    text = " ".join(word(rng) for _ in range(rng.randint(2, 6)))
    kind = rng.random()
    if kind < 0.15:
        return r"{\b " + text + "}"
    if kind < 0.25:
        return r"{\i " + text + "}"
    if kind < 0.32:
        return r"\ul " + text + r"\ulnone "
    if kind < 0.40:
        return r"{\cf" + str(rng.randint(1, 3)) + " " + text + "}"
    if kind < 0.45:
        return r"{\f3 \'c4\'ee\'e1\'f0\'fb\'e9 \'e4\'e5\'ed\'fc}"
    if kind < 0.50:
        return r"{\f1\fs" + str(rng.choice((20, 22, 26, 28))) + " " + text + "}"
    return text


def paragraph(rng, number):
    props = rng.choice(("", "", r"\qc", r"\qj", r"\li720\fi-360", r"\sb120\sa120"))
    body = " ".join(run(rng) for _ in range(rng.randint(6, 14)))
    if rng.random() < 0.1:
        body += r"\line " + run(rng)
    return r"\pard" + props + r"\f0\fs24 " + str(number) + ". " + body + "\\par\r\n"


def write(path, megabytes):
    rng = random.Random(megabytes)
    target = int(megabytes * 1024 * 1024)
    parts = [HEADER]
    size = len(HEADER)
    number = 0
    while size < target:
        number += 1
        p = paragraph(rng, number)
        parts.append(p)
        size += len(p)
    parts.append("}\r\n")
    with open(path, "w", encoding="ascii", newline="") as f:
        f.write("".join(parts))
    return number


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    outdir = sys.argv[1]
    sizes = [float(s) for s in sys.argv[2:]] or [1, 3, 10]
    os.makedirs(outdir, exist_ok=True)
    for mb in sizes:
        name = "verses-%gmb.rtf" % mb
        count = write(os.path.join(outdir, name), mb)
        print("%s: %d paragraphs" % (name, count))


if __name__ == "__main__":
    main()
