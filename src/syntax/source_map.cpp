#include "syntax/source_map.h"

namespace jsx::syntax {

namespace {
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

void appendVlq(std::string& out, int32_t value) {
  // Sign in the lowest bit, then five bits per digit, low digits first.
  uint32_t v = value < 0 ? ((static_cast<uint32_t>(-static_cast<int64_t>(value)) << 1) | 1)
                         : (static_cast<uint32_t>(value) << 1);
  do {
    uint32_t digit = v & 31;
    v >>= 5;
    if (v) digit |= 32;
    out.push_back(kBase64[digit]);
  } while (v);
}

void appendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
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
    : source_(source), output_(output), index_(source) {}

void SourceMapBuilder::catchUp() {
  const size_t end = output_.size();
  const char* data = output_.data();
  uint32_t line = genLine_;
  uint32_t column = genColumn_;
  for (size_t i = scanned_; i < end; ++i) {
    unsigned char c = static_cast<unsigned char>(data[i]);
    if (c < 0x80) {
      if (c == '\n') {
        ++line;
        column = 0;
      } else {
        ++column;
      }
    } else {
      // The printer only ends lines with "\n"; other terminators stay inside strings, comments and
      // JSX text, where a consumer counts them as columns too.
      column += (c & 0xC0) != 0x80;
      column += c >= 0xF0;
    }
  }
  scanned_ = end;
  genLine_ = line;
  genColumn_ = column;
}

int32_t SourceMapBuilder::nameIndex(std::string_view name) {
  auto [it, added] = nameIds_.try_emplace(name, static_cast<int32_t>(names_.size()));
  if (added) names_.push_back(name);
  return it->second;
}

void SourceMapBuilder::addMapping(uint32_t sourceOffset, std::string_view name) {
  catchUp();
  if (lastOutput_ == output_.size()) {
    // Same output position as the previous segment: the inner token wins.
    mappings_.resize(beforeLast_.mappingsSize);
    state_ = beforeLast_;
  } else {
    while (mappedLine_ < genLine_) {
      mappings_.push_back(';');
      ++mappedLine_;
      state_.genColumn = 0;
      state_.lineHasSegment = false;
    }
  }
  beforeLast_ = state_;
  beforeLast_.mappingsSize = mappings_.size();
  lastOutput_ = output_.size();

  LineColumn src = index_.lookup(sourceOffset);
  if (state_.lineHasSegment) mappings_.push_back(',');
  appendVlq(mappings_, static_cast<int32_t>(genColumn_) - state_.genColumn);
  appendVlq(mappings_, 0);  // the only source
  appendVlq(mappings_, static_cast<int32_t>(src.line) - state_.srcLine);
  appendVlq(mappings_, static_cast<int32_t>(src.column) - state_.srcColumn);
  if (!name.empty()) {
    int32_t id = nameIndex(name);
    appendVlq(mappings_, id - state_.name);
    state_.name = id;
  }
  state_.genColumn = static_cast<int32_t>(genColumn_);
  state_.srcLine = static_cast<int32_t>(src.line);
  state_.srcColumn = static_cast<int32_t>(src.column);
  state_.lineHasSegment = true;
}

std::string SourceMapBuilder::toJson(std::string_view sourceName) const {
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
