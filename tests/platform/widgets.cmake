# Tests of the form controls (grid, drop-down, masked edit).
orvanta_add_test(test_widgets
  platform/MultiComboTest.cpp
  platform/GridTest.cpp
  platform/MaskedEditTest.cpp
  LIBS orvanta_platform)
