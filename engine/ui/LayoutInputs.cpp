/*
 * Flattens what a layout pass reads into a list of 64-bit words, and later walks the live objects
 * again to compare them word by word. LayoutWalk serves both modes: recording appends each word,
 * checking advances a position and gives up at the first mismatch. The words carry no tags, so
 * their order is the only structure, and a record must be checked by the counterpart of the call
 * that made it (subtree or canvas object). A layout type outside the known set marks the record,
 * which makes later checks of it fail.
 */
#include "engine/ui/LayoutInputs.hpp"

#include <bit>
#include <cstring>
#include <string>
#include <typeinfo>

#include "engine/core/GameObject.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/ContentSizeFitter.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/ILayoutController.hpp"
#include "engine/ui/ILayoutElement.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutElement.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"

namespace engine {

namespace {

// What a component is to the layout. Decided once per component when recording (the check finds
// the same component, by address and creation order, and reuses it).
enum class Kind : uint64_t { Other, Rect, Canvas, Text, Image, Element, LineGroup, Grid, Fitter, Unknown };

// Compares exact types first, so the kind returned makes the static_casts in Fields valid. A class
// derived from LayoutElement therefore ends as Unknown, not as Element.
Kind Classify(const Component& c) {
  const std::type_info& t = typeid(c);
  if (t == typeid(RectTransform)) return Kind::Rect;
  if (t == typeid(Text)) return Kind::Text;
  if (t == typeid(Image)) return Kind::Image;
  if (t == typeid(LayoutElement)) return Kind::Element;
  if (t == typeid(HorizontalLayoutGroup) || t == typeid(VerticalLayoutGroup)) return Kind::LineGroup;
  if (t == typeid(GridLayoutGroup)) return Kind::Grid;
  if (t == typeid(ContentSizeFitter)) return Kind::Fitter;
  if (t == typeid(Canvas)) return Kind::Canvas;
  // A type derived from one of these, or another size reporter or controller, may read anything.
  if (dynamic_cast<const ILayoutElement*>(&c) || dynamic_cast<const ILayoutController*>(&c) ||
      dynamic_cast<const RectTransform*>(&c) || dynamic_cast<const Canvas*>(&c))
    return Kind::Unknown;
  return Kind::Other;
}

// Floats are compared by bit pattern: 0 and -0 count as different, while a NaN that stays the same
// counts as unchanged and does not force a new pass every time.
uint64_t Bits(float v) { return std::bit_cast<uint32_t>(v); }
// The float overload already returns 64 bits, so the shift loses nothing: x fills the upper half,
// y the lower.
uint64_t Bits(Vector2 v) { return Bits(v.x) << 32 | Bits(v.y); }
uint64_t Bits(const void* p) { return reinterpret_cast<uintptr_t>(p); }

}  // namespace

// Records into, or checks against, one LayoutInputs.
class LayoutWalk {
 public:
  // Recording starts the record over, so words of an earlier walk do not mix in. Checking has
  // failed before it begins when nothing was recorded or an unknown type was met.
  LayoutWalk(LayoutInputs& in, bool checking) : in_(in), checking_(checking) {
    if (!checking_) {
      in_.words_.clear();
      in_.unknown_ = false;
      in_.recorded_ = true;
    } else {
      ok_ = in_.recorded_ && !in_.unknown_;
    }
  }
  bool ok() const { return ok_; }
  // Checking: everything recorded was met, nothing more.
  bool Same() const { return ok_ && pos_ == in_.words_.size(); }

  // After a mismatch ok_ stays false and pos_ stands still, so further calls change nothing.
  // Running past the end of the record is a mismatch too, which covers objects that have gained
  // something.
  void Put(uint64_t w) {
    if (!checking_) {
      in_.words_.push_back(w);
    } else if (ok_ && pos_ < in_.words_.size() && in_.words_[pos_] == w) {
      ++pos_;
    } else {
      ok_ = false;
    }
  }
  void Put(float v) { Put(Bits(v)); }
  void Put(Vector2 v) { Put(Bits(v)); }
  void Put(bool v) { Put(static_cast<uint64_t>(v)); }
  void Put(int v) { Put(static_cast<uint64_t>(static_cast<int64_t>(v))); }
  void Put(const void* p) { Put(Bits(p)); }
  template <class E>
    requires std::is_enum_v<E>
  void Put(E e) {
    Put(static_cast<uint64_t>(e));
  }
  // The length goes first, then eight bytes per word, the last word padded with zeros: a text of
  // 10 bytes takes three words. Without the length, a text ending in zero bytes could look like a
  // shorter one.
  void Put(const std::string& s) {
    Put(static_cast<uint64_t>(s.size()));
    for (size_t i = 0; i < s.size() && ok_; i += 8) {
      uint64_t w = 0;
      std::memcpy(&w, s.data() + i, std::min<size_t>(8, s.size() - i));
      Put(w);
    }
  }

