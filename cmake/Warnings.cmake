# Project-wide compile settings: warnings on, and the optional sanitizers.
add_library(brawlmark_options INTERFACE)
target_compile_options(brawlmark_options INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
target_include_directories(brawlmark_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(brawlmark_options INTERFACE _GNU_SOURCE)

if(BRAWLMARK_SANITIZE)
  target_compile_options(brawlmark_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(brawlmark_options INTERFACE -fsanitize=address,undefined)
  target_compile_definitions(brawlmark_options INTERFACE BRAWLMARK_SANITIZE=1)
endif()

if(BRAWLMARK_FUZZ)
  target_compile_options(brawlmark_options INTERFACE -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
  target_link_options(brawlmark_options INTERFACE -fsanitize=address)
  target_compile_definitions(brawlmark_options INTERFACE BRAWLMARK_FUZZ=1 BRAWLMARK_SANITIZE=1)
endif()
