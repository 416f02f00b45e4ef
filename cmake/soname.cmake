# The SONAME of a shared library: what the layer opens at run time when it
# loads the library on first use, so it gets the very library whose headers
# it was built against.
function(voltrim_soname out library)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${library} OUTPUT_VARIABLE dump RESULT_VARIABLE rc ERROR_QUIET)
  string(REGEX MATCH "SONAME +([^\n ]+)" found "${dump}")
  if(NOT rc EQUAL 0 OR NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "cannot read the SONAME of ${library} with ${CMAKE_OBJDUMP}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# Builds `target` against the headers of a pkg-config module (PREFIX from
# pkg_check_modules) without linking it: the target loads it on first use.
function(voltrim_lazy_module target prefix define)
  voltrim_soname(soname "${${prefix}_LINK_LIBRARIES}")
  target_include_directories(${target} PRIVATE ${${prefix}_INCLUDE_DIRS})
  target_compile_definitions(${target} PRIVATE ${define}="${soname}")
endfunction()
