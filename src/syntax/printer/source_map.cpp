#include "syntax/printer/source_map.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "syntax/base/text_scan.h"

namespace jsx::syntax {

namespace {

// Set bits of a mask that usually has one or two (std::popcount is a library call without POPCNT).
inline uint32_t countBits(uint32_t mask) {
  uint32_t n = 0;
  for (; mask; mask &= mask - 1) ++n;
  return n;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The one-digit VLQ of each value from -15 to 15 (sign in the lowest bit of the digit).
constexpr auto kSmallVlq = [] {
  std::array<char, 31> digits{};
  for (int32_t value = -15; value <= 15; ++value) {
    uint32_t v = value < 0 ? (static_cast<uint32_t>(-value) << 1) | 1 : static_cast<uint32_t>(value) << 1;
    digits[static_cast<size_t>(value + 15)] = kBase64[v];
  }
  return digits;
}();

// Writes the VLQ digits of `value` at `p`; returns the end. Seven digits hold any int32.
inline char* writeVlq(char* p, int32_t value) {
  // Most deltas are small: one digit from the table.
  if (static_cast<uint32_t>(value) + 15u <= 30u) {
    *p++ = kSmallVlq[static_cast<size_t>(value + 15)];
    return p;
  }
  uint32_t v = value < 0 ? ((0u - static_cast<uint32_t>(value)) << 1) | 1 : static_cast<uint32_t>(value) << 1;
  // Sign in the lowest bit, then five bits per digit, low digits first.
  do {
    uint32_t digit = v & 31;
    v >>= 5;
    if (v) digit |= 32;
    *p++ = kBase64[digit];
  } while (v);
  return p;
}

// The second character of the two-character escape of each byte below 0x60 that has one, else 0.
constexpr auto kShortEscape = [] {
  std::array<char, 0x60> second{};
  second['"'] = '"';
  second['\\'] = '\\';
  second['\n'] = 'n';
  second['\r'] = 'r';
  second['\t'] = 't';
  second['\b'] = 'b';
  second['\f'] = 'f';
  return second;
}();

// Writes the escape of the byte `c` (one the JSON string cannot hold as it is) at `p`.
inline char* writeJsonEscape(char* p, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  p[0] = '\\';
  if (char second = kShortEscape[c]) {
    p[1] = second;
    return p + 2;
  }
  p[1] = 'u';
  p[2] = '0';
  p[3] = '0';
  p[4] = kHex[c >> 4];
  p[5] = kHex[c & 15];
  return p + 6;
}

inline bool jsonSafe(unsigned char c) {
  return c >= 0x20 && c != '"' && c != '\\';
}

// Writes "\\u" and four hex digits of the UTF-16 unit `unit` at `p`.
inline char* writeUnitEscape(char* p, uint32_t unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  p[0] = '\\';
  p[1] = 'u';
  p[2] = kHex[(unit >> 12) & 15];
  p[3] = kHex[(unit >> 8) & 15];
  p[4] = kHex[(unit >> 4) & 15];
  p[5] = kHex[unit & 15];
  return p + 6;
}

// Writes the escape of the character whose UTF-8 form starts at data[i] (a byte of 0x80 or
// more) at `p`: one "\\u" unit, or two for a character past U+FFFF. A byte that starts no
// well-formed sequence (never from the host, whose text is converted first) stands for U+FFFD.
// Returns the bytes read; `p` moves past the escape.
inline size_t writeCharEscape(char*& p, const unsigned char* data, size_t n, size_t i) {
  const unsigned char b = data[i];
  auto follows = [&](size_t k, unsigned char lo, unsigned char hi) {
    return i + k < n && data[i + k] >= lo && data[i + k] <= hi;
  };
  uint32_t c = 0xFFFD;
  size_t length = 1;
  // Ranges of the second byte rule out overlong forms, surrogates and values past U+10FFFF.
  if (b >= 0xC2 && b <= 0xDF && follows(1, 0x80, 0xBF)) {
    c = ((b & 0x1Fu) << 6) | (data[i + 1] & 0x3Fu);
    length = 2;
  } else if (b >= 0xE0 && b <= 0xEF && follows(1, b == 0xE0 ? 0xA0 : 0x80, b == 0xED ? 0x9F : 0xBF) &&
             follows(2, 0x80, 0xBF)) {
    c = ((b & 0x0Fu) << 12) | ((data[i + 1] & 0x3Fu) << 6) | (data[i + 2] & 0x3Fu);
    length = 3;
  } else if (b >= 0xF0 && b <= 0xF4 && follows(1, b == 0xF0 ? 0x90 : 0x80, b == 0xF4 ? 0x8F : 0xBF) &&
             follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF)) {
    c = ((b & 0x07u) << 18) | ((data[i + 1] & 0x3Fu) << 12) | ((data[i + 2] & 0x3Fu) << 6) |
        (data[i + 3] & 0x3Fu);
    c -= 0x10000;
    p = writeUnitEscape(p, 0xD800 + (c >> 10));
    p = writeUnitEscape(p, 0xDC00 + (c & 0x3FF));
    return 4;
  }
  p = writeUnitEscape(p, c);
  return length;
}

}  // namespace

void appendVlq(std::string& out, int32_t value) {
  char buf[8];
  out.append(buf, static_cast<size_t>(writeVlq(buf, value) - buf));
}

namespace {

// What a plain escape records: nothing.
struct NoLines {
  void nonAscii(const unsigned char*, size_t, size_t, uint32_t, uint32_t) {}
  void escaped(const unsigned char*, size_t, size_t, unsigned char) {}
};

// One pass over the text, written straight into `out` (never zero-filled): room for the text
// and a short escape per four bytes (source code escapes every line break and indenting tab),
// more when escapes run over. Non-ASCII characters become "\\u" escapes, so the whole map is
// ASCII: a host holds it as one-byte text, half the size of the two-byte string raw UTF-8 would
// need, and copies it without decoding. `lines` hears of the first byte of each non-ASCII
// character (nonAscii(data, n, at, 1, whether it is 0xE2)) and of every other escaped byte,
// line breaks among them (escaped(data, n, at, byte)): all a line index needs.
template <typename Lines>
void escapeJson(OutputBuffer& out, std::string_view text, Lines& lines) {
  // A step stores sixteen bytes, keeps up to fifteen of them and adds an escape of up to
  // twelve; the closing quote follows.
  constexpr size_t kStep = scan::kWidth + 16;
  const size_t n = text.size();
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  size_t want = n + n / 4 + kStep * 2;
  char* p = out.room(want);
  char* limit = p + want;
  size_t i = 0;
  *p++ = '"';
  while (i < n) {
    if (static_cast<size_t>(limit - p) < kStep) {
      out.commitTo(p);
      size_t left = n - i;
      want = left + left / 4 + kStep * 2;
      p = out.room(want);
      limit = p + want;
    }
    unsigned char c;
    if (n - i >= scan::kWidth) {
      // Copy sixteen bytes, then keep only those before the first one that needs an escape.
      std::memcpy(p, data + i, scan::kWidth);
      scan::JsonMasks masks = scan::jsonMasks(text.data() + i);
      const uint32_t stops = masks.special | masks.high;
      if (!stops) {
        p += scan::kWidth;
        i += scan::kWidth;
        continue;
      }
      const uint32_t plain = static_cast<uint32_t>(std::countr_zero(stops));
      p += plain;
      i += plain;
      c = data[i];
    } else {
      c = data[i];
      if (jsonSafe(c) && c < 0x80) {
        *p++ = static_cast<char>(c);
        ++i;
        continue;
      }
    }
    if (c >= 0x80) {
      lines.nonAscii(data, n, i, 1, c == 0xE2);
      i += writeCharEscape(p, data, n, i);
      continue;
    }
    lines.escaped(data, n, i, c);
    p = writeJsonEscape(p, c);
    ++i;
  }
  *p++ = '"';
  out.commitTo(p);
}

}  // namespace

void appendJsonString(OutputBuffer& out, std::string_view text) {
  NoLines none;
  escapeJson(out, text, none);
}

void appendJsonString(std::string& out, std::string_view text) {
  OutputBuffer buffer(text.size() + 2);
  appendJsonString(buffer, text);
  out.append(buffer.data(), buffer.size());
}

namespace {

// The line table gathered while escaping a source: one start per line, a flag per line that
// holds a non-ASCII byte.
struct LineTable {
  std::vector<uint32_t> starts;
  std::vector<uint8_t> wide;
  uint32_t* start = nullptr;
  uint8_t* wideAt = nullptr;
  size_t count = 1;
  size_t capacity = 0;
  // Bytes before `resume` belong to a line separator already counted.
  size_t resume = 0;

