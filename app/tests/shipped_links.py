#!/usr/bin/env python3
"""The player's binary holds the game and nothing of its tests: no Qt Test
or GoogleTest among the libraries it loads, and no symbol of the tests' code
(the economy tests' TLS service, the window's drivers) linked in.

Usage: shipped_links.py BINARY"""
import subprocess
import sys

binary = sys.argv[1]
needed = subprocess.run(["readelf", "-d", binary], check=True, capture_output=True,
                        text=True).stdout
symbols = subprocess.run(["nm", "-C", binary], check=True, capture_output=True,
                         text=True).stdout
problems = [f"loads {lib}" for lib in ("libQt6Test", "libgtest", "libgmock") if lib in needed]
problems += [f"links {name}" for name in ("kelvora::testing::", "ui::play(", "midgame::",
                                          "QTest::") if name in symbols]
for p in problems:
    print(f"FAIL {binary} {p}")
if not problems:
    print(f"ok   {binary} links no test code")
sys.exit(1 if problems else 0)
