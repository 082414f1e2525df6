#pragma once
// An amount of one resource waiting in the arena's reward chest; one entry per resource.
namespace game {

class ResourceData;

struct AccumulatedResourceReward {
  const ResourceData* resourceData = nullptr;
  int amount = 0;
};

}  // namespace game
