# Debian packages the runner links against (installed by scripts/setup).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(BM_DEPS REQUIRED IMPORTED_TARGET
  sdl2 epoxy libpng zlib json-c libzip freetype2 ogg vorbisidec libcurl openssl uuid)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
find_package(BZip2 REQUIRED)
# Box2D 2.4.1 as Debian builds it: its internal assertions stay on, so the
# physics glue checks every argument before it calls the library.
find_package(box2d 2.4 REQUIRED)
# Video playback: FFmpeg 5.1 as Debian packages it. Its headers lie in the
# compiler's own search path, so only the libraries are taken.
pkg_check_modules(BM_VIDEO REQUIRED libavformat libavcodec libswscale libswresample libavutil)

add_library(brawlmark_deps INTERFACE)
target_link_libraries(brawlmark_deps INTERFACE
  PkgConfig::BM_DEPS JPEG::JPEG GIF::GIF BZip2::BZip2 box2d::box2d ${BM_VIDEO_LINK_LIBRARIES} Threads::Threads ${CMAKE_DL_LIBS})
