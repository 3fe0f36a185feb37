# Removes what `cmake --install` installed, as the build folder's install_manifest.txt lists
# it; run in the build folder: `cmake -P ../window/uninstall.cmake`. What a user made in the
# installed program folder (saved articles, catalogs rebuilt there, custom folders) is in no
# list and stays, with the folders that hold it; the notes folder loses what the programs put
# there (the word lists, the unpacker's copy, the lock) and goes when that leaves it empty.
set(manifest "${CMAKE_CURRENT_BINARY_DIR}/install_manifest.txt")
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR "${manifest} is missing: nothing was installed from this build folder")
endif()
file(STRINGS "${manifest}" installed ENCODING UTF-8)
set(program_folder "")
foreach(file IN LISTS installed)
  if(file MATCHES "^(.*/share/zelora)/zelora$")
    set(program_folder "${CMAKE_MATCH_1}")
  endif()
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
  endif()
endforeach()
if(program_folder STREQUAL "" OR NOT IS_DIRECTORY "${program_folder}")
  return()
endif()
set(notes "${program_folder}/编写说明")
foreach(name 二字词汇 三字词汇 三字第二字词汇 四字词汇 四字第二字词汇 四字第三字词汇 二字韵词 三字韵词
             四字韵词 data.exe .zelora-lock)
  file(REMOVE "${notes}/${name}")
endforeach()
# Folders left empty go, the deepest first.
file(GLOB_RECURSE folders LIST_DIRECTORIES true "${program_folder}/*")
list(APPEND folders "${program_folder}")
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    file(GLOB left "${folder}/*" "${folder}/.*")
    if(left STREQUAL "")
      file(REMOVE_RECURSE "${folder}")  # empty: nothing but the folder goes
    endif()
  endif()
endforeach()
if(EXISTS "${program_folder}")
  message(STATUS "Kept ${program_folder}: it holds what you made there")
endif()
