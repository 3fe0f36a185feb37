// The file system in memory: a map from resolved paths to nodes.
#include "testing/memory_files.h"

#include <algorithm>
#include <deque>
#include <thread>

#include "host/path_text.h"

namespace host::testing {
namespace {

// Resolve counts every link it follows over the whole path, not per component, so the 41st link
// followed makes it answer nullopt, whether the links form a loop or a long chain.
constexpr int kMostLinkHops = 40;  // as the disk gives up on a loop of links

// Splits on the separator and drops empty pieces, so "//a//b/" gives {"a", "b"} and "/" gives
// nothing; "." and ".." stay in and are handled by Resolve. Trace for "/a": the first separator at
// 0 yields nothing, then end is npos, so end becomes 2 and "a" is taken.
std::vector<std::u16string> Components(std::u16string_view path) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(kSeparator, start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::u16string Join(const std::u16string& folder, const std::u16string& name) {
  // Without the root case, joining "/" and "a" would give "//a", which no key in nodes_ has.
  return folder == u"/" ? u"/" + name : folder + u"/" + name;
}

std::u16string ParentOf(const std::u16string& resolved) {
  const size_t cut = resolved.find_last_of(u'/');
  // A cut at 0 ("/a") or no separator gives the root, and "/" is its own parent, so ".." at the
  // root stays at the root.
  return cut == 0 || cut == std::u16string::npos ? u"/" : resolved.substr(0, cut);
}

// Whether `path` lies directly in `folder` (both resolved); its name then.
std::optional<std::u16string> NameIn(const std::u16string& folder, const std::u16string& path) {
  const std::u16string prefix = folder == u"/" ? u"/" : folder + u"/";
  // The size test rejects the folder itself, and the root when the folder is "/". The '/' check
  // below rejects deeper entries: for folder "/p", the path "/p/a/b" would name "a/b" and gives
  // nullopt.
  if (path.size() <= prefix.size() || !path.starts_with(prefix)) return std::nullopt;
  const std::u16string name = path.substr(prefix.size());
  if (name.find(u'/') != std::u16string::npos) return std::nullopt;
  return name;
}

class MemoryReader : public FileReader {
 public:
  // The reader shares ownership of the bytes, so it can keep reading after the node is removed, or
  // replaced by Put or Rename.
  explicit MemoryReader(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {}
  uint64_t Size() const override { return bytes_->size(); }
  std::optional<size_t> Read(char* buffer, size_t n) override {
    // Read moves the reader's own position by what it got; ReadAt leaves the position alone.
    const size_t got = ReadFrom(position_, buffer, n);
    position_ += got;
    return got;
  }
  std::optional<size_t> ReadAt(uint64_t offset, char* buffer, size_t n) override {
    return ReadFrom(offset, buffer, n);
  }

 private:
  size_t ReadFrom(uint64_t offset, char* buffer, size_t n) const {
    // An offset at or past the end reads 0 bytes rather than failing. Otherwise the count is
    // clamped: 10 bytes, offset 8, n 5 gives 2.
    if (offset >= bytes_->size()) return 0;
    const size_t got = std::min<uint64_t>(n, bytes_->size() - offset);
    std::copy_n(bytes_->data() + offset, got, buffer);
    return got;
  }

  std::shared_ptr<const std::string> bytes_;
  uint64_t position_ = 0;
};

}  // namespace

template <typename Visit>
void MemoryFiles::ForEachChild(const std::u16string& folder, Visit visit) const {
  const std::u16string prefix = folder == u"/" ? u"/" : folder + u"/";
  // nodes_ is ordered, so every key starting with the prefix lies in one run from lower_bound on,
  // and the loop stops at the first key outside it. Deeper entries in that run are filtered out by
  // NameIn. For "/" the run is the whole map.
  for (auto it = nodes_.lower_bound(prefix); it != nodes_.end() && it->first.starts_with(prefix);
       ++it) {
    if (const std::optional<std::u16string> name = NameIn(folder, it->first)) {
      visit(*name, it->first, it->second);
    }
  }
}

class MemoryFiles::MemoryLock : public FileLock {
 public:
  MemoryLock(MemoryFiles& files, std::u16string key, int opening)
      : files_(files), key_(std::move(key)), opening_(opening) {}
  // Dropping the lock object releases whatever this opening holds. A Give before that is harmless,
  // because GiveLock only clears this opening's own entries.
  ~MemoryLock() override { Give(); }
  bool Take(LockKind kind, std::chrono::milliseconds wait) override {
    return files_.TakeLock(key_, opening_, kind, wait);
  }
  void Give() override { files_.GiveLock(key_, opening_); }

 private:
  MemoryFiles& files_;
  std::u16string key_;
  int opening_;
};

class MemoryFiles::MemoryHold : public FolderHold {
 public:
  MemoryHold(MemoryFiles& files, std::u16string key, int opening)
      : files_(files), key_(std::move(key)), opening_(opening) {}
  // The hold lasts exactly as long as this object: destroying it gives the folder's exclusive lock
  // back.
  ~MemoryHold() override { files_.GiveLock(key_, opening_); }

 private:
  MemoryFiles& files_;
  std::u16string key_;
  int opening_;
};

// The root is a default Node, whose kind is folder. Resolve starts every path there.
MemoryFiles::MemoryFiles() { nodes_[u"/"] = Node{}; }

std::optional<std::u16string> MemoryFiles::Resolve(const std::u16string& path,
                                                   bool follow_last) const {
  std::deque<std::u16string> rest;
  // A deque lets a link's target components be spliced in front of what is left of the path.
  for (std::u16string& part : Components(path)) rest.push_back(std::move(part));
  std::u16string resolved = u"/";
  int hops = 0;
  while (!rest.empty()) {
    const std::u16string part = std::move(rest.front());
    rest.pop_front();
    if (part == u".") continue;
    if (part == u"..") {
      // ".." applies to the path resolved so far, whose links are already followed. After "/a/l"
      // with l pointing to "/x/y", ".." leads to "/x".
      resolved = ParentOf(resolved);
      continue;
    }
    const std::u16string candidate = Join(resolved, part);
    const auto node = nodes_.find(candidate);
    const bool last = rest.empty();
    // The last component is followed only on request, so IsLink, Remove and AddLink can act on a
    // link itself. Every link met before the end is always followed.
    if (node != nodes_.end() && node->second.kind == Node::Kind::kLink && (!last || follow_last)) {
      if (++hops > kMostLinkHops) return std::nullopt;
      const std::u16string& target = node->second.target;
      // A relative target resolves from the folder holding the link, because resolved has not yet
      // moved on to the candidate. For "/a/l/x" with l pointing to "b", the rest becomes {b, x}
      // and gives "/a/b/x".
      if (!target.empty() && target[0] == kSeparator) resolved = u"/";
      std::vector<std::u16string> parts = Components(target);
      rest.insert(rest.begin(), parts.begin(), parts.end());
      continue;
    }
    // Only the last component may be missing or not a folder, which lets callers resolve a path
    // they are about to create.
    if (!last && (node == nodes_.end() || node->second.kind != Node::Kind::kFolder)) {
      return std::nullopt;
    }
    resolved = candidate;
  }
  return resolved;
}

const MemoryFiles::Node* MemoryFiles::Find(const std::u16string& path, bool follow_last) const {
  const std::optional<std::u16string> resolved = Resolve(path, follow_last);
  // Returns nullptr both for a path that cannot be resolved and for a missing last component.
  if (!resolved) return nullptr;
  const auto node = nodes_.find(*resolved);
  return node == nodes_.end() ? nullptr : &node->second;
}

bool MemoryFiles::ParentIsFolder(const std::u16string& resolved) const {
  const auto parent = nodes_.find(ParentOf(resolved));
  return parent != nodes_.end() && parent->second.kind == Node::Kind::kFolder;
}

void MemoryFiles::AddFolder(const std::u16string& folder) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  std::u16string path;
  for (const std::u16string& part : Components(folder)) {
    path += u"/" + part;
    // Following links here makes a link to an existing folder count as present. Whatever
    // MakeFolder answers is ignored.
    if (!Find(path, true)) MakeFolder(path);
  }
}

void MemoryFiles::Place(const std::u16string& path, Node node, bool follow_last) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  // The mutex is recursive because AddFolder and Resolve run under this same guard. When the path
  // still cannot be resolved, nothing is placed.
  AddFolder(FolderOf(path));
  if (const std::optional<std::u16string> resolved = Resolve(path, follow_last)) {
    nodes_[*resolved] = std::move(node);
  }
}

void MemoryFiles::Put(const std::u16string& file, std::string_view bytes) {
  Node node;
  node.kind = Node::Kind::kFile;
  // Put gives the file fresh bytes, so a hard link made earlier with Link keeps the old bytes.
  node.bytes = std::make_shared<const std::string>(bytes);
  // A link standing at the path is written through to its target; AddLink and AddSpecial replace
  // the entry itself instead.
  Place(file, std::move(node), /*follow_last=*/true);
}

void MemoryFiles::AddLink(const std::u16string& link, const std::u16string& target) {
  Node node;
  node.kind = Node::Kind::kLink;
  node.target = target;
  Place(link, std::move(node), /*follow_last=*/false);
}

void MemoryFiles::AddSpecial(const std::u16string& path) {
  Node node;
  node.kind = Node::Kind::kSpecial;
  Place(path, std::move(node), /*follow_last=*/false);
}

std::optional<std::string> MemoryFiles::Bytes(const std::u16string& file) const {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  const Node* node = Find(file, true);
  if (!node || node->kind != Node::Kind::kFile) return std::nullopt;
  // The bytes are copied out, so later changes to the node do not affect what the caller holds.
  return *node->bytes;
}

void MemoryFiles::RemoveAll(const std::u16string& path) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  // The last component is not followed, so removing a link leaves its target. The root is never
  // removed.
  const std::optional<std::u16string> resolved = Resolve(path, false);
  if (!resolved || *resolved == u"/") return;
  for (auto it = nodes_.begin(); it != nodes_.end();) {
    // The "/" appended to the prefix keeps "/ab" from being taken as inside "/a".
    if (it->first == *resolved || it->first.starts_with(*resolved + u"/")) {
      it = nodes_.erase(it);
    } else {
      ++it;
    }
  }
}

