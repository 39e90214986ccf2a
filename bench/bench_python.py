"""What a driver call from Python costs over the same call from C++. Prints figures; never fails a build.
    PYTHONPATH=build/python python3 bench/bench_python.py [--calls N] [--rounds N]
GetShortECRStatus on the embedded register (private data and settings folders, no wire delay), in
rounds that alternate a loop of Python calls with the same loop run in C++ on the same driver object
(zelmor._native_calls), so that both meet the machine as it is at that moment. The figure is the
difference of the fastest rounds (as timeit takes the fastest: a busy machine only adds to a round);
the median of the rounds' differences and the load average show how busy the machine was."""
import argparse
import atexit
import os
import shutil
import statistics
import sys
import tempfile
import time
from pathlib import Path


def private_folders():
    root = Path(tempfile.mkdtemp(prefix="bench-python-"))
    atexit.register(shutil.rmtree, root, True)  # registered first: runs after the driver let go
    os.environ.update(XDG_DATA_HOME=str(root / "data"), XDG_CONFIG_HOME=str(root / "config"),
                      XDG_RUNTIME_DIR=str(root), TMPDIR=str(root))
    (root / "config" / "VARNOK").mkdir(parents=True)
    # The driver's own rate: the embedded register answers without a wire's delay.
    (root / "config" / "VARNOK" / "Zelmor.ini").write_text(
        "[Embedded]\nLineSpeedModel=false\n[Database]\nKeepDocuments=false\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--calls", type=int, default=500, help="calls in each loop")
    parser.add_argument("--rounds", type=int, default=200, help="rounds of one Python and one C++ loop")
    args = parser.parse_args()
    calls, rounds = max(1, args.calls), max(1, args.rounds)
    private_folders()
    import zelmor

    d = zelmor.Driver()
    if d.GetShortECRStatus() != 0:  # connects outside the measurement
        print(f"embedded   GetShortECRStatus: {d.ResultCode}, {d.ResultCodeDescription}")
        return 1
    python, native = [], []

    def python_loop():
        t = time.perf_counter_ns()
        for _ in range(calls):
            d.GetShortECRStatus()
        python.append((time.perf_counter_ns() - t) / calls)

    def native_loop():
        native.append(zelmor._native_calls(d, "GetShortECRStatus", calls) * 1e9 / calls)

    for r in range(rounds):
        first, second = (python_loop, native_loop) if r % 2 == 0 else (native_loop, python_loop)
        first()
        second()
    failed = d.GetShortECRStatus() != 0
    fastest = min(python) - min(native)
    median = statistics.median(p - n for p, n in zip(python, native))
    print(f"embedded   GetShortECRStatus: C++ {min(native) / 1000:.2f} us, Python {min(python) / 1000:.2f} us per call "
          f"(fastest of {rounds} rounds of {calls} calls each){'; the last call failed' if failed else ''}")
    print(f"python     added per call: {fastest / 1000:.2f} us (median of the rounds' differences {median / 1000:.2f} us, "
          f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} processors)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
