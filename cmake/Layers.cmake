# One static library per layer of cmake/Layers.txt (host/, base/, runtime/...),
# built from every .cpp file below the layer's folder. The entry point
# game/main.cpp belongs to the executable, not to the library. The layer
# hooks (runner/LayerHooks) install themselves from a static initialiser, so
# their objects are linked into every executable that links the layers
# rather than archived.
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
  set(libs)
  set(all_sources)
  foreach(layer IN LISTS layers)
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${layer})
      continue()
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${layer}/*.cpp ${PROJECT_SOURCE_DIR}/${layer}/*.c)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/game/main.cpp)
    if(layer STREQUAL "runner" AND NOT BRAWLMARK_SHARED_CORE)
      file(GLOB hook_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/runner/LayerHooks/*.cpp)
      list(REMOVE_ITEM sources ${hook_sources})
    endif()
    if(NOT sources)
      continue()
    endif()
    if(BRAWLMARK_SHARED_CORE)
      list(APPEND all_sources ${sources})
      continue()
    endif()
    add_library(bm_${layer} STATIC ${sources})
    target_link_libraries(bm_${layer} PUBLIC brawlmark_options brawlmark_deps)
    list(APPEND libs bm_${layer})
  endforeach()
  # The layers still call upward in places, so executables link them as one
  # group until every upward call is turned into a registration.
  add_library(brawlmark_all INTERFACE)
  if(BRAWLMARK_SHARED_CORE AND all_sources)
    add_library(bm_core SHARED ${all_sources})
    target_link_libraries(bm_core PUBLIC brawlmark_options brawlmark_deps)
    target_link_libraries(brawlmark_all INTERFACE bm_core)
  elseif(libs)
    list(JOIN libs "," joined)
    target_link_libraries(brawlmark_all INTERFACE "$<LINK_GROUP:RESCAN,${joined}>")
    add_library(bm_layerhooks OBJECT ${hook_sources})
    target_link_libraries(bm_layerhooks PUBLIC brawlmark_options brawlmark_deps)
    target_sources(brawlmark_all INTERFACE $<TARGET_OBJECTS:bm_layerhooks>)
  endif()
  target_link_libraries(brawlmark_all INTERFACE brawlmark_options brawlmark_deps)
endfunction()
