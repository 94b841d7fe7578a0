# Conversion throughput: a corpus generator and the file input/output floor.
# bench/run-converter-bench.sh drives them with the velmora11 program.
add_executable(converter_corpus ${CMAKE_CURRENT_LIST_DIR}/converter_corpus.cpp)
add_executable(converter_floor ${CMAKE_CURRENT_LIST_DIR}/converter_floor.cpp)
add_executable(designer_names ${CMAKE_CURRENT_LIST_DIR}/designer_names.cpp)
target_link_libraries(designer_names PRIVATE velmora_designer_inhouse nlohmann_json::nlohmann_json)
