# Copies the demo program to WORK and runs it there: with northwind.sql
# beside it the form is drawn; without, the program names what is missing
# and fails. Run with cmake -DPROGRAM=... -DSCRIPT=... -DWORK=... -P.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/bin")
file(COPY "${PROGRAM}" DESTINATION "${WORK}/bin")
get_filename_component(name "${PROGRAM}" NAME)
set(ENV{QT_QPA_PLATFORM} offscreen)

execute_process(COMMAND "${WORK}/bin/${name}" --screenshot "${WORK}/none.png"
  RESULT_VARIABLE status ERROR_VARIABLE error)
if(status EQUAL 0 OR NOT error MATCHES "no northwind.sql beside the program")
  message(FATAL_ERROR "without a script beside it: status ${status}, '${error}'")
endif()

file(COPY "${SCRIPT}" DESTINATION "${WORK}/bin")
execute_process(COMMAND "${WORK}/bin/${name}" --customer ALFKI --screenshot "${WORK}/beside.png"
  RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0 OR NOT EXISTS "${WORK}/beside.png")
  message(FATAL_ERROR "with the script beside it: status ${status}, '${error}'")
endif()

file(REMOVE "${WORK}/bin/northwind.sql")
file(MAKE_DIRECTORY "${WORK}/share/velmora")
file(COPY "${SCRIPT}" DESTINATION "${WORK}/share/velmora")
execute_process(COMMAND "${WORK}/bin/${name}" --customer ALFKI --screenshot "${WORK}/installed.png"
  RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0 OR NOT EXISTS "${WORK}/installed.png")
  message(FATAL_ERROR "installed layout: status ${status}, '${error}'")
endif()
