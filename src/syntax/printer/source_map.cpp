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

// The VLQ digits of each value from -512 to 511 (up to three), then how many: what the usual
// mapping's deltas take, each written with one four-byte copy and no branch.
struct ShortVlq {
  char digits[3];
  uint8_t length;
};
constexpr int32_t kShortVlqBias = 512;
constexpr auto kShortVlqs = [] {
  std::array<ShortVlq, 2 * kShortVlqBias> table{};
  for (int32_t value = -kShortVlqBias; value < kShortVlqBias; ++value) {
    uint32_t v = value < 0 ? (static_cast<uint32_t>(-value) << 1) | 1 : static_cast<uint32_t>(value) << 1;
    ShortVlq& entry = table[static_cast<size_t>(value + kShortVlqBias)];
    do {
      uint32_t digit = v & 31;
      v >>= 5;
      if (v) digit |= 32;
      entry.digits[entry.length++] = kBase64[digit];
    } while (v);
  }
  return table;
}();

// Writes the VLQ digits of `value` at `p`, with room for eight bytes there; returns the end.
// Seven digits hold any int32.
inline char* writeVlq(char* p, int32_t value) {
  // Most deltas are small: digits from the table.
  if (const uint32_t index = static_cast<uint32_t>(value) + kShortVlqBias; index < 2 * kShortVlqBias) {
    const ShortVlq& vlq = kShortVlqs[index];
    std::memcpy(p, &vlq, sizeof vlq);
    return p + vlq.length;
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

// The JSON escape of each byte that needs one ("\\n", "\\u001f"), its length last (0 for the
// other bytes): one eight-byte copy writes any of them.
struct JsonEscape {
  char text[7];
  uint8_t length;
};
constexpr auto kJsonEscapes = [] {
  std::array<JsonEscape, 256> escapes{};
  constexpr char kHex[] = "0123456789abcdef";
  for (size_t c = 0; c < 0x20; ++c) escapes[c] = {{'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]}, 6};
  auto shortForm = [&](char c, char second) { escapes[static_cast<unsigned char>(c)] = {{'\\', second}, 2}; };
  shortForm('"', '"');
  shortForm('\\', '\\');
  shortForm('\n', 'n');
  shortForm('\r', 'r');
  shortForm('\t', 't');
  shortForm('\b', 'b');
  shortForm('\f', 'f');
  return escapes;
}();

// Writes the escape of the byte `c` (one the JSON string cannot hold as it is) at `p`, with
// room for eight bytes there; returns the end.
inline char* writeJsonEscape(char* p, unsigned char c) {
  const JsonEscape& escape = kJsonEscapes[c];
  std::memcpy(p, &escape, sizeof escape);
  return p + escape.length;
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
// Rare in source code: out of line, so the escape loop keeps its cursors in registers.
struct CharEscape {
  char* end;
  size_t read;
};
[[gnu::noinline]] CharEscape writeCharEscape(char* p, const unsigned char* data, size_t n, size_t i) {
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
    return {writeUnitEscape(p, 0xDC00 + (c & 0x3FF)), 4};
  }
  return {writeUnitEscape(p, c), length};
}

}  // namespace

void appendVlq(std::string& out, int32_t value) {
  char buf[8];  // seven digits at most
  out.append(buf, static_cast<size_t>(writeVlq(buf, value) - buf));
}

namespace {

// What a plain escape records: nothing.
struct NoLines {
  void room() {}
  void nonAscii(const unsigned char*, size_t, size_t, uint32_t, uint32_t) {}
  void escaped(const unsigned char*, size_t, size_t, unsigned char) {}
};

// One pass over the text, written straight into `out` (never zero-filled): room for the text
// and a short escape per four bytes (source code escapes every line break and indenting tab),
// more when escapes run over. Non-ASCII characters become "\\u" escapes, so the whole map is
// ASCII: a host holds it as one-byte text, half the size of the two-byte string raw UTF-8 would
// need, and copies it without decoding. `lines` hears of the first byte of each non-ASCII
// character (nonAscii(data, n, at, 1, whether it is 0xE2)) and of every other escaped byte,
// line breaks among them (escaped(data, n, at, byte)): all a line index needs. Before each
// window of sixteen bytes, lines.room() makes room for sixteen more lines.
template <typename Lines>
void escapeJson(OutputBuffer& out, std::string_view text, Lines& lines) {
  // A window writes up to sixteen escapes of six bytes, each copy storing sixteen bytes; or
  // the copy before a non-ASCII character and its escape of twelve. The closing quote follows.
  constexpr size_t kStep = scan::kWidth * 8;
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
    if (n - i >= 2 * scan::kWidth) {
      // A window with sixteen more bytes after it: every copy may store sixteen bytes read
      // from its start, and the next one writes over what it wrote past its plain run. The
      // usual stops (line breaks, tabs, quotes) are all taken in one visit of the window.
      const char* window = text.data() + i;
      const scan::JsonMasks masks = scan::jsonMasks(window);
      if (!(masks.special | masks.high)) {
        std::memcpy(p, window, scan::kWidth);
        p += scan::kWidth;
        i += scan::kWidth;
        continue;
      }
      // The bytes before the first non-ASCII one, which takes the other path.
      const uint32_t plain = masks.high ? static_cast<uint32_t>(std::countr_zero(masks.high)) : scan::kWidth;
      uint32_t special = masks.special & ((uint32_t(1) << plain) - 1);
      uint32_t from = 0;
      lines.room();
      for (; special; special &= special - 1) {
        const uint32_t at = static_cast<uint32_t>(std::countr_zero(special));
        std::memcpy(p, window + from, scan::kWidth);
        p += at - from;
        const unsigned char c = static_cast<unsigned char>(window[at]);
        lines.escaped(data, n, i + at, c);
        p = writeJsonEscape(p, c);
        from = at + 1;
      }
      std::memcpy(p, window + from, scan::kWidth);
      p += plain - from;
      i += plain;
      if (plain == scan::kWidth) continue;
    } else {
      const unsigned char c = data[i];
      if (jsonSafe(c) && c < 0x80) {
        *p++ = static_cast<char>(c);
        ++i;
        continue;
      }
      if (c < 0x80) {
        lines.room();
        lines.escaped(data, n, i, c);
        p = writeJsonEscape(p, c);
        ++i;
        continue;
      }
    }
    lines.nonAscii(data, n, i, 1, data[i] == 0xE2);
    const CharEscape escape = writeCharEscape(p, data, n, i);
    p = escape.end;
    i += escape.read;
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
  void grow() {
    capacity *= 2;
    starts.resize(capacity);
    wide.resize(capacity);
    start = starts.data();
    wideAt = wide.data();
  }
  void addLine(size_t next) {
    if (count == capacity) grow();
    start[count++] = static_cast<uint32_t>(next);
  }
  // Room for a window's escapes, each of which may end a line.
  void room() {
    if (count + scan::kWidth >= capacity) grow();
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
  // An escaped byte at `at` (after room()): "\r\n" ends its line at the '\n'. Line feeds, tabs
  // and quotes mix unpredictably, so a line feed is counted without a branch.
  void escaped(const unsigned char* data, size_t n, size_t at, unsigned char c) {
    start[count] = static_cast<uint32_t>(at + 1);
    count += c == '\n';
    if (c == '\r' && !(at + 1 < n && data[at + 1] == '\n')) ++count;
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
  if (lines > 8 || mappingsLimit_ - mappingsEnd_ < 32) return false;
  const int32_t dColumn = static_cast<int32_t>(lines ? genColumn_ : genColumn_ - state_.genColumn);
  const uint32_t column = static_cast<uint32_t>(dColumn + kShortVlqBias);
  const uint32_t line =
      static_cast<uint32_t>(static_cast<int32_t>(src.line) - state_.srcLine + kShortVlqBias);
  const uint32_t srcColumn =
      static_cast<uint32_t>(static_cast<int32_t>(src.column) - state_.srcColumn + kShortVlqBias);
  // All three deltas in the table's range (a power of two).
  if ((column | line | srcColumn) >= 2 * kShortVlqBias) return false;
  // The lines passed, else the ',' between segments; whether a mapping starts a line follows
  // no pattern, so neither is a branch.
  char* p = mappingsEnd_;
  std::memcpy(p, ";;;;;;;;", 8);
  p[0] = lines ? ';' : ',';
  p += lines ? lines : 1;
  auto put = [&p](uint32_t index) {
    const ShortVlq& vlq = kShortVlqs[index];
    std::memcpy(p, &vlq, sizeof vlq);
    p += vlq.length;
  };
  put(column);
  *p++ = 'A';
  put(line);
  put(srcColumn);
  mappedLine_ = genLine_;
  mappingsEnd_ = p;
  state_.genColumn = static_cast<int32_t>(genColumn_);
  state_.srcLine = static_cast<int32_t>(src.line);
  state_.srcColumn = static_cast<int32_t>(src.column);
  return true;
}

void SourceMapBuilder::settle(size_t size) {
  if (pendingOutput_ == kNone) return;
  // Catch up to the pending mapping's position only: the output may have grown since.
  const size_t end = pendingOutput_ < size ? pendingOutput_ : size;
  if (!flushFast(end)) flushSlow(end);
}

void SourceMapBuilder::flushPending() {
  settle(output_.size());
  pendingOutput_ = kNone;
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
