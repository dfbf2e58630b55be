#pragma once
// Source Map revision 3 builder. The printer calls addMapping() just before it writes a token
// that comes from the input; the builder catches up on the generated line and UTF-16 column from
// the bytes written since the previous mapping, so the output is never rescanned.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "syntax/base/arena.h"
#include "syntax/base/line_index.h"
#include "syntax/printer/printer_buffer.h"

namespace jsx::syntax {

/// Appends the Base64 VLQ encoding of `value` (the source map's number format).
void appendVlq(std::string& out, int32_t value);

/// Appends `text` as a JSON string literal (quotes included), in ASCII: other characters are
/// written as "\u" escapes of their UTF-16 units.
void appendJsonString(OutputBuffer& out, std::string_view text);
void appendJsonString(std::string& out, std::string_view text);

class SourceMapBuilder {
 public:
  /// `output` is the printer's buffer; it only ever grows while mappings are added. The map
  /// records the input as `sourceName`.
  SourceMapBuilder(std::string_view source, const OutputBuffer& output, std::string_view sourceName);

  /// The next byte written to the output comes from byte `sourceOffset` of the input. `name` is
  /// the original name of a renamed identifier, else empty. A later mapping at the same output
  /// position replaces the earlier one (the innermost node is the token).
  void addMapping(uint32_t sourceOffset) {
    // Nested nodes often start at one output position: keep only the last (innermost) one.
    const size_t at = output_.size();
    // With none pending, settle() returns at once (the output never reaches kNone).
    if (at != pendingOutput_) settle(at);
    pendingOutput_ = at;
    pendingSource_ = sourceOffset;
  }
  void addMapping(uint32_t sourceOffset, std::string_view name) {
    addMapping(sourceOffset);
    if (name.empty()) return;
    // Past the input: the usual mapping's path turns it away, to the one that writes names.
    pendingSource_ = kNamed;
    namedSource_ = sourceOffset;
    pendingName_ = name;
  }

  /// The generated line of output byte `at`, which is at or past every mapping added so far
  /// but the last.
  uint32_t lineAt(size_t at);
  /// Moves every mapping on generated line `line` or after it `count` lines down: lines put in
  /// there later hold no mappings. Only toJson() may follow.
  void insertLines(uint32_t line, uint32_t count);

  /// The map as JSON text: version, sources, sourcesContent, names, mappings.
  OutputText toJson();

  /// The input's line index (the printer shares it).
  const LineIndex& lineIndex() const { return index_; }

  /// The "mappings" field alone (for tests).
  std::string_view mappings() {
    flushPending();
    return encoded();
  }

 private:
  static constexpr size_t kNone = SIZE_MAX;
  // pendingSource_ of a mapping with a name (inputs are shorter).
  static constexpr uint32_t kNamed = UINT32_MAX;

  struct State {
    int32_t genColumn = 0;
    int32_t srcLine = 0;
    int32_t srcColumn = 0;
    int32_t name = 0;
  };

  /// Adds the pending mapping, if any: the usual case inline, else flushSlow().
  void flushPending();
  /// flushPending() for addMapping(), which knows the output's size and sets a new pending
  /// mapping next.
  void settle(size_t size);
  bool flushFast(size_t end);
  void flushSlow(size_t end);
  void catchUpTo(size_t end);
  /// Room for `bytes` more bytes of mappings; returns where they go.
  char* mappingsRoom(size_t bytes) {
    if (static_cast<size_t>(mappingsLimit_ - mappingsEnd_) < bytes) growMappings(bytes);
    return mappingsEnd_;
  }
  void growMappings(size_t bytes);
  int32_t nameIndex(std::string_view name);

  /// Writes the JSON up to the source's text and indexes the source's lines in the same pass.
  static LineIndex startJson(OutputBuffer& json, std::string_view source, std::string_view sourceName);

  std::string_view source_;
  const OutputBuffer& output_;
  // The JSON text: written up to and including sourcesContent at the start, finished by toJson().
  OutputBuffer json_;
  LineIndex index_;
  LineCursor sourceLines_{index_};
  /// The "mappings" text written so far.
  std::string_view encoded() const;

  // The encoded "mappings" text, up to mappingsEnd_ (not zero-filled: only those bytes are
  // set). Every segment on a line is written after a ',', the line's first too; the one at the
  // very start is dropped in encoded().
  LargeBuffer mappings_;
  char* mappingsEnd_ = nullptr;
  char* mappingsLimit_ = nullptr;
  std::vector<std::string_view> names_;
  std::unordered_map<std::string_view, int32_t> nameIds_;
  // The last name looked up: the nodes built for one attribute or element carry the same name
  // one after another, so most lookups end here without hashing.
  std::string_view lastName_;
  int32_t lastNameId_ = -1;

  // Generated position of output_[scanned_].
  size_t scanned_ = 0;
  uint32_t genLine_ = 0;
  uint32_t genColumn_ = 0;
  // Line of the last ';' group written to mappings_.
  uint32_t mappedLine_ = 0;
  // Delta bases after the last segment.
  State state_;
  // The mapping not yet encoded (kNone: none).
  size_t pendingOutput_ = kNone;
  uint32_t pendingSource_ = 0;
  // A named one's offset and name (set only with pendingSource_ kNamed).
  uint32_t namedSource_ = 0;
  std::string_view pendingName_;
};

}  // namespace jsx::syntax
