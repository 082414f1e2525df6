#pragma once
// Whole-file writes on a thread of their own, each with AtomicFile::Write's crash-safe sequence,
// so a slow disk never holds up a frame. Writes run one at a time in the order they were handed
// over. A write that has not started yet when a newer one of the same file arrives is dropped for
// the newer one, which carries everything it would have written: the newest bytes of a file always
// land last, and a burst of saves costs one write after the one under way.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Result.hpp"

namespace engine {

namespace detail {
class FileWriterThread;
}

// The outcome of one write handed to the writer.
class FileWrite {
 public:
  // True once the write has finished (or the newer write of the same file that took its place).
  bool Done() const { return done_.load(std::memory_order_acquire); }
  // Waits until Done(); true when the bytes are in the file.
  bool Wait() const;
  // Once Done(): true when the bytes are in the file, else Error() says why.
  bool Succeeded() const { return Done() && error_.empty(); }
  const std::string& Error() const { return error_; }

  // Done and succeeded: what a write that had nothing to write reports.
  static std::shared_ptr<const FileWrite> AlreadyWritten();

 private:
  friend class detail::FileWriterThread;
  std::atomic<bool> done_{false};
  std::string error_;  // written before done_ is set, read only after
};

class BackgroundFileWriter {
 public:
  // Queues a write of `file`. `makeBytes` runs on the writer's thread just before the write, so
  // the text need not be built on the caller's; it must own everything it reads. A failure it
  // returns fails the write. The thread starts with the first write.
  static std::shared_ptr<const FileWrite> Write(std::filesystem::path file,
                                                std::function<Result<std::string>()> makeBytes);
  // Blocks until every write of `file` handed over so far has finished.
  static void WaitFor(const std::filesystem::path& file);
  // Blocks until the writer has nothing left to do.
  static void WaitForAll();
};

}  // namespace engine
