#!/usr/bin/env python3
"""Checks the loudness of a recorded mix (16-bit PCM WAV) over stretches.

usage: audio_levels.py MIX.wav FROM:TO:loud|silent ...

FROM and TO are seconds of the recording. 'loud' wants every second of the
stretch to have an RMS level of at least 200 (of 32767): sound all along;
'silent' wants every sample of it to be 0. Prints each second's level of
a failing stretch and exits 1.
"""
import array
import math
import sys
import wave


def main():
    if len(sys.argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    with wave.open(sys.argv[1]) as w:
        rate, channels = w.getframerate(), w.getnchannels()
        samples = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    length = len(samples) / (rate * channels)
    failed = False
    for stretch in sys.argv[2:]:
        start, end, want = stretch.split(":")
        start, end = float(start), float(end)
        if end > length:
            print("%s: the recording is only %.1f s long" % (stretch, length))
            failed = True
            continue
        levels = []
        t = start
        while t < end:
            part = samples[int(t * rate) * channels:int(min(end, t + 1) * rate) * channels]
            levels.append(math.sqrt(sum(x * x for x in part) / max(1, len(part))))
            t += 1
        peak = max(abs(x) for x in samples[int(start * rate) * channels:int(end * rate) * channels])
        ok = min(levels) >= 200 if want == "loud" else peak == 0
        if not ok:
            print("%s: levels per second %s, peak %d" % (stretch, [round(v) for v in levels], peak))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
