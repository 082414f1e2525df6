// The layered character pictures: every name the looks and the item catalogue use exists as a
// sheet in the right layer(s), the palette and sheet rules the character builder relies on hold,
// every part sits on the shared skeleton in every frame, and the animator data is complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/common/Image.hpp"

namespace {

using Json = nlohmann::json;

// A sheet is 4 columns (256 / 64) by 14 rows (896 / 64), which gives the 56 frames the skeleton
// test expects.
constexpr int kSheetW = 256, kSheetH = 896, kFrame = 64;
const std::string kDir = std::string(RIFTWARDEN_GENERATED_DIR) + "/characters";

Json ReadJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) return Json();
  // Exceptions are off, so bad JSON comes back discarded. It becomes null, like a missing file,
  // and SetUp reports both through is_object().
  Json j = Json::parse(in, nullptr, false);
  return j.is_discarded() ? Json() : j;
}

// The picture name of a part string ("Name#RRGGBB/h:s:v").
std::string PictureName(const std::string& part) { return part.substr(0, part.find_first_of("#/")); }

// Which layers a builder field asks with its string.
std::vector<std::string> LayersOfField(const std::string& field) {
  // One Body or Armor string dresses two layers, so its picture must exist in both; other fields
  // are named after their single layer.
  if (field == "Body") return {"Body", "Arms"};
  if (field == "Armor") return {"Armor", "Bracers"};
  return {field};
}

struct Point {
  float x = 0, y = 0;
};

// The two JSON files and the decoded sheets are static and shared by the whole suite, so a sheet
// that several tests ask for is decoded once. Tests should only read them, as a change would leak
// into the tests that run later.
class Characters : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    manifest_ = new Json(ReadJson(kDir + "/manifest.json"));
    presets_ = new Json(ReadJson(std::string(RIFTWARDEN_DATA_DIR) + "/data/CharacterPresets.json"));
    pictures_ = new std::map<std::string, tools::Image>();
  }
  static void TearDownTestSuite() {
    delete manifest_;
    delete presets_;
    delete pictures_;
    manifest_ = presets_ = nullptr;
    pictures_ = nullptr;
  }
  void SetUp() override {
    // A fatal failure here makes the test framework skip the test body, so the tests can index
    // "layers" and "presets" without checking again.
    ASSERT_TRUE(manifest_->is_object() && manifest_->contains("layers"))
        << "missing or unreadable " << kDir << "/manifest.json (did gen_characters run?)";
    ASSERT_TRUE(presets_->is_object() && presets_->contains("presets")) << "missing or unreadable CharacterPresets.json";
  }

  static const Json& Layer(const std::string& name) {
    // Static, because a reference is returned. An unknown layer then looks like one without
    // pictures: contains() is false and loops run zero times.
    static const Json none = Json::object();
    for (const auto& l : (*manifest_)["layers"])
      if (l.value("name", "") == name) return l["pictures"];
    return none;
  }

  // The sheet of a picture, or null (with the reason in `why`).
  static const tools::Image* Picture(const std::string& layer, const std::string& name, std::string& why) {
    const Json& pics = Layer(layer);
    if (!pics.contains(name)) {
      why = "\"" + name + "\" is not in layer " + layer;
      return nullptr;
    }
    // The layer is part of the key because names repeat across layers: "Head/Human" and
    // "Body/Human" are different sheets.
    std::string key = layer + "/" + name;
    auto it = pictures_->find(key);
    if (it == pictures_->end()) {
      tools::Image img;
      std::string file = kDir + "/" + pics[name].get<std::string>();
      if (!tools::Image::LoadPng(file, img)) {
        why = "\"" + name + "\" in layer " + layer + ": cannot read " + file;
        return nullptr;
      }
      // Map nodes do not move, so pointers handed out earlier stay valid as more sheets are added.
      // A file that cannot be read is not cached and is tried again on the next request.
      it = pictures_->emplace(key, std::move(img)).first;
    }
    // Checked on cached sheets too. Callers index pixels with kSheetW and kSheetH, so a sheet of
    // another size must never get past this point.
    if (it->second.Width() != kSheetW || it->second.Height() != kSheetH) {
      why = "\"" + name + "\" in layer " + layer + " is " + std::to_string(it->second.Width()) + "x" +
            std::to_string(it->second.Height()) + ", not 256x896";
      return nullptr;
    }
    return &it->second;
  }

  // Every (layer, picture) the looks, the hero template and the catalogue refer to.
  static std::vector<std::pair<std::string, std::string>> ReferencedPictures() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& preset : (*presets_)["presets"])
      for (const auto& [field, value] : preset["parts"].items()) {
        std::string name = PictureName(value.get<std::string>());
        // A part with nothing before its "#" or "/" names no picture and refers to no sheet.
        if (name.empty()) continue;
        for (const auto& layer : LayersOfField(field)) out.push_back({layer, name});
      }
    for (const char* name : {"BackSword", "SmallBackpack", "LeatherQuiver"}) out.push_back({"Back", name});
    for (const char* field : {"Head", "Ears", "Eyes", "Body"})
      for (const auto& layer : LayersOfField(field)) out.push_back({layer, "Human"});
    // The catalogue has two shapes: "Weapon" maps categories to plain names, while the other slots
    // list objects with a "name" and a "layer". That is why weapons have their own loop and are
    // skipped in the second one.
    const Json& items = (*manifest_)["items"];
    for (const auto& [category, names] : items["Weapon"].items())
      for (const auto& n : names) out.push_back({"Weapon", n.get<std::string>()});
    for (const auto& [slot, entries] : items.items()) {
      if (slot == "Weapon") continue;
      // The layer goes through LayersOfField as well, so an item in "Armor" also needs a "Bracers"
      // sheet.
      for (const auto& e : entries)
        for (const auto& layer : LayersOfField(e["layer"].get<std::string>()))
          out.push_back({layer, e["name"].get<std::string>()});
    }
    // unique() drops only neighbouring duplicates, hence the sort before it.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }

  static Point Anchor(const Json& frame, const char* key) {
    const Json& a = frame[key];
    return {a[0].get<float>(), a[1].get<float>()};
  }

  static Json* manifest_;
  static Json* presets_;
  static std::map<std::string, tools::Image>* pictures_;
};

