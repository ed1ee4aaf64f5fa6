# Fails when one of the programs in BINARIES (a ;-list) needs the terminal toolkit's library.
# readelf must list the libraries each program does need, so that an empty answer cannot pass.
foreach(binary IN LISTS BINARIES)
  execute_process(COMMAND readelf -d ${binary} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
  if(failed OR NOT dynamic MATCHES "NEEDED")
    message(FATAL_ERROR "cannot read the needed libraries of ${binary}")
  endif()
  if(dynamic MATCHES "libfinal")
    message(FATAL_ERROR "${binary} links the terminal toolkit: the core must not")
  endif()
  message(STATUS "${binary}: no libfinal")
endforeach()
