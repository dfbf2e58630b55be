// Parser entry, token helpers, diagnostics, scopes and the program.
#include <algorithm>
#include <cstring>

#include "syntax/parser/parser_impl.h"

namespace jsx::syntax {

// ---- NameTable ------------------------------------------------------------------------------

namespace {

uint64_t load64(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

uint32_t load32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

uint64_t mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

}  // namespace

// Names are short: hash them a word at a time (overlapping loads cover the tail).
[[gnu::always_inline]] inline uint32_t NameTable::hashOf(uint32_t scope, std::string_view name) {
  const char* p = name.data();
  size_t n = name.size();
  uint64_t h = (uint64_t(scope) << 32 | n) * 0x9E3779B97F4A7C15ull;
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8) h = (h ^ load64(p + i)) * 0x9E3779B97F4A7C15ull;
    h ^= load64(p + n - 8);
  } else if (n >= 4) {
    h ^= uint64_t(load32(p)) << 32 | load32(p + n - 4);
  } else if (n > 0) {
    h ^= uint64_t(static_cast<unsigned char>(p[0])) | uint64_t(static_cast<unsigned char>(p[n / 2])) << 8 |
         uint64_t(static_cast<unsigned char>(p[n - 1])) << 16;
  }
  return static_cast<uint32_t>(mix(h));
}

[[gnu::always_inline]] inline size_t NameTable::find(uint32_t scope, std::string_view name,
                                                     uint32_t hash) const {
  size_t mask = capacity_ - 1;
  size_t i = hash & mask;
  while (slots_[i].used) {
    const Entry& e = slots_[i];
    // The same view comes back often (a scope dropping its names, TypeScript's second record
    // of a declaration): equal pointers spare the comparison.
    // (An empty name, `export { "" }`, may have a null view: memcmp may not see it.)
    if (e.hash == hash && e.scope == scope && e.name.size() == name.size() &&
        (e.name.data() == name.data() || name.empty() ||
         std::memcmp(e.name.data(), name.data(), name.size()) == 0))
      return i;
    i = (i + 1) & mask;
  }
  return i;
}

void NameTable::erase(size_t i) {
  size_t mask = capacity_ - 1;
  size_t j = i;
  while (true) {
    j = (j + 1) & mask;
    if (!slots_[j].used) break;
    // The entry at j may fill the hole at i unless its home slot lies cyclically in (i, j].
    size_t home = slots_[j].hash & mask;
    bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
    if (stays) continue;
    place(i, slots_[j]);
    i = j;
  }
  slots_[i] = Entry{};
}

// Every parse opens a few tables: blocks of the first size that a table on this thread is done
// with serve the next ones, warm in the cache, instead of fresh heap blocks.
std::unique_ptr<NameTable::Entry[]>& NameTable::spare(size_t i) {
#if defined(__wasm__)
  // One thread there, and its C library has no destructors for thread-local objects.
  static std::unique_ptr<Entry[]> spares[kSpares];
#else
  thread_local std::unique_ptr<Entry[]> spares[kSpares];
#endif
  return spares[i];
}

std::unique_ptr<NameTable::Entry[]> NameTable::takeSpare() {
  for (size_t i = 0; i < kSpares; ++i) {
    if (spare(i)) return std::move(spare(i));
  }
  return std::unique_ptr<Entry[]>(new Entry[kFirstCapacity]());
}

void NameTable::keepSpare(std::unique_ptr<Entry[]> block) {
  for (size_t i = 0; i < kSpares; ++i) {
    if (!spare(i)) {
      spare(i) = std::move(block);
      return;
    }
  }
}

NameTable::~NameTable() {
  if (capacity_ != kFirstCapacity || !slotStore_) return;
  // A spare block is kept empty: its few live entries are cleared here, by the log, rather
  // than all its slots when it serves again (most tables hold a handful of names, or none).
  for (uint32_t i = 0; i < logSize_; ++i) slots_[log_[i].slot].used = false;
  keepSpare(std::move(slotStore_));
}

