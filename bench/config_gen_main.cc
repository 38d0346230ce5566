// Writes a large generated configuration (the eleven tables) into a folder,
// for trying the command-line tools and boot on realistic sizes.
// Usage: config_gen <folder> [scale]   (scale 1 is about 34 MB)
#include <cstdio>
#include <string>

#include "config_gen.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder> [scale]\n", argv[0]);
    return 2;
  }
  const double scale = argc > 2 ? std::stod(argv[2]) : 1.0;
  battleai::bench::ConfigGenerator gen(scale);
  const std::size_t bytes = gen.write(argv[1]);
  std::printf("wrote %.1f MB of configuration to %s\n", static_cast<double>(bytes) / 1e6, argv[1]);
  return 0;
}
