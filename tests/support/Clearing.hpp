#pragma once
// A walled forest clearing of the battle scene's size, the same on every run: ground, walls,
// flowers and props, for pictures of what happens in a battle without a generated level.
namespace engine {
class World;
}

namespace testsupport {

void BuildClearing(engine::World& world);

}  // namespace testsupport