Json* Characters::manifest_ = nullptr;
Json* Characters::presets_ = nullptr;
std::map<std::string, tools::Image>* Characters::pictures_ = nullptr;

// Opaque pixels of one frame, in frame coordinates.
struct FramePixels {
  // Relative to the frame's top-left corner with y down, so they compare directly with the
  // skeleton's points.
  std::vector<Point> points;
  bool Opaque(const tools::Image& img, int ox, int oy, int x, int y) const {
    if (x < 0 || y < 0 || x >= kFrame || y >= kFrame) return false;
    return img.Pixels()[size_t(oy + y) * kSheetW + ox + x].a != 0;
  }
};

// (ox, oy) is the frame's top-left pixel in the sheet. With origin (64, 832), frame pixel (3, 5)
// is read at index 837 * 256 + 67 = 214339. Any alpha above 0 counts as painted.
FramePixels Collect(const tools::Image& img, int ox, int oy) {
  FramePixels f;
  const auto& px = img.Pixels();
  for (int y = 0; y < kFrame; ++y)
    for (int x = 0; x < kFrame; ++x)
      if (px[size_t(oy + y) * kSheetW + ox + x].a != 0) f.points.push_back({float(x), float(y)});
  return f;
}

float Nearest(const FramePixels& f, Point p) {
  // Without points this huge value is returned, so an empty frame fails any radius test.
  float best = 1e9f;
  for (const auto& q : f.points) best = std::min(best, std::hypot(q.x - p.x, q.y - p.y));
  return best;
}

float Farthest(const FramePixels& f, Point p) {
  // Without points the answer is 0, which would pass any reach limit; CheckFrame therefore rejects
  // empty frames first.
  float worst = 0;
  for (const auto& q : f.points) worst = std::max(worst, std::hypot(q.x - p.x, q.y - p.y));
  return worst;
}

// Projects p onto the line and clamps to the segment's ends. For a = (0, 0) and b = (0, 10), the
// point (3, 4) gives t = 0.4 and distance 3, while (3, 14) clamps t from 1.4 to 1 and gives 5. A
// segment of no length measures the distance to a.
float SegmentDistance(Point p, Point a, Point b) {
  float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(p.x - (a.x + dx * t), p.y - (a.y + dy * t));
}

