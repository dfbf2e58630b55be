// The code generator's entry point and its shared machinery: the output buffer, indentation,
// comment placement and source map marks. Statements, expressions, JSX and TypeScript nodes are
// printed by printer_stmt.cpp, printer_expr.cpp, printer_jsx.cpp and printer_ts.cpp.
#include "syntax/printer/printer.h"

#include <algorithm>
#include <array>
#include <bit>

#include "syntax/base/text_scan.h"
#include "syntax/printer/printer_internal.h"

namespace jsx::syntax {

namespace detail {

namespace {

// ASCII bytes that continue an identifier: the plain part of nearly every name.
constexpr auto kNameByte = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) {
    table[c] =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
  }
  return table;
}();

}  // namespace

bool isPureAnnotation(std::string_view text) {
  // `/* @__PURE__ */`, `/*#__PURE__*/` and the like.
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '*'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '*'))
    text.remove_suffix(1);
  return text == "@__PURE__" || text == "#__PURE__";
}

Printer::Printer(std::string_view source, const ArenaVector<Comment>& comments, const PrintOptions& options,
                 size_t expectedBytes)
    : source_(source),
      comments_(comments),
      options_(options),
      // Output is usually close to the input in size, but compiled JSX is often half again as
      // long (and up to twice, more in a small component, whose runtime imports alone take a few
      // hundred bytes): outgrowing the room copies the whole output to fresh memory, while room
      // never written costs no memory.
      out_(expectedBytes != SIZE_MAX ? expectedBytes : source.size() * 2 + 1024),
      done_(comments.size(), false) {
  if (options.sourceMap) map_ = std::make_unique<SourceMapBuilder>(source, out_, options.sourceName);
  syncPending();
}

OutputText Printer::mapJson() {
  return map_ ? map_->toJson() : OutputText();
}

void Printer::closeLine() {
  // Step out one level: reuse a line that holds only the inner indentation.
  --indent_;
  if (out_.size() == lineStart_ && !out_.empty() && out_.back() == '\t') {
    out_.pop_back();
    lineStart_ = out_.size();
  } else {
    while (!out_.empty() && out_.back() == ' ') out_.pop_back();
    newline();
  }
}

void Printer::markNameSlow(const Node* node, std::string_view name) {
  uint32_t start = node->span.start;
  if ((node->flags & NodeFlags::Generated) && node->span.end <= start) return;
  if (start > source_.size()) return;
  // An input identifier spelled as it is printed (the usual case) has no separate name; its
  // name is then mostly a view of the input at that very place.
  if (!(node->flags & NodeFlags::Generated) &&
      (name.data() == source_.data() + start || source_.compare(start, name.size(), name) == 0)) {
    map_->addMapping(start);
    return;
  }
  // The input's name at this position: the identifier-like token the span starts with. Built
  // names mostly stand for a tag or a punctuator there, which starts no token at all.
  if (start == source_.size()) {
    map_->addMapping(start);
    return;
  }
  const unsigned char first = static_cast<unsigned char>(source_[start]);
  if (first < 0x80 && first != '\\' && !kNameByte[first]) {
    map_->addMapping(start);
    return;
  }
  // A built name that is a view of the input at its own place (a component's name, a prop's
  // key) is the input's token itself when no name byte follows it: no scan for the token.
  if (name.data() == source_.data() + start) {
    const size_t after = start + name.size();
    const unsigned char next = after < source_.size() ? static_cast<unsigned char>(source_[after]) : 0;
    if (next < 0x80 && next != '\\' && !kNameByte[next]) {
      map_->addMapping(start);
      return;
    }
  }
  if (start != nameTokenStart_) {
    nameTokenStart_ = start;
    nameToken_ = identifierToken(start, static_cast<uint32_t>(source_.size()));
  }
  const std::string_view original = nameToken_;
  if (original.empty() || original == name) {
    map_->addMapping(start);
  } else {
    map_->addMapping(start, original);
  }
}

