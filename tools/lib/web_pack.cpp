/*
 * Packs files for the web page: a head file holds a header, a JSON index and the small files back
 * to back, numbered parts hold the large files as one continuous byte run, and a small enough pack
 * is repeated as base64 in a script. WriteWebPack first sizes the files and assigns offsets, then
 * copies the data in that same entry order, so the sources must keep their sizes while it runs.
 * The script is made from the finished head file, which therefore has to be written and closed
 * first.
 */
#include "lib/web_pack.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace talpa::tools {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'T', 'A', 'L', 'P', 'A', 'P', 'K', '1'};
constexpr std::size_t kCopyChunk = 1 << 16;

struct Entry {
  // Points into the caller's vector, which must stay alive and unchanged while entries are in use.
  const WebPackFile* file;
  uint64_t size;
  bool tail;
  uint64_t offset;  // from the start of the head, or of the tail
};

// Lowest byte first, whatever the host's byte order: 0x0102 becomes 02 01 00 00.
void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Bytes from `in` to `out` until `n` are copied; false on a short read or write.
bool Copy(std::istream& in, std::ostream& out, uint64_t n, std::vector<char>& buf) {
  // `buf` must not be empty: `take` would be 0 and `n` would never shrink.
  while (n > 0) {
    const std::size_t take = static_cast<std::size_t>(std::min<uint64_t>(n, buf.size()));
    if (!in.read(buf.data(), static_cast<std::streamsize>(take))) return false;
    if (!out.write(buf.data(), static_cast<std::streamsize>(take))) return false;
    n -= take;
  }
  return true;
}

// Encodes a stream in groups of three bytes. One or two leftover bytes wait in `pending_` for the
// next Write, so several files run together without '=' padding between them; Finish pads once,
// after the last Write.
class Base64Writer {
 public:
  explicit Base64Writer(std::ostream& out) : out_(out) {}
  void Write(const char* data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      pending_[count_++] = static_cast<uint8_t>(data[i]);
      if (count_ == 3) Flush();
    }
  }
  void Finish() {
    if (count_ > 0) Flush();
  }

 private:
  void Flush() {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const uint32_t v = (uint32_t{pending_[0]} << 16) | (count_ > 1 ? pending_[1] << 8 : 0) |
                       (count_ > 2 ? pending_[2] : 0);
    // A single 'M' (0x4D) gives v = 0x4D0000, digits 19 and 16, then two pads: "TQ==".
    char q[4] = {kDigits[(v >> 18) & 63], kDigits[(v >> 12) & 63],
                 count_ > 1 ? kDigits[(v >> 6) & 63] : '=', count_ > 2 ? kDigits[v & 63] : '='};
    out_.write(q, 4);
    count_ = 0;
    pending_[0] = pending_[1] = pending_[2] = 0;
  }
  std::ostream& out_;
  uint8_t pending_[3] = {};
  int count_ = 0;
};

bool AppendFileBase64(const fs::path& path, Base64Writer& b64, std::vector<char>& buf) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // The last, short read sets the fail state but still delivers bytes, so gcount decides whether
  // there is something left to encode.
  while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0) {
    b64.Write(buf.data(), static_cast<std::size_t>(in.gcount()));
  }
  return !in.bad();
}

}  // namespace

bool JsonString(const std::string& text, std::string& out) {
  // Any earlier content of `out` is dropped; when the function returns false it holds an
  // unfinished literal.
  out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (b < 0x80) {
      if (b == '"' || b == '\\') {
        out += '\\';
        out += static_cast<char>(b);
      } else if (b < 0x20 || b == 0x7F) {
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\u%04x", b);
        out += esc;
      } else {
        out += static_cast<char>(b);
      }
      ++i;
      continue;
    }
    // The lead byte gives the length of the sequence: 0xC3 starts two bytes, 0xE2 three. A stray
    // continuation byte such as 0x80 matches no pattern, gets 0 and is refused.
    const std::size_t len = (b & 0xE0) == 0xC0   ? 2
                            : (b & 0xF0) == 0xE0 ? 3
                            : (b & 0xF8) == 0xF0 ? 4
                                                 : 0;
    // The length test keeps the loop below from reading past the end when the text stops inside a
    // sequence.
    if (len == 0 || i + len > text.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    out.append(text, i, len);
    i += len;
  }
  out += '"';
  return true;
}