std::map<std::u16string, std::string> MemoryFiles::Snapshot(const std::u16string& folder) const {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  std::map<std::u16string, std::string> entries;
  const std::optional<std::u16string> resolved = Resolve(folder, true);
  if (!resolved) return entries;
  // This walks the whole map and keeps only direct children of the resolved folder. Links are
  // shown by their target text and never followed.
  for (const auto& [path, node] : nodes_) {
    const std::optional<std::u16string> name = NameIn(*resolved, path);
    if (!name) continue;
    switch (node.kind) {
      case Node::Kind::kFolder:
        entries[*name] = "<folder>";
        break;
      case Node::Kind::kFile:
        entries[*name] = *node.bytes;
        break;
      case Node::Kind::kLink:
        entries[*name] = "-> " + Utf8Text(node.target);
        break;
      case Node::Kind::kSpecial:
        entries[*name] = "<special>";
        break;
    }
  }
  return entries;
}

std::unique_ptr<FileReader> MemoryFiles::Open(const std::u16string& file) const {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  const Node* node = Find(file, true);
  if (!node || node->kind != Node::Kind::kFile) return nullptr;
  // A folder, a special file or a dangling link gives nullptr; a link to a file opens the file.
  return std::make_unique<MemoryReader>(node->bytes);
}

