#!/usr/bin/env python3
"""Writes data/Tavelin-Melodie.wav, the program folder's sample music.

A short, quiet tune of our own (soft sine tones in a pentatonic arpeggio, each with a
gentle rise and a long fade), so that music can be switched on right after
installing and plays over and over without a click at the loop point. The output is
the same, byte for byte, on every run; commit the result (the build does not need
Python). Usage: tools/make-sample-music.py [output.wav]
"""
import math
import struct
import sys
import wave

RATE = 11025          # low rate keeps the file small; the tune stays below 1 kHz
SECONDS = 8.0
VOLUME = 0.22         # of full scale: background music, not a signal

# (start in beats, MIDI note, length in beats); 2 beats per second
NOTES = [
    (0, 60, 3), (1, 64, 3), (2, 67, 3), (3, 72, 4),
    (4, 69, 3), (5, 67, 3), (6, 64, 3), (7, 62, 4),
    (8, 60, 3), (9, 64, 3), (10, 67, 3), (11, 69, 4),
    (12, 67, 2), (13, 64, 2), (14, 60, 2),
]
BEAT = 0.5


def tone(t, freq, length):
    """A sine with its octave, a 40 ms rise and an exponential fade to silence."""
    if t < 0 or t >= length:
        return 0.0
    rise = min(1.0, t / 0.04)
    fade = math.exp(-3.0 * t / length) * (1.0 - t / length)
    s = math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(4 * math.pi * freq * t)
    return rise * fade * s


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "data/Tavelin-Melodie.wav"
    count = int(RATE * SECONDS)
    frames = bytearray()
    for i in range(count):
        t = i / RATE
        v = 0.0
        for start, note, length in NOTES:
            freq = 440.0 * 2 ** ((note - 69) / 12)
            v += tone(t - start * BEAT, freq, length * BEAT)
        v = max(-1.0, min(1.0, v * VOLUME))
        frames += struct.pack("<h", int(round(v * 32767)))
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


if __name__ == "__main__":
    main()