// Names and order are compared exactly, so adding or moving a layer means changing this list too.
TEST_F(Characters, LayersComeInTheBuildersDrawingOrder) {
  std::vector<std::string> names;
  for (const auto& l : (*manifest_)["layers"]) names.push_back(l.value("name", ""));
  EXPECT_EQ(names, (std::vector<std::string>{"Back", "Shield", "Body", "Arms", "Head", "Ears", "Armor", "Bracers", "Eyes",
                                             "Hair", "Cape", "Helmet", "Weapon", "Mask", "Horns"}));
  // The first name is the lowest row: "Death" covers pixel rows 832 to 895 and "Idle" rows 0 to
  // 63.
  EXPECT_EQ((*manifest_)["sheet"]["rowsFromBottom"],
            Json({"Death", "Block", "Fire2H", "Fire1H", "Shot", "Slash", "Jab", "Push", "Jump", "Climb", "Crawl", "Run",
                  "Ready", "Idle"}));
}

TEST_F(Characters, EveryReferencedNameIsASheetInItsLayers) {
  auto refs = ReferencedPictures();
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(refs.empty());
  for (const auto& [layer, name] : refs) {
    std::string why;
    EXPECT_NE(Picture(layer, name, why), nullptr) << why;
  }
}

TEST_F(Characters, PairedLayersHoldTheSameNames) {
  // The builder asks "Arms" with the Body string and "Bracers" with the Armor string.
  for (auto [a, b] : {std::pair{"Body", "Arms"}, std::pair{"Armor", "Bracers"}}) {
    // Both directions are needed, since one pass only finds names that the second layer lacks.
    for (auto [first, second] : {std::pair{a, b}, std::pair{b, a}})
      for (const auto& [name, file] : Layer(first).items())
        EXPECT_TRUE(Layer(second).contains(name)) << "\"" << name << "\" is in " << first << " but not in " << second;
  }
}

TEST_F(Characters, CatalogueOffersThreeOrMoreOfEverySlotAndWeaponCategory) {
  const Json& items = (*manifest_)["items"];
  // The empty default makes an absent category count as 0 and fail with its name in the message.
  for (const char* category : {"Sword", "Bow", "Staff"})
    EXPECT_GE(items["Weapon"].value(category, Json::array()).size(), 3u) << "weapon category " << category;
  for (const char* slot : {"Chest", "Head", "Shield", "Cape", "Back"})
    EXPECT_GE(items.value(slot, Json::array()).size(), 3u) << "slot " << slot;
}

TEST_F(Characters, PresetTintsHaveANeighbourOnEachSideInThePalette) {
  std::vector<std::string> palette = (*manifest_)["palette"].get<std::vector<std::string>>();
  EXPECT_EQ(palette.size(), 64u);
  EXPECT_EQ(std::set<std::string>(palette.begin(), palette.end()).size(), palette.size()) << "palette repeats a colour";
  // White is checked whether or not a preset uses it.
  std::set<std::string> tints = {"#FFFFFF"};
  for (const auto& preset : (*presets_)["presets"])
    for (const auto& [field, value] : preset["parts"].items()) {
      std::string part = value.get<std::string>();
      size_t hash = part.find('#');
      // Seven characters are the "#" and six digits; a shift after "/" is left out. Matching is by
      // text, so the letter case must equal the palette's.
      if (hash != std::string::npos) tints.insert(part.substr(hash, 7));
    }
  for (const char* t : {"#00CDF9", "#0098DC", "#C7CFDD", "#858585"}) EXPECT_TRUE(tints.count(t)) << t;
  for (const auto& tint : tints) {
    auto it = std::find(palette.begin(), palette.end(), tint);
    // Fatal, because it + 1 below is not valid on the end iterator.
    ASSERT_NE(it, palette.end()) << "tint " << tint << " is not in the palette";
    // Neighbours go by palette order, darker before and lighter after. Among 64 entries a tint
    // must sit at index 1 to 62.
    EXPECT_NE(it, palette.begin()) << "tint " << tint << " has no darker neighbour";
    EXPECT_NE(it + 1, palette.end()) << "tint " << tint << " has no lighter neighbour";
  }
}

// Seven characters and the terminator fill the buffer. Digits are upper case to match the text of
// the declared shades; alpha is dropped.
std::string Hex(tools::Rgba c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
  return buf;
}

