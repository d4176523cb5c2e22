"""game.mp3: the background tune, a gentle music-box melody over soft bass and pads in C major,
96 beats a minute, 16 bars (40 s), made to loop: the piece is rendered twice with its reverb and
the second pass is kept, so the tail of the end rings on into the start."""
import synth

out = synth.output()
BEAT = 60 / 96
EIGHTH = BEAT / 2

C4, D4, E4, F4, G4, A4, B4 = 60, 62, 64, 65, 67, 69, 71
C5, D5, E5, F5, G5, A5, B5, C6 = 72, 74, 76, 77, 79, 81, 83, 84

# Melody: (midi note or None for a rest, length in eighths); eight eighths a bar.
MELODY = [
    [(E5, 2), (G5, 2), (E5, 1), (D5, 1), (C5, 2)],
    [(A4, 2), (C5, 2), (E5, 2), (D5, 2)],
    [(F5, 2), (A5, 2), (G5, 1), (F5, 1), (E5, 2)],
    [(D5, 2), (G4, 2), (B4, 2), (D5, 2)],
    [(E5, 2), (G5, 2), (C6, 2), (G5, 2)],
    [(A5, 2), (G5, 1), (E5, 1), (C5, 2), (E5, 2)],
    [(F5, 2), (E5, 2), (D5, 2), (B4, 2)],
    [(C5, 6), (None, 2)],
    [(A5, 2), (A5, 1), (G5, 1), (F5, 2), (A5, 2)],
    [(G5, 2), (E5, 2), (C5, 4)],
    [(F5, 2), (F5, 1), (E5, 1), (D5, 2), (F5, 2)],
    [(E5, 2), (D5, 2), (B4, 4)],
    [(A5, 2), (C6, 2), (A5, 2), (F5, 2)],
    [(G5, 2), (E5, 2), (G5, 2), (C6, 2)],
    [(F5, 2), (A5, 2), (G5, 2), (B4, 2)],
    [(C5, 6), (None, 2)],
]
# Chords: one or two per bar, (root, quality, length in beats).
MAJ, MIN = (0, 4, 7), (0, 3, 7)
CHORDS = [
    [(C4, MAJ, 4)], [(A4 - 12, MIN, 4)], [(F4, MAJ, 4)], [(G4 - 12, MAJ, 4)],
    [(C4, MAJ, 4)], [(A4 - 12, MIN, 4)], [(F4, MAJ, 2), (G4 - 12, MAJ, 2)], [(C4, MAJ, 4)],
    [(F4, MAJ, 4)], [(C4, MAJ, 4)], [(D4, MIN, 4)], [(G4 - 12, MAJ, 4)],
    [(F4, MAJ, 4)], [(C4, MAJ, 4)], [(D4, MIN, 2), (G4 - 12, MAJ, 2)], [(C4, MAJ, 4)],
]


def hz(n):
    return 440.0 * 2 ** ((n - 69) / 12)


count = [0]


def note(kind, n, seconds, release, *extra):
    count[0] += 1
    name = "n%04d.wav" % count[0]
    if n is None:
        synth.tone(name, seconds, "sine", "0", "vol", "0")
    else:
        synth.tone(name, seconds, kind, "%.3f" % hz(n), "fade", "q", "0.01", "%.4f" % seconds,
                   "%.4f" % min(release, seconds * 0.9), *extra)
    return name


def voice(name, parts):
    synth.sox(*parts, name)
    return name


melody = []
for bar in MELODY:
    for n, length in bar:
        melody.append(note("pluck", n, length * EIGHTH, length * EIGHTH * 0.8))
bass, pads, bells = [], [], []
for bar in CHORDS:
    for root, quality, beats in bar:
        r = root - 12 if root >= C4 else root
        for i in range(beats):
            step = [0, 7, 12, 7][i % 4]
            bass.append(note("sine", r + step, BEAT, BEAT * 0.7, "vol", "0.9"))
        seconds = beats * BEAT
        pad = ["p%04d_%d.wav" % (count[0], i) for i in range(3)]
        for f, iv in zip(pad, quality):
            synth.tone(f, seconds, "triangle", "%.3f" % hz(root + iv), "fade", "h",
                       "%.3f" % (seconds * 0.3), "%.4f" % seconds, "%.3f" % (seconds * 0.4))
        count[0] += 1
        mixed = "pad%04d.wav" % count[0]
        synth.sox("-m", *pad, mixed)
        pads.append(mixed)
        bells.append(note("sine", root + 24 + quality[1], BEAT * 0.5, BEAT * 0.45, "vol", "0.5"))
        bells.append(note("sine", None, seconds - BEAT * 0.5, 0))

voice("melody_raw.wav", melody)
synth.sox("melody_raw.wav", "melody.wav", "lowpass", "2600", "lowpass", "3200")
voice("bass.wav", bass)
voice("pads.wav", pads)
voice("bells.wav", bells)
synth.sox("-m", "-v", "1.0", "melody.wav", "-v", "0.55", "bass.wav", "-v", "0.35", "pads.wav",
          "-v", "0.25", "bells.wav", "piece.wav")
synth.sox("piece.wav", "piece.wav", "twice.wav", "lowpass", "5000", "reverb", "40", "50", "70", "100", "0", "0")
length = 64 * BEAT
synth.sox("twice.wav", "loop.wav", "remix", "-", "trim", "%.4f" % length, "%.4f" % length,
          "norm", "-2")
synth.to_mp3("loop.wav", out, kbps=96)
