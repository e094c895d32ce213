// The store file and its write-ahead log, read into one database image in memory.
//
// The log is a 32-byte header (magic, version, page size, checkpoint count, two salts, a
// checksum of the header) followed by frames: a 24-byte header (page number, the database size
// in pages when the frame ends a transaction, the salts, a running checksum) and one page. A
// frame counts when its salts are the header's and its checksum follows on from the previous
// frame's; the frames up to the last such frame that ends a transaction make the state of the
// database. All numbers are big-endian; the checksum words are in the order the magic says.
#include "platform/store/store_snapshot.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace ll::store_snapshot {
namespace {

constexpr uint32_t kWalMagic = 0x377f0682;  // the low bit set: checksums over big-endian words
constexpr size_t kWalHeader = 32;
constexpr size_t kFrameHeader = 24;
constexpr size_t kDbHeader = 100;
constexpr size_t kPageSizeOffset = 16;
constexpr size_t kWriteVersionOffset = 18;  // 2 in both versions bytes: the file uses a log
constexpr uint8_t kLegacyJournal = 1;

bool ReadAll(const std::string& path, std::string* bytes, bool* missing) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (missing) *missing = true;
    return false;
  }
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return false;
  *bytes = out.str();
  return true;
}

uint32_t BigEndian(const std::string& b, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint32_t LittleEndian(const std::string& b, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0]);
}

struct Checksum {
  uint32_t s0 = 0, s1 = 0;
  bool bigEndian = false;
  void Add(const std::string& b, size_t at, size_t n) {
    for (size_t i = at; i + 8 <= at + n; i += 8) {
      s0 += (bigEndian ? BigEndian(b, i) : LittleEndian(b, i)) + s1;
      s1 += (bigEndian ? BigEndian(b, i + 4) : LittleEndian(b, i + 4)) + s0;
    }
  }
};

bool ValidPageSize(uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// The committed pages of the log by page number, and the database size in pages after the last
// commit (0 when the log holds no committed transaction).
uint32_t CommittedFrames(const std::string& wal, uint32_t pageSize, std::map<uint32_t, size_t>* pages) {
  if (wal.size() < kWalHeader || (BigEndian(wal, 0) & ~1u) != kWalMagic || BigEndian(wal, 8) != pageSize) return 0;
  Checksum sum;
  sum.bigEndian = BigEndian(wal, 0) & 1u;
  sum.Add(wal, 0, 24);
  if (sum.s0 != BigEndian(wal, 24) || sum.s1 != BigEndian(wal, 28)) return 0;
  const uint32_t salt1 = BigEndian(wal, 16), salt2 = BigEndian(wal, 20);
  std::map<uint32_t, size_t> open;  // frames of the transaction not yet seen to commit
  uint32_t dbPages = 0;
  for (size_t at = kWalHeader; at + kFrameHeader + pageSize <= wal.size(); at += kFrameHeader + pageSize) {
    if (BigEndian(wal, at + 8) != salt1 || BigEndian(wal, at + 12) != salt2) break;
    sum.Add(wal, at, 8);
    sum.Add(wal, at + kFrameHeader, pageSize);
    if (sum.s0 != BigEndian(wal, at + 16) || sum.s1 != BigEndian(wal, at + 20)) break;
    const uint32_t page = BigEndian(wal, at);
    if (page == 0) break;
    open[page] = at + kFrameHeader;
    if (uint32_t commitSize = BigEndian(wal, at + 4); commitSize != 0) {
      for (auto& [p, offset] : open) (*pages)[p] = offset;
      open.clear();
      dbPages = commitSize;
    }
  }
  return dbPages;
}

}  // namespace

bool ReadImage(const std::string& path, std::string* image, std::string* error) {
  bool missing = false;
  std::string db, wal;
  if (!ReadAll(path, &db, &missing)) {
    *error = missing ? "cannot be opened for reading" : "cannot be read";
    return false;
  }
  missing = false;
  if (!ReadAll(path + "-wal", &wal, &missing) && !missing) {
    *error = "has a write-ahead log that cannot be read";
    return false;
  }
  uint32_t pageSize = 0;
  if (db.size() >= kDbHeader) {
    pageSize = (uint32_t(uint8_t(db[kPageSizeOffset])) << 8) | uint8_t(db[kPageSizeOffset + 1]);
    if (pageSize == 1) pageSize = 65536;
  } else if (db.empty() && wal.size() >= kWalHeader) {
    pageSize = BigEndian(wal, 8);  // a file not yet checkpointed into: the log holds it all
  } else if (db.empty()) {
    image->clear();  // an empty file is an empty database
    return true;
  }
  if (!ValidPageSize(pageSize)) {
    *error = "is not an SQLite database";
    return false;
  }
  std::map<uint32_t, size_t> pages;
  const uint32_t dbPages = CommittedFrames(wal, pageSize, &pages);
  if (dbPages != 0) {
    db.resize(size_t(dbPages) * pageSize, '\0');
    for (auto& [page, offset] : pages)
      if (page <= dbPages) std::memcpy(db.data() + size_t(page - 1) * pageSize, wal.data() + offset, pageSize);
  }
  if (db.size() < kDbHeader) {
    *error = "is not an SQLite database";
    return false;
  }
  db[kWriteVersionOffset] = char(kLegacyJournal);
  db[kWriteVersionOffset + 1] = char(kLegacyJournal);
  *image = std::move(db);
  return true;
}

}  // namespace ll::store_snapshot
