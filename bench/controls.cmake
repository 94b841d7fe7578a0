# Benchmarks of the QvMultiColumn list model (Google Benchmark, Qt offscreen).
if(benchmark_FOUND AND TARGET QvMultiColumn)
  add_executable(controls_bench ${CMAKE_CURRENT_LIST_DIR}/controls_bench.cpp)
  target_link_libraries(controls_bench PRIVATE QvMultiColumn Qt6::Sql benchmark::benchmark)
endif()