  // The object's flags and, when a pass would lay it out, its components and children.
  void Object(GameObject& go, bool laidOut, bool descend) {
    // Bit 0 is the object's own active flag, bit 1 destroyed, bit 2 laid out, so an ordinary
    // visible object gives 5. The first and last can differ at the top of a walk, where an
    // inactive ancestor hides an object that is itself active.
    Put(static_cast<uint64_t>(go.activeSelf()) | static_cast<uint64_t>(go.IsDestroyed()) << 1 |
        static_cast<uint64_t>(laidOut) << 2);
    if (!laidOut || !ok_) return;
    Components(go);
    // RectTransform's mapping to pixels uses only x and y of the scale, so z is left out.
    Vector3 scale = go.transform().localScale();
    Put(Vector2{scale.x, scale.y});
    const std::vector<Transform*>& children = go.transform().children();
    Put(static_cast<uint64_t>(children.size()));
    // The whole list of children is compared before any of them is entered, so a reordered, added
    // or removed child ends the check early. The instance id also tells apart a new object that
    // reuses an old address.
    for (Transform* child : children) {
      Put(child);
      Put(child->gameObject().GetInstanceID());
    }
    if (!descend) return;
    // A pass visits a child when it is active in the hierarchy; under an active parent that is its own flag.
    for (Transform* child : children) {
      if (!ok_) return;
      GameObject& c = child->gameObject();
      Object(c, c.activeSelf(), true);
    }
  }

  // Whether a component of the last recorded or checked object sizes or places rectangles.
  bool sawController = false;

 private:
  void Components(GameObject& go) {
    const auto& components = go.components();
    Put(static_cast<uint64_t>(components.size()));
    for (const auto& owned : components) {
      Component& c = *owned;
      Put(&c);
      // The two low bits hold the flags and the creation order sits above them: order 5, enabled
      // and not being destroyed, gives 21.
      Put(c.creationOrder() << 2 | static_cast<uint64_t>(c.enabled()) | static_cast<uint64_t>(c.destroyRequested()) << 1);
      // Stops before the kind is taken from the record: Fields casts by that kind, which is valid
      // only for the very component that was classified.
      if (!ok_) return;
      Kind kind;
      if (checking_) {
        // The kind is read directly instead of through Put, so it needs its own check against the
        // end of the record.
        if (pos_ >= in_.words_.size()) {
          ok_ = false;
          return;
        }
        kind = static_cast<Kind>(in_.words_[pos_++]);  // the same component as recorded
      } else {
        kind = Classify(c);
        Put(kind);
      }
      // The flag adds up over a whole walk and ignores whether the component is enabled;
      // RecordCanvasObject reads it after visiting a single object. An Unknown component counts as
      // a controller, so its canvas is laid out as a whole.
      if (kind == Kind::LineGroup || kind == Kind::Grid || kind == Kind::Fitter || kind == Kind::Unknown)
        sawController = true;
      Fields(c, kind);
    }
  }

