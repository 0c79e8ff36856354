#!/usr/bin/python3
"""Times the power spectral density of 1,000,000 samples (window 0.1, overlap 0.5) in
bench_dsp beside scipy.signal.welch on the same samples, in the same run.

    /usr/bin/python3 bench/bench_dsp_scipy.py <build folder>/bench/bench_dsp

Use an optimised build (scripts/run builds one in build/release). Prints both medians and
their ratio; below 1 the program is faster than scipy.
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

SAMPLES = 1_000_000
FS = 100.0
REPETITIONS = 15


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    bench = sys.argv[1]

    rng = np.random.default_rng(7)
    t = np.arange(SAMPLES) / FS
    x = np.sin(2 * np.pi * 1.7 * t) + rng.normal(0.0, 0.1, SAMPLES)

    n = int(SAMPLES * 0.1)
    noverlap = int(n * 0.5)
    # The program's window: Hann of N + 2 points without its zero ends.
    hann = 0.5 * (1.0 - np.cos(2.0 * np.pi * np.arange(1, n + 1) / (n + 1)))

    def welch():
        return scipy.signal.welch(x, fs=FS, window=hann, nperseg=n, noverlap=noverlap, nfft=n, detrend=False,
                                  return_onesided=True, scaling="density")

    welch()
    scipy_ms = 1000.0 * float(np.median(timeit.repeat(welch, number=1, repeat=REPETITIONS)))

    with tempfile.TemporaryDirectory() as folder:
        samples = os.path.join(folder, "samples.f64")
        x.astype("<f8").tofile(samples)
        report_file = os.path.join(folder, "report.json")
        env = dict(os.environ, HALVOREN_BENCH_DSP_INPUT=samples)
        subprocess.run([bench, "--benchmark_out=" + report_file, "--benchmark_out_format=json",
                        "--benchmark_repetitions=%d" % REPETITIONS, "--benchmark_report_aggregates_only=true"],
                       env=env, check=True, capture_output=True)
        with open(report_file) as report_stream:
            report = json.load(report_stream)
    median = next(b for b in report["benchmarks"] if b.get("aggregate_name") == "median")
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[median["time_unit"]]
    program_ms = median["real_time"] * scale

    print("scipy %s, numpy %s" % (scipy.__version__, np.__version__))
    print("scipy.signal.welch : %8.2f ms" % scipy_ms)
    print("DSPComputer        : %8.2f ms" % program_ms)
    print("ratio program/scipy: %8.3f" % (program_ms / scipy_ms))


if __name__ == "__main__":
    main()
