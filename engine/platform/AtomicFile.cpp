/*
 * Reads small files whole and replaces them through a temp file, returning failures as text that
 * names the path. Write leaves the target alone until the rename, so a failure before it keeps the
 * old contents. The stage hook is shared with writes on the background thread, so the functions
 * that change it first wait for that thread to go idle.
 */
#include "engine/platform/AtomicFile.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/platform/BackgroundFileWriter.hpp"

namespace engine {

namespace {

// At namespace scope, so it outlives the background writer, which may still be writing while the
// process ends.
std::function<void(AtomicFile::Stage)> gHook;

std::function<void(AtomicFile::Stage)>& Hook() { return gHook; }

// strerror may share one buffer between threads; writes also run on the background writer's.
std::string ErrorText(int error) { return std::generic_category().message(error); }

void RunHook(AtomicFile::Stage stage) {
  if (Hook()) Hook()(stage);
}

std::string Describe(const std::filesystem::path& file, const std::string& what) {
  return "\"" + file.string() + "\": " + what;
}

// Makes the rename itself durable; failure here is not worth failing the write for.
void SyncFolder(const std::filesystem::path& folder) {
  // An empty folder means the path had no directory part, so the current directory is synced.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::filesystem::path AtomicFile::TempPathFor(const std::filesystem::path& file) {
  std::filesystem::path temp = file;
  // += appends without a separator, so "a.json" becomes "a.json.tmp" beside it. Sharing the folder
  // lets the rename replace the file in one step.
  temp += ".tmp";
  return temp;
}

bool AtomicFile::Exists(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::exists(file, ec);
}

Result<bool> AtomicFile::PrepareFolder(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path folder = file.parent_path();
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, ec);
    if (ec) return Failure{Describe(file, "cannot create the folder (" + ec.message() + ")")};
  }
  // Creating or renaming an entry needs both write and search permission on the folder.
  if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0)
    return Failure{Describe(file, "cannot write into the folder (" + ErrorText(errno) + ")")};
  return true;
}

Result<bool> AtomicFile::Write(const std::filesystem::path& file, std::string_view bytes) {
  std::error_code ec;
  std::filesystem::path folder = file.parent_path();
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, ec);
    if (ec) return Failure{Describe(file, "cannot create the folder (" + ec.message() + ")")};
  }
  std::filesystem::path temp = TempPathFor(file);
  FILE* out = std::fopen(temp.c_str(), "wb");
  if (!out) return Failure{Describe(temp, ErrorText(errno))};
  // Each step runs only if the ones before it worked. fflush must come before fsync, which knows
  // only what has left the stdio buffer.
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  ok = ok && std::fflush(out) == 0;
  ok = ok && ::fsync(::fileno(out)) == 0;
  // Taken before fclose, which may change errno.
  int savedErrno = errno;
  // fclose stands first in the expression so the file is closed even after an earlier step failed.
  ok = (std::fclose(out) == 0) && ok;
  if (!ok) {
    std::filesystem::remove(temp, ec);
    return Failure{Describe(temp, "write failed (" + ErrorText(savedErrno ? savedErrno : errno) + ")")};
  }
  RunHook(Stage::TempWritten);
  if (std::rename(temp.c_str(), file.c_str()) != 0) {
    // The text is built before the temp file is removed, since that call may overwrite errno.
    std::string why = ErrorText(errno);
    std::filesystem::remove(temp, ec);
    return Failure{Describe(file, "cannot replace it (" + why + ")")};
  }
  SyncFolder(folder);
  RunHook(Stage::Renamed);
  return true;
}

Result<std::string> AtomicFile::Read(const std::filesystem::path& file) {
  std::error_code ec;
  // On Linux fopen can open a folder for reading and only the read fails, so this check gives the
  // clearer message.
  if (std::filesystem::is_directory(file, ec)) return Failure{Describe(file, "is a folder")};
  FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return Failure{Describe(file, ErrorText(errno))};
  std::string data;
  char buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) data.append(buf, n);
  // fread returns 0 both at the end and on an error; ferror tells them apart.
  bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) return Failure{Describe(file, "read error")};
  return data;
}

Result<std::filesystem::path> AtomicFile::SetAside(const std::filesystem::path& file) {
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    std::filesystem::path aside = file;
    aside += ".corrupt-" + std::to_string(n);
    // Taken names are skipped because rename would replace the older copy: with ".corrupt-1"
    // present, the file becomes ".corrupt-2".
    if (std::filesystem::exists(aside, ec)) continue;
    std::filesystem::rename(file, aside, ec);
    if (ec) return Failure{Describe(file, "cannot be set aside (" + ec.message() + ")")};
    return aside;
  }
  return Failure{Describe(file, "too many set-aside copies already")};
}

// The background writer runs the hook too: it is never swapped under a write.
void AtomicFile::SetStageHookForTests(std::function<void(Stage)> hook) {
  BackgroundFileWriter::WaitForAll();
  Hook() = std::move(hook);
}
void AtomicFile::Reset() {
  BackgroundFileWriter::WaitForAll();
  Hook() = nullptr;
}

}  // namespace engine