void NameTable::grow() {
  size_t size = capacity_ ? capacity_ * 2 : kFirstCapacity;
  std::unique_ptr<Entry[]> oldStore = std::move(slotStore_);
  Entry* old = oldStore.get();
  size_t oldCapacity = capacity_;
  // All empty (a spare block is kept so).
  slotStore_ = size == kFirstCapacity ? takeSpare() : std::unique_ptr<Entry[]>(new Entry[size]());
  slots_ = slotStore_.get();
  capacity_ = size;
  for (size_t i = 0; i < oldCapacity; ++i) {
    if (!old[i].used) continue;
    place(find(old[i].scope, old[i].name, old[i].hash), old[i]);
    old[i].used = false;
  }
  if (oldCapacity == kFirstCapacity) keepSpare(std::move(oldStore));
}

void NameTable::growLog() {
  // A scope of a typical module adds a few dozen names: the log starts in the table itself,
  // with room for them, rather than on the heap.
  if (!logCap_) {
    log_ = firstLog_;
    logCap_ = kFirstLog;
    return;
  }
  uint32_t cap = logCap_ * 2;
  std::unique_ptr<Added[]> log(new Added[cap]);
  std::memcpy(static_cast<void*>(log.get()), log_, logSize_ * sizeof(Added));
  logStore_ = std::move(log);
  log_ = logStore_.get();
  logCap_ = cap;
}

uint16_t NameTable::get(uint32_t scope, std::string_view name) const {
  if (live_ == 0) return 0;
  const Entry& e = slots_[find(scope, name, hashOf(scope, name))];
  return e.used ? e.flags : 0;
}

uint16_t& NameTable::flagsOf(uint32_t scope, std::string_view name) {
  // TypeScript records the kind of a declaration right after its JavaScript binding, with the
  // same view: the slot found last is checked first. Entries move (erase, grow), so the slot
  // is only taken when it still holds that very view.
  if (last_ < capacity_) {
    Entry& e = slots_[last_];
    if (e.used && e.scope == scope && e.name.data() == name.data() && e.name.size() == name.size())
      return e.flags;
  }
  if ((live_ + 1) * 2 > capacity_) grow();
  uint32_t h = hashOf(scope, name);
  last_ = find(scope, name, h);
  Entry& e = slots_[last_];
  if (!e.used) {
    e = Entry{name, scope, h, 0, true, 0};
    ++live_;
    pushLog(last_);
  }
  return e.flags;
}

void NameTable::set(uint32_t scope, std::string_view name, uint16_t flags) {
  flagsOf(scope, name) = flags;
}

void NameTable::drop(uint32_t mark, uint32_t firstClosed) {
  uint32_t keep = mark;
  for (uint32_t i = mark; i < logSize_; ++i) {
    Added a = log_[i];
    if (a.scope < firstClosed) {
      slots_[a.slot].logIndex = keep;
      log_[keep++] = a;
      continue;
    }
    erase(a.slot);
    --live_;
  }
  logSize_ = keep;
}

// ---- construction and entry -------------------------------------------------------------------

Parser::Parser(Arena& arena, std::string_view source, SourceType type, bool module, ParseResult& out,
               StackGuard& guard)
    : arena_(arena),
      src_(source),
      out_(out),
      lex_(arena, source, out.comments, diags_),
      guard_(guard),
      type_(type) {
  out_.jsx = JsxPresence(static_cast<uint32_t>(source.size()));
  ts_ = type.language != Language::JavaScript;
  dts_ = ambient_ = type.language == Language::TypeScriptDeclaration;
  jsx_ = type.jsx;
  inModule_ = module;
  commonJs_ = type.goal == ModuleGoal::CommonJS;
  lex_.setModule(module);
}

bool Parser::reportTooDeep() {
  if (!nestedTooDeep_) {
    nestedTooDeep_ = true;
    raise(start(), kNestedTooDeeply);
  }
  return false;
}

Node* Parser::dummy() {
  auto* id = startNode<NodeKind::Identifier>(start());
  id->span.end = start();
  return id;
}

