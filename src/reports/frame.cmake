target_sources(orvanta_reports PRIVATE
  ReportFrame.cpp ReportFrame.h
)
# The books' cell export to .xlsx and the grid file export to .xls.
target_sources(orvanta_reports PRIVATE
  ExportacionCeldas.cpp ExportacionCeldas.h
  ExportacionRejilla.cpp ExportacionRejilla.h
)
