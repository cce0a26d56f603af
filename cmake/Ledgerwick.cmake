# Each src folder is one static library. Its headers are reachable only as
# "platform/core/Variant.h"-style paths through a per-target include root, so a target sees
# the headers of what it links and nothing else.
function(lw_library name dir)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  add_library(${name} STATIC ${srcs})
  # "src/platform/core" is included as "platform/core/…", "tests/support/ui" as "support/ui/…".
  string(REGEX REPLACE "^(src|tests)/" "" prefix ${dir})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(link_parent ${root}/${prefix} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  if(NOT EXISTS ${root}/${prefix})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${root}/${prefix} SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC ${root})
  if(ARG_LINK)
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
  endif()
endfunction()

# One GoogleTest executable per tests folder; each test case is its own CTest test.
function(lw_test name dir)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300)
endfunction()
