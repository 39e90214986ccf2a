"""Threads: calls from two threads at once are served one after the other by the driver's lock, and
a slow register holds neither the interpreter nor the threads that do something else."""
import threading
import time

import zelmor

DELAY = 0.3  # seconds the server takes over each answer


def run_threads(*targets):
    errors = []

    def guarded(target):
        try:
            target()
        except BaseException as e:  # noqa: B902 - any failure in a thread fails the test
            errors.append(e)

    threads = [threading.Thread(target=guarded, args=(t,)) for t in targets]
    for t in threads:
        t.start()
    return threads, errors


def join(threads, errors):
    for t in threads:
        t.join(30)
        assert not t.is_alive()
    assert not errors, errors


def test_two_threads_call_one_driver_at_once():
    d = zelmor.Driver(check=True)
    results = []
    start = threading.Barrier(2)

    def statuses():
        start.wait()
        for _ in range(300):
            results.append((d.GetShortECRStatus(), d.ECRModeDescription))

    def tables():
        start.wait()
        for _ in range(300):
            d.TableNumber, d.RowNumber, d.FieldNumber = 1, 1, 1
            results.append((d.GetFieldStruct(), d.FieldName))

    join(*run_threads(statuses, tables))
    assert len(results) == 600
    assert all(rc == 0 and text for rc, text in results)


def test_calls_are_serialised_and_the_interpreter_runs_meanwhile(server):
    d = zelmor.Driver(check=True, ConnectionType=6, IPAddress="127.0.0.1", TCPPort=server.port)
    d.GetShortECRStatus()  # connected (the driver learns the model) before the answers slow down
    assert server.console(f"delay {int(DELAY * 1000)}") == ["ok"]
    inside = []  # (start, end) of each call
    start = threading.Barrier(3)

    def call():
        start.wait()
        t = time.monotonic()
        d.GetShortECRStatus()
        inside.append((t, time.monotonic()))

    threads, errors = run_threads(call, call)
    start.wait()
    began = time.monotonic()
    ticks = []  # the main thread's own work while the calls run
    while any(t.is_alive() for t in threads):
        ticks.append(time.monotonic())
    join(threads, errors)
    # One after the other: together they took two answers' time.
    assert max(end for _, end in inside) - began >= 2 * DELAY * 0.9
    # The interpreter ran all along: no gap in the main thread's work near an answer's length.
    gaps = [b - a for a, b in zip(ticks, ticks[1:])]
    assert len(ticks) > 1000 and max(gaps) < DELAY / 2, max(gaps)


def test_a_property_read_waits_for_a_slow_call_without_holding_the_interpreter(server):
    d = zelmor.Driver(ConnectionType=6, IPAddress="127.0.0.1", TCPPort=server.port)
    assert d.GetShortECRStatus() == 0
    assert server.console(f"delay {int(DELAY * 1000)}") == ["ok"]
    calling = threading.Event()
    read = []

    def call():
        calling.set()
        d.Beep()

    def reader():
        calling.wait()
        time.sleep(DELAY / 3)  # well inside the call
        read.append(d.ECRInput)  # waits for the driver's lock

    threads, errors = run_threads(call, reader)
    ticks = []
    while any(t.is_alive() for t in threads):
        ticks.append(time.monotonic())
    join(threads, errors)
    assert read == ["13 1E 00 00 00"]  # what the call sent, read once the call was done
    gaps = [b - a for a, b in zip(ticks, ticks[1:])]
    assert max(gaps) < DELAY / 2, max(gaps)
