# Sources of the connection layer (platform/db).
target_sources(orvanta_db PRIVATE
  db/Background.cpp db/Background.h
  db/Connection.cpp db/Connection.h
  db/ConnectionString.cpp db/ConnectionString.h
  db/Driver.h
  db/EmbeddedDriver.cpp
  db/Error.h
  db/MigrationProgress.h
  db/PackedRows.cpp db/PackedRows.h
  db/OdbcDriver.cpp
  db/Recordset.cpp db/Recordset.h
  db/Statements.cpp db/Statements.h
)
target_link_libraries(orvanta_db PUBLIC Qt6::Sql orvanta_companydb)
