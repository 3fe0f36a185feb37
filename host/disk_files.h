// The file system on the disk (DiskFiles() in files.h). The class is visible so that a test or
// a benchmark can watch or skip the syncs a replacement makes.
#pragma once
#include <filesystem>

#include "host/files.h"

namespace host {

// WriteNewFile, Rename, Link and Remove do nothing in a folder that is itself a link
// (IsLink of the file's folder), and answer false.
class DiskFileSystem : public FileSystem {
 public:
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
  void SyncFolder(const std::u16string& folder) override;
  bool Link(const std::u16string& from, const std::u16string& to, std::string& error) override;
  std::optional<uint32_t> Permissions(const std::u16string& file) const override;
  bool Remove(const std::u16string& file) override;
  bool MakeFolder(const std::u16string& folder) override;
  bool RemoveFolder(const std::u16string& folder) override;
  bool RenameFolder(const std::u16string& from, const std::u16string& to) override;
  std::unique_ptr<FileLock> OpenLock(const std::u16string& file, bool make) override;
  std::unique_ptr<FolderHold> HoldFolder(const std::u16string& folder,
                                         std::chrono::milliseconds wait) override;
};

}  // namespace host
