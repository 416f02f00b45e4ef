# Cross-compiling for 64-bit Windows with Debian's mingw-w64 tool chain
# (g++-mingw-w64-x86-64). The system headers and libraries stay where the
# package put them; nothing of them is copied into the tree.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VOLTRIM_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_CXX_COMPILER ${VOLTRIM_MINGW_TRIPLE}-g++)
set(CMAKE_RC_COMPILER ${VOLTRIM_MINGW_TRIPLE}-windres)

# Libraries and headers come from the target's tree only; programs such as
# a code generator still run from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${VOLTRIM_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
