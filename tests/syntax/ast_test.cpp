#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>

#include <thread>
#endif

#include "syntax/ast/ast.h"
#include "syntax/ast/estree.h"
#include "syntax/ast/walker.h"
#include "syntax/base/arena.h"

namespace jsx::syntax {
namespace {

TEST(Arena, VectorEditsInPlace) {
  Arena arena;
  ArenaVector<int> v;
  for (int i = 0; i < 10; ++i) v.push(arena, i);
  v.insert(arena, 0, -1);
  v.erase(5, 2);
  int extra[] = {100, 101, 102};
  v.splice(arena, 1, 1, extra, 3);
  std::vector<int> got(v.begin(), v.end());
  EXPECT_EQ(got, (std::vector<int>{-1, 100, 101, 102, 1, 2, 3, 6, 7, 8, 9}));
}

// A list made at one element has no header: every edit must still see one element, and any
// edit that changes its size must leave a list like any other.
TEST(Arena, OneElementListsTakeNoHeader) {
  Arena arena;
  auto contents = [](const ArenaVector<int>& v) { return std::vector<int>(v.begin(), v.end()); };
  int one = 7;
  auto made = [&] { return ArenaVector<int>::copyOf(arena, &one, 1); };

  ArenaVector<int> v = made();
  EXPECT_EQ(v.size(), 1u);
  EXPECT_FALSE(v.empty());
  EXPECT_EQ(contents(v), (std::vector<int>{7}));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(v.data()) % alignof(int), 0u);
  v[0] = 8;
  EXPECT_EQ(v.back(), 8);

  std::vector<std::pair<const char*, std::function<void(ArenaVector<int>&)>>> edits = {
      {"push", [&](ArenaVector<int>& l) { l.push(arena, 9); }},
      {"insert", [&](ArenaVector<int>& l) { l.insert(arena, 0, 6); }},
      {"erase", [](ArenaVector<int>& l) { l.erase(0); }},
      {"pop", [](ArenaVector<int>& l) { l.pop(); }},
      {"clear", [](ArenaVector<int>& l) { l.clear(); }},
      {"splice in two",
       [&](ArenaVector<int>& l) {
         int two[] = {1, 2};
         l.splice(arena, 0, 1, two, 2);
       }},
      {"splice one for one",
       [&](ArenaVector<int>& l) {
         int x = 5;
         l.splice(arena, 0, 1, &x, 1);
       }},
      {"splice out", [&](ArenaVector<int>& l) { l.splice(arena, 0, 1, nullptr, 0); }},
      {"splice before",
       [&](ArenaVector<int>& l) {
         int x = 5;
         l.splice(arena, 0, 0, &x, 1);
       }},
      {"reserve", [&](ArenaVector<int>& l) { l.reserve(arena, 3); }},
  };
  const std::vector<std::vector<int>> expected = {{7, 9}, {6, 7}, {}, {}, {}, {1, 2}, {5}, {}, {5, 7}, {7}};
  for (size_t i = 0; i < edits.size(); ++i) {
    ArenaVector<int> l = made();
    edits[i].second(l);
    EXPECT_EQ(contents(l), expected[i]) << edits[i].first;
    EXPECT_EQ(l.size(), expected[i].size()) << edits[i].first;
    EXPECT_EQ(l.empty(), expected[i].empty()) << edits[i].first;
    // Whatever it became, it goes on like a list.
    l.push(arena, 42);
    l.push(arena, 43);
    std::vector<int> more = expected[i];
    more.insert(more.end(), {42, 43});
    EXPECT_EQ(contents(l), more) << edits[i].first;
  }