Node* Parser::copyIdentifier(Node* node) {
  auto* src = as<NodeKind::Identifier>(node);
  auto* id = make<NodeKind::Identifier>(arena_, node->span);
  if (src) id->name = src->name;
  return id;
}

ParseResult parse(Arena& arena, std::string_view source, SourceType type) {
  if (source.size() > 0xFFFFFFF0u) {
    ParseResult result;
    result.program = make<NodeKind::Program>(arena, {0, 0});
    result.program->sourceType = "script";
    result.diagnostics.push(arena, Diagnostic{{0, 0}, "The input is too large"});
    return result;
  }
  // Finding the thread's stack bounds is costly (on the main thread glibc reads
  // /proc/self/maps): measure once per call, also when the unambiguous goal parses twice.
  StackGuard guard;
  // TypeScript compiles the `import`/`export` of a CommonJS file (.cts) to `require` calls, so
  // such a file is read like any other TypeScript file, keeping the CommonJS top-level `return`.
  bool typeScriptCommonJs = type.goal == ModuleGoal::CommonJS && type.language != Language::JavaScript;
  if (type.goal == ModuleGoal::Unambiguous || typeScriptCommonJs) {
    // Try the module goal first (most files with JSX are modules); a file without any module
    // syntax is a script, and scripts allow what modules forbid (with, octal escapes, HTML
    // comments, `await` as a name), so it is parsed again with the script goal.
    ParseResult asModule;
    bool onlyTopLevelAwait = false;
    {
      Parser p(arena, source, type, true, asModule, guard);
      asModule.program = p.parseTopLevel();
      asModule.diagnostics = p.diags_.list;
      if (p.sawModuleSyntax() && (asModule.diagnostics.empty() || p.sawModuleDeclarations())) return asModule;
      // TypeScript reads every file alike; only a file that fails as a module is tried as a script.
      if (type.language != Language::JavaScript && asModule.diagnostics.empty()) return asModule;
      onlyTopLevelAwait = p.sawModuleSyntax();
    }
    ParseResult asScript;
    Parser p(arena, source, type, false, asScript, guard);
    asScript.program = p.parseTopLevel();
    asScript.diagnostics = p.diags_.list;
    // A failed module parse whose only module syntax was `await` may be a script using `await`
    // as a name (`await % x`); keep the module's errors unless the script reading is valid.
    if (onlyTopLevelAwait && !asScript.diagnostics.empty()) return asModule;
    return asScript;
  }
  ParseResult result;
  Parser p(arena, source, type, type.goal == ModuleGoal::Module, result, guard);
  result.program = p.parseTopLevel();
  result.diagnostics = p.diags_.list;
  return result;
}

Program* Parser::parseTopLevel() {
  auto* program = make<NodeKind::Program>(arena_, Span{0, 0});
  enterScope(commonJs_ ? ScopeFlag::Function : ScopeFlag::Top);
  strict_ = inModule_ || strictDirective(0);
  next();
  ListBuilder body(*this);
  while (type() != Tok::EndOfFile) {
    Node* stmt = parseStatement(kNoContext, true);
    if (dts_) tsCheckAmbientStatement(stmt, true);
    body.push(stmt);
  }
  program->body = body.finish();
  // TypeScript exports may name types, which live outside these tables.
  if (inModule_ && !failed() && !ts_) {
    const Scope& top = scopes_.front();
    for (Node* local : pendingExportLocals_) {
      auto* id = as<NodeKind::Identifier>(local);
      if (!id) continue;
      if (!(names_.get(top.id, id->name) & (NameTable::kLexical | NameTable::kVar))) {
        raiseRecoverable(id->span.start, concat({"Export `", id->name, "` is not defined"}));
      }
    }
  }
  adaptDirectivePrologue(program->body);
  program->span = {0, static_cast<uint32_t>(src_.size())};
  program->sourceType =
      inModule_ && (!ts_ || tsIsExternalModule(program)) ? Keyword("module") : Keyword("script");
  // Early errors are found out of order (undefined exports at the end): keep source order.
  std::stable_sort(diags_.list.begin(), diags_.list.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.span.start < b.span.start; });
  return program;
}

