# A man page per program, made at build time by help2man from the program's
# --help and --version output, compressed as Debian installs man pages. The
# programs run in console mode, so making the pages needs no display (nor
# leak checks in a sanitizer build).
find_program(VELMORA_HELP2MAN help2man)
if(NOT VELMORA_HELP2MAN)
  message(WARNING "help2man not found: the man pages are not built or installed (apt-get install help2man)")
  return()
endif()

# program|one-line description (the NAME section)
set(VELMORA_MAN_PAGES
  "velmora85|convert Access report layouts to report files (designer generation 8.5)"
  "velmora9|convert Access report layouts to report files (designer generation 9)"
  "velmora11|convert Access report layouts to report files (designer generation 11)"
  "velmora-import|turn Access report exports (SaveAsText) into layouts and a report list"
  "velmora-render|run a converted report against its data source"
  "velmora-migrate|move an Access database's tables into SQLite, PostgreSQL or MariaDB"
)
set(man_files)
foreach(entry IN LISTS VELMORA_MAN_PAGES)
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} program)
  math(EXPR start "${bar} + 1")
  string(SUBSTRING "${entry}" ${start} -1 description)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${program}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env VELMORA_UI=console QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            ${VELMORA_HELP2MAN} --no-info --section=1 --name=${description}
            --output=${page} $<TARGET_FILE:${program}>
    COMMAND gzip -9nf ${page}
    DEPENDS ${program}
    COMMENT "Man page of ${program}"
    VERBATIM)
  list(APPEND man_files ${page}.gz)
endforeach()
add_custom_target(velmora_man_pages ALL DEPENDS ${man_files})
install(FILES ${man_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT converter)
