#!/usr/bin/env python3
"""Builds the voice pack "Tambel": the 54 spoken words 200.wav ... 253.wav, made with espeak-ng.

Digits, "point", the letters A-Z, "stroke" and the sixteen band names, numbered as the program
looks them up. With sox present each word is trimmed of leading and trailing silence and made
8-bit 11025 Hz mono (about a sixth of espeak-ng's size).
Usage: make_voice_pack.py OUTPUT_FOLDER [ESPEAK_NG [SOX]]
"""
import os
import shutil
import subprocess
import sys
import tempfile

DIGITS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
BANDS = ["one sixty meters", "eighty meters", "sixty meters", "forty meters", "thirty meters",
         "twenty meters", "seventeen meters", "fifteen meters", "twelve meters", "ten meters",
         "six meters", "four meters", "two meters", "seventy centimeters",
         "twenty three centimeters", "three centimeters"]


def words():
    table = DIGITS + ["point"] + [chr(c) for c in range(ord("A"), ord("Z") + 1)]
    table += ["stroke"] + BANDS
    assert len(table) == 54
    return {200 + i: text for i, text in enumerate(table)}


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    espeak = sys.argv[2] if len(sys.argv) > 2 else shutil.which("espeak-ng")
    sox = sys.argv[3] if len(sys.argv) > 3 else shutil.which("sox")
    if not espeak:
        sys.exit("espeak-ng not found")
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for number, text in words().items():
            target = os.path.join(out, f"{number}.wav")
            raw = os.path.join(work, f"{number}.wav")
            # A capital letter alone is spoken as its name.
            subprocess.run([espeak, "-v", "en", "-s", "150", "-w", raw, text], check=True)
            if sox:
                subprocess.run([sox, raw, "-b", "8", "-r", "11025", "-c", "1", target,
                                "silence", "1", "0.02", "0.5%", "reverse",
                                "silence", "1", "0.02", "0.5%", "reverse"], check=True)
            else:
                shutil.copyfile(raw, target)


if __name__ == "__main__":
    main()