WebPackResult WriteWebPack(const std::vector<WebPackFile>& files, const std::string& out_dir) {
  WebPackResult r;
  std::error_code ec;
  const fs::path dir(out_dir);
  std::vector<Entry> entries;
  uint64_t head_data = 0, tail = 0;
  std::string index = "{\"files\":[";
  for (const WebPackFile& f : files) {
    const uint64_t size = fs::file_size(f.source, ec);
    if (ec) {
      r.error = "cannot read " + f.source;
      return r;
    }
    const bool in_tail = size > kWebLargeFileBytes;
    // The offset is the running total before this file is added. Files of 1, 5 and 2 MiB get head
    // offset 0, tail offset 0 and head offset 1 MiB. A file of exactly kWebLargeFileBytes stays in
    // the head.
    entries.push_back({&f, size, in_tail, in_tail ? tail : head_data});
    (in_tail ? tail : head_data) += size;
  }
  // Offsets count from the end of the index in the head, from the start of
  // the first part in the tail.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    std::string name;
    if (!JsonString(e.file->name, name)) {
      r.error = "the name " + e.file->name + " is not UTF-8";
      return r;
    }
    index += (i ? ",{\"name\":" : "{\"name\":") + name + ",\"offset\":" + std::to_string(e.offset) +
             ",\"size\":" + std::to_string(e.size) + ",\"tail\":" + (e.tail ? "true" : "false") +
             "}";
  }
  index += "],\"partSize\":" + std::to_string(kWebPartBytes) +
           ",\"tailSize\":" + std::to_string(tail) + ",\"partDir\":\"" + kWebPartDir + "\"}";
  const std::string& idx = index;
  // 12 is the 8 bytes of kMagic plus the 4-byte index length.
  const uint64_t head_size = 12 + idx.size() + head_data;

  std::vector<char> buf(kCopyChunk);
  const fs::path data_path = dir / kWebDataName;
  {
    // The enclosing block closes this stream before the head file is read back for the embedded
    // copy.
    std::ofstream out(data_path, std::ios::binary | std::ios::trunc);
    std::string header(kMagic, sizeof kMagic);
    PutU32(header, static_cast<uint32_t>(idx.size()));
    out << header << idx;
    for (const Entry& e : entries) {
      if (e.tail) continue;
      std::ifstream in(e.file->source, std::ios::binary);
      if (!in || !Copy(in, out, e.size, buf)) {
        r.error = "cannot read " + e.file->source;
        return r;
      }
    }
    if (!out.flush()) {
      r.error = "cannot write " + data_path.string();
      return r;
    }
  }
  const fs::path part_dir = dir / kWebPartDir;
  // Old parts go first, so a pack with fewer parts leaves none of the earlier ones behind.
  fs::remove_all(part_dir, ec);
  if (tail > 0) {
    fs::create_directories(part_dir, ec);
    uint64_t part = 0, in_part = 0;
    std::unique_ptr<std::ofstream> out;
    for (const Entry& e : entries) {
      if (!e.tail) continue;
      std::ifstream in(e.file->source, std::ios::binary);
      uint64_t left = e.size;
      while (left > 0) {
        // Parts are cut by size, not by file: one part can hold the end of a file and the start of
        // the next, and tail byte N lies in part N / kWebPartBytes. A part is opened only when
        // there are bytes for it, so none is empty.
        if (!out || in_part == kWebPartBytes) {
          char name[32];
          std::snprintf(name, sizeof name, "%06llu.bin", static_cast<unsigned long long>(part++));
          out =
              std::make_unique<std::ofstream>(part_dir / name, std::ios::binary | std::ios::trunc);
          in_part = 0;
        }
        const uint64_t take = std::min(left, kWebPartBytes - in_part);
        if (!in || !Copy(in, *out, take, buf)) {
          r.error = "cannot read " + e.file->source;
          return r;
        }
        in_part += take;
        left -= take;
      }
    }
    if (out && !out->flush()) {
      r.error = "cannot write " + part_dir.string();
      return r;
    }
    r.parts = part;
  }
  const fs::path embed_path = dir / kWebEmbedName;
  // Removed even when no new script follows; otherwise a pack grown past the limit would keep an
  // outdated copy.
  fs::remove(embed_path, ec);
  // The limit counts the raw bytes; base64 makes the script about a third larger.
  if (head_size + tail <= kWebEmbedLimitBytes) {
    std::ofstream out(embed_path, std::ios::binary | std::ios::trunc);
    out << "talpaEmbeddedPack(\"";
    Base64Writer b64(out);
    bool read = AppendFileBase64(data_path, b64, buf);
    // Large files follow the head directly and in entry order, so in the decoded bytes a tail
    // offset counts from head_size.
    for (const Entry& e : entries) {
      if (e.tail) read = read && AppendFileBase64(e.file->source, b64, buf);
    }
    b64.Finish();
    out << "\");\n";
    if (!read || !out.flush()) {
      r.error = "cannot write " + embed_path.string();
      return r;
    }
    r.embedded = true;
  }
  r.ok = true;
  r.head_bytes = head_size;
  r.tail_bytes = tail;
  return r;
}

}  // namespace talpa::tools
