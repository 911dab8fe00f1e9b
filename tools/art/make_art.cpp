// tressel-art: draws the editor bitmaps and writes them as PNG files.
//
//   tressel-art [FOLDER]
//
// FOLDER defaults to resources/img of the source tree this program was built from. The
// output is the same bytes on every run, so the committed images change only when the art
// does.

#include "tools/art/ArtImages.h"

#include <cstdio>
#include <string>

#ifndef TRESSEL_ART_DEFAULT_DIR
#define TRESSEL_ART_DEFAULT_DIR "resources/img"
#endif

int main(int argc, char** argv) {
  if (argc > 2 ||
      (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
    std::fprintf(stderr,
                 "usage: tressel-art [FOLDER]\n"
                 "writes the editor bitmaps into FOLDER (default: %s)\n",
                 TRESSEL_ART_DEFAULT_DIR);
    return argc > 2 ? 2 : 0;
  }
  const std::string dir = argc == 2 ? argv[1] : TRESSEL_ART_DEFAULT_DIR;
  std::string error;
  if (!art::WriteArt(dir, error)) {
    std::fprintf(stderr, "tressel-art: %s\n", error.c_str());
    return 1;
  }
  for (const art::ArtImage& image : art::ArtImages()) {
    std::printf("%s/%s\n", dir.c_str(), image.fileName);
  }
  return 0;
}
