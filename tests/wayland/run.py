"""Runs the named cases; exits 77, which CTest shows as skipped, when the compositor cannot run here."""

import sys
import unittest

result = unittest.TextTestRunner(verbosity=2).run(unittest.defaultTestLoader.loadTestsFromNames(sys.argv[1:]))
if not result.wasSuccessful():
    sys.exit(1)
if result.skipped and result.testsRun <= len(result.skipped):
    sys.exit(77)
