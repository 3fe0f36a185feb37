# Installs a program folder into share/zelora; run by `cmake --install` (see CMakeLists.txt).
# The programs themselves are installed as targets, so their copies in the folder are left
# out. The notes folder is installed empty: the word lists and the lock in it belong to a
# running window, and start-up fills it again. ZELORA_INSTALL_FROM names the folder to
# install (default: the one scripts/run lays out in the build folder); the install test
# passes its own to `cmake -P cmake_install.cmake`.
if(NOT DEFINED ZELORA_INSTALL_FROM)
  set(ZELORA_INSTALL_FROM "${ZELORA_BUILT_PROGRAM_FOLDER}")
endif()
set(destination "${CMAKE_INSTALL_PREFIX}/share/zelora")
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" from_pattern "${ZELORA_INSTALL_FROM}")
file(INSTALL "${ZELORA_INSTALL_FROM}/" DESTINATION "${destination}" USE_SOURCE_PERMISSIONS
     REGEX "^${from_pattern}/zelora(-lookup)?$" EXCLUDE
     REGEX "^${from_pattern}/编写说明/" EXCLUDE)
file(MAKE_DIRECTORY "$ENV{DESTDIR}${destination}/编写说明")
