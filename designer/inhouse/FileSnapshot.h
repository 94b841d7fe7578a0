// Whole-file reads remembered by path and file identity, so a file that
// every report of a run embeds (a logo, a subreport) costs one stat per use
// instead of a stat, an open and a read. The bytes are served again only
// while the file's device, inode, size, modification time and change time
// (both in nanoseconds) are those seen when it was read: a file rewritten or
// replaced (a new inode, as an atomic save makes) is read afresh. A file
// changed less than kSettleNanoseconds before it is read is not remembered:
// file times advance in clock ticks, so a rewrite of the same size within
// the tick of that read would not show in them. The cache
// is bounded: when the bytes it holds would exceed maxBytes, it is emptied
// first. Safe to use from several threads.
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace velmora::designer::inhouse {

enum class SnapshotResult {
  kRead,        // bytes holds the whole file
  kNotRegular,  // missing, unreachable, or not a regular file
  kTooLarge,    // larger than the limit given
  kUnreadable,  // a regular file that could not be read in full
};

class FileSnapshots {
 public:
  explicit FileSnapshots(std::size_t maxBytes) : maxBytes_(maxBytes) {}

  // Reads the regular file at path (links followed), or serves the bytes
  // read before while the file is unchanged. bytes is set for kRead only.
  SnapshotResult Read(const std::string& path, std::uintmax_t largest,
                      std::shared_ptr<const std::string>& bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return SnapshotResult::kNotRegular;
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > largest) return SnapshotResult::kTooLarge;
    const Identity identity = identityOf(st);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = entries_.find(path);
      if (it != entries_.end() && it->second.identity == identity) {
        bytes = it->second.bytes;
        return SnapshotResult::kRead;
      }
    }
    std::ifstream in(path, std::ios::binary);
    auto read = std::make_shared<std::string>(static_cast<std::size_t>(st.st_size), '\0');
    if (!in.read(read->data(), static_cast<std::streamsize>(read->size()))) return SnapshotResult::kUnreadable;
    bytes = read;
    if (settled(st)) remember(path, identity, bytes);
    return SnapshotResult::kRead;
  }

 private:
  struct Identity {
    dev_t device;
    ino_t inode;
    off_t size;
    std::int64_t modifiedSeconds, modifiedNanoseconds, changedSeconds, changedNanoseconds;
    bool operator==(const Identity&) const = default;
  };
  struct Entry {
    Identity identity;
    std::shared_ptr<const std::string> bytes;
  };

  static constexpr std::int64_t kSettleNanoseconds = 50'000'000;

  static std::int64_t nanoseconds(const struct timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
  }

  // True when the file's last change lies at least kSettleNanoseconds back.
  static bool settled(const struct stat& st) {
    struct timespec now {};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
    const std::int64_t changed = std::max(nanoseconds(st.st_mtim), nanoseconds(st.st_ctim));
    return nanoseconds(now) - changed >= kSettleNanoseconds;
  }

  static Identity identityOf(const struct stat& st) {
    return Identity{st.st_dev,          st.st_ino,          st.st_size,         st.st_mtim.tv_sec,
                    st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
  }

  void remember(const std::string& path, const Identity& identity, const std::shared_ptr<const std::string>& bytes) {
    if (bytes->size() > maxBytes_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(path);
    if (it != entries_.end()) {
      heldBytes_ -= it->second.bytes->size();
      entries_.erase(it);
    }
    if (heldBytes_ + bytes->size() > maxBytes_) {
      entries_.clear();
      heldBytes_ = 0;
    }
    entries_.emplace(path, Entry{identity, bytes});
    heldBytes_ += bytes->size();
  }

  std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
  std::size_t heldBytes_ = 0;
  std::size_t maxBytes_;
};

}  // namespace velmora::designer::inhouse
