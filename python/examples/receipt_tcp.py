"""The same day on a vkkt server (vkkt --tcp-port 7778): its TCP port is the first argument."""
import sys

import zelmor
from receipt import day

port = int(sys.argv[1]) if len(sys.argv) > 1 else 7778
with zelmor.Driver(check=True, ConnectionType=6, IPAddress="127.0.0.1", TCPPort=port) as driver:
    day(driver)
