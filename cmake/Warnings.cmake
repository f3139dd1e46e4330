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
