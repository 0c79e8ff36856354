#!/usr/bin/python3
"""Times bench_dsp beside scipy on the same samples, in the same run: the power spectral
density of 1,000,000 samples for three window/overlap pairs (scipy.signal.welch) and a display
filter over 5,000,000 samples (scipy.signal.sosfilt of the same design).

    /usr/bin/python3 bench/bench_dsp_scipy.py <build folder>/bench/bench_dsp

Use an optimised build (scripts/run builds one in build/release). Prints both medians and
their ratio for each case; below 1 the program is faster than scipy.
"""

import json
import os
import subprocess
import sys
import tempfile
import timeit

import numpy as np
import scipy
import scipy.signal

SPECTRUM_SAMPLES = 1_000_000
FILTERED_SAMPLES = 5_000_000
FS = 100.0
REPETITIONS = 9

# (benchmark name, window fraction, overlap fraction)
SPECTRA = [("BM_PowerSpectralDensity/10/900", 0.01, 0.9),
           ("BM_PowerSpectralDensity/100/500", 0.1, 0.5),
           ("BM_PowerSpectralDensity/1000/0", 1.0, 0.0)]
# (benchmark name, scipy design): the program's cut-offs are 1 Hz (low-pass) and 1-5 Hz.
FILTERS = [("BM_DisplayFilter/0/8", lambda: scipy.signal.butter(8, 1.0, "lowpass", fs=FS, output="sos")),
           ("BM_DisplayFilter/2/4", lambda: scipy.signal.butter(4, [1.0, 5.0], "bandpass", fs=FS, output="sos"))]


def median_ms(function):
    function()
    return 1000.0 * float(np.median(timeit.repeat(function, number=1, repeat=REPETITIONS)))


def welch_case(x, window, overlap):
    n = int(SPECTRUM_SAMPLES * window)
    noverlap = int(n * overlap)
    # The program's window: Hann of N + 2 points without its zero ends.
    hann = 0.5 * (1.0 - np.cos(2.0 * np.pi * np.arange(1, n + 1) / (n + 1)))
    return lambda: scipy.signal.welch(x[:SPECTRUM_SAMPLES], fs=FS, window=hann, nperseg=n, noverlap=noverlap,
                                      nfft=n, detrend=False, return_onesided=True, scaling="density")


def program_medians(bench, samples_file):
    with tempfile.TemporaryDirectory() as folder:
        report_file = os.path.join(folder, "report.json")
        env = dict(os.environ, HALVOREN_BENCH_DSP_INPUT=samples_file)
        subprocess.run([bench, "--benchmark_out=" + report_file, "--benchmark_out_format=json",
                        "--benchmark_repetitions=%d" % REPETITIONS, "--benchmark_report_aggregates_only=true"],
                       env=env, check=True, capture_output=True)
        with open(report_file) as report_stream:
            report = json.load(report_stream)
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    return {b["run_name"]: b["real_time"] * scale[b["time_unit"]]
            for b in report["benchmarks"] if b.get("aggregate_name") == "median"}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rng = np.random.default_rng(7)
    t = np.arange(FILTERED_SAMPLES) / FS
    x = np.sin(2 * np.pi * 1.7 * t) + rng.normal(0.0, 0.1, FILTERED_SAMPLES)

    scipy_ms = {name: median_ms(welch_case(x, window, overlap)) for name, window, overlap in SPECTRA}
    for name, design in FILTERS:
        sos = design()
        scipy_ms[name] = median_ms(lambda: scipy.signal.sosfilt(sos, x))

    with tempfile.TemporaryDirectory() as folder:
        samples = os.path.join(folder, "samples.f64")
        x.astype("<f8").tofile(samples)
        program_ms = program_medians(sys.argv[1], samples)

    print("scipy %s, numpy %s" % (scipy.__version__, np.__version__))
    print("%-34s %10s %10s %8s" % ("case", "scipy ms", "program ms", "ratio"))
    for name in scipy_ms:
        print("%-34s %10.2f %10.2f %8.3f" % (name, scipy_ms[name], program_ms[name], program_ms[name] / scipy_ms[name]))


if __name__ == "__main__":
    main()
