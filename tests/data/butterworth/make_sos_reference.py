#!/usr/bin/python3
"""Writes sos_reference.json: Butterworth filters of every order the dialogs accept, down to
very low cut-offs, run by scipy.signal.sosfilt over a deterministic signal. The filter tests
compare the display filter with it.

Run with Debian's interpreter (python3-scipy): /usr/bin/python3 make_sos_reference.py
The signal starts with a zero sample, so a filter warmed up on its first sample starts from
rest, as sosfilt does. Only every STRIDE-th output is kept, with the last one.

Each case carries its tolerance, relative to its largest output: 1e-9, or, where the design is
so narrow and low that moving scipy's own denominators by one unit in the last place moves its
output further, twice that change (no double-precision design can be held closer).
"""
import json

import numpy as np
from scipy import signal

SAMPLES = 40000
STRIDE = 400
FE = 100.0

# Cut-offs as fractions of the sampling rate.
LOW_OR_HIGH = [1e-5, 1e-3, 0.1, 0.4]
BANDS = [(1e-5, 1e-4), (1e-3, 1e-2), (0.05, 0.2), (1e-6, 1e-5)]


def test_signal(n):
    i = np.arange(n)
    return (np.sin(2 * np.pi * 0.013 * i) + 0.5 * np.sin(2 * np.pi * 0.0003 * i)
            + 0.2 * ((i * 7919) % 101) / 101.0)


def tolerance(sos, x, y):
    nudged = sos.copy()
    nudged[:, 4] = np.nextafter(nudged[:, 4], 0.0)
    change = np.max(np.abs(signal.sosfilt(nudged, x) - y)) / np.max(np.abs(y))
    return max(1e-9, 2.0 * float(change))


def main():
    x = test_signal(SAMPLES)
    kept = list(range(0, SAMPLES, STRIDE)) + [SAMPLES - 1]
    cases = []
    for order in range(1, 9):
        for fraction in LOW_OR_HIGH:
            for kind, btype in (("LowPass", "lowpass"), ("HighPass", "highpass")):
                sos = signal.butter(order, 2.0 * fraction, btype=btype, output="sos")
                y = signal.sosfilt(sos, x)
                fmin = fraction * FE if kind == "HighPass" else 0.0
                fmax = fraction * FE if kind == "LowPass" else 1.0
                cases.append({"type": kind, "order": order, "fmin": fmin, "fmax": fmax,
                              "tolerance": tolerance(sos, x, y),
                              "indexes": kept, "values": [float(y[k]) for k in kept]})
        for low, high in BANDS:
            sos = signal.butter(order, [2.0 * low, 2.0 * high], btype="bandpass", output="sos")
            y = signal.sosfilt(sos, x)
            cases.append({"type": "BandPass", "order": order, "fmin": low * FE, "fmax": high * FE,
                          "tolerance": tolerance(sos, x, y),
                          "indexes": kept, "values": [float(y[k]) for k in kept]})
    import scipy
    with open("sos_reference.json", "w") as stream:
        json.dump({"scipy": scipy.__version__, "fe": FE, "samples": SAMPLES, "cases": cases}, stream)


if __name__ == "__main__":
    main()
