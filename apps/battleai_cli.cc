// battleai: command-line tools for the battle-logic layer.
#include <cstdio>

int main() {
  std::puts("battleai: no subcommand yet");
  return 1;
}
