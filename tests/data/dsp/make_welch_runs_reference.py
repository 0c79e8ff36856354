#!/usr/bin/python3
"""Reference levels for spectra of views holding several unbroken runs, computed with scipy.

Writes welch-runs.txt beside this script. For each case:
  case <name>|<window>|<overlap>|<view start ms>|<view end ms>|<N>|<noverlap>|<fe>|<levels>|<runs>
        |<analysed runs>|<short runs>|<runs of another rate>|<windows>
then for each run of samples:
  run <fe>|<first sample time, ms after the case's origin>|<count>
  one physical value per line
then the levels (dB), one per line.

A run is one gap-free stretch at one rate; the view holds every run of the case. The
spectrum uses the rate whose runs cover the longest time and, of those, every run holding
at least one window of N samples; N is the window fraction of all their samples, at most
the longest of them. Each run's windows are those of scipy.signal.welch on that run alone
(Hann window of N + 2 points without its zero ends, no detrending, one-sided density); the
level is the mean of the periodograms of every window of every run, that is the runs'
densities weighted by their window counts, then 10 log10.

Run with Debian's interpreter: /usr/bin/python3 make_welch_runs_reference.py
"""

import os

import numpy as np
import scipy
import scipy.signal

HERE = os.path.dirname(os.path.abspath(__file__))

# name, window fraction, overlap fraction, view (ms), runs as (fe, start ms, count)
CASES = [
    ("one gap", 0.25, 0.5, (0.0, 40000.0),
     [(20.0, 0.0, 300), (20.0, 25000.0, 200)]),
    ("several gaps and a short run", 0.2, 0.5, (0.0, 80000.0),
     [(20.0, 0.0, 240), (20.0, 14000.0, 70), (20.0, 20000.0, 180), (20.0, 32000.0, 150)]),
    ("window longer than every run", 1.0, 0.0, (0.0, 40000.0),
     [(20.0, 0.0, 300), (20.0, 25000.0, 200)]),
    ("rate change, both rates in view", 0.1, 0.5, (0.0, 21000.0),
     [(100.0, 0.0, 600), (20.0, 6000.0, 300)]),
    ("rate change, view on the fast part", 0.1, 0.5, (0.0, 5990.0),
     [(100.0, 0.0, 600), (20.0, 6000.0, 300)]),
]


def samples(fe, count, seed):
    rng = np.random.default_rng(seed)
    t = np.arange(count) / fe
    return (0.5 + 2.0 * np.sin(2 * np.pi * 1.5 * t) + 0.7 * np.sin(2 * np.pi * 4.0 * t + 0.4)
            + rng.normal(0.0, 0.3, count))


def in_view(fe, start, count, view):
    """The samples of a run that the view holds, as the program picks them."""
    first = 0
    if view[0] > start:
        first = int((view[0] - start) * fe / 1000.0)
    last = count - 1
    if start + (count - 1) * 1000.0 / fe > view[1]:
        t0 = max(view[0], start)
        last = int(first + (view[1] - t0) * fe / 1000.0 - 1.0)
    return first, last


def main():
    with open(os.path.join(HERE, "welch-runs.txt"), "w") as out:
        out.write("# scipy %s, numpy %s\n" % (scipy.__version__, np.__version__))
        seed = 20261216
        for name, window, overlap, view, runs in CASES:
            data = []
            for fe, start, count in runs:
                data.append(samples(fe, count, seed))
                seed += 1

            viewed = []
            for (fe, start, count), x in zip(runs, data):
                first, last = in_view(fe, start, count, view)
                if last >= first:
                    viewed.append((fe, x[first:last + 1]))
            covered = {}
            for fe, x in viewed:
                covered[fe] = covered.get(fe, 0.0) + len(x) * 1000.0 / fe
            fe = max(covered, key=lambda rate: (covered[rate], rate))
            chosen = [x for rate, x in viewed if rate == fe]
            other = len(viewed) - len(chosen)

            n = int(sum(len(x) for x in chosen) * window)
            n = min(n, max(len(x) for x in chosen))
            noverlap = int(n * overlap)
            hann = 0.5 * (1.0 - np.cos(2.0 * np.pi * np.arange(1, n + 1) / (n + 1)))
            total = None
            windows = 0
            analysed = 0
            for x in chosen:
                count = (len(x) - noverlap) // (n - noverlap) if len(x) >= n else 0
                if count == 0:
                    continue
                _, density = scipy.signal.welch(x, fs=fe, window=hann, nperseg=n, noverlap=noverlap, nfft=n,
                                                detrend=False, return_onesided=True, scaling="density",
                                                average="mean")
                total = density * count if total is None else total + density * count
                windows += count
                analysed += 1
            levels = 10.0 * np.log10(total / windows)

            out.write("case %s|%r|%r|%r|%r|%d|%d|%r|%d|%d|%d|%d|%d|%d\n"
                      % (name, window, overlap, view[0], view[1], n, noverlap, fe, len(levels), len(runs),
                         analysed, len(chosen) - analysed, other, windows))
            for (rate, start, count), x in zip(runs, data):
                out.write("run %r|%r|%d\n" % (rate, start, count))
                for value in x:
                    out.write("%.17g\n" % value)
            for level in levels:
                out.write("%.17g\n" % level)


if __name__ == "__main__":
    main()
