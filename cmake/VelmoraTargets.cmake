# One library per source folder (static unless BUILD_SHARED_LIBS): every .cpp of the folder belongs to it,
# so adding a file needs no edit here.
#
#   velmora_library(<name> [QT] DEPS <targets...>)
#
# A logic library (no QT) must not reach any Qt header; a QT library gets Widgets,
# PrintSupport and automoc.
function(velmora_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} ${sources})
    # The files of a library compile in batches: each batch reads the heavy headers once instead
    # of once a file. Names local to a file must therefore differ from those of the library's
    # other files (the same name with other parameters would quietly become an overload).
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads)
    if(ARG_QT)
      set_target_properties(${name} PROPERTIES AUTOMOC ON)
      target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::PrintSupport)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One test program per label and folder; its tests carry the CTest label. NAME gives a
# second program of a label in one folder a name of its own (test_<folder>_<name>).
#
#   velmora_tests(<label> [QT] [NAME <name>] [SHARDS <n>] LIBS <targets...> SOURCES <files...>)
#
# SHARDS: for tests of many seconds each, the number of program starts a full run splits them
# into; those start first.
function(velmora_tests label)
  cmake_parse_arguments(ARG "QT" "NAME;SHARDS" "LIBS;SOURCES" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" rel "${rel}")
  if(NOT ARG_NAME)
    set(ARG_NAME ${label})
  endif()
  set(target test_${rel}_${ARG_NAME})
  # Every test program works in a home folder of its own (tests/own_home.cpp).
  add_executable(${target} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/own_home.cpp)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The test files of a program compile in batches: each batch reads the heavy headers (Qt,
  # GoogleTest, the program's own) once instead of once a file, about a third of the time. Names
  # local to a test file must therefore differ from those of the program's other test files.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # GCC takes a batched file for a header and warns of fixtures in its unnamed namespace.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE VELMORA_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  set(env "VELMORA_TESTS=1")
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_link_libraries(${target} PRIVATE Qt6::Widgets)
    set(env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(VELMORA_TEST_SHARD_SIZE GREATER 0)
    velmora_test_shards(${target} ${label} "${env}" "${ARG_SHARDS}" ${ARG_SOURCES})
  else()
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      # Listing the tests of a sanitized program can take seconds on a loaded machine.
      DISCOVERY_TIMEOUT 120
      PROPERTIES LABELS ${label} ENVIRONMENT "${env}" TIMEOUT 300)
  endif()
endfunction()

# A sanitized test program takes about a second to start and to end (its libraries' relocations,
# the sanitizer's set-up and the leak check at its end), far more than most of its tests. So the
# full run starts each program once per group of tests (GoogleTest's shards) instead of once per
# test; a group's failures are told with its output. The group count follows the number of tests
# the program's files declare.
function(velmora_test_shards target label env shards)
  set(cost 0)
  if(shards)
    set(cost 1000)
  else()
    set(count 0)
    foreach(source IN LISTS ARGN)
      file(STRINGS ${source} declared REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
      list(LENGTH declared n)
      math(EXPR count "${count} + ${n}")
    endforeach()
    math(EXPR shards "(${count} + ${VELMORA_TEST_SHARD_SIZE} - 1) / ${VELMORA_TEST_SHARD_SIZE}")
    if(shards LESS 1)
      set(shards 1)
    endif()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    set(name ${target}:${index})
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/run_test_program $<TARGET_FILE:${target}> --gtest_brief=1
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT 1800 COST ${cost}
      ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()