TEST_F(Characters, SkinPicturesShowTheirThreeShadesInTheSampleFrame) {
  // A tinted skin picture is repainted from the three commonest colours of its bottom-left frame:
  // there must be three, and they must be the shades the picture is painted in.
  const Json& layers = (*manifest_)["layers"];
  for (const char* layer : {"Head", "Body", "Arms", "Hair"})
    for (const auto& [name, file] : Layer(layer).items()) {
      std::string why;
      const tools::Image* img = Picture(layer, name, why);
      ASSERT_NE(img, nullptr) << why;
      std::map<std::string, int> counts;
      // The bottom-left frame is pixel rows 832 to 895 and columns 0 to 63, the first frame of the
      // "Death" row.
      for (int y = kSheetH - kFrame; y < kSheetH; ++y)
        for (int x = 0; x < kFrame; ++x) {
          tools::Rgba c = img->Get(x, y);
          // Opaque black and white are not counted, so they cannot push a shade out of the top
          // three however common they are.
          if (c.a == 0 || c == tools::Rgba{0, 0, 0, 255} || c == tools::Rgba{255, 255, 255, 255}) continue;
          ++counts[Hex(c)];
        }
      EXPECT_GE(counts.size(), 3u) << layer << " \"" << name << "\"";
      std::vector<std::pair<int, std::string>> byCount;
      // Negated counts make an ascending sort put the commonest first: 120, 80, 40 and 10 sort as
      // -120, -80, -40, -10, and the first three are kept. Equal counts fall back to the order of
      // the hex text.
      for (const auto& [hex, n] : counts) byCount.push_back({-n, hex});
      std::sort(byCount.begin(), byCount.end());
      std::set<std::string> top;
      for (size_t i = 0; i < byCount.size() && i < 3; ++i) top.insert(byCount[i].second);
      std::set<std::string> declared;
      // A picture without a "shades" entry leaves this set empty, so the comparison below fails
      // for it.
      for (const auto& l : layers)
        if (l.value("name", "") == layer && l.contains("shades") && l["shades"].contains(name))
          for (const auto& h : l["shades"][name]) declared.insert(h.get<std::string>());
      // Both sides are sets, so the order in which shades are declared does not matter.
      EXPECT_EQ(top, declared) << layer << " \"" << name << "\": the commonest colours are not its skin shades";
    }
}

TEST_F(Characters, PicturesArePaintedInPaletteColoursOnly) {
  // Shifted looks snap back onto the palette; pictures painted in it keep their look untouched.
  std::vector<bool> inPalette(1 << 24, false);
  for (const auto& hex : (*manifest_)["palette"]) {
    tools::Rgba c = tools::Hex(hex.get<std::string>());
    // Red is the high byte: "#00CDF9" sets entry 0x00CDF9, which is 52729. The pixel loop must
    // build its index the same way.
    inPalette[size_t(c.r) << 16 | size_t(c.g) << 8 | c.b] = true;
  }
  for (const auto& l : (*manifest_)["layers"])
    for (const auto& [name, file] : l["pictures"].items()) {
      std::string why;
      const tools::Image* img = Picture(l["name"], name, why);
      ASSERT_NE(img, nullptr) << why;
      // Counted rather than expected per pixel, so a bad sheet gives one message for each kind of
      // fault.
      int stray = 0, partial = 0;
      for (const tools::Rgba& c : img->Pixels()) {
        // The colour stored under a fully transparent pixel is free to be anything.
        if (c.a == 0) continue;
        partial += c.a != 255;
        stray += !inPalette[size_t(c.r) << 16 | size_t(c.g) << 8 | c.b];
      }
      EXPECT_EQ(stray, 0) << l["name"].get<std::string>() << " \"" << name << "\" has colours outside the palette";
      EXPECT_EQ(partial, 0) << l["name"].get<std::string>() << " \"" << name << "\" has half-transparent pixels";
    }
}

TEST_F(Characters, TopLeftBlockOfEverySheetIsTransparent) {
  for (const auto& l : (*manifest_)["layers"])
    for (const auto& [name, file] : l["pictures"].items()) {
      std::string why;
      const tools::Image* img = Picture(l["name"], name, why);
      ASSERT_NE(img, nullptr) << why;
      int opaque = 0;
      // This is the upper left quarter of the first "Idle" frame, which no part may paint into.
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) opaque += img->Get(x, y).a != 0;
      EXPECT_EQ(opaque, 0) << l["name"].get<std::string>() << " \"" << name << "\"";
    }
}

