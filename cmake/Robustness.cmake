# Configurations that look for memory errors and undefined behaviour; see
# fuzz/README.md. Both are meant for build folders of their own.
#   -DZP_SANITIZE=ON  everything under AddressSanitizer and UndefinedBehaviorSanitizer
#                     (build-asan/, gcc or clang); any report ends the program.
#   -DZP_FUZZ=ON      with clang: the libFuzzer harnesses of fuzz/ as well, every
#                     layer instrumented for coverage (build-fuzz/, see fuzz/run.sh).
option(ZP_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ZP_FUZZ "Build the libFuzzer harnesses of fuzz/ (clang only)" OFF)

if(ZP_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZP_FUZZ needs clang, e.g. -DCMAKE_CXX_COMPILER=clang++-14")
  endif()
  set(ZP_SANITIZE ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(ZP_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