// ---- tokens ---------------------------------------------------------------------------------

void Parser::checkEscapedKeyword(bool ignoreEscapedKeyword) {
  if (!ignoreEscapedKeyword && isKeyword(type())) {
    raiseRecoverable(start(),
                     concat({"Keyword `", tokText(type()), "` must not contain escaped characters"}));
  }
}

void Parser::nextJsxChild() {
  lastTokStart_ = tok().start;
  lastTokEnd_ = tok().end;
  lex_.nextJsxChild();
}

void Parser::nextJsxTag() {
  lastTokStart_ = tok().start;
  lastTokEnd_ = tok().end;
  lex_.nextJsxTag();
}

void Parser::reportExpected(Tok t) {
  if (failed()) return;
  if (type() == Tok::EndOfFile) {
    raise(start(), concat({"Expected `", tokText(t), "` but found end of input"}));
    return;
  }
  raise(start(), tok().end, concat({"Expected `", tokText(t), "` but found `", tokenDescription(), "`"}));
}

void Parser::reportExpectedContextual(std::string_view word) {
  if (failed()) return;
  if (type() == Tok::EndOfFile) {
    raise(start(), concat({"Expected `", word, "` but found end of input"}));
    return;
  }
  raise(start(), tok().end, concat({"Expected `", word, "` but found `", tokenDescription(), "`"}));
}

void Parser::reportMissingSemicolon() {
  if (failed()) return;
  if (type() == Tok::RParen || type() == Tok::RBracket) {
    unexpected();
    return;
  }
  raise(start(), tok().end, concat({"Expected `;` but found `", tokenDescription(), "`"}));
}

std::string_view Parser::tokenDescription() const {
  const Token& t = tok();
  std::string_view text = src_.substr(t.start, t.end - t.start);
  if (text.size() > 32) {
    // Cut at a character boundary so the message stays valid UTF-8.
    size_t n = 32;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return arena_.concat({text.substr(0, n), "..."});
  }
  return text;
}

// ---- diagnostics ----------------------------------------------------------------------------

void Parser::raise(uint32_t pos, std::string_view message) {
  raise(pos, pos, message);
}

void Parser::raise(uint32_t startPos, uint32_t endPos, std::string_view message) {
  if (diags_.fatal) return;
  lex_.error(startPos, endPos, message, true);
}

void Parser::raiseRecoverable(uint32_t pos, std::string_view message) {
  if (diags_.fatal) return;
  lex_.error(pos, pos, message, false);
}

void Parser::unexpected() {
  if (failed()) return;
  if (type() == Tok::EndOfFile) {
    raise(start(), "Unexpected end of input");
    return;
  }
  raise(start(), tok().end, concat({"Unexpected token `", tokenDescription(), "`"}));
}

void Parser::unexpectedAt(uint32_t pos) {
  if (failed()) return;
  if (pos == start()) {
    unexpected();
    return;
  }
  uint32_t end = pos;
  while (end < src_.size() && end < pos + 32) {
    char c = src_[end];
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == ';' || c == ',' || c == ')') break;
    ++end;
  }
  if (end == pos && end < src_.size()) ++end;
  raise(pos, end, concat({"Unexpected token `", src_.substr(pos, end - pos), "`"}));
}

// ---- scopes ---------------------------------------------------------------------------------

void Parser::enterScope(uint32_t flags) {
  constexpr uint32_t kVarLike = ScopeFlag::Var | ScopeFlag::ClassFieldInit | ScopeFlag::ClassStaticBlock;
  const Scope* parent = scopes_.empty() ? nullptr : &scopes_.back();
  uint32_t varFlags = (flags & kVarLike) || !parent ? flags : parent->varFlags;
  uint32_t thisFlags =
      ((flags & kVarLike) && !(flags & ScopeFlag::Arrow)) || !parent ? flags : parent->thisFlags;
  scopes_.push(Scope{flags, nextScopeId_++, varFlags, thisFlags, {}, names_.mark()});
}