std::vector<std::u16string> MemoryFiles::List(const std::u16string& folder) const {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  std::vector<std::u16string> names;
  const std::optional<std::u16string> resolved = Resolve(folder, true);
  if (!resolved || !IsFolder(*resolved)) return names;
  ForEachChild(*resolved, [&](const std::u16string& name, const std::u16string& path,
                               const Node& node) {
    // Names starting with a dot are left out of List but kept by ListAll. name is never empty,
    // since NameIn rejects a path that is no longer than the prefix.
    if (name[0] == u'.') return;
    // A link to a regular file counts, as on the disk.
    const Node* file = node.kind == Node::Kind::kLink ? Find(path, true) : &node;
    if (file && file->kind == Node::Kind::kFile) names.push_back(name);
  });
  // Code-point order, as the disk's listing sorts its UTF-8 names.
  std::sort(names.begin(), names.end(),
            [](const std::u16string& a, const std::u16string& b) { return ToUtf8(a) < ToUtf8(b); });
  // Sorting UTF-16 units directly would put characters above U+FFFF (surrogates from D800) before
  // those from U+E000; comparing UTF-8 gives code-point order.
  return names;
}

std::vector<std::u16string> MemoryFiles::ListAll(const std::u16string& folder) const {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  std::vector<std::u16string> names;
  const std::optional<std::u16string> resolved = Resolve(folder, true);
  if (!resolved) return names;
  // Every direct child is listed, including dot names, folders, links and special files, in the
  // map's UTF-16 key order.
  ForEachChild(*resolved, [&](const std::u16string& name, const std::u16string&, const Node&) {
    names.push_back(name);
  });
  return names;
}

