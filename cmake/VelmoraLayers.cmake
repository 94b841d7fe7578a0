# Include folders that hold the layers apart (see docs/architecture.md).
#
# No target hands the repository root to its users. Each target publishes
# the headers of its own source folders instead: for a folder such as
# converter/report, the build makes ${CMAKE_BINARY_DIR}/include/<target>/
# holding converter/report/<X>.h as symbolic links to the headers directly in
# that folder (not its subfolders), and puts that folder on the target's
# include path. Every `#include "converter/report/X.h"` line stays as it is,
# and a source sees exactly the headers of its own target and of the targets
# it links: including a header of a layer it does not link fails with
# "No such file or directory".

# Links made by an earlier configuration (a header since removed or moved)
# must not linger.
file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/include)

# velmora_publish_headers(<target> <PUBLIC|PRIVATE|INTERFACE> <folder>...)
# Gives <target> (and with PUBLIC or INTERFACE its users) the headers directly
# in each <folder>, a path relative to the repository root, under their usual
# name "<folder>/<X>.h". Adding a header to a folder re-runs the configuration.
function(velmora_publish_headers target scope)
  if(scope STREQUAL "PRIVATE")
    set(root ${CMAKE_BINARY_DIR}/include/${target}.private)
  else()
    set(root ${CMAKE_BINARY_DIR}/include/${target})
  endif()
  foreach(folder IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
      message(FATAL_ERROR "velmora_publish_headers(${target}): no folder ${folder}")
    endif()
    file(MAKE_DIRECTORY ${root}/${folder})
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    foreach(header IN LISTS headers)
      get_filename_component(name ${header} NAME)
      file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# The folder of the calling CMakeLists.txt relative to the repository root.
function(velmora_current_folder out)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(${out} ${folder} PARENT_SCOPE)
endfunction()