std::string_view Printer::identifierToken(uint32_t start, uint32_t limit) const {
  if (limit > source_.size()) limit = static_cast<uint32_t>(source_.size());
  uint32_t end = start;
  while (end < limit) {
    if (scan::kVector && limit - end >= scan::kWidth) {
      // The plain part sixteen bytes at a time, up to the first byte that is not a letter,
      // digit, '$' or '_'.
      const uint32_t plain = scan::wordBytes<false>(source_.data() + end);
      if (plain == 0xFFFF) {
        end += scan::kWidth;
        continue;
      }
      end += static_cast<uint32_t>(std::countr_zero(~plain));
    }
    unsigned char c = static_cast<unsigned char>(source_[end]);
    if (kNameByte[c]) {
      ++end;
      continue;
    }
    if (c == '\\') {
      // `\u0061` or `\u{61}`.
      if (end + 1 >= limit || source_[end + 1] != 'u') break;
      end += 2;
      if (end < limit && source_[end] == '{') {
        while (end < limit && source_[end] != '}') ++end;
        if (end < limit) ++end;
      } else {
        end = std::min<uint32_t>(end + 4, limit);
      }
      continue;
    }
    if (c < 0x80) break;
    // Non-ASCII: part of the name unless it is white space or a line terminator (U+00A0, U+1680,
    // U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000, U+FEFF).
    auto at = [&](uint32_t k) { return k < limit ? static_cast<unsigned char>(source_[k]) : 0u; };
    unsigned c1 = at(end + 1), c2 = at(end + 2);
    bool space =
        (c == 0xC2 && c1 == 0xA0) || (c == 0xE1 && c1 == 0x9A && c2 == 0x80) ||
        (c == 0xE2 && c1 == 0x80 && ((c2 >= 0x80 && c2 <= 0x8A) || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF)) ||
        (c == 0xE2 && c1 == 0x81 && c2 == 0x9F) || (c == 0xE3 && c1 == 0x80 && c2 == 0x80) ||
        (c == 0xEF && c1 == 0xBB && c2 == 0xBF);
    if (space) break;
    ++end;
  }
  return source_.substr(start, end - start);
}

// ---- comments ----

bool Printer::commentBreaksLineBefore(uint32_t offset) const {
  for (uint32_t i = next_; i < comments_.size(); ++i) {
    if (done_[i]) continue;
    const Comment& c = comments_[i];
    if (c.span.start >= offset) return false;
    bool lineBreak = c.text.find_first_of("\r\n") != std::string_view::npos ||
                     c.text.find("\xE2\x80\xA8") != std::string_view::npos ||
                     c.text.find("\xE2\x80\xA9") != std::string_view::npos;
    if (c.kind == CommentKind::Block ? lineBreak : (lineBreak || c.text.find("*/") != std::string_view::npos))
      return true;
  }
  return false;
}

bool Printer::hasCommentBeforeSlow(uint32_t offset) const {
  for (uint32_t i = next_; i < comments_.size(); ++i) {
    if (done_[i]) continue;
    return comments_[i].span.start < offset;
  }
  return false;
}

const LineIndex& Printer::lines() const {
  if (map_) return map_->lineIndex();
  if (!lines_) lines_ = std::make_unique<LineIndex>(source_);
  return *lines_;
}

bool Printer::sourceLineBreakBetween(uint32_t from, uint32_t to) const {
  if (from >= to) return false;
  if (to > source_.size()) to = static_cast<uint32_t>(source_.size());
  if (from >= to) return false;
  // Gaps up to a few pages are scanned directly, sixteen bytes at a time: cheaper than a line
  // table of the whole input, and the source map's table keeps its place.
  if (to - from <= 4096) {
    auto separatorAt = [&](uint32_t i) {
      unsigned char c = static_cast<unsigned char>(source_[i]);
      if (c == '\n' || c == '\r') return true;
      return c == 0xE2 && i + 2 < to && static_cast<unsigned char>(source_[i + 1]) == 0x80 &&
             (static_cast<unsigned char>(source_[i + 2]) & 0xFE) == 0xA8;
    };
    uint32_t i = from;
    for (; to - i >= scan::kWidth; i += scan::kWidth) {
      for (uint32_t bits = scan::lineSpecials(source_.data() + i); bits; bits &= bits - 1) {
        if (separatorAt(i + static_cast<uint32_t>(std::countr_zero(bits)))) return true;
      }
    }
    for (; i < to; ++i) {
      if (separatorAt(i)) return true;
    }
    return false;
  }
  return lines().lookup(from).line != lines().lookup(to).line;
}

bool Printer::opensOnSameLine(const Node* node, const NodeList& items) const {
  // The input's layout decides, read at the opening bracket: the printed form keeps it there,
  // so printing the output again chooses the same layout.
  if (!anchored(node)) return false;
  for (const Node* item : items) {
    if (!item) continue;
    if (!anchored(item)) return true;
    return !sourceLineBreakBetween(node->span.start, item->span.start);
  }
  return true;
}