bool MemoryFiles::Exists(const std::u16string& path) const {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  // The last link is not followed, so a link whose target is missing still exists.
  return Find(path, false) != nullptr;
}

bool MemoryFiles::IsFolder(const std::u16string& path) const {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  const Node* node = Find(path, true);
  return node && node->kind == Node::Kind::kFolder;
}

bool MemoryFiles::IsLink(const std::u16string& path) const {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  const Node* node = Find(path, false);
  return node && node->kind == Node::Kind::kLink;
}

bool MemoryFiles::WriteNewFile(const std::u16string& file, std::string_view bytes,
                               uint32_t permissions) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (IsLink(FolderOf(file))) return false;
  const std::optional<std::u16string> resolved = Resolve(file, false);
  // An existing entry of any kind, including a link at the path, makes this fail rather than
  // overwrite. The parent must be an existing folder.
  if (!resolved || nodes_.count(*resolved) || !ParentIsFolder(*resolved)) return false;
  Node node;
  node.kind = Node::Kind::kFile;
  node.bytes = std::make_shared<const std::string>(bytes);
  node.permissions = permissions;
  nodes_[*resolved] = std::move(node);
  return true;
}

bool MemoryFiles::SyncFile(const std::u16string& file) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  // Nothing to flush in memory; the call only reports whether the path names a regular file
  // itself, not through a link.
  const Node* node = Find(file, false);
  return node && node->kind == Node::Kind::kFile;
}

std::optional<uint32_t> MemoryFiles::Permissions(const std::u16string& file) const {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  // The last component is not followed, so asking about a link gives nullopt.
  const Node* node = Find(file, false);
  if (!node || node->kind != Node::Kind::kFile) return std::nullopt;
  return node->permissions;
}

