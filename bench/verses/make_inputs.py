#!/usr/bin/env python3
"""Writes the verse benchmark inputs into a folder (default build/bench-inputs).

Plain-text files are Windows-1252 German lines ending in CR LF, as the original's verse
files were: verses-1GiB.txt (exactly 2^30 bytes), verses-1KiB.txt (1024 bytes),
verses-100MB.txt (10^8 bytes, about 1.3 million lines). verses-1GiB-lf.txt and
verses-100MB-lf.txt are the same files with LF line ends, as written on Linux. RTF files verses-{1,3,10}MB.rtf
carry a WordPad-style header and one paragraph per line with bold, italic, size and
colour changes. Files already there with the right size are kept. Never commit these.
"""
import os
import random
import sys

WORDS = (
    "der die das und ist nicht ein eine Herr Gott Herz Wort Licht Weg Leben Liebe "
    "Frieden Gnade Freude Hoffnung Glaube Wahrheit Himmel Erde Welt Mensch Kinder Vater "
    "Sohn Geist König Seele Hände Füße Augen Stimme Tag Nacht Morgen Abend über unter "
    "groß klein gut böse schön stark müde fröhlich Größe Süße Weisheit Güte Gerechtigkeit "
    "wird werden hat haben soll sollen spricht sprach gehen kommen sehen hören glauben "
    "lieben fürchten loben danken bitten suchen finden trösten heißen Straße Brücke Flüsse "
    "Bäume Blumen Vögel Brot Wasser Wein Öl Salz Berge Täler Meer Stadt Haus Tür Schlüssel"
).split()
BOOKS = ("Psalm", "Sprüche", "Prediger", "Jesaja", "Matthäus", "Johannes", "Römer", "Jakobus")


def plain_line(rng, words):
    text = " ".join(rng.choices(WORDS, k=words))
    return f"{rng.choice(BOOKS)} {rng.randint(1, 150)},{rng.randint(1, 40)} {text[0].upper()}{text[1:]}."


def plain_block(rng, size, words=(6, 14)):
    """Exactly `size` bytes of CR LF lines; the last line is padded or cut to fit."""
    out, total = [], 0
    while size - total > 200:
        line = plain_line(rng, rng.randint(*words)).encode("cp1252") + b"\r\n"
        out.append(line)
        total += len(line)
    rest = size - total
    last = (plain_line(rng, 30).encode("cp1252") * 2)[: max(rest - 2, 0)].rstrip(b"\r")
    last = last.ljust(rest - 2, b"x") + b"\r\n" if rest >= 2 else b"\n" * rest
    out.append(last)
    return b"".join(out)


RTF_HEADER = (
    b"{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1031{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
    b"{\\f1\\fnil\\fcharset0 Times New Roman;}}\r\n"
    b"{\\colortbl ;\\red192\\green0\\blue0;\\red0\\green0\\blue160;\\red0\\green128\\blue0;}\r\n"
    b"{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
    b"\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang7 Tavelin Benchmark\\par\r\n"
)


def rtf_escape(text):
    out = []
    for ch in text.encode("cp1252"):
        out.append(f"\\'{ch:02x}" if ch >= 0x80 else chr(ch))
    return "".join(out)


def rtf_line(rng):
    words = [rtf_escape(w) for w in rng.choices(WORDS, k=rng.randint(6, 14))]
    i, j, k = sorted(rng.sample(range(len(words)), 3))
    words[i] = f"\\b {words[i]}\\b0"
    words[j] = f"\\i {words[j]}\\i0"
    size = rng.choice((20, 24, 28, 32))
    words[k] = f"\\cf{rng.randint(1, 3)}\\fs{size} {words[k]}\\cf0\\fs22"
    head = f"{rtf_escape(rng.choice(BOOKS))} {rng.randint(1, 150)},{rng.randint(1, 40)}"
    return f"\\b {head}\\b0  {' '.join(words)}.\\par\r\n".encode("ascii")


def rtf_file(rng, size):
    out, total = [RTF_HEADER], len(RTF_HEADER)
    while total < size - 3:
        line = rtf_line(rng)
        out.append(line)
        total += len(line)
    out.append(b"}\r\n")
    return b"".join(out)


def write(path, make, size=None):
    if size is not None and os.path.isfile(path) and os.path.getsize(path) == size:
        print(f"kept    {path}")
        return
    tmp = path + ".part"
    with open(tmp, "wb") as f:
        make(f)
    os.replace(tmp, path)
    print(f"written {path} ({os.path.getsize(path)} bytes)")


def lf_twin(source, path):
    """The file `source` with every CR LF turned into LF, written as `path`."""
    lf_size = os.path.getsize(source) - open(source, "rb").read().count(b"\r\n") \
        if os.path.getsize(source) < (200 << 20) else None

    def make(f):
        with open(source, "rb") as src:
            carry = b""
            while chunk := src.read(4 << 20):
                chunk = carry + chunk
                # A CR at the end may start a CR LF that the next chunk finishes.
                carry = b"\r" if chunk.endswith(b"\r") else b""
                f.write(chunk[: len(chunk) - len(carry)].replace(b"\r\n", b"\n"))
            f.write(carry)

    if os.path.isfile(path) and os.path.getmtime(path) >= os.path.getmtime(source) and \
            (lf_size is None or os.path.getsize(path) == lf_size):
        print(f"kept    {path}")
        return
    write(path, make)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "bench-inputs")
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(1912)

    write(os.path.join(folder, "verses-1KiB.txt"), lambda f: f.write(plain_block(rng, 1024)), 1024)

    def gib(f):
        # 256 different 4 MiB blocks would cost minutes; the draw does not care, so a
        # few blocks repeat.
        blocks = [plain_block(rng, 4 << 20) for _ in range(4)]
        for n in range(256):
            f.write(blocks[n % 4])

    write(os.path.join(folder, "verses-1GiB.txt"), gib, 1 << 30)
    write(os.path.join(folder, "verses-100MB.txt"),
          lambda f: f.write(plain_block(rng, 100_000_000, words=(6, 13))), 100_000_000)
    lf_twin(os.path.join(folder, "verses-1GiB.txt"), os.path.join(folder, "verses-1GiB-lf.txt"))
    lf_twin(os.path.join(folder, "verses-100MB.txt"), os.path.join(folder, "verses-100MB-lf.txt"))
    for mb in (1, 3, 10):
        path = os.path.join(folder, f"verses-{mb}MB.rtf")
        if os.path.isfile(path) and abs(os.path.getsize(path) - mb * 1_000_000) < 1000:
            print(f"kept    {path}")
            continue
        write(path, lambda f: f.write(rtf_file(rng, mb * 1_000_000)))


if __name__ == "__main__":
    main()
