#!/usr/bin/env python3
"""A 20 MB HTML verse file as LibreOffice Writer saves one (about 100,000 paragraphs,
each with its style attribute, a bold reference, and wrapped at 78 columns).
   make_input.py OUTPUT [MB]"""
import random
import sys

out = sys.argv[1]
size = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
random.seed(1)
words = ("und der die das Gott HERR sprach zu ihm ist mein Hirte mir wird nichts mangeln "
         "Denn also hat die Welt geliebt daß er seinen eingebornen Sohn gab auf alle Gnade "
         "Friede Freude Licht Weg Wahrheit Leben Berge Hilfe").split()
head = """<!DOCTYPE html>
<html>
<head>
\t<meta http-equiv="content-type" content="text/html; charset=utf-8"/>
\t<title></title>
\t<meta name="generator" content="LibreOffice 7.4.7.2 (Linux)"/>
\t<style type="text/css">
\t\t@page { size: 21cm 29.7cm; margin: 2cm }
\t\tp { line-height: 115%; margin-bottom: 0.25cm; background: transparent }
\t</style>
</head>
<body lang="de-DE" link="#000080" vlink="#800000" dir="ltr">"""
parts = [head]
total = len(head.encode())
n = 0
while total < size * 1e6:
    n += 1
    text = " ".join(random.choice(words) for _ in range(random.randint(12, 40)))
    para = ('<p style="line-height: 100%%; margin-bottom: 0cm"><b>Ps %d,%d</b> %s</p>'
            % (n % 150 + 1, n % 30 + 1, text))
    lines, cur = [], ""
    for w in para.split(" "):
        if cur and len(cur) + 1 + len(w) > 78:
            lines.append(cur)
            cur = w
        else:
            cur = cur + " " + w if cur else w
    lines.append(cur)
    para = "\n".join(lines) + "\n"
    parts.append(para)
    total += len(para.encode())
parts.append("</body>\n</html>\n")
with open(out, "w", encoding="utf-8") as f:
    f.write("".join(parts))