  // Filled through data() after ofSize, as the parser's lists are.
  ArenaVector<int> sized = ArenaVector<int>::ofSize(arena, 1);
  sized.data()[0] = 3;
  EXPECT_EQ(contents(sized), (std::vector<int>{3}));
  // Elements without a spare low bit keep the header.
  char c = 'x';
  ArenaVector<char> chars = ArenaVector<char>::copyOf(arena, &c, 1);
  chars.push(arena, 'y');
  EXPECT_EQ(std::string(chars.begin(), chars.end()), "xy");
}

TEST(Arena, LargeAllocationsGetTheirOwnChunk) {
  Arena arena(128);
  void* big = arena.allocate(1 << 20);
  ASSERT_NE(big, nullptr);
  std::memset(big, 1, 1 << 20);
  EXPECT_GE(arena.reservedBytes(), size_t(1) << 20);
  EXPECT_EQ(arena.copy("abc"), "abc");
  EXPECT_EQ(arena.concat({"a", "", "bc"}), "abc");
}

#if JSX_KEEP_CHUNKS
// Whether any page of [p, p + bytes) is still mapped.
bool mapped(void* p, size_t bytes) {
  const auto at = reinterpret_cast<uintptr_t>(p);
  const uintptr_t page = at & ~uintptr_t(4095);
  std::vector<unsigned char> pages((at - page + bytes + 4095) / 4096);
  return mincore(reinterpret_cast<void*>(page), at - page + bytes, pages.data()) == 0;
}

TEST(Arena, TheLastArenasLargeChunksServeTheNextAndGoBackAfterIt) {
  constexpr size_t kBig = size_t(16) << 20;
  char* first = nullptr;
  {
    Arena arena(kBig);
    first = static_cast<char*>(arena.allocate(1000));
    std::memset(first, 7, 1000);
  }
  // Kept: the next arena that asks for as much gets the same memory (already faulted in).
  ASSERT_TRUE(mapped(first, 1000));
  {
    Arena arena(kBig);
    char* again = static_cast<char*>(arena.allocate(1000));
    EXPECT_EQ(again, first);
    EXPECT_EQ(again[999], 7);
  }
  // Kept again. An arena of small (malloc) chunks leaves it alone while it works and lets it
  // go when it ends: only the last arena's large chunks stay.
  {
    Arena arena(4096);
    arena.allocate(10);
    EXPECT_TRUE(mapped(first, 1000));
  }
  EXPECT_FALSE(mapped(first, 1000));
  // An arena that needs a large chunk and finds none near its size lets the kept ones go before
  // it maps its own, so keeping never adds to a call's peak.
  {
    Arena arena(kBig);
    first = static_cast<char*>(arena.allocate(10));
  }
  {
    Arena arena(size_t(2) << 20);
    arena.allocate(10);
    // The middle of the old range (the system may place the new 2 MiB at its end).
    EXPECT_FALSE(mapped(first + kBig / 2, 10));
  }
}

TEST(Arena, LargeBuffersJoinTheKeptMappings) {
  // A large buffer's mapping is kept when it is released and serves the next one of about its
  // size, on this thread; released "to the system" it is not; a later call's end lets it go.
  constexpr size_t kBig = size_t(6) << 20;
  char* first = nullptr;
  {
    LargeBuffer buffer(kBig);
    first = buffer.data();
    first[kBig - 1] = 9;
  }
  {
    LargeBuffer again(kBig - 1000);
    EXPECT_EQ(again.data(), first);
    EXPECT_EQ(again.data()[kBig - 1], 9);
    again.releaseToSystem();
    EXPECT_EQ(again.data(), nullptr);
  }
  EXPECT_FALSE(mapped(first + kBig / 2, 1));
  {
    LargeBuffer buffer(kBig);
    first = buffer.data();
  }
  {
    Arena arena(4096);
    arena.allocate(10);
  }
  {
    Arena arena(4096);
    arena.allocate(10);
  }
  EXPECT_FALSE(mapped(first + kBig / 2, 1));
}

TEST(Arena, SmallBuffersServeTheNextOnTheirThread) {
  // A small buffer's block is kept when it is released and serves the next buffer it fits
  // (not one many times smaller); released "to the system" it is not kept. On a thread of its
  // own, whose kept blocks start empty.
  std::thread([] {
    char* first = nullptr;
    {
      LargeBuffer buffer(3000);
      first = buffer.data();
      first[2999] = 7;
    }
    {
      LargeBuffer tiny(100);
      EXPECT_NE(tiny.data(), first);
      LargeBuffer again(2500);
      EXPECT_EQ(again.data(), first);
      EXPECT_EQ(again.capacity(), 3000u);
      again.reserve(100000);
      EXPECT_EQ(again.data()[2999], 7);
      again.releaseToSystem();
    }
    LargeBuffer fresh(2500);
    EXPECT_EQ(fresh.capacity(), 2500u);
  }).join();
}
#endif

TEST(Arena, LargeBufferKeepsItsContentsAsItGrows) {
  // Small (malloc), then past the size that is mapped, then grown again by remapping; a moved
  // buffer keeps its first bytes and its last.
  LargeBuffer buffer(100);
  ASSERT_GE(buffer.capacity(), 100u);
  std::memset(buffer.data(), 'a', 100);
  size_t written = 100;
  for (size_t bytes : {size_t(3) << 20, size_t(9) << 20}) {
    buffer.reserve(bytes);
    ASSERT_GE(buffer.capacity(), bytes);
    EXPECT_EQ(buffer.data()[0], 'a');
    EXPECT_EQ(buffer.data()[written - 1], written == 100 ? 'a' : 'b');
    std::memset(buffer.data(), 'a', 100);
    std::memset(buffer.data() + 100, 'b', bytes - 100);
    written = bytes;
  }
  LargeBuffer moved = std::move(buffer);
  EXPECT_EQ(buffer.data(), nullptr);
  EXPECT_EQ(moved.data()[written - 1], 'b');
  buffer = std::move(moved);
  EXPECT_EQ(buffer.data()[0], 'a');
  // A moved-from buffer starts over as a small one, and can be mapped again.
  for (LargeBuffer* left : {&moved, &buffer}) {
    if (left == &buffer) moved = std::move(buffer);
    left->reserve(100);
    std::memset(left->data(), 'c', 100);
    left->reserve(size_t(3) << 20);
    EXPECT_EQ(left->data()[99], 'c');
  }
}

TEST(Ast, CloneIsDeepAndKeepsSpans) {
  Arena arena;
  auto* id = make<NodeKind::Identifier>(arena, {4, 5});
  id->name = "x";
  auto* call = make<NodeKind::CallExpression>(arena, {0, 8}, NodeFlags::Pure);
  call->callee = id;
  call->arguments.push(arena, id);
  auto* copy = as<NodeKind::CallExpression>(cloneNode(arena, call));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->callee, call->callee);
  EXPECT_NE(copy->arguments[0], call->arguments[0]);
  EXPECT_EQ(copy->flags, NodeFlags::Pure);
  EXPECT_EQ(copy->callee->span.start, 4u);
  EXPECT_EQ(as<NodeKind::Identifier>(copy->arguments[0])->name, "x");
  EXPECT_EQ(kindName(copy->type), "CallExpression");
}

