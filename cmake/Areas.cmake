# One static library per source area (runtime/, runner/, graphics/...), built
# from every .cpp file below the area's folder. The entry point runner/main.cpp
# belongs to the executable, not to the library.
#
# With BRAWLMARK_SHARED_CORE every area goes into one shared library instead:
# the instrumented builds (sanitizers, fuzzing) would otherwise copy the whole
# runner into each test, tool and fuzz executable, several gigabytes in all.
function(brawlmark_add_areas)
  set(libs)
  set(all_sources)
  foreach(area IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${area})
      continue()
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${area}/*.cpp ${PROJECT_SOURCE_DIR}/${area}/*.c)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/runner/main.cpp)
    if(NOT sources)
      continue()
    endif()
    if(BRAWLMARK_SHARED_CORE)
      list(APPEND all_sources ${sources})
      continue()
    endif()
    add_library(bm_${area} STATIC ${sources})
    target_link_libraries(bm_${area} PUBLIC brawlmark_options brawlmark_deps)
    list(APPEND libs bm_${area})
  endforeach()
  add_library(brawlmark_all INTERFACE)
  if(BRAWLMARK_SHARED_CORE AND all_sources)
    add_library(bm_core SHARED ${all_sources})
    target_link_libraries(bm_core PUBLIC brawlmark_options brawlmark_deps)
    target_link_libraries(brawlmark_all INTERFACE bm_core)
  elseif(libs)
    list(JOIN libs "," joined)
    target_link_libraries(brawlmark_all INTERFACE "$<LINK_GROUP:RESCAN,${joined}>")
  endif()
  target_link_libraries(brawlmark_all INTERFACE brawlmark_options brawlmark_deps)
endfunction()
