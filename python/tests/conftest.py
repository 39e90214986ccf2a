"""The tests of the Python module run on private data and settings folders: the embedded register
and the driver's settings of the user are never touched. zelmor is imported only after this."""
import atexit
import os
import re
import shutil
import subprocess
import tempfile
from pathlib import Path

import pytest

ROOT = Path(tempfile.mkdtemp(prefix="zelmor-python-"))
# Registered before zelmor is imported, so it runs after the module has let go of its register.
atexit.register(shutil.rmtree, ROOT, True)
ENV = {
    "XDG_DATA_HOME": str(ROOT / "data"),
    "XDG_CONFIG_HOME": str(ROOT / "config"),
    "XDG_RUNTIME_DIR": str(ROOT),
    "TMPDIR": str(ROOT),
}
os.environ.update(ENV)
(ROOT / "config" / "VARNOK").mkdir(parents=True)
# The embedded register answers at once (tests measure behaviour, not a wire's speed), and the
# driver keeps no receipt database of its own, whose quiet reads would show in the command logs.
(ROOT / "config" / "VARNOK" / "Zelmor.ini").write_text(
    "[Embedded]\nLineSpeedModel=false\n[Database]\nKeepDocuments=false\n")

SOURCE = Path(os.environ.get("ZELMOR_SOURCE_DIR", Path(__file__).resolve().parents[2]))
BIN = Path(os.environ.get("ZELMOR_TEST_BIN", SOURCE / "build" / "bin"))


def driver_table():
    """The properties {name: type} and methods {name: kind} of the driver table, read from its source."""
    text = (SOURCE / "protocol" / "drivertable.def").read_text()
    properties = dict(re.findall(r"^ZP\((\w+), (\w+),", text, re.M))
    methods = dict(re.findall(r"^ZM\((\w+), (\w+),", text, re.M))
    return properties, methods


class Server:
    """A vkkt server on 127.0.0.1 in a process of its own, with its console on standard input."""

    def __init__(self, data):
        self.proc = subprocess.Popen(
            [str(BIN / "vkkt"), "--data", str(data), "--tcp-port", "0", "--no-announce", "--pay-port", "off"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, bufsize=1)
        self.port = 0
        for line in self.proc.stdout:
            m = re.search(r"TCP 127\.0\.0\.1:(\d+)", line)
            if m:
                self.port = int(m.group(1))
                break
        assert self.port, "vkkt did not start"

    def console(self, line):
        """The answer to a console line: its lines up to that of the FN query sent after it."""
        self.proc.stdin.write(line + "\nfn\n")
        self.proc.stdin.flush()
        answer = []
        for out in self.proc.stdout:
            if out.startswith("ФН "):
                return answer
            answer.append(out.rstrip("\n"))
        raise AssertionError("vkkt ended")

    def log(self):
        """The register's command log: "10 -> 00" per command, newest last."""
        return [line for line in self.console("log") if "->" in line]

    def stop(self):
        self.proc.terminate()
        self.proc.wait(10)


@pytest.fixture
def server(tmp_path):
    s = Server(tmp_path / "vkkt")
    yield s
    s.stop()


@pytest.fixture
def example_env():
    """The environment of a script run as a user runs it: the module on PYTHONPATH, private folders."""
    env = dict(os.environ)
    env.update(ENV)
    return env