  // A field that starts to affect layout has to be added here, or changes to it go unnoticed. One
  // case serves both recording and checking, so the order within it is free.
  void Fields(Component& c, Kind kind) {
    switch (kind) {
      case Kind::Other:
        return;
      case Kind::Rect: {
        auto& r = static_cast<RectTransform&>(c);
        Put(r.anchorMin);
        Put(r.anchorMax);
        Put(r.pivot);
        Put(r.sizeDelta);
        Put(r.anchoredPosition);
        return;
      }
      case Kind::Canvas: {
        auto& canvas = static_cast<Canvas&>(c);
        Put(canvas.scaleMode);
        Put(canvas.referenceResolution);
        Put(canvas.matchWidthOrHeight);
        Put(canvas.constantScaleFactor);
        Put(canvas.integerScale);
        return;
      }
      case Kind::Text: {
        auto& t = static_cast<Text&>(c);
        // A text without a font records the default font's address, so replacing the default
        // counts as a change.
        Put(t.font ? t.font.get() : DefaultFont());
        Put(t.fontSize);
        Put(t.fontStyle);
        Put(t.alignment);
        Put(t.horizontalOverflow);
        Put(t.verticalOverflow);
        Put(t.lineSpacing);
        Put(t.supportRichText);
        Put(t.convertEscapedNewlines);
        Put(t.text);
        return;
      }
      case Kind::Image: {
        auto& image = static_cast<Image&>(c);
        const SpritePtr& sprite = image.activeSprite();
        Put(sprite.get());
        // The address alone would not show that the same sprite now has another size. Without a
        // sprite the null address stands by itself.
        if (sprite) Put(Vector2{sprite->rect.width, sprite->rect.height});
        Put(image.pixelsPerUnitMultiplier);
        return;
      }
      case Kind::Element: {
        auto& e = static_cast<LayoutElement&>(c);
        Put(e.ignoreLayout);
        Put(Vector2{e.minWidthValue, e.minHeightValue});
        Put(Vector2{e.preferredWidthValue, e.preferredHeightValue});
        Put(Vector2{e.flexibleWidthValue, e.flexibleHeightValue});
        Put(e.priority);
        return;
      }
      case Kind::LineGroup: {
        // Horizontal and vertical groups share this base, so one cast serves both kinds.
        auto& g = static_cast<HorizontalOrVerticalLayoutGroup&>(c);
        Group(g);
        Put(g.spacing);
        Put(static_cast<uint64_t>(g.childForceExpandWidth) | static_cast<uint64_t>(g.childForceExpandHeight) << 1 |
            static_cast<uint64_t>(g.childControlWidth) << 2 | static_cast<uint64_t>(g.childControlHeight) << 3);
        return;
      }
      case Kind::Grid: {
        auto& g = static_cast<GridLayoutGroup&>(c);
        Group(g);
        Put(g.cellSize);
        Put(g.spacing);
        Put(g.startCorner);
        Put(g.startAxis);
        Put(g.constraint);
        Put(g.constraintCount);
        return;
      }
      case Kind::Fitter: {
        auto& f = static_cast<ContentSizeFitter&>(c);
        Put(f.horizontalFit);
        Put(f.verticalFit);
        return;
      }
      case Kind::Unknown:
        // The mark left while recording makes the next check fail in the LayoutWalk constructor,
        // before it reads any object. A failure here ends a check directly.
        if (checking_)
          ok_ = false;
        else
          in_.unknown_ = true;
        return;
    }
  }

  void Group(const LayoutGroup& g) {
    Put(Vector2{g.padding.left, g.padding.right});
    Put(Vector2{g.padding.top, g.padding.bottom});
    Put(g.childAlignment);
  }

  // The font found is kept for the rest of the walk, which spares a lookup for each further text
  // without a font.
  const Font* DefaultFont() {
    if (!defaultFont_) defaultFont_ = Font::Default().get();
    return defaultFont_;
  }

  LayoutInputs& in_;
  bool checking_;
  bool ok_ = true;
  // Index of the next word to compare; recording leaves it at 0.
  size_t pos_ = 0;
  const Font* defaultFont_ = nullptr;
};

void LayoutInputs::RecordSubtree(GameObject& object) {
  LayoutWalk walk(*this, false);
  // The top object needs its state in the hierarchy because its ancestors are not part of the
  // walk; below it, each object's own flag is enough.
  walk.Object(object, object.activeInHierarchy(), true);
}

bool LayoutInputs::SubtreeUnchanged(GameObject& object) {
  LayoutWalk walk(*this, true);
  walk.Object(object, object.activeInHierarchy(), true);
  return walk.Same();
}

namespace {
void CanvasObject(LayoutWalk& walk, const Canvas& canvas) {
  GameObject& go = canvas.gameObject();
  walk.Put(&canvas);
  walk.Put(canvas.creationOrder());
  walk.Put(&go);
  walk.Put(go.GetInstanceID());
  // The root rectangle is worked out from the screen size, so a resize must count as a change. The
  // height is narrowed to 32 bits first, which keeps a negative value from overwriting the width
  // in the upper half.
  walk.Put(static_cast<uint64_t>(Screen::width()) << 32 | static_cast<uint32_t>(Screen::height()));
  walk.Object(go, go.activeInHierarchy(), false);
}
}  // namespace

bool LayoutInputs::RecordCanvasObject(const Canvas& canvas) {
  LayoutWalk walk(*this, false);
  CanvasObject(walk, canvas);
  return walk.sawController;
}

bool LayoutInputs::CanvasObjectUnchanged(const Canvas& canvas) {
  LayoutWalk walk(*this, true);
  CanvasObject(walk, canvas);
  return walk.Same();
}

}  // namespace engine
