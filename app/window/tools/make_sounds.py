#!/usr/bin/env python3
"""Synthesizes the game's three short sound clips into app/window/assets/sounds.

No recorded or downloaded audio: each clip is a few lines of arithmetic
(a click, a sword swish, a falling death tone), 22.05 kHz mono 16-bit.
Run: python3 app/window/tools/make_sounds.py
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "sounds")


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 30000)) for s in samples))


def click():
    n = int(RATE * 0.05)
    return [math.sin(2 * math.pi * 1800 * i / RATE) * math.exp(-i / (RATE * 0.006)) for i in range(n)]


def attack():
    rng = random.Random(7)  # fixed: the clip is the same on every run
    n = int(RATE * 0.22)
    out, low = [], 0.0
    for i in range(n):
        t = i / n
        low += (rng.uniform(-1, 1) - low) * (0.05 + 0.5 * t)  # a swish that brightens
        out.append(low * 2.2 * math.sin(math.pi * t) + 0.3 * math.sin(2 * math.pi * 220 * i / RATE) * (1 - t) ** 4)
    return out


def death():
    n = int(RATE * 0.5)
    out, phase = [], 0.0
    for i in range(n):
        t = i / n
        phase += 2 * math.pi * (420 - 300 * t) / RATE  # a tone that falls
        out.append(0.6 * math.sin(phase) * (1 - t) ** 2 + 0.2 * math.sin(3 * phase) * (1 - t) ** 3)
    return out


if __name__ == "__main__":
    write("click", click())
    write("playerAttack", attack())
    write("monsterDead", death())
