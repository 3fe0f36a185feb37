// For tests only: file writes that fail once, at a chosen step of a chosen call, leaving on
// disk what such a failure leaves (a full disk, a disk error, a name in the way).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "host/file_writes.h"

namespace host::testing {

enum class WriteStep { kOpen, kWrite, kSync, kRename, kLink };

inline const char* StepName(WriteStep step) {
  static constexpr const char* kNames[] = {"open", "write", "sync", "rename", "link"};
  return kNames[static_cast<int>(step)];
}

// The `call`-th (from 0) new-file write fails at its open (no file is made), its write (half
// of the bytes reach the file) or its sync (all of them reach the file, which the disk did not
// take); or the `call`-th rename or link fails without touching the disk. Every other call
// writes.
class FaultyFileWrites : public FileWrites {
 public:
  FaultyFileWrites(WriteStep step, int call) : step_(step), call_(call) {}
  bool fired() const { return fired_; }

  bool WriteNewFile(const std::filesystem::path& path, std::string_view bytes,
                    bool executable) override {
    const bool fails = step_ <= WriteStep::kWrite && Fires(new_file_writes_);
    if (!fails) return FileWrites::WriteNewFile(path, bytes, executable);
    if (step_ == WriteStep::kWrite) {
      FileWrites::WriteNewFile(path, bytes.substr(0, bytes.size() / 2), executable);
    }
    return false;
  }
  bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
              std::error_code& error) override {
    if (step_ == WriteStep::kRename && Fires(renames_)) return Fail(error);
    return FileWrites::Rename(from, to, error);
  }
  bool Link(const std::filesystem::path& from, const std::filesystem::path& to,
            std::error_code& error) override {
    if (step_ == WriteStep::kLink && Fires(links_)) return Fail(error);
    return FileWrites::Link(from, to, error);
  }

 protected:
  bool SyncFile(int descriptor) override {
    if (step_ == WriteStep::kSync && Fires(syncs_)) return false;
    return FileWrites::SyncFile(descriptor);
  }

 private:
  bool Fires(int& calls) {
    if (calls++ != call_) return false;
    fired_ = true;
    return true;
  }
  static bool Fail(std::error_code& error) {
    error = std::make_error_code(std::errc::io_error);
    return false;
  }

  WriteStep step_;
  int call_;
  bool fired_ = false;
  int new_file_writes_ = 0, syncs_ = 0, renames_ = 0, links_ = 0;
};

// Runs `attempt(writes, what)` once for every fault it can meet: for each step of `steps`,
// with the fault at call 0, 1, 2 … until an attempt ends without reaching it. `what` names the
// fault for failure messages. A step that no attempt reaches fails the test: the attempt
// does not write the way the test expects.
template <typename Attempt>
void ForEachWriteFault(const std::vector<WriteStep>& steps, Attempt attempt) {
  for (WriteStep step : steps) {
    int call = 0;
    for (;; ++call) {
      FaultyFileWrites writes(step, call);
      attempt(writes, std::string(StepName(step)) + " fails at call " + std::to_string(call));
      if (!writes.fired()) break;
    }
    EXPECT_GT(call, 0) << "no write reached the step " << StepName(step);
  }
}

// Every entry of a folder, hidden ones included, with the bytes of each file ("<folder>" for
// a folder, "-> target" for a link): two snapshots are equal when no file was added, removed
// or changed.
inline std::map<std::string, std::string> FolderSnapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::u8string name = entry.path().filename().u8string();
    std::string& bytes = entries[std::string(name.begin(), name.end())];
    if (entry.is_symlink()) {
      bytes = "-> " + std::filesystem::read_symlink(entry.path()).string();
      continue;
    }
    if (entry.is_directory()) {
      bytes = "<folder>";
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  return entries;
}

}  // namespace host::testing
