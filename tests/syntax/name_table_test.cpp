// The parser's scope name table against a plain map: nested scopes add names (also to outer
// scopes while inner ones are open) and drop them as they close. Deleting from the open-addressing
// table moves entries; a lost or stale entry shows up as a wrong lookup here.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "syntax/parser/parser_impl.h"

namespace jsx::syntax {
namespace {

TEST(NameTable, MatchesAMapThroughNestedScopes) {
  std::mt19937 rng(12345);
  // Few distinct names of every length class the hash reads differently (1-3, 4-7, 8+ bytes).
  std::vector<std::string> names;
  for (const char* base :
       {"a", "ab", "abc", "item", "props", "setCount", "useStateValue", "aVeryLongIdentifierName"}) {
    for (int i = 0; i < 6; ++i) names.push_back(std::string(base) + std::string(i, 'x'));
  }
  NameTable table;
  std::map<std::pair<uint32_t, std::string>, uint16_t> model;
  struct Open {
    uint32_t id;
    uint32_t mark;
  };
  std::vector<Open> open;
  uint32_t nextId = 1;
  auto check = [&] {
    for (const Open& s : open) {
      for (const std::string& n : names) {
        auto it = model.find({s.id, n});
        ASSERT_EQ(table.get(s.id, n), it == model.end() ? 0 : it->second)
            << "scope " << s.id << " name " << n;
      }
    }
  };
  for (int step = 0; step < 20000; ++step) {
    int action = static_cast<int>(rng() % 10);
    if (open.empty() || (action < 2 && open.size() < 40)) {
      open.push_back({nextId++, table.mark()});
    } else if (action < 4 && open.size() > 1) {
      Open closing = open.back();
      open.pop_back();
      table.drop(closing.mark, closing.id);
      for (auto it = model.begin(); it != model.end();)
        it = it->first.first >= closing.id ? model.erase(it) : std::next(it);
    } else {
      // Mostly the innermost scope, sometimes an outer one (as `var` does).
      const Open& s = open[rng() % 4 == 0 ? rng() % open.size() : open.size() - 1];
      const std::string& n = names[rng() % names.size()];
      uint16_t flags = static_cast<uint16_t>(1u << (rng() % 12));
      uint16_t& expected = model[{s.id, n}];
      ASSERT_EQ(table.add(s.id, n, flags), expected);
      expected |= flags;
    }
    if (step % 97 == 0) check();
  }
  check();
  table.clear();
  for (const Open& s : open) {
    for (const std::string& n : names) EXPECT_EQ(table.get(s.id, n), 0);
  }
}

// Tables done with their first block hand it to the next ones on the thread: a table that kept
// its names to the end, one that outgrew that block (which it gave back when it grew) and one
// that dropped its names must all leave it empty.
TEST(NameTable, ALaterTableSeesNoNameOfAnEarlierOne) {
  std::vector<std::string> names;
  for (int i = 0; i < 200; ++i) names.push_back("name" + std::to_string(i));
  for (int count : {1, 20, 31, 32, 200}) {
    for (bool cleared : {false, true}) {
      {
        NameTable earlier;
        for (int i = 0; i < count; ++i) earlier.add(1, names[i], NameTable::kLexical);
        if (cleared) earlier.clear();
      }
      NameTable later;
      for (int i = 0; i < count; ++i)
        ASSERT_EQ(later.add(1, names[i], NameTable::kVar), 0) << count << " names, " << names[i];
    }
  }
}

}  // namespace
}  // namespace jsx::syntax