const Parser::Scope& Parser::currentVarScope() const {
  for (size_t i = scopes_.size(); i-- > 0;) {
    if (scopes_[i].flags & (ScopeFlag::Var | ScopeFlag::ClassFieldInit | ScopeFlag::ClassStaticBlock))
      return scopes_[i];
  }
  return scopes_.front();
}

const Parser::Scope& Parser::currentThisScope() const {
  for (size_t i = scopes_.size(); i-- > 0;) {
    uint32_t f = scopes_[i].flags;
    if ((f & (ScopeFlag::Var | ScopeFlag::ClassFieldInit | ScopeFlag::ClassStaticBlock)) &&
        !(f & ScopeFlag::Arrow))
      return scopes_[i];
  }
  return scopes_.front();
}

bool Parser::canAwait() const {
  for (size_t i = scopes_.size(); i-- > 0;) {
    uint32_t f = scopes_[i].flags;
    if (f & (ScopeFlag::ClassStaticBlock | ScopeFlag::ClassFieldInit)) return false;
    if (f & ScopeFlag::Function) return (f & ScopeFlag::Async) != 0;
    if (scopes_[i].id == tsNamespaceScope_) return false;  // a namespace body is not the top level
  }
  return inModule_;
}

// CommonJS files run inside a function: their top scope is a function scope, so `return` works.
bool Parser::allowReturn() const {
  return inFunction();
}

bool Parser::allowNewDotTarget() const {
  for (size_t i = scopes_.size(); i-- > 0;) {
    uint32_t f = scopes_[i].flags;
    if ((f & (ScopeFlag::ClassStaticBlock | ScopeFlag::ClassFieldInit)) ||
        ((f & ScopeFlag::Function) && !(f & ScopeFlag::Arrow)))
      return true;
  }
  return false;
}

bool Parser::allowUsing() const {
  uint32_t f = scopes_.back().flags;
  if (f & ScopeFlag::Switch) return false;
  if (!inModule_ && (f & ScopeFlag::Top) && !ts_) return false;
  return true;
}

void Parser::declareName(std::string_view name, Bind binding, uint32_t pos) {
  if (ambient_) return;  // ambient declarations merge with each other and with the code they describe
  bool redeclared = false;
  if (binding == Bind::Lexical) {
    Scope& scope = currentScope();
    uint16_t before = names_.add(scope.id, name, NameTable::kLexical);
    redeclared = (before & NameTable::kJavaScriptFlags) != 0;
  } else if (binding == Bind::SimpleCatch) {
    Scope& scope = currentScope();
    names_.add(scope.id, name, NameTable::kLexical);
    scope.catchName = name;
  } else if (binding == Bind::Function) {
    Scope& scope = currentScope();
    uint16_t before = names_.add(scope.id, name, NameTable::kFunction);
    if (treatFunctionsAsVar())
      redeclared = before & NameTable::kLexical;
    else
      redeclared = before & (NameTable::kLexical | NameTable::kVar);
  } else {
    for (size_t i = scopes_.size(); i-- > 0;) {
      Scope& scope = scopes_[i];
      // A name that clashes is already there, so looking it up this way adds nothing then.
      uint16_t& flags = names_.flagsOf(scope.id, name);
      bool simpleCatchParam = (scope.flags & ScopeFlag::SimpleCatch) && scope.catchName == name;
      if (((flags & NameTable::kLexical) && !simpleCatchParam) ||
          (!treatFunctionsAsVarInScope(scope) && (flags & NameTable::kFunction))) {
        redeclared = true;
        break;
      }
      flags |= NameTable::kVar;
      if (scope.flags & ScopeFlag::Var) break;
    }
  }
  if (redeclared) raiseRecoverable(pos, concat({"Identifier `", name, "` has already been declared"}));
}

// ---- directives -----------------------------------------------------------------------------

