target_sources(orvanta_reports PRIVATE
  ReportFrame.cpp ReportFrame.h
)
# The books' cell export to .xlsx.
target_sources(orvanta_reports PRIVATE
  ExportacionCeldas.cpp ExportacionCeldas.h
)
