# Page layout and PDF output: the invoice over many orders against the floor
# of drawing the same pages with QPdfWriter. bench/run-pages-bench.sh drives it.
if(VELMORA_WITH_QT AND TARGET velmora_pages)
  add_executable(pages_bench ${CMAKE_CURRENT_LIST_DIR}/pages_bench.cpp)
  target_link_libraries(pages_bench PRIVATE velmora_pages)
endif()
