#!/usr/bin/env python3
"""Writes Orvale's IOTA.dat from an IOTA group list (iota.tbl) and Orvale's DXCC.dat.

iota.tbl lines read "EU-005|Great Britain|G|regex". IOTA.dat lines read
"EU005G#Great Britain": the reference without its hyphen, the main prefix, '#', the name.
The program reads IOTA.dat in pieces of at most 99 bytes, so a line with its CR LF is kept
within 99 bytes (long names are cut at a word).

iota.tbl writes entities that share a prefix as "FT(Z)" or "UA(AS)". The program looks the
main prefix up in DXCC.dat, so such a prefix is replaced by one that DXCC.dat lists for that
entity; DXCC.dat answers for the tagged prefixes of cty.dat ("FT/Z") too.

Usage: iota2dat.py IOTA.TBL DXCC.DAT [OUTPUT]   (OUTPUT defaults to standard output)
"""

import re
import sys
import unicodedata

CONTINENTS = ("AF", "AN", "AS", "EU", "NA", "OC", "SA")
PIECE = 99
REFERENCE = re.compile(r"^(AF|AN|AS|EU|NA|OC|SA)-(\d{3})$")
SHARED = re.compile(r"^([A-Z0-9]+)\(([A-Z]+)\)$")

# Shared prefixes whose entity cty.dat names differently; the value is a prefix that
# DXCC.dat lists for the entity that iota.tbl means.
KNOWN = {
    "UA(EU)": "UA",
    "UA(AS)": "UA9",
    "VU(A)": "VU4",
    "VU(L)": "VU7",
    "VR(HK)": "VR",
    "R1(F)": "R1FJ",
    # Malyj Vysotskij is no entity of its own any more.
    "R1(M)": "UA",
    "CE0(A)": "CE0Y",
    "VK0(H)": "VK0H",
    "VK0(M)": "VK0M",
    "VK9(N)": "VK9N",
    "VP8(F)": "VP8",
    "FT(E)": "FT/J",
}


class ConversionError(Exception):
    pass


def dxcc_records(text):
    records = []
    for line in text.replace("\r", "").split("\n"):
        if len(line) >= 10 and not line.startswith("#"):
            records.append(line)
    return records


def listed(records, prefix):
    key = "#" + prefix + "#"
    return any(key in record for record in records)


def lookup_prefix(field, records):
    """The main prefix that leads the program to the entity iota.tbl means."""
    if re.fullmatch(r"[A-Z0-9]+", field):
        return field
    shared = SHARED.match(field)
    if not shared:
        raise ConversionError(f"unknown main prefix form {field!r}")
    base, tag = shared.groups()
    candidates = [KNOWN.get(field), f"{base}/{tag}", base + tag, f"{base[:-1]}/{tag}"]
    for candidate in candidates:
        if candidate and listed(records, candidate):
            return candidate
    sys.stderr.write(f"iota2dat: no DXCC.dat entity for {field}, kept as written\n")
    return field


def latin1(text):
    """Latin-1 text; other characters lose their accents or become '?'."""
    out = []
    for ch in text:
        if ch in "\u2018\u2019":
            ch = "'"
        if ord(ch) < 256:
            out.append(ch)
            continue
        plain = "".join(c for c in unicodedata.normalize("NFKD", ch) if ord(c) < 128)
        out.append(plain or "?")
    return "".join(out)


def fit(head, name):
    room = PIECE - 2 - len(head)
    if len(name) <= room:
        return name
    cut = name[:room]
    if " " in cut:
        cut = cut[: cut.rindex(" ")]
    return cut.rstrip(" ,;(-")


def convert(table, dxcc):
    records = dxcc_records(dxcc)
    lines = []
    for number, raw in enumerate(table.splitlines(), 1):
        if not raw.strip():
            continue
        fields = [f.strip() for f in raw.split("|")]
        if len(fields) < 3:
            raise ConversionError(f"line {number}: expected reference|name|prefix: {raw!r}")
        reference = REFERENCE.match(fields[0])
        if not reference:
            raise ConversionError(f"line {number}: bad reference {fields[0]!r}")
        name = latin1(fields[1]).replace("#", " ")
        prefix = lookup_prefix(fields[2], records)
        head = reference.group(1) + reference.group(2) + prefix + "#"
        lines.append(head + fit(head, name))
    # Group lines of one reference stay in the list's order; references are sorted.
    lines.sort(key=lambda line: (CONTINENTS.index(line[:2]), line[2:5]))
    return "".join(line + "\r\n" for line in lines)


def main(argv):
    if len(argv) not in (3, 4):
        sys.stderr.write(__doc__)
        return 2
    try:
        with open(argv[1], encoding="utf-8") as table, open(argv[2], encoding="latin-1") as dxcc:
            output = convert(table.read(), dxcc.read())
    except (OSError, UnicodeDecodeError, ConversionError) as error:
        sys.stderr.write(f"iota2dat: {error}\n")
        return 1
    data = output.encode("latin-1")
    if len(argv) == 4:
        with open(argv[3], "wb") as target:
            target.write(data)
    else:
        sys.stdout.buffer.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
