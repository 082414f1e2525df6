// The built game, started the way tests and people checking a build start it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/backend/sdl/App.hpp"
#include "engine/render/ImageIO.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(AppTest, RunsTheAskedFramesSavesTheLastAndExitsCleanly) {
  const std::string binary = RIFTWARDEN_APP_BINARY;
  ASSERT_TRUE(std::filesystem::exists(binary)) << binary << " is not built";
  const std::string shot = testsupport::ArtifactPath("app_last_frame.png");
  std::filesystem::remove(shot);

  ScopedEnv frames("RIFTWARDEN_FRAMES", "30");
  ScopedEnv screenshot("RIFTWARDEN_SCREENSHOT", shot.c_str());
  // Without a display the dummy driver stands in (the test environment may have set offscreen).
  ScopedEnv video("SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "dummy");
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  int status = std::system(("'" + binary + "'").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  auto image = engine::LoadImageFile(shot);
  ASSERT_TRUE(image) << "no screenshot at " << shot;
  EXPECT_EQ(image->width, 1280);
  EXPECT_EQ(image->height, 720);
  bool varied = false;
  for (size_t i = 4; i < image->rgba.size() && !varied; i += 4)
    varied = std::memcmp(&image->rgba[i], &image->rgba[0], 4) != 0;
  EXPECT_TRUE(varied) << "the last frame is blank";
}

TEST(AppTest, WithoutADisplayItSaysSoAndExitsWithOne) {
  const std::string binary = RIFTWARDEN_APP_BINARY;
  ASSERT_TRUE(std::filesystem::exists(binary));
  ScopedEnv video("SDL_VIDEODRIVER", "no-such-driver");
  ScopedEnv frames("RIFTWARDEN_FRAMES", "1");
  const std::string log = testsupport::ArtifactPath("app_no_display.txt");
  int status = std::system(("'" + binary + "' 2> '" + log + "'").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Riftwarden needs a display"), std::string::npos) << text;
  EXPECT_NE(text.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << text;
}

TEST(AppTest, AutomationSettingsAcceptOnlySaneValues) {
  struct Case {
    const char* frames;
    const char* shot;
    std::optional<int> wantFrames;
    std::string wantShot;
  };
  const Case cases[] = {
      {"30", "out.png", 30, "out.png"},
      {"1", "A/B.PNG", 1, "A/B.PNG"},
      {"0", nullptr, std::nullopt, ""},
      {"-4", nullptr, std::nullopt, ""},
      {"12abc", nullptr, std::nullopt, ""},
      {"99999999999999", nullptr, std::nullopt, ""},
      {nullptr, "/etc/passwd", std::nullopt, ""},  // only picture files are written
  };
  for (const Case& c : cases) {
    ScopedEnv frames("RIFTWARDEN_FRAMES", c.frames);
    ScopedEnv shot("RIFTWARDEN_SCREENSHOT", c.shot);
    engine::AppAutomation a = engine::AppAutomation::FromEnvironment();
    EXPECT_EQ(a.frames, c.wantFrames) << (c.frames ? c.frames : "-");
    EXPECT_EQ(a.screenshotPath, c.wantShot) << (c.shot ? c.shot : "-");
  }
}

}  // namespace
