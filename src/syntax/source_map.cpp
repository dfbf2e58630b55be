#include "syntax/source_map.h"

#include <bit>
#include <cstring>

namespace jsx::syntax {

namespace {

// True when one of the eight bytes is below 0x20, or is '"' or '\\' when `jsonQuotes`. Bytes of
// 0x80 and above pass: JSON keeps UTF-8 text as it is.
inline bool needsAttention(const char* p, bool jsonQuotes) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  uint64_t special = (v - kOnes * 0x20) & ~v;
  if (jsonQuotes) {
    uint64_t q = v ^ (kOnes * '"');
    uint64_t b = v ^ (kOnes * '\\');
    special |= (q - kOnes) & ~q;
    special |= (b - kOnes) & ~b;
  }
  return special & kHigh;
}

// The high bit of each of the eight bytes that ends a line ('\n', '\r') or is 0x80 and above
// (multi-byte characters, U+2028 and U+2029); tabs and other ASCII only add columns. A set bit
// may be spurious only above a real one, so the lowest set bit is always exact.
inline uint64_t columnBreaks(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  uint64_t n = v ^ (kOnes * '\n');
  uint64_t r = v ^ (kOnes * '\r');
  return (((n - kOnes) & ~n) | ((r - kOnes) & ~r) | v) & kHigh;
}

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

namespace {

// Writes the VLQ digits of `value` at `p`; returns the end. Seven digits hold any int32.
inline char* writeVlq(char* p, int32_t value) {
  uint32_t v = value < 0 ? ((static_cast<uint32_t>(-static_cast<int64_t>(value)) << 1) | 1)
                         : (static_cast<uint32_t>(value) << 1);
  // Sign in the lowest bit, then five bits per digit, low digits first.
  do {
    uint32_t digit = v & 31;
    v >>= 5;
    if (v) digit |= 32;
    *p++ = kBase64[digit];
  } while (v);
  return p;
}

}  // namespace

void appendVlq(std::string& out, int32_t value) {
  char buf[8];
  out.append(buf, static_cast<size_t>(writeVlq(buf, value) - buf));
}

void appendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  size_t run = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    while (i + 8 <= n && !needsAttention(text.data() + i, true)) i += 8;
    if (i >= n) break;
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      default:
        out.append("\\u00");
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
  }
  out.append(text.data() + run, text.size() - run);
  out.push_back('"');
}

SourceMapBuilder::SourceMapBuilder(std::string_view source, const std::string& output)
    : source_(source), output_(output), index_(source) {
  mappings_.reserve(source.size() / 2 + 16);
}

void SourceMapBuilder::catchUpTo(size_t end) {
  if (end > output_.size()) end = output_.size();
  const char* data = output_.data();
  uint32_t line = genLine_;
  uint32_t column = genColumn_;
  const size_t size = output_.size();
  size_t i = scanned_;
  while (i < end) {
    // Mappings are a few bytes apart: one eight-byte test usually covers the whole gap.
    if (kLittleEndian && i + 8 <= size) {
      size_t n = end - i < 8 ? end - i : 8;
      uint64_t breaks = columnBreaks(data + i);
      if (n < 8) breaks &= (uint64_t(1) << (n * 8)) - 1;
      if (!breaks) {
        column += static_cast<uint32_t>(n);
        i += n;
        continue;
      }
      size_t plain = static_cast<size_t>(std::countr_zero(breaks)) / 8;
      column += static_cast<uint32_t>(plain);
      i += plain;
    }
    unsigned char c = static_cast<unsigned char>(data[i]);
    if (c < 0x80) {
      if (c == '\n') {
        ++line;
        column = 0;
      } else if (c == '\r') {
        // Input comments, templates and JSX text may hold any JavaScript line terminator.
        if (!(i + 1 < size && data[i + 1] == '\n')) {
          ++line;
          column = 0;
        }
      } else {
        ++column;
      }
    } else if (c == 0xE2 && i + 2 < size && static_cast<unsigned char>(data[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(data[i + 2]) & 0xFE) == 0xA8) {
      ++line;
      column = 0;
      i += 2;
    } else {
      column += (c & 0xC0) != 0x80;
      column += c >= 0xF0;
    }
    ++i;
  }
  if (i > end) end = i;  // a line separator straddled the end
  if (end < scanned_) end = scanned_;
  scanned_ = end;
  genLine_ = line;
  genColumn_ = column;
}

int32_t SourceMapBuilder::nameIndex(std::string_view name) {
  auto [it, added] = nameIds_.try_emplace(name, static_cast<int32_t>(names_.size()));
  if (added) names_.push_back(name);
  return it->second;
}

void SourceMapBuilder::flushPending() {
  if (pendingOutput_ == SIZE_MAX) return;
  // Catch up to the pending mapping's position only: the output may have grown since.
  catchUpTo(pendingOutput_);
  while (mappedLine_ < genLine_) {
    mappings_.push_back(';');
    ++mappedLine_;
    state_.genColumn = 0;
    state_.lineHasSegment = false;
  }
  LineColumn src = index_.lookup(pendingSource_);
  // One segment: separator, generated column, source 0, line, column and maybe the name.
  char buf[40];
  char* p = buf;
  if (state_.lineHasSegment) *p++ = ',';
  p = writeVlq(p, static_cast<int32_t>(genColumn_) - state_.genColumn);
  *p++ = 'A';
  p = writeVlq(p, static_cast<int32_t>(src.line) - state_.srcLine);
  p = writeVlq(p, static_cast<int32_t>(src.column) - state_.srcColumn);
  if (!pendingName_.empty()) {
    int32_t id = nameIndex(pendingName_);
    p = writeVlq(p, id - state_.name);
    state_.name = id;
  }
  mappings_.append(buf, static_cast<size_t>(p - buf));
  state_.genColumn = static_cast<int32_t>(genColumn_);
  state_.srcLine = static_cast<int32_t>(src.line);
  state_.srcColumn = static_cast<int32_t>(src.column);
  state_.lineHasSegment = true;
  pendingOutput_ = SIZE_MAX;
}

std::string SourceMapBuilder::toJson(std::string_view sourceName) {
  flushPending();
  std::string json;
  json.reserve(source_.size() + mappings_.size() + sourceName.size() + 128);
  json.append("{\"version\":3,\"sources\":[");
  appendJsonString(json, sourceName);
  json.append("],\"sourcesContent\":[");
  appendJsonString(json, source_);
  json.append("],\"names\":[");
  for (size_t i = 0; i < names_.size(); ++i) {
    if (i) json.push_back(',');
    appendJsonString(json, names_[i]);
  }
  json.append("],\"mappings\":");
  appendJsonString(json, mappings_);
  json.push_back('}');
  return json;
}

}  // namespace jsx::syntax
