"""shui.mp3: a short water spray from a bottle: filtered noise with a quick flutter that fades in
and out (2.4 s; the spraying scenes play it again every 3 s while spraying)."""
import synth

out = synth.output()
synth.tone("n.wav", 2.4, "pinknoise", "highpass", "1400", "lowpass", "7000", "tremolo", "16", "35",
           "fade", "h", "0.08", "2.4", "0.6")
synth.tone("h.wav", 2.4, "whitenoise", "highpass", "5000", "fade", "h", "0.05", "2.4", "0.8",
           "vol", "0.3")
synth.sox("-m", "n.wav", "h.wav", "mix.wav", "norm", "-5")
synth.to_mp3("mix.wav", out)
