#include <cstdio>

#include "game/content/GameInfo.hpp"

int main() {
  std::printf("%s\n", game::kGameTitle);
  return 0;
}
