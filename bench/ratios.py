#!/usr/bin/env python3
"""Prints each benchmark's median from Google Benchmark JSON files (--benchmark_out=FILE) beside
its ratio to the probes timed in the same run (FrameProbes.h): the blended full-screen copy, the
unblended copy and the memcpy of the frame.

Usage: bench/ratios.py RUN.json [RUN.json ...]   (one block per file)
"""
import json
import re
import sys

PROBES = ("BM_Probe_BlendedCopy", "BM_Probe_UnblendedCopy", "BM_Probe_FrameMemcpy")
SCALE = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def medians(path):
    with open(path) as f:
        run = json.load(f)
    out = {}
    for b in run["benchmarks"]:
        if b.get("aggregate_name", "median") != "median" or b.get("error_occurred"):
            continue
        if b.get("run_type") == "iteration" and b.get("repetitions", 1) > 1:
            continue  # repetitions: their median stands
        ms = b["real_time"] * SCALE[b.get("time_unit", "ns")]
        name = re.sub(r"/(repeats|iterations):\d+|/manual_time", "", b["run_name"])
        out[name] = (ms, {k: v for k, v in b.items() if k in ("ratio", "engine_ms", "raw_ms", "alive")})
    return out


def main(paths):
    for path in paths:
        m = medians(path)
        probes = [m.get(p, (0, {}))[0] for p in PROBES]
        print(f"# {path}: blended copy {probes[0]:.3f} ms, unblended {probes[1]:.3f} ms, "
              f"memcpy {probes[2]:.3f} ms")
        print(f"{'benchmark':60s} {'median ms':>10s} {'/blended':>9s} {'/unblend':>9s} {'/memcpy':>9s}")
        for name, (ms, extra) in m.items():
            if name in PROBES:
                continue
            ratios = [f"{ms / p:9.2f}" if p > 0 else f"{'-':>9s}" for p in probes]
            more = " ".join(f"{k}={v:.3f}" for k, v in extra.items())
            print(f"{name:60s} {ms:10.3f} {' '.join(ratios)} {more}")


if __name__ == "__main__":
    main(sys.argv[1:])
