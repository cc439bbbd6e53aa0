#!/usr/bin/env python3
"""Prepares a text for scoring: table drawing is not text.

usage: rtf_reference_text.py IN OUT
IN ending in .html (an upstream HTML expectation): the text of the HTML, a line per block
element, tabs between table cells. Any IN: lines drawn only of table rules (-, +, =, |, :)
are dropped and the cell separator "|" becomes a space, as the corpus notes advise for
comparing plain-text table renderings.
"""
import html.parser
import re
import sys

BLOCKS = {"p", "div", "br", "tr", "li", "h1", "h2", "h3", "h4", "h5", "h6", "table", "ul", "ol"}


class Text(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts = []
        self.hidden = 0

    def handle_starttag(self, tag, attrs):
        if tag in ("style", "script", "head", "title"):
            self.hidden += 1
        elif tag in BLOCKS:
            self.parts.append("\n")

    def handle_endtag(self, tag):
        if tag in ("style", "script", "head", "title"):
            self.hidden = max(0, self.hidden - 1)
        elif tag in ("td", "th"):
            self.parts.append("\t")
        elif tag in BLOCKS:
            self.parts.append("\n")

    def handle_data(self, data):
        if not self.hidden:
            self.parts.append(data)


def main():
    source, target = sys.argv[1], sys.argv[2]
    text = open(source, encoding="utf-8", errors="replace").read()
    if source.endswith(".html"):
        parser = Text()
        parser.feed(text)
        parser.close()
        text = "".join(parser.parts)
    lines = []
    for line in text.split("\n"):
        if line.strip() and re.fullmatch(r"[\s\-+=|:]+", line):
            continue
        lines.append(line.replace("|", " "))
    open(target, "w", encoding="utf-8").write("\n".join(lines))


main()