bool MemoryFiles::Rename(const std::u16string& from, const std::u16string& to, std::string& error) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (IsLink(FolderOf(from)) || IsLink(FolderOf(to))) {
    error = "the folder is a link";
    return false;
  }
  const std::optional<std::u16string> source = Resolve(from, false);
  const std::optional<std::u16string> target = Resolve(to, false);
  // A failed source resolution is mapped to end(), so the missing source and missing target cases
  // share one error.
  const auto node = source ? nodes_.find(*source) : nodes_.end();
  if (node == nodes_.end() || !target || !ParentIsFolder(*target)) {
    error = "No such file or directory";
    return false;
  }
  if (node->second.kind == Node::Kind::kFolder) {
    error = "Is a directory";
    return false;
  }
  if (const auto there = nodes_.find(*target);
      there != nodes_.end() && there->second.kind == Node::Kind::kFolder) {
    error = "Is a directory";
    return false;
  }
  // Renaming a file onto itself succeeds and changes nothing.
  if (*source == *target) return true;
  // The node is copied before the erase invalidates the iterator. An existing file or link at the
  // target is replaced by the assignment, as with rename(2).
  Node moved = node->second;
  nodes_.erase(node);
  nodes_[*target] = std::move(moved);
  return true;
}

bool MemoryFiles::Link(const std::u16string& from, const std::u16string& to, std::string& error) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  const std::optional<std::u16string> source = Resolve(from, false);
  const std::optional<std::u16string> target = Resolve(to, false);
  const auto node = source ? nodes_.find(*source) : nodes_.end();
  if (IsLink(FolderOf(to)) || node == nodes_.end() || node->second.kind != Node::Kind::kFile ||
      !target || nodes_.count(*target) || !ParentIsFolder(*target)) {
    error = "cannot link";
    return false;
  }
  // Copying the Node copies the shared_ptr, so both names share one bytes object until either is
  // replaced. The target must not exist yet.
  nodes_[*target] = node->second;
  return true;
}

bool MemoryFiles::Remove(const std::u16string& file) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  const std::optional<std::u16string> resolved = Resolve(file, false);
  if (!resolved) return true;
  const auto node = nodes_.find(*resolved);
  // A path that is already missing counts as removed.
  if (node == nodes_.end()) return true;
  // Folders are left to RemoveFolder. A link is removed itself, since the last component was not
  // followed.
  if (node->second.kind == Node::Kind::kFolder || IsLink(FolderOf(file))) return false;
  nodes_.erase(node);
  return true;
}

bool MemoryFiles::MakeFolder(const std::u16string& folder) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  const std::optional<std::u16string> resolved = Resolve(folder, false);
  // Not recursive: the parent must already be a folder, and an existing entry of any kind fails.
  if (!resolved || nodes_.count(*resolved) || !ParentIsFolder(*resolved)) return false;
  nodes_[*resolved] = Node{};
  return true;
}

bool MemoryFiles::RemoveFolder(const std::u16string& folder) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  const std::optional<std::u16string> resolved = Resolve(folder, false);
  if (!resolved || *resolved == u"/") return false;
  const auto node = nodes_.find(*resolved);
  if (node == nodes_.end() || node->second.kind != Node::Kind::kFolder) return false;
  bool empty = true;
  // Any direct child, hidden or not, makes the folder non-empty.
  ForEachChild(*resolved, [&](const std::u16string&, const std::u16string&, const Node&) {
    empty = false;
  });
  if (!empty) return false;
  nodes_.erase(node);
  return true;
}

bool MemoryFiles::RenameFolder(const std::u16string& from, const std::u16string& to) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  const std::optional<std::u16string> source = Resolve(from, false);
  const std::optional<std::u16string> target = Resolve(to, false);
  if (!source || !target || *source == u"/") return false;
  const auto node = nodes_.find(*source);
  if (node == nodes_.end() || node->second.kind != Node::Kind::kFolder) return false;
  if (nodes_.count(*target) || !ParentIsFolder(*target)) return false;
  // Moving a folder under itself would make it its own descendant, so this is refused. A target
  // equal to the source fails earlier, since the target then already exists.
  if (target->starts_with(*source + u"/")) return false;  // into itself
  std::map<std::u16string, Node> moved;
  for (auto it = nodes_.begin(); it != nodes_.end();) {
    if (it->first == *source || it->first.starts_with(*source + u"/")) {
      // Each key keeps its tail under the new prefix: with source "/a" and target "/b", "/a/x/y"
      // becomes "/b/x/y".
      moved[*target + it->first.substr(source->size())] = std::move(it->second);
      it = nodes_.erase(it);
    } else {
      ++it;
    }
  }
  nodes_.merge(moved);
  return true;
}

