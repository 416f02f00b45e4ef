# Installs the build into a fresh PREFIX and looks at what is there.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

# A program or module there, and stripped unless the build leaves that to a packager.
function(check_binary path)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${path} was not installed")
  endif()
  execute_process(COMMAND ${NM} ${path} OUTPUT_VARIABLE symbols ERROR_VARIABLE why)
  if(STRIPPED AND NOT why MATCHES "no symbols")
    message(FATAL_ERROR "${path} is not stripped")
  endif()
endfunction()

foreach(program voltrim voltrim-indicator voltrim-sim)
  check_binary(${PREFIX}/bin/${program})
endforeach()

# A page for each program, each with what a reader looks for.
foreach(check
    "voltrim|\\.SH ENVIRONMENT;VOLTRIM_POWER_ROOT;/sys/class/power_supply;Wayland;went away;screenshot could not be written;\\.SH SEE ALSO"
    "voltrim-indicator|EdStatusPower;\\.SH ENVIRONMENT;\\.SH SEE ALSO"
    "voltrim-sim|\\.SH SCENARIOS;expect shown;I SCENARIO;\\.SH EXIT STATUS;\\.SH SEE ALSO")
  string(REPLACE "|" ";" fields "${check}")
  list(POP_FRONT fields program)
  string(TOUPPER ${program} upper)
  set(page ${PREFIX}/share/man/man1/${program}.1)
  if(NOT EXISTS ${page})
    message(FATAL_ERROR "no manual page at ${page}")
  endif()
  file(READ ${page} text)
  foreach(expected "^\\.TH ${upper} 1" "MIT licence" ${fields})
    if(NOT text MATCHES "${expected}")
      message(FATAL_ERROR "${page} lacks ${expected}")
    endif()
  endforeach()
endforeach()

# The simulator's documentation and examples go with it.
foreach(file simulator.md examples/tap-menu.sim)
  if(NOT EXISTS ${PREFIX}/share/doc/voltrim/${file})
    message(FATAL_ERROR "${PREFIX}/share/doc/voltrim/${file} was not installed")
  endif()
endforeach()

# The entry must work with the prefix's bin off PATH: its program and its
# icon are named by the paths they were installed at.
set(entry ${PREFIX}/share/applications/voltrim.desktop)
file(STRINGS ${entry} exec REGEX "^Exec=")
file(STRINGS ${entry} icon REGEX "^Icon=")
if(NOT exec STREQUAL "Exec=${PREFIX}/bin/voltrim")
  message(FATAL_ERROR "${entry}: ${exec} is not the installed program")
endif()
string(REGEX REPLACE "^Icon=" "" icon_path "${icon}")
if(NOT IS_ABSOLUTE "${icon_path}" OR NOT EXISTS "${icon_path}")
  message(FATAL_ERROR "${entry}: ${icon} is not an installed file")
endif()
file(READ ${icon_path} png LIMIT 8 HEX)
if(NOT png STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${icon_path} is not a PNG")
endif()

# The drivers' modules, in the package's own library folder, and found there
# by the installed gauge: with a display that is not there, it says so, not
# that the module is missing.
string(REPLACE "," ";" modules "${MODULES}")
foreach(name ${modules})
  check_binary(${PREFIX}/${LIBDIR}/voltrim/voltrim-${name}.so)
endforeach()
list(FIND modules x11 x11_at)
if(x11_at GREATER -1)
  execute_process(COMMAND env -u WAYLAND_DISPLAY VOLTRIM_DRIVER=x11 DISPLAY=:65000 ${PREFIX}/bin/voltrim
                  RESULT_VARIABLE rc ERROR_VARIABLE said OUTPUT_QUIET TIMEOUT 20)
  if(NOT rc EQUAL 1 OR NOT said MATCHES "cannot open display ':65000'")
    message(FATAL_ERROR "the installed gauge did not reach its X11 driver (exit ${rc}): ${said}")
  endif()
endif()