// A parameter's decorators live after its identifier only when there are any; copies, walks and
// comparisons must still see them.
TEST(Ast, TrailingDecoratorListIsCopiedWalkedAndCompared) {
  Arena arena;
  auto* plain = make<NodeKind::Identifier>(arena, {0, 1});
  plain->name = "x";
  EXPECT_TRUE(plain->decorators().empty());
  EXPECT_EQ(withTrailingList(arena, plain, NodeList{}), plain);

  auto* dec = make<NodeKind::Identifier>(arena, {1, 2});
  dec->name = "d";
  NodeList decorators;
  decorators.push(arena, dec);
  auto* param = withTrailingList(arena, plain, decorators);
  ASSERT_NE(param, plain);
  EXPECT_EQ(param->name, "x");
  ASSERT_EQ(param->decorators().size(), 1u);
  EXPECT_TRUE(plain->decorators().empty());

  auto* copy = as<NodeKind::Identifier>(cloneNode(arena, param));
  ASSERT_EQ(copy->decorators().size(), 1u);
  EXPECT_NE(copy->decorators()[0], dec);
  EXPECT_TRUE(sameTree(param, copy));
  as<NodeKind::Identifier>(copy->decorators()[0])->name = "e";
  EXPECT_FALSE(sameTree(param, copy));
  EXPECT_EQ(dec->name, "d");

  struct Counter : Walker {
    int seen = 0;
    void visitExpression(Node*& slot) override {
      ++seen;
      Walker::visitExpression(slot);
    }
  } counter;
  Node* root = param;
  counter.walkChildren(root);
  EXPECT_EQ(counter.seen, 1);
}

