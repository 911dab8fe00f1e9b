# libpng as a static library, from Debian's source package (scripts/build-windows fetches it into
# TRESSEL_LIBPNG_SOURCE_DIR): its 15 library sources and the prebuilt configuration header.
# Provides PNG::PNG, the target the Linux build gets from find_package(PNG).

set(TRESSEL_LIBPNG_SOURCE_DIR "" CACHE PATH "Unpacked libpng source package (scripts/build-windows)")
if(NOT EXISTS "${TRESSEL_LIBPNG_SOURCE_DIR}/png.h")
  message(FATAL_ERROR "TRESSEL_LIBPNG_SOURCE_DIR does not hold libpng's sources; "
                      "scripts/build-windows fetches them")
endif()

set(libpng_config_dir ${CMAKE_BINARY_DIR}/libpng)
configure_file(${TRESSEL_LIBPNG_SOURCE_DIR}/scripts/pnglibconf.h.prebuilt
               ${libpng_config_dir}/pnglibconf.h COPYONLY)

set(libpng_sources png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset
                   pngtrans pngwio pngwrite pngwtran pngwutil)
list(TRANSFORM libpng_sources PREPEND ${TRESSEL_LIBPNG_SOURCE_DIR}/)
list(TRANSFORM libpng_sources APPEND .c)
add_library(png_static STATIC ${libpng_sources})
# Its own code, not ours: built without the project's warnings.
target_compile_options(png_static PRIVATE -w)
target_include_directories(png_static SYSTEM PUBLIC ${TRESSEL_LIBPNG_SOURCE_DIR} ${libpng_config_dir})
target_link_libraries(png_static PUBLIC ZLIB::ZLIB)
add_library(PNG::PNG ALIAS png_static)
