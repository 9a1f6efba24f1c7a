# Fails when a file in src/ includes a file of a higher layer, or of another library on its own
# layer, or when logic includes a Qt header.
#   cmake -DSOURCE_DIR=<project> -DOWNERS=<file of "path=library" lines> -P include_layers.cmake
# OWNERS lists every source the build knows, relative to src/. A header belongs to the library
# of its own .cpp; a header with none belongs to the lowest library with sources in its folder
# unless a library lists it among its sources.

# The layers, lowest first: a file may include its own library and any library of a lower layer.
# "logic" layers include no Qt header.
set(layers
  "logic orvane_core"
  "logic orvane_platform orvane_safety orvane_quickclean"
  "logic orvane_services orvane_cleanup orvane_explore"
  "logic orvane_buildfiles"
  "qt orvane_platform_qt"
  "qt orvane_models"
  "qt orvane_ui orvane-cli"
  "qt orvane_app"
  "qt orvane make_icons")

set(layer_index 0)
foreach(layer IN LISTS layers)
  string(REPLACE " " ";" words "${layer}")
  list(POP_FRONT words kind)
  foreach(library IN LISTS words)
    set(layer_of_${library} ${layer_index})
    set(kind_of_${library} ${kind})
  endforeach()
  math(EXPR layer_index "${layer_index} + 1")
endforeach()

file(STRINGS "${OWNERS}" owner_lines)
foreach(line IN LISTS owner_lines)
  string(REPLACE "=" ";" pair "${line}")
  list(GET pair 0 path)
  list(GET pair 1 library)
  if(NOT DEFINED layer_of_${library})
    continue()  # test or tool targets outside the layers
  endif()
  if(NOT DEFINED owner_of_${path})
    set(owner_of_${path} ${library})
  endif()
  cmake_path(GET path PARENT_PATH folder)
  if(NOT DEFINED lowest_in_${folder} OR layer_of_${library} LESS layer_of_${lowest_in_${folder}})
    set(lowest_in_${folder} ${library})
  endif()
endforeach()

# Sets `result` to the library `path` (relative to src/) belongs to, or to nothing.
function(library_of path result)
  string(REGEX REPLACE "\\.h$" ".cpp" source "${path}")
  cmake_path(GET path PARENT_PATH folder)
  if(DEFINED owner_of_${path})
    set(${result} ${owner_of_${path}} PARENT_SCOPE)
  elseif(DEFINED owner_of_${source})
    set(${result} ${owner_of_${source}} PARENT_SCOPE)
  elseif(DEFINED lowest_in_${folder})
    set(${result} ${lowest_in_${folder}} PARENT_SCOPE)
  else()
    set(${result} "" PARENT_SCOPE)
  endif()
endfunction()

set(problems "")
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
foreach(file IN LISTS files)
  library_of("${file}" library)
  if(library STREQUAL "")
    string(APPEND problems "${file}: in no library of the layer table\n")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/src/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(include IN LISTS includes)
    if(include MATCHES "<(Q[A-Za-z]*)[/>]" AND kind_of_${library} STREQUAL "logic")
      string(APPEND problems "${file} (${library}): logic includes the Qt header <${CMAKE_MATCH_1}>\n")
    endif()
    if(NOT include MATCHES "\"([^\"]+)\"" OR NOT EXISTS "${SOURCE_DIR}/src/${CMAKE_MATCH_1}")
      continue()
    endif()
    set(target "${CMAKE_MATCH_1}")
    library_of("${target}" included)
    if(included STREQUAL library OR included STREQUAL "")
      continue()
    endif()
    if(NOT layer_of_${included} LESS layer_of_${library})
      string(APPEND problems "${file} (${library}, layer ${layer_of_${library}}) includes ${target} "
                             "(${included}, layer ${layer_of_${included}})\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(NOTICE "${problems}")
  message(FATAL_ERROR "The includes above point up a layer or sideways, or bring Qt into logic.")
endif()
list(LENGTH files count)
message(STATUS "${count} files in src/ include only their own library and lower layers")
