#!/usr/bin/python3
"""Reference levels for the power spectral density tests, computed with scipy.

Writes, beside this script:
  welch-signal.txt  the analysed signal (20 Hz, 400 samples: offset, two sines, noise),
                    one physical value per line;
  welch-levels.txt  for each case a line "case <name>|<window>|<overlap>|<smoothing>|
                    <N>|<noverlap>|<number of levels>", then one level (dB) per line.

The levels are scipy.signal.welch densities (Hann window of N + 2 points without its two
zero ends, no detrending, one-sided, density scaling), optionally smoothed over a tenth of
an octave by the Gaussian moving average the program uses, then 10 log10.

Run with Debian's interpreter: /usr/bin/python3 make_welch_reference.py
"""

import math
import os

import numpy as np
import scipy
import scipy.signal

HERE = os.path.dirname(os.path.abspath(__file__))
FS = 20.0
COUNT = 400

# name, window fraction, overlap fraction, smoothing
CASES = [
    ("single window", 1.0, 0.0, False),
    ("quarter windows half overlap", 0.25, 0.5, False),
    ("odd length", 0.3025, 0.3, False),
    ("half windows smoothed", 0.5, 0.25, True),
    ("single window smoothed", 1.0, 0.0, True),
]

ALPHA = 2.3548200450309493


def signal():
    rng = np.random.default_rng(20240611)
    t = np.arange(COUNT) / FS
    return (1.0 + 3.0 * np.sin(2 * np.pi * 2.5 * t) + 0.5 * np.sin(2 * np.pi * 7.0 * t + 0.3)
            + rng.normal(0.0, 0.2, COUNT))


def gausswin(size, alpha):
    w = np.zeros(size)
    half = (size + 1) // 2
    step = size / (size - 1) if size > 1 else 0.0
    n = -size * 0.5
    efact = 2.0 * alpha / size
    for i in range(half):
        e = efact * n
        w[i] = math.exp(-0.5 * e * e)
        w[size - 1 - i] = w[i]
        n += step
    return w


def smooth(data, width):
    f = 2.0 ** (width / 2.0)
    n = len(data)
    out = np.zeros(n)
    for i in range(n):
        c = i + 1
        d = c * f - c / f
        lo = math.floor(c - d)
        hi = math.ceil(c + d)
        if c < 4:
            lo = hi = c
        if lo + 1 > hi:
            hi = lo
        if hi > n:
            hi = n
        g = gausswin(hi - lo + 1, ALPHA)
        out[i] = np.dot(data[lo - 1:hi], g) / g.sum()
    return out


def main():
    x = signal()
    with open(os.path.join(HERE, "welch-signal.txt"), "w") as out:
        for value in x:
            out.write("%.17g\n" % value)

    with open(os.path.join(HERE, "welch-levels.txt"), "w") as out:
        out.write("# scipy %s, numpy %s\n" % (scipy.__version__, np.__version__))
        for name, window, overlap, smoothing in CASES:
            n = int(COUNT * window)
            noverlap = int(n * overlap)
            hann = 0.5 * (1.0 - np.cos(2.0 * np.pi * np.arange(1, n + 1) / (n + 1)))
            _, density = scipy.signal.welch(x, fs=FS, window=hann, nperseg=n, noverlap=noverlap, nfft=n,
                                            detrend=False, return_onesided=True, scaling="density",
                                            average="mean")
            if smoothing:
                density = smooth(density, 0.1)
            levels = 10.0 * np.log10(density)
            out.write("case %s|%r|%r|%d|%d|%d|%d\n"
                      % (name, window, overlap, int(smoothing), n, noverlap, len(levels)))
            for level in levels:
                out.write("%.17g\n" % level)


if __name__ == "__main__":
    main()
