target_sources(orvanta_reports PRIVATE
  ReportFrame.cpp ReportFrame.h
)