std::unique_ptr<FileLock> MemoryFiles::OpenLock(const std::u16string& file, bool make) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (IsLink(FolderOf(file))) return nullptr;
  const std::optional<std::u16string> resolved = Resolve(file, false);
  if (!resolved) return nullptr;
  const auto node = nodes_.find(*resolved);
  if (node == nodes_.end()) {
    // With make, a missing lock file is created empty first; without it, a missing file gives
    // nullptr.
    if (!make || !WriteNewFile(*resolved, "", kFilePermissions)) return nullptr;
  } else if (node->second.kind != Node::Kind::kFile) {
    return nullptr;  // a link, a FIFO, a folder
  }
  // The "file " and "folder " prefixes keep a file's lock and a folder hold on the same path
  // apart. Openings are numbered from 1, so 0 in LockState means none.
  return std::make_unique<MemoryLock>(*this, u"file " + *resolved, next_opening_++);
}

std::unique_ptr<FolderHold> MemoryFiles::HoldFolder(const std::u16string& folder,
                                                    std::chrono::milliseconds wait) {
  std::u16string key;
  int opening;
  {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    const std::optional<std::u16string> resolved = Resolve(folder, true);
    if (!resolved || !IsFolder(*resolved)) return nullptr;
    key = u"folder " + *resolved;
    opening = next_opening_++;
  }
  // The guard's scope ends first, so the recursive mutex is not held through TakeLock's waiting
  // sleeps. Were it held, other threads could not give the lock up meanwhile.
  if (!TakeLock(key, opening, LockKind::kExclusive, wait)) return nullptr;
  return std::make_unique<MemoryHold>(*this, key, opening);
}

bool MemoryFiles::TakeLock(const std::u16string& key, int opening, LockKind kind,
                           std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (true) {
    {
      std::lock_guard<std::recursive_mutex> guard(mutex_);
      LockState& state = locks_[key];
      // This counts shared holders other than this opening. With shared {3, 5} and opening 3, the
      // size 2 is more than 1, so others share.
      const bool others_share = state.shared.size() > (state.shared.count(opening) ? 1u : 0u);
      const bool other_alone = state.exclusive != 0 && state.exclusive != opening;
      // A shared request succeeds unless another opening holds the lock exclusively; an exclusive
      // request also needs no other sharers. The same opening may switch kinds.
      if (!other_alone && (kind == LockKind::kShared || !others_share)) {
        state.shared.erase(opening);
        // Clearing exclusive is safe, because other_alone being false means it was 0 or this
        // opening. The opening's old hold is dropped so a switch replaces it rather than adding to
        // it.
        state.exclusive = 0;
        if (kind == LockKind::kShared) {
          state.shared.insert(opening);
        } else {
          state.exclusive = opening;
        }
        return true;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        state.shared.erase(opening);  // a failed change gives up what was held
        if (state.exclusive == opening) state.exclusive = 0;
        return false;
      }
    }
    // The sleep is outside the guard so other threads can take and give locks between polls. A
    // zero wait still tries once.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void MemoryFiles::GiveLock(const std::u16string& key, int opening) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  const auto state = locks_.find(key);
  // Giving back a key never locked does nothing, and only this opening's entries are cleared.
  if (state == locks_.end()) return;
  state->second.shared.erase(opening);
  if (state->second.exclusive == opening) state->second.exclusive = 0;
}

}  // namespace host::testing
