# Helpers shared by the folders' CMakeLists.

# vts_sources(<out-var> <dir> [EXCLUDE <subdir>...])
# Every .cpp and .h below <dir>, leaving out the named sub-folders.
function(vts_sources out dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  set(kept)
  foreach(f IN LISTS found)
    file(RELATIVE_PATH rel "${dir}" "${f}")
    set(skip FALSE)
    foreach(ex IN LISTS ARG_EXCLUDE)
      if(rel MATCHES "^${ex}/")
        set(skip TRUE)
      endif()
    endforeach()
    if(rel MATCHES "(^|/)main\\.cpp$")
      set(skip TRUE)
    endif()
    if(NOT skip)
      list(APPEND kept "${f}")
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# vts_library(<name> <dir> LINK <libs...> [EXCLUDE <subdirs...>])
function(vts_library name dir)
  cmake_parse_arguments(ARG "" "" "LINK;EXCLUDE" ${ARGN})
  vts_sources(srcs "${dir}" EXCLUDE ${ARG_EXCLUDE})
  if(NOT srcs)
    # A folder whose program has not been written yet still gives a library,
    # so the link graph stays the same.
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE "${stub}" "// ${name} has no sources yet\n")
    set(srcs "${stub}")
  endif()
  add_library(${name} STATIC ${srcs})
  # A header added to a folder must reach moc at once, but the moc step only
  # tracks the files it saw last time: when the list changes, drop its stamp.
  set(listfile "${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt")
  set(previous "")
  if(EXISTS "${listfile}")
    file(READ "${listfile}" previous)
  endif()
  if(NOT previous STREQUAL "${srcs}")
    file(WRITE "${listfile}" "${srcs}")
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp")
  endif()
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()

# vts_tests(<dir> LINK <libs...> [MAIN gui|widgets])
# One executable per test_*.cpp in <dir>, each registered with ctest.
function(vts_tests dir)
  cmake_parse_arguments(ARG "" "MAIN" "LINK" ${ARGN})
  if(NOT ARG_MAIN)
    set(ARG_MAIN gui)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS "${dir}/test_*.cpp")
  file(RELATIVE_PATH reldir "${PROJECT_SOURCE_DIR}/tests" "${dir}")
  string(REPLACE "/" "_" prefix "${reldir}")
  foreach(t IN LISTS tests)
    get_filename_component(base "${t}" NAME_WE)
    set(exe "${prefix}_${base}")
    add_executable(${exe} "${t}")
    target_link_libraries(${exe} PRIVATE ${ARG_LINK} vts_test_main_${ARG_MAIN})
    gtest_discover_tests(${exe}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 300)
  endforeach()
endfunction()

# vts_program_libraries(<prefix> <dir>)
# A program folder's two libraries: <prefix>_lib from the files at its root
# (its modules, without Qt Widgets) and <prefix>_ui from its ui/ sub-folder
# (its windows). A file added to either place lands in the right one.
function(vts_program_libraries prefix dir)
  vts_library(${prefix}_lib "${dir}" EXCLUDE ui LINK common_core)
  vts_library(${prefix}_ui "${dir}/ui" LINK ${prefix}_lib common_ui)
endfunction()