// A parameter's annotation lives after its identifier (and after its decorators) only when it
// has one. Both trailing fields must survive every order of adding them, growth in place and by
// copy, and be seen by copies and comparisons.
TEST(Ast, TrailingChildKeepsTrailingListInEveryOrder) {
  struct Row {
    bool listFirst;
    bool inPlace;  // the identifier is the arena's last allocation when the annotation comes
  } rows[] = {{false, true}, {false, false}, {true, true}, {true, false}};
  for (const Row& row : rows) {
    Arena arena;
    auto* dec = make<NodeKind::Identifier>(arena, {0, 1});
    dec->name = "d";
    auto* type = make<NodeKind::TSTypeAnnotation>(arena, {4, 7});
    auto* id = make<NodeKind::Identifier>(arena, {2, 3});
    id->name = "x";
    EXPECT_EQ(id->typeAnnotation(), nullptr);
    NodeList decorators;
    if (row.listFirst) {
      decorators.push(arena, dec);
      id = withTrailingList(arena, id, decorators);
    }
    if (!row.inPlace) arena.allocate(8);
    Identifier* before = id;
    id = withTrailingNode(arena, id, type);
    EXPECT_EQ(id == before, row.inPlace) << row.listFirst;
    if (!row.listFirst) {
      decorators.push(arena, dec);
      id = withTrailingList(arena, id, decorators);
    }
    EXPECT_EQ(id->name, "x");
    EXPECT_EQ(id->typeAnnotation(), type);
    ASSERT_EQ(id->decorators().size(), 1u);
    EXPECT_EQ(id->decorators()[0], dec);
    EXPECT_EQ(nodeAllocationSize(id), sizeof(Identifier) + sizeof(NodeList) + sizeof(Node*));

    auto* copy = as<NodeKind::Identifier>(cloneNode(arena, id));
    ASSERT_NE(copy->typeAnnotation(), nullptr);
    EXPECT_NE(copy->typeAnnotation(), type);
    EXPECT_EQ(copy->decorators().size(), 1u);
    EXPECT_TRUE(sameTree(id, copy));
    auto* plain = make<NodeKind::Identifier>(arena, {2, 3});
    plain->name = "x";
    EXPECT_FALSE(sameTree(withTrailingList(arena, plain, decorators), copy));
  }
}

// Word fields hold one byte: every word must read back as itself whether it was resolved when
// compiling (a literal) or when running (a view into the source), and compare as its text.
TEST(Ast, KeywordFieldsReadBackTheirText) {
  for (std::string_view word : kKeywordTexts) {
    std::string source(word);  // not the table's own storage
    Keyword kw{std::string_view(source)};
    EXPECT_EQ(kw.text(), word);
    EXPECT_EQ(kw, word);
    EXPECT_EQ(kw.empty(), word.empty());
  }
  constexpr Keyword awaitUsing("await using");
  EXPECT_EQ(awaitUsing, Keyword(std::string_view("await using")));
  EXPECT_FALSE(awaitUsing == "using");
  EXPECT_TRUE(Keyword(std::string_view("vars")).empty());
  Arena arena;
  auto* decl = make<NodeKind::VariableDeclaration>(arena, {});
  EXPECT_TRUE(decl->kind.empty());
  decl->kind = "let";
  EXPECT_EQ(std::string_view(decl->kind), "let");
  EXPECT_EQ(sizeof(decl->kind), 1u);
}

// The most frequent nodes decide how much of a large tree stays in cache: their sizes are kept
// on purpose (a packed name, rare fields after the node, words in one byte).
TEST(Ast, FrequentNodesKeepTheirSize) {
  struct Row {
    NodeKind kind;
    size_t bytes;
  } rows[] = {{NodeKind::Identifier, 24},
              {NodeKind::JSXIdentifier, 24},
              {NodeKind::Literal, 40},
              {NodeKind::CallExpression, 32},
              {NodeKind::MemberExpression, 32},
              {NodeKind::ExpressionStatement, 24},
              {NodeKind::VariableDeclaration, 24},
              {NodeKind::Property, 32},
              {NodeKind::JSXOpeningElement, 32}};
  for (const Row& row : rows) EXPECT_EQ(kindLayoutSize(row.kind), row.bytes) << kindName(row.kind);
  // A packed name reads back whole, and a node with one still starts at an eight-byte boundary.
  Arena arena;
  for (int i = 0; i < 3; ++i) {
    arena.allocate(4, 4);
    auto* id = make<NodeKind::Identifier>(arena, {});
    id->name = std::string_view("longer than a word");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(id) % 8, 0u);
    EXPECT_EQ(id->name, "longer than a word");
    EXPECT_FALSE(id->optional());
    id->optional(true);
    EXPECT_TRUE(id->optional());
    EXPECT_EQ(id->flags, NodeFlags::LayoutFlag);
  }
}

