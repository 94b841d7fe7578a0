# Benchmarks of the SQL translation layer (Google Benchmark).
if(benchmark_FOUND)
  add_executable(sql_bench ${CMAKE_CURRENT_LIST_DIR}/sql_bench.cpp)
  target_link_libraries(sql_bench PRIVATE velmora_access_sql benchmark::benchmark benchmark::benchmark_main)
endif()
