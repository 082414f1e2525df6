/*
 * Keeps a line, and optionally a row of link sprites, stretched between two objects whose
 * references are set from outside. Update checks that both still exist, then calls Refresh, which
 * places the line's ends and hands the same two points to LayLinks. The sprites stay in links_ and
 * are reused from frame to frame.
 */
#include "game/allies/ChainEffect.hpp"

#include <cmath>

#include "engine/core/World.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/art/EffectArt.hpp"

namespace game {

using engine::GameObject;
using engine::Vector3;

void ChainEffect::Awake() {
  if (!lineRenderer) lineRenderer = GetComponent<engine::LineRenderer>();
}

void ChainEffect::Update() {
  GameObject* from = source.Get();
  GameObject* to = target.Get();
  if (!from || !to || from->IsDestroyed() || to->IsDestroyed()) {
    world().Destroy(&gameObject());
    return;
  }
  Refresh();
}

void ChainEffect::Refresh() {
  GameObject* from = source.Get();
  GameObject* to = target.Get();
  if (!from || !to) return;
  const Vector3 a = from->transform().position();
  const Vector3 b = to->transform().position();
  if (engine::LineRenderer* line = lineRenderer.Get()) {
    if (line->positionCount() < 2) line->SetPositionCount(2);
    line->SetPosition(0, a);
    line->SetPosition(1, b);
  }
  if (!linkPicture.empty()) LayLinks(a, b);
}

void ChainEffect::LayLinks(Vector3 from, Vector3 to) {
  const engine::Vector2 d = to.xy() - from.xy();
  const float length = d.Length();
  const float step = linkLength > 0.05f ? linkLength : 0.05f;
  // A chain across the whole level would need hundreds of links; the range keeps it short.
  const size_t wanted = std::min<size_t>(static_cast<size_t>(length / step), 64);
  // The list grows to the longest chain so far and does not shrink; spare links are switched off
  // below, so a chain that shortens and stretches again creates no new objects.
  while (links_.size() < wanted) {
    GameObject* link = world().CreateObject("Link", &transform());
    link->transform().SetLocalScale({linkScale, linkScale, 1});
    auto* r = link->AddComponent<engine::SpriteRenderer>();
    r->sprite = EffectArt::Get(linkPicture);
    r->sortingOrder = linkSortingOrder;
    links_.emplace_back(r);
  }
  const float degrees = std::atan2(d.y, d.x) * 57.29578f;
  for (size_t i = 0; i < links_.size(); ++i) {
    engine::SpriteRenderer* r = links_[i].Get();
    if (!r) continue;
    const bool shown = i < wanted;
    r->gameObject().SetActive(shown);
    if (!shown) continue;
    // Centres each link in its own stretch: with a step of 0.5 and a length of 2 the links sit at
    // 0.25, 0.75, 1.25 and 1.75. A zero length divides by 1 instead.
    const float t = (static_cast<float>(i) + 0.5f) * step / (length > 0 ? length : 1);
    const Vector3 at{from.x + d.x * t, from.y + d.y * t, 0};
    r->transform().SetPosition(at);
    r->transform().SetRotation(degrees);
  }
}

}  // namespace game
