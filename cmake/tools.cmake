# velqor_run(<variable> <command>...): runs a command while configuring and keeps what it prints. A failure is fatal.
function(velqor_run variable)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed\n${output}")
  endif()
  set(${variable} "${output}" PARENT_SCOPE)
endfunction()

# velqor_add_folders(<folder>): adds each folder with a CMakeLists.txt, one or two levels below <folder>.
function(velqor_add_folders parent)
  file(GLOB lists CONFIGURE_DEPENDS ${parent}/*/CMakeLists.txt ${parent}/*/*/CMakeLists.txt)
  foreach(list IN LISTS lists)
    cmake_path(GET list PARENT_PATH folder)
    add_subdirectory(${folder})
  endforeach()
endfunction()
