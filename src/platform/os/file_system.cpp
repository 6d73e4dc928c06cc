// The portable half of file_system.h; the rest is in posix/ and windows/.
#include "platform/os/file_system.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/os/os.h"
#include "platform/os/stop_signals.h"

namespace talpa {

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t cap) {
  if (!IsRegularFile(path)) return std::nullopt;
  const os::File f = os::OpenFile(path, "rb");
  if (!f) return std::nullopt;
  std::string bytes;
  std::array<char, 65536> chunk{};
  while (bytes.size() < cap) {
    // Hundreds of MB take a while: a stop signal leaves the file unread.
    if (StopSignalReceived()) return std::nullopt;
    const std::size_t want = std::min(chunk.size(), cap - bytes.size());
    const std::size_t got = std::fread(chunk.data(), 1, want, f.get());
    bytes.append(chunk.data(), got);
    if (got < want) break;
  }
  if (std::ferror(f.get()) != 0) return std::nullopt;
  return bytes;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  os::File f = os::OpenFile(path, "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
  return std::fclose(f.release()) == 0 && written;
}

bool StandardErrorIsTerminal() {
  return os::IsTerminal(stderr);
}

}  // namespace talpa
