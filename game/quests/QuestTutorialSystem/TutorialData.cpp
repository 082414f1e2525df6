/*
 * Turns tutorial step and path assets from JSON into the structs the tutorial runs on. LoadFolder
 * hands each asset to Parse, which wraps it in a DataReader and passes child readers down to the
 * condition and action parsers; an action that names a path loads it through LoadPath. Faulty
 * entries are reported and then dropped or replaced by a default, so one bad value does not cost
 * the whole step. A step or path asset that is not a JSON object gives null.
 */
#include "game/quests/QuestTutorialSystem/TutorialData.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"

namespace game {

namespace {

// Upper bound for the stored condition number. It must name the last enumerator, or a kind added
// after it would count as out of range.
constexpr int kLastConditionType = static_cast<int>(TutorialConditionType::KeyModeBattleCompletedAndReturnedToHub);

// A missing field gives an empty list. Dropped entries close the gap, so ["a", 5, "b"] becomes
// "a", "b" and later positions shift.
std::vector<std::string> Strings(const engine::DataReader& reader, const char* field) {
  std::vector<std::string> out;
  const engine::OrderedJson* array = reader.Array(field);
  if (!array) return out;
  for (const auto& value : *array) {
    if (value.is_string())
      out.push_back(value.get<std::string>());
    else
      reader.Error(field, "holds a value that is not text; it is left out");
  }
  return out;
}

// Accepts {"x":1,"y":2} as well as [1,2]. In the object form the fallback is passed per component:
// {"x":10} with fallback {0,50} is meant to read as {10,50}. An array must hold exactly two
// numbers, otherwise the whole fallback is used.
engine::Vector2 ReadVector2(const engine::DataReader& reader, const char* field, engine::Vector2 fallback) {
  if (!reader.Has(field)) return fallback;
  if (const engine::OrderedJson* object = reader.Object(field)) {
    // The child's entry name carries the field, so an error in a component can be traced to its
    // place in the asset.
    engine::DataReader v = reader.Child(*object, reader.entry() + "." + field);
    return {v.Float("x", fallback.x), v.Float("y", fallback.y)};
  }
  if (const engine::OrderedJson* array = reader.Array(field);
      array && array->size() == 2 && (*array)[0].is_number() && (*array)[1].is_number())
    return {(*array)[0].get<float>(), (*array)[1].get<float>()};
  reader.Error(field, "is not a vector {\"x\":..,\"y\":..}; the default is used");
  return fallback;
}

// A free-form parameter as a whole number: numbers round half to even, texts are parsed.
int ParameterValue(const engine::DataReader& reader, const engine::OrderedJson& value) {
  if (value.is_number_integer()) return value.get<int>();
  // Half to even means 2.5 gives 2 and 3.5 gives 4.
  if (value.is_number()) return engine::RoundToInt(value.get<double>());
  if (value.is_string())
    if (std::optional<int> parsed = engine::ParseInt(value.get<std::string>())) return *parsed;
  reader.Error("conditionParameters", "holds a value that is not a whole number; 0 is used");
  // A bad value becomes 0 and is not dropped, so the other parameters keep their positions: [1,
  // true, 3] reads as 1, 0, 3.
  return 0;
}

TutorialCondition ParseCondition(const engine::DataReader& reader) {
  TutorialCondition c;
  c.conditionType = static_cast<TutorialConditionType>(reader.Enum("conditionType", 0, kLastConditionType, 0));
  c.targetID = reader.String("targetID");
  // Without an array the optional stays unset; an empty array sets it to an empty vector, so
  // callers can tell the two apart.
  if (const engine::OrderedJson* array = reader.Array("conditionParameters")) {
    std::vector<int> values;
    for (const auto& v : *array) values.push_back(ParameterValue(reader, v));
    c.conditionParameters = std::move(values);
  }
  return c;
}

TutorialAction ParseAction(const engine::DataReader& reader) {
  TutorialAction a;
  // Read as a plain integer because the valid numbers have a gap, which the range check used for
  // conditionType cannot express.
  int type = reader.Int("actionType", 0);
  if (!IsTutorialActionType(type)) {
    reader.Error("actionType", "is " + std::to_string(type) + ", no action kind; the action does nothing");
    type = static_cast<int>(TutorialActionType::HighlightUI);
  }
  a.actionType = static_cast<TutorialActionType>(type);
  a.targetElementID = reader.String("targetElementID");
  // Texts are taken as they are, since dump would wrap them in quotes. Other values become their
  // JSON text: 5 gives "5" and true gives "true".
  if (const engine::OrderedJson* array = reader.Array("actionParameters"))
    for (const auto& v : *array) a.actionParameters.push_back(v.is_string() ? v.get<std::string>() : v.dump());
  a.useCustomPointerOffset = reader.Bool("useCustomPointerOffset");
  a.customPointerOffset = ReadVector2(reader, "customPointerOffset", {});
  a.useCustomPointerRotation = reader.Bool("useCustomPointerRotation");
  a.customPointerRotationZ = reader.Float("customPointerRotationZ");
  a.bubbleMessage = reader.String("bubbleMessage");
  // The same default as in TutorialAction, so an action without the field keeps an offset of {0,
  // 50}.
  a.bubbleOffset = ReadVector2(reader, "bubbleOffset", {0, 50});
  a.arrowDirection = static_cast<BubbleArrowDirection>(reader.Enum("arrowDirection", 0, 4, 0));
  std::string path = reader.String("tutorialPathAsset");
  // An empty name means the action uses no path and is not an error. A name that cannot be loaded
  // is reported, and the action stays with a null path.
  if (!path.empty()) {
    a.tutorialPathAsset = TutorialSteps::LoadPath(path);
    if (!a.tutorialPathAsset) reader.Error("tutorialPathAsset", "names no path asset '" + path + "'");
  }
  return a;
}

std::vector<TutorialAction> Actions(const engine::DataReader& reader, const char* field) {
  std::vector<TutorialAction> out;
  const engine::OrderedJson* array = reader.Array(field);
  if (!array) return out;
  // Counts by index so that messages and child names give the position in the asset, even after
  // earlier entries were left out.
  for (size_t i = 0; i < array->size(); ++i) {
    const auto& entry = (*array)[i];
    std::string where = reader.entry() + "." + field + "[" + std::to_string(i) + "]";
    if (!entry.is_object()) {
      reader.Error(field, "entry " + std::to_string(i) + " is not an object; it is left out");
      continue;
    }
    out.push_back(ParseAction(reader.Child(entry, where)));
  }
  return out;
}

}  // namespace

// Accepts 0 to 24, 100 and 101, so 25 to 99 are refused. A new action kind must be added here as
// well as to the enum, or ParseAction will reject it.
bool IsTutorialActionType(int value) { return (value >= 0 && value <= 24) || value == 100 || value == 101; }

bool TutorialSteps::EndsChain(const std::string& nextStepID) {
  if (nextStepID.empty()) return true;
  std::string upper = nextStepID;
  // The whole text is compared after upper-casing a copy: "None" ends the chain, while "NONE_2" is
  // an ordinary step id. The lambda takes unsigned char because toupper is undefined for negative
  // values.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  return upper == "NONE";
}

std::shared_ptr<TutorialStepData> TutorialSteps::Parse(const engine::OrderedJson& json, const std::string& assetName) {
  auto step = std::make_shared<TutorialStepData>();
  step->assetName = assetName;
  if (!json.is_object()) {
    engine::Log::Error("Tutorial step " + assetName + ": the asset is not an object; the step is left out");
    return nullptr;
  }
  engine::DataReader reader(json, assetName, "step");
  step->stepID = reader.String("stepID");
  // Reported but not fatal; the step is still returned and LoadFolder still lists it.
  if (step->stepID.empty()) reader.Error("stepID", "is empty; no lookup can find this step");
  step->tutorialMessages = Strings(reader, "tutorialMessages");
  step->onStepStartActions = Actions(reader, "onStepStartActions");
  step->questIDToStart = reader.String("questIDToStart");
  step->questIDsToStart = Strings(reader, "questIDsToStart");
  if (const engine::OrderedJson* array = reader.Array("nextStepConditions")) {
    for (size_t i = 0; i < array->size(); ++i) {
      if (!(*array)[i].is_object()) {
        reader.Error("nextStepConditions", "entry " + std::to_string(i) + " is not an object; it is left out");
        continue;
      }
      // The index comes from the asset's array, not from the list being built, so it stays right
      // after a skipped entry.
      step->nextStepConditions.push_back(
          ParseCondition(reader.Child((*array)[i], "step.nextStepConditions[" + std::to_string(i) + "]")));
    }
  }
  step->nextStepID = reader.String("nextStepID");
  step->onStepCompleteActions = Actions(reader, "onStepCompleteActions");
  step->isSkippable = reader.Bool("isSkippable");
  step->isCheckpoint = reader.Bool("isCheckpoint");
  step->continuouslySaveProgress = reader.Bool("continuouslySaveProgress");
  step->autoAdvanceAfterMessages = reader.Bool("autoAdvanceAfterMessages");
  step->delayStartActionsUntilAfterMessages = reader.Bool("delayStartActionsUntilAfterMessages");
  step->groupID = reader.String("groupID");
  step->customWindowDelay = reader.Float("customWindowDelay");
  return step;
}

TutorialStepList TutorialSteps::LoadFolder(const std::string& folder) {
  TutorialStepList steps;
  for (const engine::DataAsset& asset : engine::DataAssets::LoadFolder(folder)) {
    std::string name = asset.name;
    // "TutorialSteps/Intro" becomes "Intro"; a name without a slash is kept whole.
    if (size_t slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    // Parse gets the full asset name so its messages point at the file; the short name replaces it
    // on the step afterwards. Null steps are skipped, so the list holds no null pointers.
    if (std::shared_ptr<TutorialStepData> step = Parse(asset.json, asset.name)) {
      step->assetName = name;
      steps.push_back(std::move(step));
    }
  }
  return steps;
}

std::shared_ptr<TutorialPath> TutorialSteps::ParsePath(const engine::OrderedJson& json, const std::string& assetName) {
  if (!json.is_object()) {
    engine::Log::Error("Tutorial path " + assetName + ": the asset is not an object");
    return nullptr;
  }
  auto path = std::make_shared<TutorialPath>();
  path->assetName = assetName;
  engine::DataReader reader(json, assetName, "path");
  // The struct's own default is passed as the fallback for an asset that gives no pathName.
  path->pathName = reader.String("pathName", path->pathName);
  path->waypointIDs = Strings(reader, "waypointIDs");
  path->showIndicatorAtFinalWaypoint = reader.Bool("showIndicatorAtFinalWaypoint");
  return path;
}

std::shared_ptr<const TutorialPath> TutorialSteps::LoadPath(const std::string& name) {
  std::optional<engine::OrderedJson> json = engine::DataAssets::Load(name);
  // Callers get null both for an asset that did not load and, through ParsePath, for one that is
  // not an object.
  if (!json) return nullptr;
  return ParsePath(*json, name);
}

}  // namespace game
