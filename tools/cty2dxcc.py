#!/usr/bin/env python3
"""Writes Orvale's DXCC.dat from a cty.dat country file.

DXCC.dat holds one entity per line in fixed columns:
  0-25 name, 26-27 CQ zone, 30-31 ITU zone, 34-50 location, 52-57 GMT offset in hours,
  58-65 the ADIF entity number (blank without a cty.csv), 66-67 continent, then the entity's
  prefixes, each between '#' characters, followed by the whole callsigns that cty.dat lists
  as exceptions ("=R1FJL"), marked by their '='.

cty.dat names no entity numbers; cty.csv of the same release carries them in its third
column, keyed by the same main prefix (first column), and --numbers names that file.

cty.dat counts longitude positive to the west and gives the offset to add to local time to
get UTC; DXCC.dat wants east/west in the location text and the local time's offset from GMT,
so both signs turn around here.

Usage: cty2dxcc.py [--numbers CTY.CSV] CTY.DAT [OUTPUT]   (OUTPUT defaults to standard output)
"""

import re
import sys

# Zone, continent, position and time overrides that cty.dat appends to single prefixes.
OVERRIDES = re.compile(r"\(.*?\)|\[.*?\]|<.*?>|\{.*?\}|~.*?~")
VERSION = re.compile(r"=(VER\d{8})\b")
VERSION_MARK = re.compile(r"=VER(\d{8}|SION)")

# An unmatched callsign ends at the first record; a record this short reads as no entity.
UNKNOWN_RECORD = "Unknown prefix"


class ConversionError(Exception):
    pass


def parse_cty(text):
    """Yields (fields, aliases) for each entity of a cty.dat text."""
    for number, chunk in enumerate(text.split(";")):
        chunk = chunk.strip()
        if not chunk:
            continue
        header, _, rest = chunk.partition("\n")
        fields = [f.strip() for f in header.split(":")]
        if len(fields) < 8:
            raise ConversionError(f"entity {number + 1}: header has {len(fields)} fields: {header!r}")
        aliases = [a.strip() for a in rest.replace("\n", " ").split(",")]
        yield fields[:8], [a for a in aliases if a]


def location_text(latitude, west_longitude):
    east = -west_longitude
    lat = f"{abs(latitude):.2f}{'N' if latitude >= 0 else 'S'}"
    lon = f"{abs(east):.2f}{'E' if east >= 0 else 'W'}"
    return f"{lat:>6} {lon:>7}"


def gmt_text(cty_offset):
    hours = -cty_offset
    if hours == 0:
        hours = 0.0  # no "-0.0"
    if round(abs(hours) * 100) % 10:
        return f"{hours:.2f}"
    return f"{hours:.1f}"


def entity_prefixes(aliases, primary, listed_elsewhere):
    prefixes = []
    whole_calls = []
    for alias in aliases:
        entry = OVERRIDES.sub("", alias).strip()
        # A whole callsign keeps its '=': the program tries it only for that exact call, and
        # no prefix key can hit it by chance (=4O0A is Serbia, while 4O0AB is Montenegro).
        if VERSION_MARK.fullmatch(entry):
            continue  # the file's version, written as if it were a callsign
        target = whole_calls if entry.startswith("=") else prefixes
        if len(entry) > (1 if entry.startswith("=") else 0) and entry not in target:
            target.append(entry)
    # A primary prefix such as "FT/z" names the entity itself; no callsign key can hold a
    # slash followed by two characters, so only the island lookup reaches it.
    # A main prefix that no entity lists (VK0H, UA) still belongs to its entity, and the
    # island lookup names entities by it.
    main = primary.upper()
    if main not in prefixes and ("/" in main or main not in listed_elsewhere):
        prefixes.append(main)
    return prefixes + whole_calls


def number_text(number):
    return f"  {number:>3}   " if number else " " * 8


def parse_numbers(text):
    """The ADIF entity number of each main prefix of a cty.csv text."""
    numbers = {}
    for line_number, line in enumerate(text.splitlines(), 1):
        fields = line.split(",")
        if len(fields) < 3 or not line.strip():
            continue
        try:
            number = int(fields[2])
        except ValueError:
            raise ConversionError(f"cty.csv line {line_number}: no entity number: {fields[2]!r}") from None
        if not 0 < number <= 999:
            raise ConversionError(f"cty.csv line {line_number}: entity number {number} out of range")
        numbers[fields[0].strip()] = number
    return numbers


def record(fields, aliases, listed_elsewhere, number=0):
    name, cq, itu, continent, lat, lon, offset, primary = fields
    try:
        line = (
            f"{name[:26]:<26}{int(cq):02d}  {int(itu):02d}  "
            f"{location_text(float(lat), float(lon)):<17} {gmt_text(float(offset)):>6}"
            f"{number_text(number)}{continent:<2}"
        )
    except ValueError as error:
        raise ConversionError(f"{name}: {error}") from None
    if len(line) != 68:
        raise ConversionError(f"{name}: fields do not fit their columns: {line!r}")
    prefixes = entity_prefixes(aliases, primary, listed_elsewhere)
    if prefixes:
        line += "#" + "#".join(prefixes) + "#"
    return line


def convert(text, numbers=None):
    lines = [
        "# DXCC.dat: DXCC entities for Orvale, one per line in fixed columns.",
        "# Generated by tools/cty2dxcc.py from cty.dat (Debian package hamradio-files, MIT licence).",
    ]
    version = VERSION.search(text)
    if version:
        lines.append(f"# Source version: {version.group(1)}")
    lines.append("# Columns: 0 name, 26 CQ zone, 30 ITU zone, 34 location, 52 GMT offset,")
    lines.append("# 58 ADIF entity number, 66 continent, 68 prefixes between '#'.")
    lines.append(UNKNOWN_RECORD)
    # Entities of other award lists (main prefix starting with '*') are not DXCC entities.
    entities = [(f, a) for f, a in parse_cty(text) if not f[7].startswith("*")]
    listed = {OVERRIDES.sub("", a).strip() for _, aliases in entities for a in aliases}
    for fields, aliases in entities:
        number = numbers.get(fields[7], 0) if numbers is not None else 0
        if numbers is not None and not number:
            raise ConversionError(f"{fields[0]}: cty.csv has no entity number for {fields[7]}")
        lines.append(record(fields, aliases, listed, number))
    return "".join(line + "\r\n" for line in lines)


def main(argv):
    numbers_path = None
    if len(argv) > 2 and argv[1] == "--numbers":
        numbers_path = argv[2]
        argv = argv[:1] + argv[3:]
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    try:
        numbers = None
        if numbers_path:
            with open(numbers_path, encoding="latin-1") as source:
                numbers = parse_numbers(source.read())
        with open(argv[1], encoding="latin-1") as source:
            output = convert(source.read(), numbers)
    except (OSError, ConversionError) as error:
        sys.stderr.write(f"cty2dxcc: {error}\n")
        return 1
    data = output.encode("latin-1")
    if len(argv) == 3:
        with open(argv[2], "wb") as target:
            target.write(data)
    else:
        sys.stdout.buffer.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
