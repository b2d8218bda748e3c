# One static library per layer of cmake/Layers.txt (host/, base/, runtime/...),
# built from every .cpp file below the layer's folder. Each library links the
# one directly below it, and through it every lower one; a layer_check_<layer>
# program links the whole of one layer's library with only the layers below,
# so an object that still needs a symbol from above fails the build, naming
# it. Entry points (every main.cpp: the game's, the box program's) belong to
# their executables.
#
# With BRAWLMARK_SHARED_CORE every layer goes into one shared library instead:
# the instrumented builds (sanitizers, fuzzing) would otherwise copy the whole
# runner into each test, tool and fuzz executable, several gigabytes in all.
function(brawlmark_read_layers out)
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/Layers.txt lines)
  set(layers)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line)
      list(APPEND layers ${line})
    endif()
  endforeach()
  set(${out} ${layers} PARENT_SCOPE)
endfunction()

function(brawlmark_add_layers)
  brawlmark_read_layers(layers)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/Layers.txt)
  set(below)
  set(all_sources)
  foreach(layer IN LISTS layers)
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${layer})
      continue()
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${layer}/*.cpp ${PROJECT_SOURCE_DIR}/${layer}/*.c)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(NOT sources)
      continue()
    endif()
    if(BRAWLMARK_SHARED_CORE)
      list(APPEND all_sources ${sources})
      continue()
    endif()
    add_library(bm_${layer} STATIC ${sources})
    target_link_libraries(bm_${layer} PUBLIC ${below} brawlmark_options brawlmark_deps)
    brawlmark_add_layer_check(${layer} "${below}")
    set(below bm_${layer})
  endforeach()
  add_library(brawlmark_all INTERFACE)
  if(BRAWLMARK_SHARED_CORE)
    add_library(bm_core SHARED ${all_sources})
    target_link_libraries(bm_core PUBLIC brawlmark_options brawlmark_deps)
    target_link_libraries(brawlmark_all INTERFACE bm_core)
  else()
    target_link_libraries(brawlmark_all INTERFACE ${below})
  endif()
  target_link_libraries(brawlmark_all INTERFACE brawlmark_options brawlmark_deps)
endfunction()

# Links every object of one layer with the layers below and nothing else.
function(brawlmark_add_layer_check layer below)
  add_executable(layer_check_${layer} ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cpp)
  target_link_libraries(layer_check_${layer} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,bm_${layer}>" ${below})
endfunction()
