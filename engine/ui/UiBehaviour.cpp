#include "engine/ui/UiBehaviour.hpp"

#include "engine/ui/RectTransform.hpp"

namespace engine {

RectTransform& UiBehaviour::rectTransform() const { return RectTransform::Of(gameObject()); }

}  // namespace engine