void Printer::writeComment(const Comment& c, bool inlinePosition) {
  switch (c.kind) {
    case CommentKind::Block:
      out_.append("/*");
      out_.append(c.text);
      out_.append("*/");
      if (isPureAnnotation(c.text)) pureCommentEnd_ = out_.size();
      return;
    case CommentKind::HtmlOpen:
    case CommentKind::HtmlClose:
      // HTML-like comments keep their form: they mark the file as a script. `-->` is only a
      // comment at the start of a line.
      if (c.kind == CommentKind::HtmlClose && out_.size() != lineStart_) {
        while (!out_.empty() && out_.back() == ' ') out_.pop_back();
        newline();
      }
      out_.append(c.kind == CommentKind::HtmlOpen ? "<!--" : "-->");
      out_.append(c.text);
      if (inlinePosition) newline();
      return;
    case CommentKind::Hashbang:
    case CommentKind::Line:
      // Inside a line a line comment would swallow the code after it (and a line break there can
      // end a `return` or `throw`), so it takes the block form unless its text forbids that.
      if (inlinePosition && c.text.find("*/") == std::string_view::npos &&
          c.text.find_first_of("\r\n") == std::string_view::npos) {
        out_.append("/*");
        out_.append(c.text);
        out_.append("*/");
        return;
      }
      out_.append("//");
      out_.append(c.text);
      if (inlinePosition) newline();
      return;
  }
}

void Printer::flushOwnLineSlow(uint32_t offset) {
  const uint32_t n = comments_.size();
  while (next_ < n && (done_[next_] || comments_[next_].span.start < offset)) {
    uint32_t i = next_++;
    if (done_[i]) continue;
    done_[i] = true;
    const Comment& c = comments_[i];
    // After a block comment that kept its line the next one follows on that line.
    if (!(out_.size() > 0 && out_.back() == ' ' && lineStart_ != out_.size())) ensureLine();
    writeComment(c, false);
    if (c.kind != CommentKind::Block) {
      newline();
      continue;
    }
    // A block comment that shares its line with what follows stays on that line.
    uint32_t following = offset;
    for (uint32_t j = next_; j < n; ++j) {
      if (done_[j]) continue;
      if (comments_[j].span.start < following) following = comments_[j].span.start;
      break;
    }
    if (following == UINT32_MAX || sourceLineBreakBetween(c.span.end, following)) {
      newline();
    } else {
      space();
    }
  }
  syncPending();
}

void Printer::flushInlineSlow(uint32_t offset) {
  const uint32_t n = comments_.size();
  const size_t before = out_.size();
  while (next_ < n && (done_[next_] || comments_[next_].span.start < offset)) {
    uint32_t i = next_++;
    if (done_[i]) continue;
    done_[i] = true;
    writeComment(comments_[i], true);
    if (out_.size() != lineStart_) space();
    if (comments_[i].kind == CommentKind::Block && isPureAnnotation(comments_[i].text))
      pureCommentEnd_ = out_.size();
  }
  syncPending();
  // Comments ahead of a statement's first token do not change what that token starts.
  if (out_.size() != before) {
    if (stmtStart_ == before) stmtStart_ = out_.size();
    if (arrowBodyStart_ == before) arrowBodyStart_ = out_.size();
    if (exportDefaultStart_ == before) exportDefaultStart_ = out_.size();
  }
}

void Printer::printTrailingSlow(uint32_t end) {
  placeTrailing(end);
  syncPending();
}

void Printer::placeTrailing(uint32_t end) {
  const uint32_t n = comments_.size();
  while (next_ < n) {
    if (done_[next_]) {
      ++next_;
      continue;
    }
    const Comment& c = comments_[next_];
    if (c.newlineBefore || c.kind == CommentKind::Hashbang || c.span.start >= closeLimit_) return;
    if (c.span.start >= end && sourceLineBreakBetween(end, c.span.start)) return;
    done_[next_++] = true;
    space();
    writeComment(c, false);
    // A line comment ends the line; the caller starts the next one.
    if (c.kind != CommentKind::Block) {
      newline();
      return;
    }
  }
}

void Printer::dropCommentsInSlow(Span span) {
  if (span.end <= span.start || comments_.empty() || span.end > source_.size()) return;
  // Only JSX that became code loses its comments: transformers also give generated statements
  // the span of the user statement they accompany, whose comments must stay.
  if (source_[span.start] != '<') return;
  // JSX nested in JSX that was dropped whole has no comments left to drop.
  if (span.start >= lastDropped_.start && span.end <= lastDropped_.end) return;
  lastDropped_ = span;
  auto first = std::lower_bound(comments_.begin(), comments_.end(), span.start,
                                [](const Comment& c, uint32_t offset) { return c.span.start < offset; });
  for (auto it = first; it != comments_.end() && it->span.start < span.end; ++it) {
    done_[static_cast<size_t>(it - comments_.begin())] = true;
  }
  while (next_ < comments_.size() && done_[next_]) ++next_;
  syncPending();
}

// ---- program ----

uint32_t Printer::firstAnchoredStart(const NodeList& body) {
  for (const Node* stmt : body) {
    if (anchored(stmt)) return stmt->span.start;
  }
  return UINT32_MAX;
}

