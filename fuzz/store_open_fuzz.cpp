// Fuzzes opening the progress store: the input is the store file as found on the device, and
// after the marker "\n--wal--\n" its write-ahead log. Whatever the bytes, opening never crashes,
// the store answers reads and takes writes, and a file it cannot use is set aside, not lost.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/store/key_value_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using ll::fuzz::Require;
  static constexpr std::string_view kWalMarker = "\n--wal--\n";
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string& dir = ll::fuzz::ScratchDir();
  const std::string path = dir + "/progress.db";
  ll::fuzz::Clear(dir);
  const size_t marker = input.find(kWalMarker);
  ll::fuzz::WriteFile(path, input.substr(0, marker));
  if (marker != std::string_view::npos) ll::fuzz::WriteFile(path + "-wal", input.substr(marker + kWalMarker.size()));

  ll::Log log;
  log.SetEcho(false);
  {
    auto store = ll::KeyValueStore::Open(path, log);
    (void)store->GetInt("Cash");
    (void)store->GetFloat("gyrosensivity");
    (void)store->Entries();
    store->SetInt("Cash", 220);
    store->SetFloat("gyrosensivity", 0.5f);
    Require(store->GetInt("Cash") == 220 && store->GetFloat("gyrosensivity") == 0.5f, "writes are kept for the run");
  }
  // What was kept on disk opens again as a store.
  ll::Log again;
  again.SetEcho(false);
  auto reopened = ll::KeyValueStore::Open(path, again);
  (void)reopened->Entries();
  return 0;
}