TEST(Ast, JsxElementNameKinds) {
  Arena arena;
  struct Row {
    const char* name;
    JsxNameKind kind;
  } rows[] = {{"div", JsxNameKind::Plain},
              {"my-widget", JsxNameKind::Plain},
              {"Foo-bar", JsxNameKind::Plain},
              {"Foo", JsxNameKind::Reference},
              {"_foo", JsxNameKind::Reference},
              {"$x", JsxNameKind::Reference},
              {"\xC3\x84rger", JsxNameKind::Reference},
              {"this", JsxNameKind::This}};
  for (const Row& row : rows) {
    auto* id = make<NodeKind::JSXIdentifier>(arena, {});
    id->name = row.name;
    EXPECT_EQ(jsxElementNameKind(id), row.kind) << row.name;
  }
}

// A walker that renames every identifier expression and counts statement lists.
struct Renamer : Walker {
  int lists = 0;
  void visitStatementList(NodeList& list) override {
    ++lists;
    Walker::visitStatementList(list);
  }
  void visitExpression(Node*& slot) override {
    if (auto* id = as<NodeKind::Identifier>(slot)) id->name = "renamed";
    Walker::visitExpression(slot);
  }
};

TEST(Walker, VisitsNestedStatementListsAndExpressions) {
  Arena arena;
  auto* program = make<NodeKind::Program>(arena, {});
  auto* block = make<NodeKind::BlockStatement>(arena, {});
  auto* stmt = make<NodeKind::ExpressionStatement>(arena, {});
  auto* id = make<NodeKind::Identifier>(arena, {});
  id->name = "a";
  stmt->expression = id;
  block->body.push(arena, stmt);
  program->body.push(arena, block);
  Renamer r;
  r.visitStatementList(program->body);
  EXPECT_EQ(r.lists, 2);
  EXPECT_EQ(id->name, "renamed");
}

TEST(Walker, DeepTreeStopsWithoutCrashing) {
  Arena arena;
  Node* inner = make<NodeKind::Identifier>(arena, {});
  for (int i = 0; i < 2000000; ++i) {
    auto* p = make<NodeKind::ParenthesizedExpression>(arena, {});
    p->expression = inner;
    inner = p;
  }
  Walker w;
  w.visit(inner);
  EXPECT_TRUE(w.overflowed());
}

}  // namespace
}  // namespace jsx::syntax

namespace jsx::syntax {
namespace {

TEST(Ast, CloneCopiesLongOperatorChainsWithoutRecursion) {
  Arena arena;
  Node* chain = make<NodeKind::Identifier>(arena, {});
  static_cast<Identifier*>(chain)->name = "a";
  for (int i = 0; i < 1000000; ++i) {
    auto* b = make<NodeKind::BinaryExpression>(arena, {});
    b->op = Op::Plus;
    b->left = chain;
    auto* id = make<NodeKind::Identifier>(arena, {});
    id->name = "a";
    b->right = id;
    chain = b;
  }
  Node* copy = cloneNode(arena, chain);
  EXPECT_TRUE(sameTree(chain, copy));
  // Every node on the spine is a fresh copy.
  Node* a = chain;
  Node* b = copy;
  while (a->type == NodeKind::BinaryExpression) {
    ASSERT_NE(a, b);
    ASSERT_NE(static_cast<Binary*>(a)->right, static_cast<Binary*>(b)->right);
    a = static_cast<Binary*>(a)->left;
    b = static_cast<Binary*>(b)->left;
  }
}

}  // namespace
}  // namespace jsx::syntax
