"""Helpers for the sound scripts: run sox (in repeatable mode, so noise has a fixed seed) and lame.

Every script is run as `python3 script.py OUTPUT` in an empty working directory of its own."""

import os
import subprocess

RATE = "44100"


def sox(*args):
    subprocess.run(["sox", "-R", "-V1", *map(str, args)], check=True)


def tone(out, seconds, *effects):
    """Synthesises a mono 16-bit file: sox -n out synth seconds ... effects."""
    sox("-n", "-r", RATE, "-c", "1", "-b", "16", out, "synth", "%.4f" % seconds, *effects)


def to_wav(src, out):
    sox(src, "-r", RATE, "-c", "1", "-b", "16", out)


def to_mp3(src, out, kbps=96):
    """Encodes a WAV as constant-rate mono MP3 without ID3 tags or replay-gain analysis."""
    subprocess.run(["lame", "--silent", "--noreplaygain", "-m", "m", "--cbr", "-b", str(kbps),
                    src, out], check=True)


def output():
    import sys
    out = os.path.abspath(sys.argv[1])
    os.makedirs(os.path.dirname(out), exist_ok=True)
    return out