// Checks one frame of one picture against the skeleton; returns what is wrong, or "".
std::string CheckFrame(const std::string& layer, const std::string& name, const FramePixels& f, const Json& bones) {
  auto P = [&](const char* k) {
    const Json& a = bones[k];
    return Point{a[0].get<float>(), a[1].get<float>()};
  };
  // This must come first, because reach() would accept a frame without pixels.
  if (f.points.empty()) return "is empty";
  Point head = P("head"), hip = P("hip"), neck = P("neck");
  const Point torso{(hip.x + neck.x) / 2, (hip.y + neck.y) / 2};
  // Asks for at least one painted pixel within r. Bone points can fall between pixels, where the
  // closest one is up to about 0.71 away, so a radius of 0.75 still accepts a pixel painted right
  // at the point.
  auto within = [&](const char* what, Point at, float r) -> std::string {
    float d = Nearest(f, at);
    return d <= r ? "" : std::string("is ") + std::to_string(d) + " px from the " + what;
  };
  // The opposite limit: no painted pixel may lie farther than r from the head point. Used after
  // within(), it catches parts that touch the right place but spread too far.
  auto reach = [&](float r) -> std::string {
    float d = Farthest(f, head);
    return d <= r ? "" : "reaches " + std::to_string(d) + " px from the head point";
  };
  if (layer == "Head") {
    // The skull is centred on the head point; snouts and horns may stick out.
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) {
        // Cuts the 7x7 block down to a disc of 29 pixels: (2, 2) gives 8 and is tested, (3, 1)
        // gives 10 and is skipped.
        if (dx * dx + dy * dy > 9) continue;
        // Rounding puts q on a whole pixel, so its nearest distance is 0 exactly when that pixel
        // is painted.
        Point q{std::round(head.x) + dx, std::round(head.y) + dy};
        if (Nearest(f, q) > 0.01f) return "leaves a hole in the skull around the head point";
      }
    if (name == "Human" || name == "HumanShadow") {
      // The centre is the middle of the bounding box, not the mean of the pixels: columns 22 to 41
      // give 31.5.
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (const auto& q : f.points) x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
      float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
      if (std::hypot(cx - head.x, cy - head.y) > 1.5f) return "is not centred on the head point";
    }
    return reach(10);
  }
  if (layer == "Body") {
    // The checks run in order and the first one that fails supplies the message.
    if (std::string e = within("torso centre", torso, 0.75f); !e.empty()) return e;
    if (std::string e = within("front ankle", P("ankleFront"), 1.5f); !e.empty()) return e;
    return within("back ankle", P("ankleBack"), 1.5f);
  }
  if (layer == "Arms") {
    // Only the front arm is tested; the back arm's position is not checked here.
    if (std::string e = within("front hand", P("handFront"), 0.75f); !e.empty()) return e;
    return within("front elbow", P("elbowFront"), 1.0f);
  }
  auto alongSegment = [&](Point a, Point b, float r, const char* what) -> std::string {
    // A single pixel close enough to the line will do.
    for (const auto& q : f.points)
      if (SegmentDistance(q, a, b) <= r) return "";
    return std::string("does not touch the ") + what;
  };
  // The near arm may hide part of a coat or a cape, never all of its line.
  if (layer == "Armor") return alongSegment(hip, neck, 2.5f, "spine");
  if (layer == "Cape") return alongSegment(P("back"), hip, 3.0f, "back");
  if (layer == "Bracers") {
    // The arm bends at the elbow, so it is measured as two segments and the nearer one counts.
    Point s = P("shoulderFront"), e = P("elbowFront"), h = P("handFront");
    for (const auto& q : f.points)
      if (std::min(SegmentDistance(q, s, e), SegmentDistance(q, e, h)) <= 2.0f) return "";
    return "does not touch the front arm";
  }
  if (layer == "Eyes") {
    if (std::string e = within("head point", head, 4.5f); !e.empty()) return e;
    return reach(6);
  }
  // Ears have no minimum closeness to the head point, only an outer limit.
  if (layer == "Ears") return reach(10);
  if (layer == "Hair" || layer == "Mask") {
    if (std::string e = within("head point", head, 6.0f); !e.empty()) return e;
    return reach(11);
  }
  if (layer == "Helmet" || layer == "Horns") {
    if (std::string e = within("head point", head, 6.0f); !e.empty()) return e;
    // Helmets and horns may stick out 2 px farther than hair and masks.
    return reach(13);
  }
  // Only the grip is tied down, so a weapon may be of any length.
  if (layer == "Weapon") return within("grip", P("grip"), 2.0f);
  if (layer == "Shield") return within("shield anchor", P("shield"), 2.0f);
  if (layer == "Back") return within("back anchor", P("back"), 3.0f);
  // A layer without a branch above passes as long as it is not empty, so a new layer needs its own
  // rule here.
  return "";
}

