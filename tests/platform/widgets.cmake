# Tests of the form controls (grid, drop-down, masked edit).
