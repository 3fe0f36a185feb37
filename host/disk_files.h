// The file system on the disk (DiskFiles() in files.h). The class is visible so that a test can
// watch the syncs a replacement makes.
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
  bool WriteNewFile(const std::u16string& file, std::string_view bytes, bool executable) override;
  bool Rename(const std::u16string& from, const std::u16string& to, std::string& error) override;
  bool Link(const std::u16string& from, const std::u16string& to, std::string& error) override;
  bool Remove(const std::u16string& file) override;
  bool MakeFolder(const std::u16string& folder) override;
  bool RemoveFolder(const std::u16string& folder) override;
  bool RenameFolder(const std::u16string& from, const std::u16string& to) override;
  std::unique_ptr<FileLock> OpenLock(const std::u16string& file, bool make) override;
  std::unique_ptr<FolderHold> HoldFolder(const std::u16string& folder,
                                         std::chrono::milliseconds wait) override;

 protected:
  // Writes the open file's data to the disk (fsync). False when the disk did not take them.
  virtual bool SyncFile(int descriptor);
  // Writes the folder's entries to the disk, so that a rename there lasts. A failure is not
  // reported: the rename has been made and cannot be taken back, and the file reads as new.
  virtual void SyncFolder(const std::filesystem::path& folder);
};

}  // namespace host
