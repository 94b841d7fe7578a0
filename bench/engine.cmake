# The report engine's benchmark: the invoice report over a generated
# database, against the floor of fetching the same rows through ODBC.
find_package(SQLite3 QUIET)
if(SQLite3_FOUND)
  add_executable(engine_bench ${CMAKE_CURRENT_LIST_DIR}/engine_bench.cpp)
  target_link_libraries(engine_bench PRIVATE velmora_engine velmora_designer_inhouse SQLite::SQLite3)
endif()

# Formula evaluation alone: a mix of function calls against one record.
add_executable(engine_formula_bench ${CMAKE_CURRENT_LIST_DIR}/engine_formula_bench.cpp)
target_link_libraries(engine_formula_bench PRIVATE velmora_engine)
