# Builds the program's resources into it from its resource script.
#
# include()d, it gives voltrim_read_rc() to read the script at configure
# time. Run with cmake -P -DRC=<script> -DOUT=<file.cpp>, it writes the C++
# file that defines plat::program_resources() with the bytes of every file
# the script names.
#
# The script takes the lines a resource compiler takes for file resources:
#   NAME BITMAP [memory flags] "file.bmp"
#   NAME RCDATA [memory flags] "file"
# plus blank lines, // or one-line /* */ comments, and #include or #pragma
# lines, which are skipped: names are strings, so no header is needed. As a resource compiler does, a
# BITMAP is stored without its 14-byte file header, as a bare bitmap.

# The fault on a line of its own, as compilers print it ("file:line: what"),
# which CMake's own error formatting would wrap and indent.
function(voltrim_rc_fail text)
  message(NOTICE "${text}")
  message(FATAL_ERROR "cannot embed the resources: the script has an error (above)")
endfunction()

function(voltrim_read_rc rc out_names out_types out_files)
  if(NOT EXISTS "${rc}")
    voltrim_rc_fail("${rc}: resource script not found")
  endif()
  get_filename_component(dir "${rc}" DIRECTORY)
  # Split the raw text rather than use file(STRINGS), which drops empty
  # lines: the line numbers in messages must be the editor's.
  file(READ "${rc}" text)
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "\n" ";" raw_lines "${text}")

  set(names "")
  set(types "")
  set(files "")
  set(n 0)
  foreach(line IN LISTS raw_lines)
    math(EXPR n "${n} + 1")
    string(REGEX REPLACE "[ \t\r]+$" "" line "${line}")
    string(REGEX REPLACE "^[ \t]+" "" line "${line}")
    if(line STREQUAL "" OR line MATCHES "^//" OR line MATCHES "^/\\*.*\\*/$" OR line MATCHES "^#[ \t]*(include|pragma)[ \t]")
      continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]+([A-Za-z]+)(([ \t]+[A-Za-z]+)*)[ \t]+\"([^\"]+)\"[ \t]*(//.*)?$")
      voltrim_rc_fail("${rc}:${n}: expected NAME BITMAP \"file\", got: ${line}")
    endif()
    # Copied out first: every later MATCHES overwrites CMAKE_MATCH_n.
    set(name "${CMAKE_MATCH_1}")
    set(given_type "${CMAKE_MATCH_2}")
    set(flags "${CMAKE_MATCH_3}")
    set(given_file "${CMAKE_MATCH_5}")
    string(TOUPPER "${given_type}" type)
    set(file "${given_file}")
    if(NOT type MATCHES "^(BITMAP|RCDATA)$")
      voltrim_rc_fail("${rc}:${n}: resource type ${given_type} is not BITMAP or RCDATA")
    endif()
    string(TOUPPER "${flags}" flags)
    string(REGEX REPLACE "[ \t]+" ";" flags "${flags}")
    foreach(flag IN LISTS flags)
      if(NOT flag STREQUAL "" AND NOT flag MATCHES "^(DISCARDABLE|MOVEABLE|FIXED|PURE|IMPURE|PRELOAD|LOADONCALL)$")
        voltrim_rc_fail("${rc}:${n}: ${flag} is not a memory flag")
      endif()
    endforeach()
    string(TOUPPER "${name}" key)
    foreach(seen IN LISTS names)
      string(TOUPPER "${seen}" seen)
      if(seen STREQUAL key)
        voltrim_rc_fail("${rc}:${n}: ${name} is named twice")
      endif()
    endforeach()
    string(REPLACE "\\\\" "/" file "${file}")
    if(NOT IS_ABSOLUTE "${file}")
      set(file "${dir}/${file}")
    endif()
    if(NOT EXISTS "${file}" OR IS_DIRECTORY "${file}")
      voltrim_rc_fail("${rc}:${n}: ${name} names ${given_file}, which does not exist")
    endif()
    if(type STREQUAL "BITMAP")
      file(READ "${file}" magic LIMIT 2 HEX)
      file(SIZE "${file}" size)
      if(NOT magic STREQUAL "424d" OR size LESS 15)
        voltrim_rc_fail("${rc}:${n}: ${given_file} is not a .bmp file (no 'BM' header)")
      endif()
    endif()
    list(APPEND names "${name}")
    list(APPEND types "${type}")
    list(APPEND files "${file}")
  endforeach()
  set(${out_names} "${names}" PARENT_SCOPE)
  set(${out_types} "${types}" PARENT_SCOPE)
  set(${out_files} "${files}" PARENT_SCOPE)
endfunction()

function(voltrim_write_resources rc out)
  voltrim_read_rc("${rc}" names types files)
  get_filename_component(rc_name "${rc}" NAME)
  set(arrays "")
  set(entries "")
  set(i 0)
  foreach(name IN LISTS names)
    list(GET types ${i} type)
    list(GET files ${i} file)
    if(type STREQUAL "BITMAP")
      file(READ "${file}" hex OFFSET 14 HEX)
    else()
      file(READ "${file}" hex HEX)
    endif()
    if(hex STREQUAL "")
      string(APPEND entries "    {u\"${name}\", u\"${type}\", {}},\n")
    else()
      string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
      string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
      string(APPEND arrays "const unsigned char data${i}[] = {\n    ${bytes}\n};\n")
      string(APPEND entries "    {u\"${name}\", u\"${type}\", data${i}},\n")
    endif()
    math(EXPR i "${i} + 1")
  endforeach()

  if(entries STREQUAL "")
    set(table "")
    set(body "    return {};")
  else()
    set(table "const plat::EmbeddedResource table[] = {\n${entries}};\n")
    set(body "    return table;")
  endif()
  file(WRITE "${out}.tmp"
    "// Generated from ${rc_name} by embed.cmake. Edit the script, not this file.\n"
    "#include \"res/resources.h\"\n\n"
    "namespace {\n${arrays}${table}}  // namespace\n\n"
    "std::span<const plat::EmbeddedResource> plat::program_resources() {\n${body}\n}\n")
  file(COPY_FILE "${out}.tmp" "${out}" ONLY_IF_DIFFERENT)
  file(REMOVE "${out}.tmp")
endfunction()

# A static library `target` holding the resources the script `rc` names,
# rebuilt whenever the script or a file it names changes.
set(VOLTRIM_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
function(voltrim_add_resources target rc)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${rc})
  voltrim_read_rc(${rc} rc_names rc_types rc_files)
  get_filename_component(stem ${rc} NAME_WE)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${stem}_resources.cpp)
  add_custom_command(
    OUTPUT ${generated}
    COMMAND ${CMAKE_COMMAND} -DRC=${rc} -DOUT=${generated} -P ${VOLTRIM_EMBED_SCRIPT}
    DEPENDS ${rc} ${rc_files} ${VOLTRIM_EMBED_SCRIPT}
    COMMENT "Embedding the resources of ${stem}.rc"
    VERBATIM)
  add_library(${target} STATIC ${generated})
  target_link_libraries(${target} PUBLIC voltrim_res)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT DEFINED RC OR NOT DEFINED OUT)
    message(FATAL_ERROR "usage: cmake -DRC=<script.rc> -DOUT=<file.cpp> -P embed.cmake")
  endif()
  voltrim_write_resources("${RC}" "${OUT}")
endif()