TEST_F(Characters, EveryPartSitsOnTheSkeletonInEveryFrame) {
  const Json& frames = (*manifest_)["skeleton"]["frames"];
  ASSERT_EQ(frames.size(), 56u);
  for (const auto& l : (*manifest_)["layers"])
    for (const auto& [name, file] : l["pictures"].items()) {
    const std::string layer = l["name"].get<std::string>();
    std::string why;
    const tools::Image* img = Picture(layer, name, why);
    ASSERT_NE(img, nullptr) << why;
    int failures = 0;
    for (const auto& [key, bones] : frames.items()) {
      // The origin is in sheet pixels, while the other bone points are relative to it.
      int ox = bones["origin"][0].get<int>(), oy = bones["origin"][1].get<int>();
      FramePixels f = Collect(*img, ox, oy);
      std::string wrong = CheckFrame(layer, name, f, bones);
      // The counter rises only for bad frames, and after three messages the rest of that picture's
      // frames stay quiet.
      if (!wrong.empty() && failures++ < 3) ADD_FAILURE() << layer << " \"" << name << "\" frame " << key << " " << wrong;
    }
    }
}

TEST_F(Characters, AnimatorDataCoversEveryStateTriggerAndEvent) {
  Json anim = ReadJson(std::string(RIFTWARDEN_DATA_DIR) + "/data/animations/Character.json");
  ASSERT_TRUE(anim.is_object()) << "missing or unreadable animations/Character.json";
  EXPECT_EQ(anim["bools"], Json({"Idle", "Ready", "Walking", "Running", "Crawling", "Jumping", "Climbing", "Blocking", "Dead"}));
  std::set<std::string> rows;
  for (const auto& r : (*manifest_)["sheet"]["rowsFromBottom"]) rows.insert(r.get<std::string>());
  std::map<std::string, Json> clips;
  // This loop fills the clips map that the state and trigger checks below look names up in, so it
  // has to run first.
  for (const auto& c : anim["clips"]) {
    std::string name = c.value("name", "");
    SCOPED_TRACE("clip " + name);
    EXPECT_TRUE(rows.count(c.value("row", ""))) << "row " << c.value("row", "");
    ASSERT_TRUE(c["frames"].is_array() && c["durations"].is_array());
    EXPECT_FALSE(c["frames"].empty());
    EXPECT_EQ(c["frames"].size(), c["durations"].size());
    // A frame number is a column of the clip's row, and a sheet has four columns.
    for (const auto& f : c["frames"]) EXPECT_TRUE(f.get<int>() >= 0 && f.get<int>() < 4);
    for (const auto& d : c["durations"]) EXPECT_GT(d.get<double>(), 0.0);
    // An event's frame is a position in the clip's own frame list, not a sheet column: a clip of
    // three frames allows 0, 1 and 2.
    for (const auto& e : c["events"]) EXPECT_LT(e["frame"].get<size_t>(), c["frames"].size());
    clips[name] = c;
  }
  std::set<std::string> bools;
  for (const auto& s : anim["states"]) {
    bools.insert(s.value("bool", ""));
    EXPECT_TRUE(clips.count(s.value("clip", ""))) << "state " << s.value("bool", "") << " plays a missing clip";
  }
  // Being a set, it counts a bool used by two states once, so all nine must be different.
  EXPECT_EQ(bools.size(), 9u);
  EXPECT_TRUE(clips.count(anim.value("defaultState", ""))) << "default state clip";
  std::set<std::string> triggers;
  for (const auto& t : anim["triggers"]) {
    triggers.insert(t.value("trigger", ""));
    EXPECT_TRUE(clips.count(t.value("clip", ""))) << "trigger " << t.value("trigger", "") << " plays a missing clip";
  }
  for (const char* t : {"Hit", "Heal", "Slash", "Jab", "Shot", "Push", "Cast", "Death"}) EXPECT_TRUE(triggers.count(t)) << t;
  auto calls = [&](const std::string& clip, const std::string& op) {
    // A clip that does not exist becomes an empty entry here and has no events, so the answer is
    // false.
    for (const auto& e : clips[clip]["events"])
      if (e.value("call", "") == op) return true;
    return false;
  };
  for (const char* attack : {"Slash", "Shot", "Push", "Jab"})
    EXPECT_TRUE(calls(attack, "OnAttackAnimationEvent")) << attack << " lands no hit";
  EXPECT_TRUE(calls("Run", "PlayFootstepSound"));
  EXPECT_EQ(clips["Death"].value("endEvents", Json::array()), Json({"Death"}));
  // The default is true, so the clip must say outright that it does not loop.
  EXPECT_FALSE(clips["Death"].value("loop", true));
}

}  // namespace
