# Tests of the report engine, the report frame and the .xls writer.
orvanta_add_test(test_reportkit
  platform/reportkit/ReportTest.cpp
  platform/reportkit/FormatTest.cpp
  platform/reportkit/XlsTest.cpp
  platform/reportkit/CellWorkbookTest.cpp
  platform/reportkit/PreviewTest.cpp
  platform/reportkit/StepsTest.cpp
  LIBS orvanta_platform)
target_compile_definitions(test_reportkit PRIVATE ORVANTA_REPORTKIT_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/platform/reportkit")

orvanta_add_test(test_reportframe
  platform/reportkit/FrameTest.cpp
  LIBS orvanta_reports)
target_compile_definitions(test_reportframe PRIVATE ORVANTA_REPORTKIT_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/platform/reportkit")
