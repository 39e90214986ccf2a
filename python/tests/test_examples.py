"""The manual's example scripts: quoted there whole, and they run as written, on the embedded register
and on a vkkt server over TCP."""
import re
import subprocess
import sys

import pytest
from conftest import SOURCE

EXAMPLES = SOURCE / "python" / "examples"
MANUAL = SOURCE / "docs" / "manual.md"


@pytest.mark.parametrize("name", ["receipt.py", "receipt_tcp.py"])
def test_the_manual_quotes_the_example_whole(name):
    code = (EXAMPLES / name).read_text()
    blocks = re.findall(r"^```python\n(.*?)^```$", MANUAL.read_text(), re.S | re.M)
    assert code in blocks, f"docs/manual.md does not quote python/examples/{name} as it is"


def run(args, env, cwd):
    done = subprocess.run([sys.executable, *map(str, args)], env=env, cwd=cwd, capture_output=True, text=True,
                          timeout=120)
    assert done.returncode == 0, done.stdout + done.stderr
    return done.stdout


def check_day(out, registered):
    assert ("registered: document 1" in out) == registered
    assert re.search(r"^receipt: document \d+, total 180\.90, cash 200\.00, change 19\.10$", out, re.M), out
    assert re.search(r"^document \d+: \d+ bytes of TLV, total \(1020\) 180\.90, VAT \(1102\) \d+\.\d\d, "
                     r"VAT \(1103\) \d+\.\d\d$", out, re.M), out
    assert re.search(r"^shift \d+ closed$", out, re.M), out


def test_the_example_runs_on_the_embedded_register(example_env, tmp_path):
    # A register of its own, fresh: the first day registers its FN, the next one finds it registered.
    example_env["XDG_DATA_HOME"] = str(tmp_path / "data")
    check_day(run([EXAMPLES / "receipt.py"], example_env, tmp_path), registered=True)
    check_day(run([EXAMPLES / "receipt.py"], example_env, tmp_path), registered=False)


def test_the_example_runs_on_a_server(example_env, server, tmp_path):
    check_day(run([EXAMPLES / "receipt_tcp.py", server.port], example_env, tmp_path), registered=True)
    log = server.log()  # the day went to the server: the receipt closed, the shift closed
    assert "FF 13 -> 00" in log and log[-1] == "41 -> 00", log


def test_the_benchmark_runs(example_env, tmp_path):
    out = run([SOURCE / "bench" / "bench_python.py", "--calls", "20", "--rounds", "2"], example_env, tmp_path)
    assert re.search(r"^python     added per call: -?\d+\.\d\d us", out, re.M), out
