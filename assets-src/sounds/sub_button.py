"""sub_button.wav: a lighter, shorter tick for secondary buttons (0.09 s)."""
import synth

out = synth.output()
synth.tone("a.wav", 0.09, "sine", "1320:990", "fade", "q", "0.002", "0.09", "0.07")
synth.sox("a.wav", "b.wav", "norm", "-6")
synth.to_wav("b.wav", out)
