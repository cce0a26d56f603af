include(${CMAKE_CURRENT_LIST_DIR}/Precompile.cmake)

# The glob patterns of a folder and of its rooms, e.g. src/shell/*.cpp and src/shell/main/*.cpp.
function(lw_room_globs out dir pattern)
  set(globs ${dir}/${pattern})
  foreach(room ${ARGN})
    list(APPEND globs ${dir}/${room}/${pattern})
  endforeach()
  set(${out} ${globs} PARENT_SCOPE)
endfunction()

# Each src folder is one static library. Its headers are reachable only as
# "platform/core/Variant.h"-style paths through a per-target include root, so a target sees
# the headers of what it links and nothing else. PUBLIC: what the library's own headers
# include (its users see it too); PRIVATE: what only its sources use. LINK is PUBLIC.
# ROOMS: sub-folders that belong to the same library (included as "shell/main/…").
function(lw_library name dir)
  cmake_parse_arguments(ARG "" "" "LINK;PUBLIC;PRIVATE;ROOMS" ${ARGN})
  list(APPEND ARG_PUBLIC ${ARG_LINK})
  lw_room_globs(cpps ${CMAKE_SOURCE_DIR}/${dir} "*.cpp" ${ARG_ROOMS})
  lw_room_globs(hdrs ${CMAKE_SOURCE_DIR}/${dir} "*.h" ${ARG_ROOMS})
  file(GLOB srcs CONFIGURE_DEPENDS ${cpps})
  if(srcs)
    add_library(${name} STATIC ${srcs})
  else()
    add_library(${name} INTERFACE)  # a folder whose code has not landed yet
  endif()
  # "src/platform/core" is included as "platform/core/…", "tests/support/ui" as "support/ui/…".
  string(REGEX REPLACE "^(src|tests)/" "" prefix ${dir})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(link_parent ${root}/${prefix} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  if(NOT EXISTS ${root}/${prefix})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${root}/${prefix} SYMBOLIC)
  endif()
  if(srcs)
    file(GLOB hdrs CONFIGURE_DEPENDS ${hdrs})
    target_sources(${name} PRIVATE ${hdrs})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    lw_precompile(${name})
  else()
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
  endif()
endfunction()

# A program of every .cpp of a folder (a full path) and of its ROOMS, linked to LINK; no
# target at all while the folder holds no source.
function(lw_folder_program name dir)
  cmake_parse_arguments(ARG "" "" "LINK;ROOMS" ${ARGN})
  lw_room_globs(cpps ${dir} "*.cpp" ${ARG_ROOMS})
  file(GLOB srcs CONFIGURE_DEPENDS ${cpps})
  if(srcs)
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE ${ARG_LINK})
  endif()
endfunction()

# One GoogleTest executable per tests folder; each test case is its own CTest test.
function(lw_test name dir)
  # ENVIRONMENT: variables every test of the program runs with (a screen of its own size).
  cmake_parse_arguments(ARG "" "" "LINK;ROOMS;ENVIRONMENT" ${ARGN})
  lw_folder_program(${name} ${CMAKE_SOURCE_DIR}/${dir} LINK ${ARG_LINK} ROOMS ${ARG_ROOMS})
  if(NOT TARGET ${name})
    return()
  endif()
  # Widget tests get the offscreen application's main, all others the headless one.
  if("lw_test_support_ui" IN_LIST ARG_LINK)
    set(test_main lw_test_main_ui)
  else()
    set(test_main lw_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${test_main} GTest::gtest GTest::gmock)
  if(ARG_ROOMS)   # the fixtures the rooms share stay at the top of the folder
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/${dir})
  endif()
  lw_precompile(${name})
  set(properties TIMEOUT 300)
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ${properties})
endfunction()