void Printer::printHeaderComments(const NodeList& body) {
  // Code that a transformer puts first (imports, templates) goes below the file's header: a
  // licence comment, or comments set apart from the first statement by a blank line.
  if (body.empty() || anchored(body[0])) return;
  printHeaderCommentsBefore(firstAnchoredStart(body));
}

void Printer::printHeaderCommentsBefore(uint32_t firstStart) {
  uint32_t headerEnd = next_;
  for (uint32_t i = next_; i < comments_.size() && comments_[i].span.start < firstStart; ++i) {
    const Comment& c = comments_[i];
    std::string_view text = c.text;
    bool licence = (c.kind == CommentKind::Block && !text.empty() && text[0] == '!') ||
                   text.find("@license") != std::string_view::npos ||
                   text.find("@preserve") != std::string_view::npos;
    uint32_t following =
        i + 1 < comments_.size() ? std::min(comments_[i + 1].span.start, firstStart) : firstStart;
    if (following > source_.size()) following = static_cast<uint32_t>(source_.size());
    uint32_t breaks = 0;
    for (uint32_t k = c.span.end; k < following && breaks < 2; ++k) breaks += source_[k] == '\n';
    if (licence || breaks >= 2) headerEnd = i + 1;
  }
  if (headerEnd == next_) return;
  flushOwnLine(comments_[headerEnd - 1].span.end);
  ensureLine();
}

void Printer::beginProgram() {
  if (!comments_.empty() && comments_[0].kind == CommentKind::Hashbang) {
    out_.append("#!");
    out_.append(comments_[0].text);
    done_[0] = true;
    next_ = 1;
    syncPending();
    newline();
  }
}

void Printer::endProgram() {
  // Whatever is left (comments after the last statement) closes the file.
  if (next_ < comments_.size()) {
    flushOwnLine(UINT32_MAX);
    // Drop the line break the last comment ended with (not the comment's own trailing blanks).
    if (out_.size() == lineStart_ && !out_.empty() && out_.back() == '\n') out_.pop_back();
  }
}

void Printer::printProgram(const Program* program) {
  beginProgram();
  printHeaderComments(program->body);
  printStatementList(program->body, true);
  endProgram();
}

void Printer::markLine() {
  ensureLine();
  markedAt_ = out_.size();
  if (map_) markedLine_ = map_->lineAt(markedAt_);
}

void Printer::insertAtMark(std::string_view text) {
  if (map_) {
    uint32_t lines = 0;
    for (const char* p = text.data(); (p = static_cast<const char*>(std::memchr(p, '\n', text.end() - p)));
         ++p)
      ++lines;
    map_->insertLines(markedLine_, lines);
  }
  out_.insert(markedAt_, text);
}

}  // namespace detail

StreamPrinter::StreamPrinter(const Program* program, std::string_view source,
                             const ArenaVector<Comment>& comments, const PrintOptions& options)
    : source_(source),
      printer_(std::make_unique<detail::Printer>(source, comments, options)),
      firstStart_(detail::Printer::firstAnchoredStart(program->body)) {
  printer_->beginProgram();
}

StreamPrinter::~StreamPrinter() = default;

void StreamPrinter::statement(const Node* statement) {
  printer_->printListStatement(statement);
  started_ = true;
}

void StreamPrinter::markHeader() {
  if (printer_->marked()) return;
  // A header that comes first goes below the file's own header comments.
  if (!started_) printer_->printHeaderCommentsBefore(firstStart_);
  printer_->markLine();
}

Result<PrintOutput> StreamPrinter::finish(const NodeList& header, const NodeList& footer) {
  if (!header.empty()) markHeader();
  for (const Node* statement : footer) printer_->printListStatement(statement);
  printer_->endProgram();
  if (!header.empty()) {
    // Generated statements hold no comments and map nowhere: printed apart, they are the same
    // text as in place, and the map only gains their lines.
    const ArenaVector<Comment> none;
    detail::Printer apart(source_, none, PrintOptions{}, kHeaderBytes * header.size());
    apart.printStatementList(header, false);
    apart.newline();
    if (apart.overflowed()) return genericFailure(kNestedTooDeeply);
    printer_->insertAtMark(apart.takeCode().view());
  }
  if (printer_->overflowed()) return genericFailure(kNestedTooDeeply);
  PrintOutput output;
  output.map = printer_->mapJson();
  output.code = printer_->takeCode();
  return output;
}

Result<PrintOutput> print(const Program* program, std::string_view source,
                          const ArenaVector<Comment>& comments, const PrintOptions& options) {
  detail::Printer printer(source, comments, options);
  if (program) printer.printProgram(program);
  if (printer.overflowed()) return genericFailure(kNestedTooDeeply);
  PrintOutput output;
  output.map = printer.mapJson();
  output.code = printer.takeCode();
  return output;
}

}  // namespace jsx::syntax