  explicit LineTable(size_t bytes) {
    // Sized ahead: a line costs a store and a compare. Flags start clear.
    capacity = bytes / 32 + 16;
    starts.resize(capacity);
    wide.resize(capacity);
    start = starts.data();
    wideAt = wide.data();
    start[0] = 0;
  }
  void addLine(size_t next) {
    if (count == capacity) {
      capacity *= 2;
      starts.resize(capacity);
      wide.resize(capacity);
      start = starts.data();
      wideAt = wide.data();
    }
    start[count++] = static_cast<uint32_t>(next);
  }
  // Non-ASCII bytes at `high` (bit i: data[at + i]), before the next line break: the line is
  // wide, and U+2028 / U+2029 (E2 80 A8 / E2 80 A9) among them end it. `leads` marks the 0xE2
  // bytes among them.
  void nonAscii(const unsigned char* data, size_t n, size_t at, uint32_t high, uint32_t leads) {
    if (!leads && at >= resume) {
      wideAt[count - 1] = 1;
      return;
    }
    for (; high; high &= high - 1) {
      size_t i = at + static_cast<size_t>(std::countr_zero(high));
      if (i < resume) continue;
      wideAt[count - 1] = 1;
      if (data[i] == 0xE2 && i + 2 < n && data[i + 1] == 0x80 && (data[i + 2] & 0xFE) == 0xA8) {
        resume = i + 3;
        addLine(i + 3);
      }
    }
  }
  // An escaped byte at `at`: "\r\n" ends its line at the '\n'.
  void escaped(const unsigned char* data, size_t n, size_t at, unsigned char c) {
    if (c == '\n' || (c == '\r' && !(at + 1 < n && data[at + 1] == '\n'))) addLine(at + 1);
  }
};

}  // namespace

LineIndex SourceMapBuilder::startJson(OutputBuffer& json, std::string_view source,
                                      std::string_view sourceName) {
  json.append("{\"version\":3,\"sources\":[");
  appendJsonString(json, sourceName);
  json.append("],\"sourcesContent\":[");
  // The escape stops at every line feed and carriage return anyway (they are escaped): those
  // stops and the non-ASCII bytes between them are all the line index needs, so the source is
  // read once for both.
  LineTable lines(source.size());
  escapeJson(json, source, lines);
  lines.wide.resize(lines.count);
  lines.addLine(source.size() + 1);
  lines.starts.resize(lines.count);
  return LineIndex(source, std::move(lines.starts), std::move(lines.wide));
}

SourceMapBuilder::SourceMapBuilder(std::string_view source, const OutputBuffer& output,
                                   std::string_view sourceName)
    : source_(source),
      output_(output),
      // The map's JSON takes about twice the input: its text escaped, then the mappings.
      json_(source.size() * 2 + sourceName.size() * 2 + 256),
      index_(startJson(json_, source, sourceName)) {
  // Mappings take about half the input's size; untouched room costs nothing.
  mappings_.reserve(source.size() - source.size() / 4 + 64);
  mappingsEnd_ = mappings_.data();
  mappingsLimit_ = mappings_.data() + mappings_.capacity();
}

void SourceMapBuilder::growMappings(size_t bytes) {
  const size_t size = static_cast<size_t>(mappingsEnd_ - mappings_.data());
  // Grows in place where it can (large buffers are remapped, not copied).
  mappings_.reserve(std::max(mappings_.capacity() * 2, size + bytes + 64));
  mappingsEnd_ = mappings_.data() + size;
  mappingsLimit_ = mappings_.data() + mappings_.capacity();
}

void SourceMapBuilder::catchUpTo(size_t end) {
  const size_t size = output_.size();
  if (end > size) end = size;
  const char* data = output_.data();
  uint32_t line = genLine_;
  uint32_t column = genColumn_;
  size_t i = scanned_;
  while (i < end) {
    // Mappings are a few bytes apart: one sixteen-byte test usually covers the whole gap, line
    // feeds and indentation included. The output buffer keeps readable bytes past its end.
    static_assert(OutputBuffer::kSlack >= scan::kWidth);
    size_t n = end - i < scan::kWidth ? end - i : scan::kWidth;
    uint32_t keep = (uint32_t(1) << n) - 1;
    scan::LineStops stops = scan::lineStops(data + i);
    uint32_t other = stops.others & keep;
    // The plain bytes before the first '\r' or non-ASCII byte (or the whole window).
    uint32_t plain = other ? static_cast<uint32_t>(std::countr_zero(other)) : static_cast<uint32_t>(n);
    uint32_t feeds = stops.feeds & ((uint32_t(1) << plain) - 1);
    if (feeds) {
      line += countBits(feeds);
      column = plain - static_cast<uint32_t>(std::bit_width(feeds));
    } else {
      column += plain;
    }
    i += plain;
    if (!other) continue;
    unsigned char c = static_cast<unsigned char>(data[i]);
    if (c == '\r') {
      // Input comments, templates and JSX text may hold any JavaScript line terminator; "\r\n"
      // counts once, at its '\n'.
      if (!(i + 1 < size && data[i + 1] == '\n')) {
        ++line;
        column = 0;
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
  if (end > scanned_) scanned_ = end;
  genLine_ = line;
  genColumn_ = column;
}

int32_t SourceMapBuilder::nameIndex(std::string_view name) {
  if (lastNameId_ >= 0 && name == lastName_) return lastNameId_;
  auto [it, added] = nameIds_.try_emplace(name, static_cast<int32_t>(names_.size()));
  if (added) names_.push_back(name);
  lastName_ = name;
  lastNameId_ = it->second;
  return it->second;
}

// The VLQ of a value from -511 to 511: one or two digits.
inline char* writeShortVlq(char* p, int32_t value) {
  const uint32_t v =
      value < 0 ? ((0u - static_cast<uint32_t>(value)) << 1) | 1 : static_cast<uint32_t>(value) << 1;
  if (v < 32) {
    *p = kBase64[v];
    return p + 1;
  }
  p[0] = kBase64[(v & 31) | 32];
  p[1] = kBase64[v >> 5];
  return p + 2;
}

// The usual mapping, with no call (so no registers to save): a gap of plain bytes and line feeds
// since the previous one, a source offset on the ASCII line of the previous one or a few lines
// on, at most a few lines passed, one- or two-digit deltas and no name.
[[gnu::always_inline]] inline bool SourceMapBuilder::flushFast(size_t end) {
  if (end > scanned_) {
    const char* data = output_.data();
    size_t at = scanned_;
    // A long gap (indentation, a long literal) takes a window at a time; on a '\r' or a
    // non-ASCII byte, flushSlow goes on from the last whole window.
    while (end - at > scan::kWidth) {
      scan::LineStops stops = scan::lineStops(data + at);
      if (stops.others) {
        scanned_ = at;
        return false;
      }
      if (stops.feeds) {
        genLine_ += countBits(stops.feeds);
        genColumn_ = scan::kWidth - static_cast<uint32_t>(std::bit_width(stops.feeds));
      } else {
        genColumn_ += scan::kWidth;
      }
      at += scan::kWidth;
    }
    const uint32_t n = static_cast<uint32_t>(end - at);
    const uint32_t keep = (uint32_t(1) << n) - 1;
    scan::LineStops stops = scan::lineStops(data + at);
    if (stops.others & keep) {
      scanned_ = at;
      return false;
    }
    // Counting the gap now is what flushSlow would do first, so it may go on from here.
    uint32_t feeds = stops.feeds & keep;
    if (feeds) {
      genLine_ += countBits(feeds);
      genColumn_ = n - static_cast<uint32_t>(std::bit_width(feeds));
    } else {
      genColumn_ += n;
    }
    scanned_ = end;
  }
  LineColumn src;
  if (!sourceLines_.atFast(pendingSource_, src)) return false;
  const uint32_t lines = genLine_ - mappedLine_;
  if (lines > 8 || mappingsLimit_ - mappingsEnd_ < 16) return false;
  const int32_t dColumn = static_cast<int32_t>(lines ? genColumn_ : genColumn_ - state_.genColumn);
  const int32_t dLine = static_cast<int32_t>(src.line) - state_.srcLine;
  const int32_t dSrcColumn = static_cast<int32_t>(src.column) - state_.srcColumn;
  char* p = mappingsEnd_;
  if (lines) {
    std::memcpy(p, ";;;;;;;;", 8);
    p += lines;
  } else {
    *p++ = ',';
  }
  if (static_cast<uint32_t>(dColumn) + 15u <= 30u && static_cast<uint32_t>(dLine) + 15u <= 30u &&
      static_cast<uint32_t>(dSrcColumn) + 15u <= 30u) {
    const char* small = kSmallVlq.data() + 15;
    p[0] = small[dColumn];
    p[1] = 'A';
    p[2] = small[dLine];
    p[3] = small[dSrcColumn];
    p += 4;
  } else if (static_cast<uint32_t>(dColumn) + 511u <= 1022u && static_cast<uint32_t>(dLine) + 511u <= 1022u &&
             static_cast<uint32_t>(dSrcColumn) + 511u <= 1022u) {
    // A longer jump (a long token, back to a line's start): two digits at most.
    p = writeShortVlq(p, dColumn);
    *p++ = 'A';
    p = writeShortVlq(p, dLine);
    p = writeShortVlq(p, dSrcColumn);
  } else {
    return false;
  }
  if (lines) mappedLine_ = genLine_;
  mappingsEnd_ = p;
  state_.genColumn = static_cast<int32_t>(genColumn_);
  state_.srcLine = static_cast<int32_t>(src.line);
  state_.srcColumn = static_cast<int32_t>(src.column);
  return true;
}

void SourceMapBuilder::flushPending() {
  if (pendingOutput_ == kNone) return;
  // Catch up to the pending mapping's position only: the output may have grown since.
  const size_t end = pendingOutput_ < output_.size() ? pendingOutput_ : output_.size();
  pendingOutput_ = kNone;
  if (!flushFast(end)) flushSlow(end);
}

void SourceMapBuilder::flushSlow(size_t end) {
  if (end > scanned_) catchUpTo(end);
  const bool named = pendingSource_ == kNamed;
  LineColumn src = sourceLines_.at(named ? namedSource_ : pendingSource_);
  // The lines passed since the last segment, then one segment: separator, generated column,
  // source 0, line, column and maybe the name.
  const uint32_t lines = genLine_ - mappedLine_;
  char* p = mappingsRoom(lines + 40);
  if (lines) {
    // Usually one line: a few stores, no call.
    if (lines <= 8) {
      std::memcpy(p, ";;;;;;;;", 8);
    } else {
      std::memset(p, ';', lines);
    }
    p += lines;
    mappedLine_ = genLine_;
    state_.genColumn = 0;
  } else {
    *p++ = ',';
  }
  const int32_t dColumn = static_cast<int32_t>(genColumn_) - state_.genColumn;
  const int32_t dLine = static_cast<int32_t>(src.line) - state_.srcLine;
  const int32_t dSrcColumn = static_cast<int32_t>(src.column) - state_.srcColumn;
  p = writeVlq(p, dColumn);
  *p++ = 'A';
  p = writeVlq(p, dLine);
  p = writeVlq(p, dSrcColumn);
  if (named) {
    int32_t id = nameIndex(pendingName_);
    p = writeVlq(p, id - state_.name);
    state_.name = id;
  }
  mappingsEnd_ = p;
  state_.genColumn = static_cast<int32_t>(genColumn_);
  state_.srcLine = static_cast<int32_t>(src.line);
  state_.srcColumn = static_cast<int32_t>(src.column);
}

// Once per call each: kept out of line so they do not change how the hot paths here inline.
[[gnu::noinline]] uint32_t SourceMapBuilder::lineAt(size_t at) {
  // A mapping before `at` is settled first (nothing written later can replace it), so the scan
  // that finds the line does not pass it by.
  if (pendingOutput_ < at) flushPending();
  if (at > scanned_) catchUpTo(at);
  return genLine_;
}

[[gnu::noinline]] void SourceMapBuilder::insertLines(uint32_t line, uint32_t count) {
  flushPending();
  if (count == 0) return;
  char* data = mappings_.data();
  size_t size = static_cast<size_t>(mappingsEnd_ - data);
  // Segments of line `line` start after its `line`-th ';'; without one, none are on it or after.
  size_t at = 0;
  for (uint32_t seen = 0; seen < line; ++seen) {
    const void* next = at < size ? std::memchr(data + at, ';', size - at) : nullptr;
    if (!next) return;
    at = static_cast<size_t>(static_cast<const char*>(next) - data) + 1;
  }
  // On line 0 the first segment has the ',' that encoded() drops: the last ';' takes its place.
  const bool replaceComma = at == 0 && size > 0 && data[0] == ',';
  const size_t grow = replaceComma ? count - 1 : count;
  mappingsRoom(grow);
  data = mappings_.data();
  std::memmove(data + at + grow, data + at, size - at);
  std::memset(data + at, ';', count);
  mappingsEnd_ = data + size + grow;
}

std::string_view SourceMapBuilder::encoded() const {
  std::string_view text(mappings_.data(), static_cast<size_t>(mappingsEnd_ - mappings_.data()));
  if (!text.empty() && text.front() == ',') text.remove_prefix(1);
  return text;
}

OutputText SourceMapBuilder::toJson() {
  flushPending();
  json_.append("],\"names\":[");
  for (size_t i = 0; i < names_.size(); ++i) {
    if (i) json_.push_back(',');
    appendJsonString(json_, names_[i]);
  }
  // Mappings use only Base64 digits, ',' and ';': nothing to escape.
  json_.append("],\"mappings\":\"");
  json_.append(encoded());
  json_.append("\"}");
  return json_.take();
}

}  // namespace jsx::syntax
