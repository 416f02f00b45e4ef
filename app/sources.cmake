# The program's own sources, for every build of it: on our layer and as a
# native Windows program. Also makes the About text's header.
set(VOLTRIM_YEAR 2026)
set(VOLTRIM_PROGRAM_GENERATED ${CMAKE_CURRENT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/menu/about.h.in ${VOLTRIM_PROGRAM_GENERATED}/about.h @ONLY)
set(VOLTRIM_PROGRAM_SOURCES
  ${PROJECT_SOURCE_DIR}/app/gauge.cpp
  ${PROJECT_SOURCE_DIR}/app/voltrim.cpp
  ${PROJECT_SOURCE_DIR}/app/lifecycle.cpp
  ${PROJECT_SOURCE_DIR}/charge/curve.cpp
  ${PROJECT_SOURCE_DIR}/charge/tick.cpp
  ${PROJECT_SOURCE_DIR}/display/paint.cpp
  ${PROJECT_SOURCE_DIR}/menu/tapmenu.cpp
)
