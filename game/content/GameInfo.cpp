#include "game/content/GameInfo.hpp"
