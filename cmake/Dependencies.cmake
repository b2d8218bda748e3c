# Debian packages the runner links against (installed by scripts/setup).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(BM_DEPS REQUIRED IMPORTED_TARGET
  sdl2 epoxy libpng zlib json-c libzip freetype2 ogg vorbisidec openssl uuid)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
find_package(BZip2 REQUIRED)
# Box2D 2.4.1 as Debian builds it: its internal assertions stay on, so the
# physics glue checks every argument before it calls the library.
find_package(box2d 2.4 REQUIRED)
# Video playback (FFmpeg 5.1 as Debian packages it) and HTTP requests
# (libcurl): few games use them, and their libraries pull in about 130 more,
# so the runner opens them when a game first does (host/loader/LazyLibrary.h)
# and builds against their headers only. Tests that make video files link
# FFmpeg themselves.
pkg_check_modules(BM_VIDEO REQUIRED libavformat libavcodec libswscale libswresample libavutil)
pkg_check_modules(BM_HTTP REQUIRED libcurl)

add_library(brawlmark_deps INTERFACE)
target_link_libraries(brawlmark_deps INTERFACE
  PkgConfig::BM_DEPS JPEG::JPEG GIF::GIF BZip2::BZip2 box2d::box2d Threads::Threads ${CMAKE_DL_LIBS})
target_include_directories(brawlmark_deps INTERFACE ${BM_VIDEO_INCLUDE_DIRS} ${BM_HTTP_INCLUDE_DIRS})
