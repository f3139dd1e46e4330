# One place for the flags every target of ours gets.
add_library(kelvora_options INTERFACE)
target_compile_options(kelvora_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
  # Phones fuse multiply-add; the rules are written for separate rounding.
  -ffp-contract=off)
if(KELVORA_WERROR)
  target_compile_options(kelvora_options INTERFACE -Werror)
endif()
# GCC 12 reports string concatenation as overlapping copies once it inlines at
# -O2 and above (a false positive), which would break every optimised build.
# Its null-dereference check only runs when optimising, and there it also
# fires inside GoogleTest's own headers; its overflow check misreads inlined
# vector inserts at -O3 (a byte sink in the save tests): both kept as warnings.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(kelvora_options INTERFACE -Wno-restrict -Wno-error=null-dereference
    -Wno-error=stringop-overflow)
endif()
