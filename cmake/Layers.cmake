# Layers of the program as static libraries that can only see downwards.
#
# A layer's sources stay in src/<name>/ and are included as "<name>/File.h".
# The compiler does not search src/ itself: each layer gets an include root of
# its own in the build folder that holds a single link, <name> -> src/<name>.
# A layer's include path is its own root plus the roots of the layers it links
# (PUBLIC, so they pass on), so including a header of a layer above, or of one
# it does not link, fails to compile. CMake alone would accept such cycles.

set(ZP_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)

function(zp_make_root name)
  set(root ${ZP_INCLUDE_ROOTS}/${name})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${name})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${name} ${root}/${name} SYMBOLIC)
  endif()
endfunction()

# Our own code is held to -Werror (not third-party headers, which come in as
# system includes).
function(zp_strict_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ZP_WARNINGS_AS_ERRORS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The .cpp files of src/<name>/ (recursively), and its headers for IDEs.
function(zp_layer_sources name out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp ${CMAKE_SOURCE_DIR}/src/${name}/*.h
    ${CMAKE_SOURCE_DIR}/src/${name}/*.qrc)
  list(FILTER sources EXCLUDE REGEX ".*/src/${name}/main\\.cpp$")
  if(name STREQUAL "cli")
    list(APPEND sources ${CMAKE_SOURCE_DIR}/src/cli/main.cpp)
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Makes the include root of src/<name> the one a target sees for it.
function(zp_use_root target name)
  zp_make_root(${name})
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${ZP_INCLUDE_ROOTS}/${name}>)
endfunction()

# zp_layer(name [lower layers...]): the static library zp_<name> of src/<name>.
function(zp_layer name)
  zp_layer_sources(${name} sources)
  add_library(zp_${name} STATIC ${sources})
  zp_use_root(zp_${name} ${name})
  if(ARGN)
    target_link_libraries(zp_${name} PUBLIC ${ARGN})
  endif()
  zp_strict_warnings(zp_${name})
endfunction()
