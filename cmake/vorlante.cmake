# Build helpers shared by every folder.
#
#   vl_add_tree(dir)            add every folder under dir that has a CMakeLists.txt
#   vl_folder_library(name [DEPS ...] [EXCLUDE ...])  the library of a game folder
#   vl_library(name SOURCES ... [DEPS ...])     a game or platform library
#   vl_executable(name SOURCES ... [DEPS ...])  the game program or a test program
#   vl_tool(name SOURCES ... [DEPS ...])        a content tool: always optimised
#   vl_tool_library(name SOURCES ... [DEPS ...]) a library of the content tools
#   vl_test(name LABEL area [COST s] SOURCES ... [DEPS ...])  a GoogleTest executable
#
# Game, platform and test code get the sanitizers when VL_SANITIZE is on.
# Tools are compiled optimised and without instrumentation so the content
# build stays fast in the sanitizer build; they still link the sanitizer
# runtime because they share the format libraries with the game.

set(VL_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
cmake_path(NORMAL_PATH VL_ROOT)
string(REGEX REPLACE "/$" "" VL_ROOT "${VL_ROOT}")

# The include roots. Every include names its file from the repository root
# ("core/file.h", "platform/gs/gs.h"), but each part of the program sees only
# the folders it may use: the platform sees the platform, the game sees the
# game and the platform, the host sees all three. Each root is a folder of
# links in the build tree. Tests, benchmarks and tools see the whole
# repository.
set(VL_GAME_FOLDERS core data edit render select src train zvps2)
set(VL_INCLUDE_PLATFORM ${CMAKE_BINARY_DIR}/include/platform)
set(VL_INCLUDE_GAME ${CMAKE_BINARY_DIR}/include/game)
set(VL_INCLUDE_HOST ${CMAKE_BINARY_DIR}/include/host)
function(_vl_include_root dir)
  file(MAKE_DIRECTORY ${dir})
  foreach(folder IN LISTS ARGN)
    file(CREATE_LINK ${VL_ROOT}/${folder} ${dir}/${folder} SYMBOLIC)
  endforeach()
endfunction()
_vl_include_root(${VL_INCLUDE_PLATFORM} platform)
_vl_include_root(${VL_INCLUDE_GAME} ${VL_GAME_FOLDERS})
_vl_include_root(${VL_INCLUDE_HOST} host)

set(VL_WARNINGS -Wall -Wextra)
# The game's arithmetic must match to the last bit: no fused multiply-add.
set(VL_FP_FLAGS -ffp-contract=off)

if(VL_SANITIZE)
  set(VL_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(vl_add_tree dir)
  if(NOT IS_DIRECTORY ${dir})
    return()
  endif()
  if(EXISTS ${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
    return()
  endif()
  vl_add_children(${dir})
endfunction()

# The part of the program a folder belongs to: platform, game, host, or
# other (tests, benchmarks, tools, content).
function(_vl_part out)
  file(RELATIVE_PATH rel ${VL_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" top "${rel}")
  if(top STREQUAL "platform")
    set(${out} platform PARENT_SCOPE)
  elseif(top STREQUAL "host")
    set(${out} host PARENT_SCOPE)
  elseif(top IN_LIST VL_GAME_FOLDERS)
    set(${out} game PARENT_SCOPE)
  else()
    set(${out} other PARENT_SCOPE)
  endif()
endfunction()

# The include roots of a target by its part; a library hands its own on to
# whatever links it.
function(_vl_includes target scope)
  _vl_part(part)
  if(part STREQUAL "platform")
    target_include_directories(${target} ${scope} ${VL_INCLUDE_PLATFORM})
  elseif(part STREQUAL "game")
    target_include_directories(${target} ${scope} ${VL_INCLUDE_GAME} ${VL_INCLUDE_PLATFORM})
  elseif(part STREQUAL "host")
    target_include_directories(${target} ${scope} ${VL_INCLUDE_HOST} ${VL_INCLUDE_GAME} ${VL_INCLUDE_PLATFORM})
  else()
    target_include_directories(${target} ${scope} ${VL_ROOT})
  endif()
endfunction()

function(_vl_common target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    _vl_includes(${target} PRIVATE)
  else()
    _vl_includes(${target} PUBLIC)
  endif()
  target_compile_options(${target} PRIVATE ${VL_WARNINGS} ${VL_FP_FLAGS})
endfunction()

function(_vl_sanitized target)
  if(VL_SANITIZE)
    target_compile_options(${target} PRIVATE ${VL_SAN_FLAGS})
  endif()
endfunction()

function(vl_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  _vl_common(${name})
  _vl_sanitized(${name})
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
endfunction()

# The library of a game folder, named after the folder: every .cpp file in
# it (less EXCLUDE), sub-folders being libraries of their own. A folder whose
# sources are not written yet is an interface library over its headers, so
# that the libraries above can already name it.
function(vl_folder_library name)
  cmake_parse_arguments(A "" "" "DEPS;EXCLUDE;SOURCES" ${ARGN})
  file(GLOB src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(x IN LISTS A_EXCLUDE)
    list(REMOVE_ITEM src ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  list(APPEND src ${A_SOURCES})
  if(src)
    vl_library(${name} SOURCES ${src} DEPS ${A_DEPS})
  else()
    add_library(${name} INTERFACE)
    _vl_includes(${name} INTERFACE)
    if(A_DEPS)
      target_link_libraries(${name} INTERFACE ${A_DEPS})
    endif()
  endif()
endfunction()

function(vl_executable name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  _vl_common(${name})
  _vl_sanitized(${name})
  if(A_DEPS)
    target_link_libraries(${name} PRIVATE ${A_DEPS})
  endif()
endfunction()

function(vl_tool name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  _vl_common(${name})
  target_compile_options(${name} PRIVATE -O2)
  if(A_DEPS)
    target_link_libraries(${name} PRIVATE ${A_DEPS})
  endif()
endfunction()

function(vl_test name)
  cmake_parse_arguments(A "" "LABEL;COST" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  _vl_common(${name})
  _vl_sanitized(${name})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main)
  # COST: the seconds the longest test of the program takes, so that a
  # parallel run with no timings of its own yet (a clean build) starts the
  # long ones first instead of last.
  if(NOT A_COST)
    set(A_COST 0)
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} PROPERTIES LABELS "${A_LABEL}" COST ${A_COST} DISCOVERY_TIMEOUT 60)
endfunction()

# Adds the sub-folders of dir that have their own CMakeLists.txt (for an area
# whose top folder is a library and whose sub-folders hold others).
function(vl_add_children dir)
  file(GLOB kids LIST_DIRECTORIES true ${dir}/*)
  list(SORT kids)
  foreach(kid IN LISTS kids)
    if(IS_DIRECTORY ${kid})
      vl_add_tree(${kid})
    endif()
  endforeach()
endfunction()

# The disc the build makes (the host's default disc and the tests' disc),
# the data pack's place on it, and the pack's entry table that mkdisc
# writes with the pack (compiled into the system core).
set(VL_DISC_DIR ${CMAKE_BINARY_DIR}/disc)
set(VL_DISC_PACK DAZ70418/filedata.bin)
set(VL_DISC_TABLE_CPP ${CMAKE_BINARY_DIR}/content/disc_files.cpp)

# vl_disc_input(name path [DEPENDS target...]): a file that another build
# step makes joins the disc; the disc manifest names it @name. Call it from
# any folder that is added before content/ or from content's sub-folders.
function(vl_disc_input name path)
  cmake_parse_arguments(A "" "" "DEPENDS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY VL_DISC_INPUTS "${name}=${path}")
  set_property(GLOBAL APPEND PROPERTY VL_DISC_INPUT_DEPENDS ${path} ${A_DEPENDS})
endfunction()

# A library of the content tools (encoders, synthesisers): optimised and
# not instrumented, like the tools that link it.
function(vl_tool_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  _vl_common(${name})
  target_compile_options(${name} PRIVATE -O2)
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
endfunction()
