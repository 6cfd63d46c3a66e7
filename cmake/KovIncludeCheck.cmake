# kov_check_includes(NAME <test> ROOT <dir> FOLDERS <prefix>=<target> ...)
#
# Adds the test <test>, which fails when a source file of one of the folders includes a header
# ("<prefix>/Name.h") of a folder whose target its own target does not link, directly or through
# the targets it links. Each FOLDERS entry names a folder by the prefix its headers are included
# with, relative to ROOT ("net", "storage/sqlite"; "." for ROOT itself, whose files are not
# scanned below it), and the target built from it. The graph is written at configure time from
# the targets' link libraries; the sources are read when the test runs.
function(kov_check_includes)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;ROOT" "FOLDERS")
  set(prefixes)
  foreach(entry IN LISTS arg_FOLDERS)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 prefix)
    list(GET pair 1 target)
    list(APPEND prefixes ${prefix})
    set(target_of_${prefix} ${target})
    set(prefix_of_${target} ${prefix})
  endforeach()

  set(graph "set(KOV_ROOT \"${arg_ROOT}\")\nset(KOV_PREFIXES \"${prefixes}\")\n")
  foreach(prefix IN LISTS prefixes)
    # The folders this folder may include: its own and those of every target it reaches.
    set(reached)
    set(pending ${target_of_${prefix}})
    while(pending)
      list(POP_FRONT pending target)
      if(target IN_LIST reached OR NOT TARGET ${target})
        continue()
      endif()
      list(APPEND reached ${target})
      get_target_property(type ${target} TYPE)
      set(links)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(direct ${target} LINK_LIBRARIES)
        if(direct)
          list(APPEND links ${direct})
        endif()
      endif()
      get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
      if(interface)
        list(APPEND links ${interface})
      endif()
      list(APPEND pending ${links})
    endwhile()
    set(allowed)
    foreach(target IN LISTS reached)
      if(DEFINED prefix_of_${target})
        list(APPEND allowed ${prefix_of_${target}})
      endif()
    endforeach()
    string(MAKE_C_IDENTIFIER "${prefix}" id)
    string(APPEND graph "set(KOV_ALLOWED_${id} \"${allowed}\")\n")
  endforeach()
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}.graph.cmake "${graph}")
  add_test(NAME ${arg_NAME}
           COMMAND ${CMAKE_COMMAND} -DKOV_GRAPH=${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}.graph.cmake
                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake)
endfunction()
