// The README's controls table is the one the key bindings give: the game's table of controls, the
// engine's movement axes and the desktop platform's fullscreen keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/backend/sdl/SdlPlatform.hpp"
#include "engine/input/Input.hpp"
#include "game/characters/Player/Controls.hpp"

namespace {

// "space" -> "Space", "keypad enter" -> "Keypad Enter", "return" -> "Enter".
std::string KeyLabel(const std::string& key) {
  // This name is replaced as a whole; the loop below would have given "Return".
  if (key == "return") return "Enter";
  std::string label = key;
  bool wordStart = true;
  for (char& c : label) {
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char first.
    if (wordStart) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Set after the letter is handled, so it speaks for the next one: the space in "keypad enter"
    // makes the following "e" a capital.
    wordStart = c == ' ';
  }
  return label;
}

// An empty key list or pointer becomes a dash: action "Jump", no keys and pointer "Tap" give "|
// Jump | - | Tap |".
std::string Row(const std::string& action, const std::vector<std::string>& keys, const std::string& pointer) {
  std::string keyText;
  for (const std::string& k : keys) keyText += (keyText.empty() ? "" : ", ") + k;
  return "| " + action + " | " + (keyText.empty() ? "-" : keyText) + " | " + (pointer.empty() ? "-" : pointer) + " |";
}

// The table as the bindings give it, in README form.
std::string ExpectedTable() {
  std::string out = "| Action | Keyboard | Mouse or touch |\n|---|---|---|\n";
  for (const game::ControlBinding& c : game::Controls::Table()) {
    std::vector<std::string> labels;
    for (const std::string& k : c.keys) labels.push_back(KeyLabel(k));
    out += Row(c.action, labels, c.pointer) + "\n";
  }
  std::vector<std::string> fullscreen;
  for (const auto& chord : engine::SdlPlatform::FullscreenKeys())
    fullscreen.push_back((chord.alt ? "Alt+" : "") + KeyLabel(chord.key));
  // The platform handles these keys, not the game's table, so their row is added by hand and must
  // be the last one in the README.
  out += Row("Fullscreen", fullscreen, "") + "\n";
  return out;
}

// The lines of the README's "## Controls" section that belong to its table.
std::string ReadmeTable() {
  // If the file cannot be opened the loop ends at once and the result is empty, which fails the
  // comparison.
  std::ifstream in(std::string(RIFTWARDEN_DATA_DIR) + "/../README.md");
  std::string line, out;
  bool inSection = false;
  while (std::getline(in, line)) {
    // Each second-level heading sets the flag anew, so the section ends at the next one. A "### "
    // heading does not match, because its third character is not a space.
    if (line.rfind("## ", 0) == 0) inSection = line == "## Controls";
    else if (inSection && line.rfind("|", 0) == 0) out += line + "\n";
  }
  return out;
}

TEST(ControlsReadmeTest, TheReadmeTableIsTheOneTheBindingsGive) {
  EXPECT_EQ(ReadmeTable(), ExpectedTable()) << "Put this table under \"## Controls\" in README.md:\n"
                                            << ExpectedTable();
}

TEST(ControlsReadmeTest, TheMoveKeysAreExactlyTheEngineAxisKeys) {
  // Sets drop order and repeats, so only the choice of keys is compared.
  std::set<std::string> axisKeys;
  for (const char* axis : {"Horizontal", "Vertical"}) {
    const auto& keys = engine::Input::KeysOfAxis(axis);
    axisKeys.insert(keys.positive.begin(), keys.positive.end());
    axisKeys.insert(keys.negative.begin(), keys.negative.end());
  }
  const auto& table = game::Controls::Table();
  auto move = std::find_if(table.begin(), table.end(), [](const auto& c) { return c.action == "Move"; });
  ASSERT_NE(move, table.end());
  EXPECT_EQ(std::set<std::string>(move->keys.begin(), move->keys.end()), axisKeys);
}

TEST(ControlsReadmeTest, EachListedKeyIsAKeyOnlyOnce) {
  std::set<std::string> seen;
  for (const game::ControlBinding& c : game::Controls::Table())
    for (const std::string& k : c.keys) {
      // The check for repeats compares text, so two spellings of one key would slip past it
      // without this.
      EXPECT_EQ(k, engine::Input::NormalizeKey(k)) << c.action << " lists a key by a non-canonical name";
      EXPECT_TRUE(seen.insert(k).second) << "'" << k << "' is bound twice (" << c.action << ")";
    }
  for (const auto& chord : engine::SdlPlatform::FullscreenKeys()) {
    // A chord with Alt does not take the plain key, which the game may still bind.
    if (chord.alt) continue;
    EXPECT_FALSE(seen.count(chord.key)) << chord.key << " is taken by the platform for fullscreen";
  }
}

}  // namespace
