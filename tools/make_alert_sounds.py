#!/usr/bin/env python3
"""Writes the four built-in alert sounds (143-146) as small mono PCM WAV files.

The tones are synthesised here so that the program ships only sounds of its own making.
Usage: make_alert_sounds.py OUTPUT_FOLDER
"""
import math
import os
import struct
import sys
import wave


def envelope(i, count, attack, release):
    """Soft edges, so that a tone starts and stops without a click."""
    a = min(1.0, i / attack) if attack else 1.0
    r = min(1.0, (count - 1 - i) / release) if release else 1.0
    return max(0.0, min(a, r))


def tone_segments(rate, segments):
    """segments: (start_hz, end_hz, seconds, level); a zero level is a pause."""
    samples = []
    phase = 0.0
    for start, end, seconds, level in segments:
        count = int(rate * seconds)
        edge = int(rate * 0.006)
        for i in range(count):
            f = start + (end - start) * i / max(1, count - 1)
            phase += 2 * math.pi * f / rate
            samples.append(level * envelope(i, count, edge, edge) * math.sin(phase))
    return samples


def write(path, rate, bits, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(bits // 8)
        w.setframerate(rate)
        if bits == 8:
            data = bytes(max(0, min(255, int(round(128 + 127 * s)))) for s in samples)
        else:
            data = b"".join(struct.pack("<h", int(round(32767 * s))) for s in samples)
        w.writeframes(data)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    # 145 DX spot: one short bright beep.
    write(os.path.join(out, "145.wav"), 22050, 16,
          tone_segments(22050, [(1320, 1320, 0.14, 0.6)]))
    # 144 announcement: a falling two-note chime.
    write(os.path.join(out, "144.wav"), 11000, 8,
          tone_segments(11000, [(880, 880, 0.16, 0.7), (0, 0, 0.02, 0.0),
                                (660, 660, 0.16, 0.7)]))
    # 143 WWV report: three time pips.
    pip = [(1000, 1000, 0.09, 0.7), (0, 0, 0.07, 0.0)]
    write(os.path.join(out, "143.wav"), 11025, 8,
          tone_segments(11025, pip * 2 + [(1000, 1000, 0.15, 0.7)]))
    # 146 custom alert: a rising arpeggio that stands apart from the others.
    notes = [523, 659, 784, 1047]
    arpeggio = []
    for n in notes:
        arpeggio += [(n, n, 0.13, 0.75), (0, 0, 0.03, 0.0)]
    arpeggio += [(1047, 1400, 0.05, 0.6)]
    write(os.path.join(out, "146.wav"), 11000, 8, tone_segments(11000, arpeggio))


if __name__ == "__main__":
    main()
