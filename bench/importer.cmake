# Import speed: velmora-import's work on the shared Access exports, against
# the floor of reading the same inputs and writing outputs of the same size.
add_executable(import_bench ${CMAKE_CURRENT_LIST_DIR}/import_bench.cpp)
target_link_libraries(import_bench PRIVATE velmora_importer)
target_compile_definitions(import_bench PRIVATE VELMORA_BENCH_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
