// For tests and fuzz targets: a file system held in memory, so that a test builds a whole
// program folder and runs the engine and the flows on it without writing a file. Paths are
// absolute ("/p/数据文件/春风"); folders, regular files, links and "special" files (standing for a
// FIFO or a device: there, but never opened) behave as on the disk, locks as flock's do between
// openings. Files are shared by hard links and replaced, never written in place, so a reader
// keeps what it opened.
#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/files.h"

namespace host::testing {

class MemoryFiles : public FileSystem {
 public:
  MemoryFiles();  // the root folder "/" and nothing else
  MemoryFiles(const MemoryFiles&) = delete;
  MemoryFiles& operator=(const MemoryFiles&) = delete;

  // Test set-up: each makes the missing folders on the way.
  void AddFolder(const std::u16string& folder);
  void Put(const std::u16string& file, std::string_view bytes);  // replaces what stands there
  void AddLink(const std::u16string& link, const std::u16string& target);
  void AddSpecial(const std::u16string& path);  // a FIFO or a device
  // Removes what stands at the path, and everything in it.
  void RemoveAll(const std::u16string& path);
  // A regular file's bytes (links followed); nullopt otherwise.
  std::optional<std::string> Bytes(const std::u16string& file) const;
  // Every entry of a folder with the bytes of each file ("<folder>" for a folder, "-> target"
  // for a link, "<special>"): two snapshots are equal when nothing was added, removed or changed.
  std::map<std::u16string, std::string> Snapshot(const std::u16string& folder) const;

  std::unique_ptr<FileReader> Open(const std::u16string& file) const override;
  std::vector<std::u16string> List(const std::u16string& folder) const override;
  std::vector<std::u16string> ListAll(const std::u16string& folder) const override;
  bool Exists(const std::u16string& path) const override;
  bool IsFolder(const std::u16string& path) const override;
  bool IsLink(const std::u16string& path) const override;
  bool WriteNewFile(const std::u16string& file, std::string_view bytes,
                    uint32_t permissions) override;
  bool SyncFile(const std::u16string& file) override;
  bool Rename(const std::u16string& from, const std::u16string& to, std::string& error) override;
  void SyncFolder(const std::u16string&) override {}
  bool Link(const std::u16string& from, const std::u16string& to, std::string& error) override;
  std::optional<uint32_t> Permissions(const std::u16string& file) const override;
  bool Remove(const std::u16string& file) override;
  bool MakeFolder(const std::u16string& folder) override;
  bool RemoveFolder(const std::u16string& folder) override;
  bool RenameFolder(const std::u16string& from, const std::u16string& to) override;
  std::unique_ptr<FileLock> OpenLock(const std::u16string& file, bool make) override;
  std::unique_ptr<FolderHold> HoldFolder(const std::u16string& folder,
                                         std::chrono::milliseconds wait) override;

 private:
  struct Node {
    enum class Kind { kFolder, kFile, kLink, kSpecial } kind = Kind::kFolder;
    std::shared_ptr<const std::string> bytes;  // a file's; hard links share them
    uint32_t permissions = kFilePermissions;
    std::u16string target;  // a link's
  };
  // Who holds a lock: openings by number.
  struct LockState {
    std::set<int> shared;
    int exclusive = 0;  // 0: none
  };
  class MemoryLock;
  class MemoryHold;

  // The path with its links resolved (the last component's too when `follow_last`), without a
  // trailing separator; nullopt when a component on the way is missing or no folder.
  std::optional<std::u16string> Resolve(const std::u16string& path, bool follow_last) const;
  const Node* Find(const std::u16string& path, bool follow_last) const;
  // Puts the node at the path (through a link standing there when `follow_last`), making the
  // missing folders on the way.
  void Place(const std::u16string& path, Node node, bool follow_last);
  // Calls visit(name, path, node) for every entry directly in a resolved folder.
  template <typename Visit>
  void ForEachChild(const std::u16string& folder, Visit visit) const;
  // Whether the folder a resolved path stands in exists.
  bool ParentIsFolder(const std::u16string& resolved) const;
  bool TakeLock(const std::u16string& key, int opening, LockKind kind,
                std::chrono::milliseconds wait);
  void GiveLock(const std::u16string& key, int opening);

  // Guards nodes_ and locks_ (locks may be taken from threads); the public functions call
  // one another.
  mutable std::recursive_mutex mutex_;
  std::map<std::u16string, Node> nodes_;
  std::map<std::u16string, LockState> locks_;
  int next_opening_ = 1;
};

}  // namespace host::testing
