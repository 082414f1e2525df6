/*
 * Queues whole-file writes and runs them on one thread. Callers add jobs under the mutex; the
 * thread takes the front job, releases the mutex while it builds the bytes and writes them, then
 * takes it again to publish the result and wake the waiters. A makeBytes callback must not wait
 * for its own file, because its job counts as running until the callback and the write are over.
 */
#include "engine/platform/BackgroundFileWriter.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/platform/AtomicFile.hpp"

namespace engine {

namespace {

struct Job {
  std::filesystem::path file;
  std::function<Result<std::string>()> makeBytes;
  // This write's outcome and those of the older writes of the file it replaced.
  std::vector<std::shared_ptr<FileWrite>> outcomes;
};

}  // namespace

namespace detail {

// One process-wide writer. Its thread finishes every queued write before the process ends (the
// object is destroyed at exit), so nothing handed over is lost on a normal exit.
class FileWriterThread {
 public:
  ~FileWriterThread() {
    {
      // Setting the flag under the mutex keeps the thread from missing it between testing its wait
      // condition and going to sleep.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  std::shared_ptr<const FileWrite> Write(std::filesystem::path file, std::function<Result<std::string>()> makeBytes,
                                         std::shared_ptr<FileWrite> outcome) {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    // Only waiting jobs are found here, since a running one has left the queue. With A running and
    // B queued for the same file, a new write C puts its makeBytes in B's job and keeps B's place;
    // both outcomes then receive C's result.
    auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& job) { return job.file == file; });
    if (queued != queue_.end()) {
      queued->makeBytes = std::move(makeBytes);
      queued->outcomes.push_back(outcome);
    } else {
      queue_.push_back({std::move(file), std::move(makeBytes), {outcome}});
    }
    work_.notify_one();
    return outcome;
  }

  void WaitUntil(const std::function<bool()>& idle) {
    std::unique_lock lock(mutex_);
    // `idle` is called with mutex_ held, so it may read the queue through Idle() but must not lock
    // the mutex itself.
    finished_.wait(lock, idle);
  }

  bool Idle(const std::filesystem::path* file) const {
    // The running job is no longer in queue_, so it has to be tested separately. A null `file`
    // means any file.
    if (running_ && (!file || *running_ == *file)) return false;
    return std::none_of(queue_.begin(), queue_.end(), [&](const Job& job) { return !file || job.file == *file; });
  }

  std::mutex mutex_;
  std::condition_variable finished_;

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and everything is written
      Job job = std::move(queue_.front());
      queue_.pop_front();
      // Set in the same locked stretch as the pop, so Idle() cannot see the job as neither queued
      // nor running.
      running_ = job.file;
      lock.unlock();

      // An empty error means success, so a failure always says something.
      std::string error;
      Result<std::string> bytes = job.makeBytes();
      if (!bytes) {
        error = "\"" + job.file.string() + "\": nothing to write (" + bytes.Error() + ")";
      } else if (auto written = AtomicFile::Write(job.file, bytes.Value()); !written) {
        error = written.Error().empty() ? "\"" + job.file.string() + "\": the write failed" : written.Error();
      }

      lock.lock();
      running_.reset();
      for (const std::shared_ptr<FileWrite>& outcome : job.outcomes) {
        // The error goes in before the release store; a reader that sees Done() through its
        // acquire load then also sees the finished text, without the mutex.
        outcome->error_ = error;
        outcome->done_.store(true, std::memory_order_release);
      }
      // Waiters have different conditions, so all of them must wake and test their own.
      finished_.notify_all();
    }
  }

  std::condition_variable work_;
  std::deque<Job> queue_;
  std::optional<std::filesystem::path> running_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace detail

namespace {

detail::FileWriterThread& TheWriter() {
  static detail::FileWriterThread writer;
  return writer;
}

}  // namespace

bool FileWrite::Wait() const {
  // A finished write needs no lock, and one from AlreadyWritten() never touches the writer.
  if (!Done()) {
    detail::FileWriterThread& writer = TheWriter();
    writer.WaitUntil([this] { return Done(); });
  }
  return error_.empty();
}

std::shared_ptr<const FileWrite> FileWrite::AlreadyWritten() {
  auto done = std::make_shared<FileWrite>();
  done->done_.store(true, std::memory_order_release);
  return done;
}

std::shared_ptr<const FileWrite> BackgroundFileWriter::Write(std::filesystem::path file,
                                                             std::function<Result<std::string>()> makeBytes) {
  return TheWriter().Write(std::move(file), std::move(makeBytes), std::make_shared<FileWrite>());
}

void BackgroundFileWriter::WaitFor(const std::filesystem::path& file) {
  detail::FileWriterThread& writer = TheWriter();
  writer.WaitUntil([&] { return writer.Idle(&file); });
}

void BackgroundFileWriter::WaitForAll() {
  detail::FileWriterThread& writer = TheWriter();
  writer.WaitUntil([&] { return writer.Idle(nullptr); });
}

}  // namespace engine
