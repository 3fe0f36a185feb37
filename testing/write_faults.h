// For tests only: a file system that passes calls on to another, and one whose writes fail
// once, at a chosen step of a chosen call, leaving what such a failure leaves (a full disk, a
// disk error, a name in the way).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "host/files.h"

namespace host::testing {

// Passes every call on to another file system; tests derive from it to change a few.
class ForwardingFiles : public FileSystem {
 public:
  explicit ForwardingFiles(FileSystem& inner) : inner_(inner) {}
  std::unique_ptr<FileReader> Open(const std::u16string& file) const override {
    return inner_.Open(file);
  }
  std::vector<std::u16string> List(const std::u16string& folder) const override {
    return inner_.List(folder);
  }
  std::vector<std::u16string> ListAll(const std::u16string& folder) const override {
    return inner_.ListAll(folder);
  }
  bool Exists(const std::u16string& path) const override { return inner_.Exists(path); }
  bool IsFolder(const std::u16string& path) const override { return inner_.IsFolder(path); }
  bool IsLink(const std::u16string& path) const override { return inner_.IsLink(path); }
  bool WriteNewFile(const std::u16string& file, std::string_view bytes,
                    uint32_t permissions) override {
    return inner_.WriteNewFile(file, bytes, permissions);
  }
  bool SyncFile(const std::u16string& file) override { return inner_.SyncFile(file); }
  bool Rename(const std::u16string& from, const std::u16string& to, std::string& error) override {
    return inner_.Rename(from, to, error);
  }
  void SyncFolder(const std::u16string& folder) override { inner_.SyncFolder(folder); }
  bool Link(const std::u16string& from, const std::u16string& to, std::string& error) override {
    return inner_.Link(from, to, error);
  }
  std::optional<uint32_t> Permissions(const std::u16string& file) const override {
    return inner_.Permissions(file);
  }
  bool Remove(const std::u16string& file) override { return inner_.Remove(file); }
  bool MakeFolder(const std::u16string& folder) override { return inner_.MakeFolder(folder); }
  bool RemoveFolder(const std::u16string& folder) override { return inner_.RemoveFolder(folder); }
  bool RenameFolder(const std::u16string& from, const std::u16string& to) override {
    return inner_.RenameFolder(from, to);
  }
  std::unique_ptr<FileLock> OpenLock(const std::u16string& file, bool make) override {
    return inner_.OpenLock(file, make);
  }
  std::unique_ptr<FolderHold> HoldFolder(const std::u16string& folder,
                                         std::chrono::milliseconds wait) override {
    return inner_.HoldFolder(folder, wait);
  }

 protected:
  FileSystem& inner_;
};

enum class WriteStep { kOpen, kWrite, kSync, kRename, kLink };

inline const char* StepName(WriteStep step) {
  static constexpr const char* kNames[] = {"open", "write", "sync", "rename", "link"};
  return kNames[static_cast<int>(step)];
}

// The `call`-th (from 0) new-file write fails at its open (no file is made) or its write (half
// of the bytes reach the file); or the `call`-th sync of a file fails (the disk did not take
// what was written); or the `call`-th rename or link fails without touching the files. Every
// other call goes through to the file system underneath.
class FaultyFiles : public ForwardingFiles {
 public:
  FaultyFiles(FileSystem& inner, WriteStep step, int call)
      : ForwardingFiles(inner), step_(step), call_(call) {}
  bool fired() const { return fired_; }

  bool WriteNewFile(const std::u16string& file, std::string_view bytes,
                    uint32_t permissions) override {
    if (step_ > WriteStep::kWrite || !Fires(new_file_writes_)) {
      return inner_.WriteNewFile(file, bytes, permissions);
    }
    if (step_ == WriteStep::kWrite) {
      inner_.WriteNewFile(file, bytes.substr(0, bytes.size() / 2), permissions);
    }
    return false;
  }
  bool SyncFile(const std::u16string& file) override {
    if (step_ == WriteStep::kSync && Fires(syncs_)) return false;
    return inner_.SyncFile(file);
  }
  bool Rename(const std::u16string& from, const std::u16string& to, std::string& error) override {
    if (step_ == WriteStep::kRename && Fires(renames_)) return Fail(error);
    return inner_.Rename(from, to, error);
  }
  bool Link(const std::u16string& from, const std::u16string& to, std::string& error) override {
    if (step_ == WriteStep::kLink && Fires(links_)) return Fail(error);
    return inner_.Link(from, to, error);
  }

 private:
  bool Fires(int& calls) {
    if (calls++ != call_) return false;
    fired_ = true;
    return true;
  }
  static bool Fail(std::string& error) {
    error = "Input/output error";
    return false;
  }

  WriteStep step_;
  int call_;
  bool fired_ = false;
  int new_file_writes_ = 0, syncs_ = 0, renames_ = 0, links_ = 0;
};

// Runs `attempt(files, what)` once for every fault it can meet over `inner`: for each step of
// `steps`, with the fault at call 0, 1, 2 … until an attempt ends without reaching it. `what`
// names the fault for failure messages. A step that no attempt reaches fails the test: the
// attempt does not write the way the test expects.
template <typename Attempt>
void ForEachWriteFault(FileSystem& inner, const std::vector<WriteStep>& steps, Attempt attempt) {
  for (WriteStep step : steps) {
    int call = 0;
    for (;; ++call) {
      FaultyFiles files(inner, step, call);
      attempt(files, std::string(StepName(step)) + " fails at call " + std::to_string(call));
      if (!files.fired()) break;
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
