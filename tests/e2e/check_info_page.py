#!/usr/bin/env python3
"""Checks the personal Web page (?info=) of a deployed account: the card's
image map must hold exactly one area per clickable line, each linking where
the line says.

usage: check_info_page.py BASE_URL USER "LINE TEXT=EXPECTED LINK" ...

Exit 0 when the areas match the expectations exactly, 1 otherwise (with the
difference on stderr), 2 when the page cannot be fetched.
"""

import sys
import urllib.request
from html.parser import HTMLParser


class AreaParser(HTMLParser):
    def __init__(self):
        super().__init__()
        self.areas = []
        self.map_found = False

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "map" and a.get("name") == "cardmap":
            self.map_found = True
        if tag == "area":
            self.areas.append((a.get("alt", ""), a.get("href", ""), a.get("coords", "")))


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    base, user = argv[1], argv[2]
    expected = {}
    for wanted in argv[3:]:
        text, _, link = wanted.partition("=")
        expected[text] = link
    try:
        with urllib.request.urlopen(f"{base}?info={user}", timeout=30) as r:
            page = r.read().decode("utf-8", "replace")
    except OSError as e:
        print(f"cannot fetch the personal page: {e}", file=sys.stderr)
        return 2
    parser = AreaParser()
    parser.feed(page)
    if not parser.map_found:
        print("the page has no card image map", file=sys.stderr)
        return 1
    found = {}
    for alt, href, coords in parser.areas:
        if len(coords.split(",")) != 4:
            print(f"area {alt!r} has bad coords {coords!r}", file=sys.stderr)
            return 1
        found[alt] = href
    if found != expected:
        print(f"areas {found} differ from {expected}", file=sys.stderr)
        return 1
    print(f"{len(found)} areas as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
