# Installs the shipped program folder into share/zelora; run by `cmake --install` (see
# CMakeLists.txt). What ships is made by the build: the dictionary data zelora-mkdata wrote
# (the stores, catalogs and help article of 数据文件, the topic folders; not the word lists,
# which Qov.dll carries), the installer qov.exe and the unpacker Qov.dll that scripts/run packed,
# and the pages. Nothing of the program folder the build lays out for its own use is installed:
# articles a user saved there, catalogs rebuilt there, custom folders and notes stay behind.
# The notes folder and the custom folder are installed empty. ZELORA_INSTALL_DATA and
# ZELORA_INSTALL_PACKED name the folders to install from (defaults: the build's dictionary and
# program folder); the install test passes its own to `cmake -P cmake_install.cmake`.
if(NOT DEFINED ZELORA_INSTALL_DATA)
  set(ZELORA_INSTALL_DATA "${ZELORA_BUILT_DATA}")
endif()
if(NOT DEFINED ZELORA_INSTALL_PACKED)
  set(ZELORA_INSTALL_PACKED "${ZELORA_BUILT_PROGRAM_FOLDER}")
endif()
foreach(needed "${ZELORA_INSTALL_DATA}/数据文件" "${ZELORA_INSTALL_PACKED}/qov.exe"
               "${ZELORA_INSTALL_PACKED}/Qov.dll")
  if(NOT EXISTS "${needed}")
    message(FATAL_ERROR "${needed} is missing: run scripts/run --no-window before installing")
  endif()
endforeach()
set(destination "${CMAKE_INSTALL_PREFIX}/share/zelora")
file(INSTALL "${ZELORA_INSTALL_DATA}/" DESTINATION "${destination}"
     PATTERN "词表" EXCLUDE
     PATTERN ".*" EXCLUDE)
# Of the hidden files only the topic folders' order files ship (not the build's stamp .inputs,
# nor a journal or a temporary file ".zelora-…" of the builder).
file(INSTALL "${ZELORA_INSTALL_DATA}/" DESTINATION "${destination}"
     FILES_MATCHING PATTERN ".folder-order"
     PATTERN "词表" EXCLUDE
     PATTERN ".zelora-*" EXCLUDE)
file(INSTALL "${ZELORA_INSTALL_PACKED}/qov.exe" "${ZELORA_INSTALL_PACKED}/Qov.dll"
     DESTINATION "${destination}" USE_SOURCE_PERMISSIONS)
file(GLOB pages "${ZELORA_PAGES}/*.html")
file(INSTALL ${pages} DESTINATION "${destination}")
foreach(folder 编写说明 自定义词典)
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${destination}/${folder}")
endforeach()

# The programs in bin/, as links to the program folder, where they find their data.
file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
foreach(program zelora zelora-lookup)
  set(link "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/${program}")
  file(REMOVE "${link}")
  file(CREATE_LINK "${destination}/${program}" "${link}" SYMBOLIC)
  message(STATUS "Installing: ${link}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
endforeach()

# The desktop entry names the folder it is installed to, known only now.
set(ZELORA_PROGRAM_FOLDER "${destination}")
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/zelora.desktop")
configure_file("${ZELORA_DESKTOP_ENTRY}" "${entry}" @ONLY)
message(STATUS "Installing: ${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
