# Sources of the report engine (platform/reportkit) and the .xls writer.
target_sources(orvanta_reportkit PRIVATE
  reportkit/Report.cpp reportkit/Report.h
  reportkit/Engine.cpp reportkit/Engine.h
  reportkit/Run.cpp
  reportkit/ExactSum.cpp reportkit/ExactSum.h
  reportkit/Format.cpp reportkit/Format.h
  reportkit/Pages.cpp reportkit/Pages.h
  reportkit/Output.cpp reportkit/Output.h
  reportkit/ExcelExport.cpp
  reportkit/Preview.cpp reportkit/Preview.h
  reportkit/SubReport.cpp reportkit/SubReport.h
)
