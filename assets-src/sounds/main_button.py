"""main_button.wav: the clinic buttons' click, a round wooden "boop" rising a fifth (0.16 s)."""
import synth

out = synth.output()
synth.tone("a.wav", 0.16, "sine", "520:780", "fade", "q", "0.004", "0.16", "0.12")
synth.tone("b.wav", 0.16, "triangle", "1040:1560", "fade", "q", "0.002", "0.16", "0.14", "vol", "0.25")
synth.sox("-m", "a.wav", "b.wav", "mix.wav", "norm", "-4")
synth.to_wav("mix.wav", out)
