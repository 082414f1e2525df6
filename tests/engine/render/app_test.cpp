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

// Changes one environment variable for the length of a scope and puts the earlier state back on
// exit. Programs started with std::system inherit the environment, so these objects must be alive
// when the game is launched.
class ScopedEnv {
 public:
  // A null value removes the variable, while an empty string sets it to empty; the automation
  // cases below need both. The name is kept as a pointer and must outlive the object, which the
  // string literals used here do.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old text is copied because a later setenv may invalidate the pointer from getenv. The
    // flag tells a variable that was unset from one that was set to nothing.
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
  // A picture left by an earlier run would otherwise satisfy the checks below even if this run
  // saved none.
  std::filesystem::remove(shot);

  ScopedEnv frames("RIFTWARDEN_FRAMES", "30");
  ScopedEnv screenshot("RIFTWARDEN_SCREENSHOT", shot.c_str());
  // Without a display the dummy driver stands in (the test environment may have set offscreen).
  ScopedEnv video("SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "dummy");
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  // The quotes keep a path with spaces in one piece. The result is a wait status, so the exit code
  // may be taken from it only once WIFEXITED holds.
  int status = std::system(("'" + binary + "'").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  auto image = engine::LoadImageFile(shot);
  ASSERT_TRUE(image) << "no screenshot at " << shot;
  EXPECT_EQ(image->width, 1280);
  EXPECT_EQ(image->height, 720);
  bool varied = false;
  // Each four-byte pixel is compared with the first one, and the loop stops at the first
  // difference. It starts at byte 4 because pixel 0 would only be compared with itself.
  for (size_t i = 4; i < image->rgba.size() && !varied; i += 4)
    varied = std::memcmp(&image->rgba[i], &image->rgba[0], 4) != 0;
  EXPECT_TRUE(varied) << "the last frame is blank";
}

TEST(AppTest, WithoutADisplayItSaysSoAndExitsWithOne) {
  const std::string binary = RIFTWARDEN_APP_BINARY;
  ASSERT_TRUE(std::filesystem::exists(binary));
  // SDL cannot start video with a driver name it does not know, which gives the no-display case
  // even on a machine that has a screen.
  ScopedEnv video("SDL_VIDEODRIVER", "no-such-driver");
  ScopedEnv frames("RIFTWARDEN_FRAMES", "1");
  const std::string log = testsupport::ArtifactPath("app_no_display.txt");
  // Error output goes to a file because the message is part of what is tested: it must name the
  // problem and the setting that gets round it.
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
    // A refused setting leaves its own field unset as well as filling the error text, so the rows
    // with an error expect no frame count and an empty path. The row of nines is a number, but too
    // large for a 32-bit int.
    std::optional<int> wantFrames;
    std::string wantShot;
    bool wantError;
  };
  const Case cases[] = {
      {"30", "out.png", 30, "out.png", false},
      {"1", "A/B.PNG", 1, "A/B.PNG", false},
      {nullptr, nullptr, std::nullopt, "", false},
      {"", "", std::nullopt, "", false},  // empty counts as unset
      {"0", nullptr, std::nullopt, "", true},
      {"-4", nullptr, std::nullopt, "", true},
      {"12abc", nullptr, std::nullopt, "", true},
      {"99999999999999", nullptr, std::nullopt, "", true},
      {nullptr, "/etc/passwd", std::nullopt, "", true},  // only picture files are written
  };
  for (const Case& c : cases) {
    ScopedEnv frames("RIFTWARDEN_FRAMES", c.frames);
    ScopedEnv shot("RIFTWARDEN_SCREENSHOT", c.shot);
    engine::AppAutomation a = engine::AppAutomation::FromEnvironment();
    const std::string label = std::string(c.frames ? c.frames : "-") + " / " + (c.shot ? c.shot : "-");
    EXPECT_EQ(a.frames, c.wantFrames) << label;
    EXPECT_EQ(a.screenshotPath, c.wantShot) << label;
    EXPECT_EQ(!a.error.empty(), c.wantError) << label;
  }
}

// A scripted run never hangs on a bad setting and never passes without its screenshot.
TEST(AppTest, BadSettingsAndUnwritableScreenshotsFailTheRun) {
  const std::string binary = RIFTWARDEN_APP_BINARY;
  ASSERT_TRUE(std::filesystem::exists(binary));
  const std::filesystem::path dir = testsupport::ArtifactPath("app_exit_codes");
  // Creating the symbolic link throws if the name already exists, so the folder from an earlier
  // run has to go first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path target = dir / "other.txt";
  std::ofstream(target) << "not a picture";
  std::filesystem::create_symlink(target, dir / "link.png");

  struct Case {
    const char* frames;
    std::string shot;
    // The exit code tells the causes apart: 2 for a refused setting, such as 0 frames or a .txt
    // path; 3 for a picture that could not be written, such as one in a missing folder or at a
    // symbolic link; 0 for success.
    int wantExit;
  };
  const Case cases[] = {
      {"abc", "", 2},
      {"0", "", 2},
      {"1", (dir / "shot.txt").string(), 2},
      {"1", (dir / "no-such-folder" / "shot.png").string(), 3},
      {"1", (dir / "link.png").string(), 3},
      {"1", (dir / "shot.png").string(), 0},
  };
  ScopedEnv video("SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "dummy");
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  for (const Case& c : cases) {
    ScopedEnv frames("RIFTWARDEN_FRAMES", c.frames);
    // An empty string in the table means that no screenshot is asked for, so the variable is
    // removed.
    ScopedEnv shot("RIFTWARDEN_SCREENSHOT", c.shot.empty() ? nullptr : c.shot.c_str());
    int status = std::system(("'" + binary + "' 2>/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.frames << " " << c.shot;
    EXPECT_EQ(WEXITSTATUS(status), c.wantExit) << c.frames << " " << c.shot;
  }
  // The link must be neither followed nor replaced: its target keeps its text, and the link is
  // still a link after all the runs.
  std::ifstream in(target);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "not a picture") << "the screenshot was written through the symbolic link";
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.png"));
  EXPECT_TRUE(engine::LoadImageFile((dir / "shot.png").string()));
}

}  // namespace
