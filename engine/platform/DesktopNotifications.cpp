/*
 * Holds notification channels and pending reminders in memory and mirrors them to a JSON file. The
 * constructor loads the file, and calls that change the lists rewrite it whole through Persist.
 * The id counter is stored along with them, so ids go on rising after a restart. Nothing here
 * fires a reminder; its time matters only when RemoveDisplayed compares it with the clock.
 */
#include "engine/platform/DesktopNotifications.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/platform/AtomicFile.hpp"

namespace engine {

namespace {

// The fireTimeLocal text is not read back: Load rebuilds the time from fireTimeUnix and
// utcOffsetSeconds. Microseconds are therefore lost in a restart.
Json ToJson(const DesktopNotifications::Scheduled& s) {
  const LocalNotification& n = s.notification;
  return Json{{"id", s.id},
                     {"channelId", n.channelId},
                     {"title", n.title},
                     {"text", n.text},
                     {"smallIcon", n.smallIcon},
                     {"largeIcon", n.largeIcon},
                     {"fireTimeLocal", n.fireTimeLocal.ToIsoString()},
                     {"fireTimeUnix", n.fireTimeLocal.unixSeconds},
                     {"utcOffsetSeconds", n.fireTimeLocal.utcOffsetSeconds},
                     {"bigTextStyle", n.bigTextStyle},
                     {"autoCancel", n.autoCancel}};
}

// A missing or mistyped field gives an empty string, so one bad field does not cost the whole
// record. Integer and Flag fall back to 0 and false in the same way.
std::string Text(const Json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int64_t Integer(const Json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

bool Flag(const Json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

// Load needs file_, which is set in the initialiser list before the body runs.
DesktopNotifications::DesktopNotifications(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void DesktopNotifications::Load() {
  if (!AtomicFile::Exists(file_)) return;
  auto text = AtomicFile::Read(file_);
  auto parsed = text ? JsonText::Parse(text.Value()) : Result<Json>(Failure{text.Error()});
  if (!parsed || !parsed.Value().is_object()) {
    // The unreadable file is moved away because the next Persist writes to the same path.
    auto aside = AtomicFile::SetAside(file_);
    Log::Error("Notifications: the record \"" + file_.string() + "\" is unreadable; " +
               (aside ? "kept as \"" + aside.Value().string() + "\"" : aside.Error()) + ", starting empty.");
    return;
  }
  const Json& root = parsed.Value();
  // A missing counter reads as 0 and is raised to 1, the first id handed out.
  nextId_ = static_cast<int>(std::max<int64_t>(1, Integer(root, "nextId")));
  if (auto it = root.find("channels"); it != root.end() && it->is_array())
    for (auto& c : *it)
      if (c.is_object())
        channels_.push_back({Text(c, "id"), Text(c, "name"), Text(c, "description"),
                             static_cast<int>(Integer(c, "importance"))});
  if (auto it = root.find("scheduled"); it != root.end() && it->is_array())
    for (auto& s : *it) {
      if (!s.is_object()) continue;
      Scheduled entry;
      entry.id = static_cast<int>(Integer(s, "id"));
      LocalNotification& n = entry.notification;
      n.channelId = Text(s, "channelId");
      n.title = Text(s, "title");
      n.text = Text(s, "text");
      n.smallIcon = Text(s, "smallIcon");
      n.largeIcon = Text(s, "largeIcon");
      // A record without a time falls back to 1970 and so counts as already passed.
      n.fireTimeLocal = Clock::FromUnix(Integer(s, "fireTimeUnix"), static_cast<int>(Integer(s, "utcOffsetSeconds")));
      n.bigTextStyle = Flag(s, "bigTextStyle");
      n.autoCancel = Flag(s, "autoCancel");
      scheduled_.push_back(std::move(entry));
      // Keeps new ids clear of loaded ones even if the stored counter lags: a counter of 3 with a
      // reminder 7 continues at 8.
      nextId_ = std::max(nextId_, scheduled_.back().id + 1);
    }
}

void DesktopNotifications::Persist() {
  Json channels = Json::array();
  for (auto& c : channels_)
    channels.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
  Json scheduled = Json::array();
  for (auto& s : scheduled_) scheduled.push_back(ToJson(s));
  Json root = {{"nextId", nextId_}, {"channels", channels}, {"scheduled", scheduled}};
  auto written = AtomicFile::Write(file_, JsonText::Dump(root, 2));
  // A failed write is only logged. The lists in memory keep the change, and the next Persist
  // writes them in full again.
  if (!written) Log::Error("Notifications: cannot record the reminders " + written.Error() + ".");
}

void DesktopNotifications::RegisterChannel(const std::string& id, const std::string& name,
                                           const std::string& description, int importance) {
  // A known id is overwritten in place, so registering the same channels at each start adds no
  // duplicates.
  auto it = std::find_if(channels_.begin(), channels_.end(), [&](const Channel& c) { return c.id == id; });
  if (it != channels_.end())
    *it = {id, name, description, importance};
  else
    channels_.push_back({id, name, description, importance});
  Persist();
}

void DesktopNotifications::RequestPermission(const std::string& permission) {
  Log::Info("Notifications: permission \"" + permission + "\" granted (desktop).");
}

int DesktopNotifications::Schedule(const LocalNotification& notification) {
  // The counter moves on before Persist, so the file already excludes this id from reuse.
  int id = nextId_++;
  scheduled_.push_back({id, notification});
  Persist();
  Log::Info("Notifications: reminder " + std::to_string(id) + " scheduled for " +
            notification.fireTimeLocal.ToIsoString() + ": " + notification.title);
  return id;
}

void DesktopNotifications::Cancel(int id) {
  auto removed = std::erase_if(scheduled_, [id](const Scheduled& s) { return s.id == id; });
  // An unknown id leaves the file untouched.
  if (removed == 0) return;
  Persist();
  Log::Info("Notifications: reminder " + std::to_string(id) + " cancelled.");
}

void DesktopNotifications::RemoveDisplayed(int id) {
  int64_t now = Clock::UtcNowUnixSeconds();
  auto removed = std::erase_if(scheduled_, [&](const Scheduled& s) {
    // A reminder still to come stays scheduled even if its id matches; one due this very second
    // counts as displayed. Both sides are Unix seconds, so the offset plays no part.
    return s.id == id && s.notification.fireTimeLocal.unixSeconds <= now;
  });
  if (removed > 0) Persist();
}

}  // namespace engine
