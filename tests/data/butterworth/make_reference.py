#!/usr/bin/python3
"""Writes butterworth_reference.json: Butterworth designs and responses computed with
scipy.signal, the independent reference for the display filter tests.

Run with Debian's interpreter (python3-scipy): /usr/bin/python3 make_reference.py
Each input starts with a zero sample, so a filter warmed up on its first sample starts
from rest, as lfilter does.
"""
import json

import numpy as np
from scipy import signal

SAMPLES = 24

CASES = [
    # name, type, order, fmin, fmax, fe (Hz)
    ("lowpass 1 Hz at 100 Hz", "LowPass", 2, 0.0, 1.0, 100.0),
    ("highpass 0.5 Hz at 100 Hz", "HighPass", 2, 0.5, 1.0, 100.0),
    ("bandpass 1-5 Hz at 100 Hz", "BandPass", 2, 1.0, 5.0, 100.0),
    ("lowpass near Nyquist", "LowPass", 2, 0.0, 20.0, 50.0),
    ("highpass 10 Hz at 40 Hz", "HighPass", 2, 10.0, 1.0, 40.0),
    ("bandpass 0.1-0.4 Hz at 1 Hz", "BandPass", 2, 0.1, 0.4, 1.0),
    ("lowpass order 5", "LowPass", 5, 0.0, 3.0, 100.0),
    ("highpass order 3", "HighPass", 3, 2.0, 1.0, 100.0),
    ("bandpass order 3", "BandPass", 3, 2.0, 8.0, 50.0),
]


def design(kind, order, fmin, fmax, fe):
    nyquist = fe / 2.0
    if kind == "LowPass":
        return signal.butter(order, fmax / nyquist, btype="lowpass")
    if kind == "HighPass":
        return signal.butter(order, fmin / nyquist, btype="highpass")
    return signal.butter(order, [fmin / nyquist, fmax / nyquist], btype="bandpass")


def main():
    impulse = np.zeros(SAMPLES)
    impulse[1] = 1.0
    step = np.ones(SAMPLES)
    step[0] = 0.0
    cases = []
    for name, kind, order, fmin, fmax, fe in CASES:
        b, a = design(kind, order, fmin, fmax, fe)
        cases.append({
            "name": name,
            "type": kind,
            "order": order,
            "fmin": fmin,
            "fmax": fmax,
            "fe": fe,
            "numerator": [float(v) for v in b],
            "denominator": [float(v) for v in a],
            "impulseInput": [float(v) for v in impulse],
            "impulseResponse": [float(v) for v in signal.lfilter(b, a, impulse)],
            "stepInput": [float(v) for v in step],
            "stepResponse": [float(v) for v in signal.lfilter(b, a, step)],
        })
    with open("butterworth_reference.json", "w") as out:
        json.dump({"scipy": __import__("scipy").__version__, "cases": cases}, out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
