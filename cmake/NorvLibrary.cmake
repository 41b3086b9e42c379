# norv_library(NAME folder DEPS ...)
# Builds src/<folder> as two static libraries, picking up every .cpp automatically (except under
# "main/" subfolders, which hold executables' own sources):
#   NAME          everything outside any "widgets/" subfolder; never links Qt Widgets
#   NAME_widgets  the files under "widgets/" subfolders (if any); links NAME and Qt Widgets
# The split keeps the document model and command logic free of widgets, enforced by the build.
function(norv_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;WIDGET_DEPS" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
  # "main/" subfolders hold the sources of executables, built by the folder's own CMakeLists.
  list(FILTER all EXCLUDE REGEX "/src/${folder}/(.+/)?main/")
  set(core ${all})
  list(FILTER core EXCLUDE REGEX "/widgets/")
  set(wid ${all})
  list(FILTER wid INCLUDE REGEX "/widgets/")
  set(core_cpp ${core})
  list(FILTER core_cpp INCLUDE REGEX "[.]cpp$")
  if(core_cpp)
    add_library(${name} STATIC ${core})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  if(wid AND NORV_GUI)
    _norv_existing(ARG_WIDGET_DEPS)
    add_library(${name}_widgets STATIC ${wid})
    set_target_properties(${name}_widgets PROPERTIES AUTOMOC ON)
    target_link_libraries(${name}_widgets PUBLIC ${name} Qt6::Widgets ${ARG_WIDGET_DEPS})
  endif()
endfunction()

# norv_test(NAME folder DEPS ...)
# One GoogleTest program of every .cpp under tests/<folder> outside "widgets/", and, when such
# files exist, NAME_widgets of those under "widgets/" (run on the offscreen platform).
function(norv_test name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;WIDGET_DEPS" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  set(core ${all})
  list(FILTER core EXCLUDE REGEX "/widgets/")
  set(wid ${all})
  list(FILTER wid INCLUDE REGEX "/widgets/")
  if(core)
    _norv_test_exe(${name} "${core}" "${ARG_DEPS}")
  endif()
  if(wid AND NORV_GUI)
    _norv_existing(ARG_WIDGET_DEPS)
    _norv_test_exe(${name}_widgets "${wid}" "${ARG_DEPS};${ARG_WIDGET_DEPS};Qt6::Widgets")
    set_target_properties(${name}_widgets PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# The folders the tests read are compiled into one small library, so that no other test source
# carries a path of this clone and their objects are shared by every clone through the cache.
function(_norv_test_paths)
  if(TARGET norv_testpaths)
    return()
  endif()
  add_library(norv_testpaths STATIC ${CMAKE_SOURCE_DIR}/tests/common/TestPaths.cpp)
  target_include_directories(norv_testpaths PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(norv_testpaths PRIVATE
    NORV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    NORV_SAMPLES_DIR="${CMAKE_SOURCE_DIR}/../shared/samples"
    NORV_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
endfunction()

# The entry point of every test program, built once. It also holds the precompiled GoogleTest, Qt
# and standard headers that every test program reuses: the headers are named, not a file of this
# clone, so the precompiled header and the objects built with it are shared through the cache.
function(_norv_test_main)
  if(TARGET norv_testmain)
    return()
  endif()
  add_library(norv_testmain STATIC ${CMAKE_SOURCE_DIR}/tests/common/TestMain.cpp)
  target_link_libraries(norv_testmain PUBLIC Qt6::Widgets GTest::gtest GTest::gmock)
  if(NORV_PCH)
    target_precompile_headers(norv_testmain PRIVATE
      <gtest/gtest.h> <gmock/gmock.h>
      <QApplication> <QImage> <QPainter> <QString> <QStringList> <QByteArray>
      <QJsonArray> <QJsonDocument> <QJsonObject>
      <algorithm> <cmath> <cstdlib> <filesystem> <fstream> <functional> <map> <memory>
      <optional> <set> <sstream> <string> <vector>)
  endif()
endfunction()

# Test sources are compiled in batches of eight: each batch reads the headers they share once. The
# batch files name their sources relative to tests/, so that every clone writes the same batches
# and takes their objects from the compiler cache.
function(_norv_test_batches name srcs out)
  set(files)
  set(content)
  set(count 0)
  list(LENGTH srcs left)
  foreach(src ${srcs})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${src})
    string(APPEND content "#include \"${rel}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR left "${left} - 1")
    math(EXPR end "${count} % 8")
    if(end EQUAL 0 OR left EQUAL 0)
      list(LENGTH files n)
      set(batch ${CMAKE_CURRENT_BINARY_DIR}/${name}_batch${n}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "${content}" @ONLY)
      list(APPEND files ${batch})
      set(content)
    endif()
  endforeach()
  # The sources stay in the target for editors, compiled only through their batch.
  set_source_files_properties(${srcs} PROPERTIES HEADER_FILE_ONLY ON)
  set(${out} ${files} ${srcs} PARENT_SCOPE)
endfunction()

function(_norv_test_exe name srcs deps)
  _norv_test_paths()
  _norv_test_main()
  if(NORV_UNITY_TESTS)
    _norv_test_batches(${name} "${srcs}" srcs)
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${deps} Qt6::Widgets GTest::gtest GTest::gmock)
  target_link_libraries(${name} PRIVATE norv_testpaths norv_testmain)
  if(NORV_PCH)
    target_precompile_headers(${name} REUSE_FROM norv_testmain)
  endif()
  # GCC takes the sources of a batch for headers and would warn of every fixture of their unnamed
  # namespaces.
  if(NORV_UNITY_TESTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  # Tests of the command-line verbs run the program itself.
  if(TARGET norv-cli)
    add_dependencies(${name} norv-cli)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;NORV_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()

# Drops project libraries that are not defined (a folder without widgets has no NAME_widgets).
macro(_norv_existing var)
  set(_kept)
  foreach(d ${${var}})
    if(d MATCHES "^norv_" AND NOT TARGET ${d})
      continue()
    endif()
    list(APPEND _kept ${d})
  endforeach()
  set(${var} ${_kept})
endmacro()
