// Packing and unpacking the archive appended to a program, with libarchive.
#include "installer/self_extract.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>

#include "host/file_set.h"

namespace installer {
namespace {

constexpr char kMark[] = "ZELPACK1";  // ends every self-extracting program
// 8 length bytes, then the 8 characters of kMark; its terminating NUL is never written.
constexpr size_t kTrailerSize = 16;
constexpr uint64_t kMaxArchiveBytes = 1ull << 30;  // a larger "archive" is a damaged trailer

// Lets unique_ptr release an archive handle through archive_free on every return path.
struct ArchiveCloser {
  void operator()(archive* handle) const { archive_free(handle); }
};

// Reads the whole file into bytes. It is false when the file cannot be opened or a read sets
// badbit; an empty file succeeds with empty bytes.
bool ReadFile(const std::filesystem::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

}  // namespace

bool WriteSelfExtracting(const std::filesystem::path& stub, const std::vector<PackedFile>& files,
                         const std::filesystem::path& output, std::string& error) {
  std::string program;
  if (!ReadFile(stub, program)) {
    error = "cannot read " + stub.string();
    return false;
  }
  // An upper estimate for the fixed memory buffer: each file's bytes plus room for its tar header
  // and padding, and 65536 more. Writes beyond the buffer's size fail.
  size_t total = 0;
  for (const PackedFile& file : files) {
    // A name with a folder part, such as a/b or ../x, is refused before anything is written.
    if (!host::IsSingleFileName(file.name)) {
      error = "not a single file name: " + file.name;
      return false;
    }
    total += file.bytes.size() + 1024;  // header and padding
  }
  // The buffer outlives the writer, which may still write into it while being freed.
  std::string packed(total + 65536, '\0');
  size_t used = 0;
  std::unique_ptr<archive, ArchiveCloser> writer(archive_write_new());
  archive_write_set_format_ustar(writer.get());
  archive_write_add_filter_xz(writer.get());
  // used receives the number of bytes the writer has put into packed.
  if (archive_write_open_memory(writer.get(), packed.data(), packed.size(), &used) != ARCHIVE_OK) {
    error = archive_error_string(writer.get());
    return false;
  }
  for (const PackedFile& file : files) {
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                        archive_entry_free);
    archive_entry_set_pathname(entry.get(), file.name.c_str());
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(file.bytes.size()));
    // Every entry is a regular file with mode 0644, which is what ReadAppendedArchive requires.
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK ||
        archive_write_data(writer.get(), file.bytes.data(), file.bytes.size()) !=
            static_cast<la_ssize_t>(file.bytes.size())) {
      error = archive_error_string(writer.get());
      return false;
    }
  }
  if (archive_write_close(writer.get()) != ARCHIVE_OK) {
    error = archive_error_string(writer.get());
    return false;
  }
  // Drops the unused tail, so the archive alone lies between the program and the trailer.
  packed.resize(used);

  std::string trailer(kTrailerSize, '\0');
  uint64_t length = used;
  // Little-endian: a 0x1234-byte archive gives trailer bytes 34 12 00 00 00 00 00 00, then the
  // mark.
  for (int i = 0; i < 8; ++i) trailer[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
  std::memcpy(trailer.data() + 8, kMark, 8);
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out << program << packed << trailer;
  // Closing flushes, so a failure to write any of the three parts shows in the stream state
  // checked next.
  out.close();
  if (!out) {
    error = "cannot write " + output.string();
    return false;
  }
  std::error_code ignored;
  // Adds execute bits for all to the mode the new file got. A failure here is ignored, and the
  // function still returns true.
  std::filesystem::permissions(output, std::filesystem::perms::owner_exec |
                                           std::filesystem::perms::group_exec |
                                           std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add, ignored);
  return true;
}

bool ReadAppendedArchive(const std::filesystem::path& program, std::vector<PackedFile>& files,
                         std::string& error) {
  files.clear();
  std::string bytes;
  if (!ReadFile(program, bytes)) {
    error = "cannot read " + program.string();
    return false;
  }
  // Only the last 8 bytes are compared with the mark. A file shorter than a trailer cannot have
  // one.
  if (bytes.size() < kTrailerSize ||
      std::memcmp(bytes.data() + bytes.size() - 8, kMark, 8) != 0) {
    error = "no archive is appended to " + program.string();
    return false;
  }
  uint64_t length = 0;
  // Rebuilds the little-endian length from trailer bytes 7 down to 0.
  for (int i = 7; i >= 0; --i) {
    length = (length << 8) | static_cast<unsigned char>(bytes[bytes.size() - kTrailerSize + i]);
  }
  // The subtraction cannot wrap after the size check above. A length beyond the bytes before the
  // trailer would put start before the file.
  if (length > kMaxArchiveBytes || length > bytes.size() - kTrailerSize) {
    error = "the appended archive is damaged (bad length)";
    return false;
  }
  // The archive ends exactly where the trailer begins.
  const char* start = bytes.data() + bytes.size() - kTrailerSize - length;

  std::unique_ptr<archive, ArchiveCloser> reader(archive_read_new());
  archive_read_support_filter_xz(reader.get());
  archive_read_support_format_tar(reader.get());
  if (archive_read_open_memory(reader.get(), start, length) != ARCHIVE_OK) {
    error = std::string("the appended archive is damaged: ") + archive_error_string(reader.get());
    return false;
  }
  archive_entry* entry = nullptr;
  int status;
  // Any status other than ARCHIVE_OK ends the loop, a warning included, and only ARCHIVE_EOF
  // counts as success below.
  while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
    const char* name = archive_entry_pathname(entry);
    // An entry without a pathname is checked under the empty name.
    PackedFile file{name == nullptr ? "" : name, {}};
    // Links, folders and names with a path part are refused, so every entry names one plain file.
    if (archive_entry_filetype(entry) != AE_IFREG || !host::IsSingleFileName(file.name)) {
      error = "the appended archive holds an entry that is not a plain file: " + file.name;
      return false;
    }
    char block[65536];
    la_ssize_t n;
    while ((n = archive_read_data(reader.get(), block, sizeof block)) > 0) file.bytes.append(block, n);
    // A negative count is a read error; zero is the end of the entry.
    if (n < 0) {
      error = std::string("the appended archive is damaged: ") + archive_error_string(reader.get());
      return false;
    }
    // The first failing entry ends the read, and the entries before it stay in files.
    files.push_back(std::move(file));
  }
  if (status != ARCHIVE_EOF) {
    error = std::string("the appended archive is damaged: ") + archive_error_string(reader.get());
    return false;
  }
  return true;
}

OwnProgram FindOwnProgram(const char* argv0) {
  constexpr char kOwnExecutable[] = "/proc/self/exe";
  std::error_code error;
  // The link names the file as it was started; once it is deleted the name ends in
  // " (deleted)", which leaves its folder as it was.
  const std::filesystem::path started = std::filesystem::read_symlink(kOwnExecutable, error);
  // Without /proc, the absolute form of argv0 serves as both the folder and the bytes.
  if (!error) return {started, kOwnExecutable};
  const std::filesystem::path file = std::filesystem::absolute(argv0, error);
  return {file, file};
}

}  // namespace installer
