// The real file writes, over binary streams and std::filesystem.
#include "host/file_writes.h"

#include <fstream>

namespace host {
namespace fs = std::filesystem;

bool FileWrites::WriteWholeFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();  // flushes: a full disk shows here at the latest
  return static_cast<bool>(out);
}

bool FileWrites::Rename(const fs::path& from, const fs::path& to, std::error_code& error) {
  fs::rename(from, to, error);
  return !error;
}

bool FileWrites::Link(const fs::path& from, const fs::path& to, std::error_code& error) {
  fs::create_hard_link(from, to, error);
  if (!error) return true;
  fs::copy_file(from, to, fs::copy_options::none, error);
  return !error;
}

FileWrites& RealFileWrites() {
  static FileWrites real;
  return real;
}

}  // namespace host