namespace {

// Skips white space and comments from `p`; reports whether a line break was crossed.
size_t skipTrivia(std::string_view s, size_t p, bool& newline) {
  newline = false;
  while (p < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[p]);
    if (c == ' ' || c == '\t' || c == '\v' || c == '\f') {
      ++p;
    } else if (c == '\n' || c == '\r') {
      newline = true;
      ++p;
    } else if (c == '/' && p + 1 < s.size() && s[p + 1] == '/') {
      while (p < s.size() && s[p] != '\n' && s[p] != '\r') ++p;
    } else if (c == '/' && p + 1 < s.size() && s[p + 1] == '*') {
      size_t e = s.find("*/", p + 2);
      if (e == std::string_view::npos) return s.size();
      for (size_t i = p; i < e; ++i)
        if (s[i] == '\n' || s[i] == '\r') newline = true;
      p = e + 2;
    } else if (c == 0xC2 && p + 1 < s.size() && static_cast<unsigned char>(s[p + 1]) == 0xA0) {
      p += 2;
    } else if (c == 0xEF && p + 2 < s.size() && static_cast<unsigned char>(s[p + 1]) == 0xBB &&
               static_cast<unsigned char>(s[p + 2]) == 0xBF) {
      p += 3;
    } else if (c == 0xE2 && p + 2 < s.size() && static_cast<unsigned char>(s[p + 1]) == 0x80 &&
               (static_cast<unsigned char>(s[p + 2]) == 0xA8 ||
                static_cast<unsigned char>(s[p + 2]) == 0xA9)) {
      newline = true;
      p += 3;
    } else {
      break;
    }
  }
  return p;
}

bool isIdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' || c == '_' ||
         c == '\\' || static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

bool Parser::strictDirective(uint32_t from) const {
  std::string_view s = src_;
  size_t p = from;
  if (p == 0 && s.size() >= 3 && static_cast<unsigned char>(s[0]) == 0xEF) p = 0;
  // Skip a hashbang line at the very start.
  if (from == 0) {
    size_t q = (s.size() >= 3 && static_cast<unsigned char>(s[0]) == 0xEF &&
                static_cast<unsigned char>(s[1]) == 0xBB)
                   ? 3
                   : 0;
    if (q + 1 < s.size() && s[q] == '#' && s[q + 1] == '!') {
      p = q;
      while (p < s.size() && s[p] != '\n' && s[p] != '\r') ++p;
    }
  }
  while (true) {
    bool nl;
    p = skipTrivia(s, p, nl);
    if (p >= s.size()) return false;
    char quote = s[p];
    if (quote != '"' && quote != '\'') return false;
    size_t q = p + 1;
    while (q < s.size() && s[q] != quote) {
      if (s[q] == '\\') ++q;
      ++q;
    }
    if (q >= s.size()) return false;
    std::string_view content = s.substr(p + 1, q - p - 1);
    size_t after = q + 1;
    if (content == "use strict") {
      bool lineBreak;
      size_t end = skipTrivia(s, after, lineBreak);
      if (end >= s.size()) return true;
      char next = s[end];
      if (next == ';' || next == '}') return true;
      if (!lineBreak) return false;
      static constexpr std::string_view kContinues = "(`.[/*%<>=,?^&";
      if (kContinues.find(next) != std::string_view::npos) return false;
      if ((next == '+' || next == '-') && !(end + 1 < s.size() && s[end + 1] == next)) return false;
      if (next == '!' && end + 1 < s.size() && s[end + 1] == '=') return false;
      if (next == 'i') {
        size_t e = end;
        while (e < s.size() && isIdentChar(s[e])) ++e;
        std::string_view word = s.substr(end, e - end);
        if (word == "in" || word == "instanceof") return false;
      }
      return true;
    }
    p = after;
    bool nl2;
    p = skipTrivia(s, p, nl2);
    if (p < s.size() && s[p] == ';') ++p;
  }
}

void Parser::adaptDirectivePrologue(NodeList& body) {
  for (Node* stmt : body) {
    auto* es = as<NodeKind::ExpressionStatement>(stmt);
    if (!es) break;
    auto* lit = as<NodeKind::Literal>(es->expression);
    if (!lit || lit->literalKind != LiteralKind::String) break;
    char c = src_[stmt->span.start];
    if (c != '"' && c != '\'') break;
    es->directive = true;
  }
}

}  // namespace jsx::syntax
