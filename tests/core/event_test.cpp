// Seams in their registry and events with their listeners: what a join
// leaves behind when its handle ends, and what a listener that refuses does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/host/event.h"
#include "core/host/seam.h"

namespace {

std::optional<core::SeamState> Registered(const std::string& name) {
  std::optional<core::SeamState> found;
  for (const core::SeamState& s : core::LiveSeams())
    if (s.name == name) {
      EXPECT_FALSE(found) << name << " registered twice";
      found = s;
    }
  return found;
}

TEST(SeamRegistry, ASeamIsWalkedWhileItLivesAndCopiesAreNot) {
  {
    core::Seam<int(int)> twice{"test.twice"};
    ASSERT_TRUE(Registered("test.twice"));
    EXPECT_FALSE(Registered("test.twice")->filled);
    twice = [](int x) { return 2 * x; };
    EXPECT_TRUE(Registered("test.twice")->filled);
    EXPECT_EQ(twice(4), 8);
    // A saved filler (a copy) is a value: the registry still holds one seam.
    core::Seam<int(int)> saved = twice;
    twice = nullptr;
    EXPECT_FALSE(Registered("test.twice")->filled);
    twice = saved;
    EXPECT_TRUE(Registered("test.twice")->filled);
    // An interface seam.
    int target = 0;
    core::InterfaceSeam<int> pointer{"test.pointer"};
    EXPECT_FALSE(Registered("test.pointer")->filled);
    pointer.Set(&target);
    EXPECT_TRUE(Registered("test.pointer")->filled);
  }
  EXPECT_FALSE(Registered("test.twice"));
  EXPECT_FALSE(Registered("test.pointer"));
}

TEST(SeamRegistry, AJoinsEndEmptiesTheSeamsItFilledAndTakesItsListenersOut) {
  core::Seam<void()> seam{"test.seam"};
  core::Event<void()> event{"test.event"};
  int calls = 0;
  {
    core::Joins joins;
    joins.Fill(seam, [&] { ++calls; });
    joins.Listen(event, [&] { calls += 10; });
    EXPECT_TRUE(Registered("test.seam")->filled);
    EXPECT_TRUE(Registered("test.event")->filled);
    seam();
    event();
    EXPECT_EQ(calls, 11);
  }
  EXPECT_FALSE(seam);
  EXPECT_FALSE(event);
  EXPECT_FALSE(Registered("test.seam")->filled);
  EXPECT_FALSE(Registered("test.event")->filled);
}

TEST(Event, ListenersRunInTheOrderTheyJoinedAndLeaveWithTheirHandle) {
  core::Event<void(int)> added{"test.added"};
  std::vector<std::string> seen;
  core::Listening first = added.Listen([&](int id) { seen.push_back("first " + std::to_string(id)); });
  {
    core::Listening second = added.Listen([&](int id) { seen.push_back("second " + std::to_string(id)); });
    added(7);
  }
  added(8);
  EXPECT_EQ(seen, (std::vector<std::string>{"first 7", "second 7", "first 8"}));
  // A listener taken out during a round is still called in that round, and
  // not in the next.
  seen.clear();
  core::Listening victim;
  core::Listening remover = added.Listen([&](int) { victim.Reset(); });
  victim = added.Listen([&](int id) { seen.push_back("victim " + std::to_string(id)); });
  added(9);
  added(10);
  EXPECT_EQ(seen, (std::vector<std::string>{"first 9", "victim 9", "first 10"}));
}

TEST(Event, TheFirstRefusalAnswersAndLaterListenersAreNotAsked) {
  struct Case {
    std::vector<int> answers;
    int expected;
    size_t asked;
  };
  const std::vector<Case> cases = {
      {{}, 1, 0}, {{1}, 1, 1}, {{0}, 0, 1}, {{1, 1, 1}, 1, 3}, {{1, 0, 1}, 0, 2}, {{0, 0}, 0, 1},
  };
  for (const Case& c : cases) {
    core::Event<int(int&)> beforeAdd{"test.beforeAdd"};
    std::vector<core::Listening> handles;
    size_t asked = 0;
    for (int answer : c.answers)
      handles.push_back(beforeAdd.Listen([&asked, answer](int&) {
        ++asked;
        return answer;
      }));
    int voucher = 0;
    EXPECT_EQ(beforeAdd(voucher), c.expected) << c.answers.size() << " listeners";
    EXPECT_EQ(asked, c.asked) << c.answers.size() << " listeners";
  }
}

// A listener assigned over the joined ones (as a test sets a hook) stands in
// their place: it leaves when their owner ends, and a copy taken before
// still calls them.
TEST(Event, AnAssignedListenerLeavesWithTheOwnerOfTheOnesItReplaced) {
  core::Event<void()> refresh{"test.refresh"};
  std::vector<std::string> seen;
  auto owner = std::make_unique<core::Joins>();
  owner->Listen(refresh, [&] { seen.push_back("window"); });
  const core::Event<void()> before = refresh;
  refresh = [&, before] {
    seen.push_back("counted");
    before();
  };
  refresh();
  EXPECT_EQ(seen, (std::vector<std::string>{"counted", "window"}));
  owner.reset();
  EXPECT_FALSE(refresh) << "the assigned listener outlived the one it replaced";
  // Assigned with nothing joined: it stays until the next assignment.
  refresh = [&] { seen.push_back("alone"); };
  core::Listening other = refresh.Listen([&] { seen.push_back("joined"); });
  other.Reset();
  seen.clear();
  refresh();
  EXPECT_EQ(seen, (std::vector<std::string>{"alone"}));
  refresh = nullptr;
  EXPECT_FALSE(refresh);
}

// A second filler for a filled seam replaced the first without a word (the
// program's script host was replaced by a stand-in that way). Each way of
// filling refuses it, naming the seam, and the first filler stays; the same
// filler again, or a filler after the seam was emptied, is taken.
TEST(SeamRegistry, ASecondFillerReplacedTheFirstWithoutAWord) {
  core::Seam<int()> seam{"test.once"};
  core::InterfaceSeam<int> pointer{"test.pointerOnce"};
  int first = 1, second = 2;
  core::Joins joins;
  joins.Fill(seam, [] { return 1; });
  joins.Install(pointer, &first);
  struct Second {
    const char* name;
    std::function<void()> fill;
  };
  core::Joins again;
  const Second fills[] = {
      {"test.once", [&] { again.Fill(seam, [] { return 2; }); }},
      {"test.pointerOnce", [&] { again.Install(pointer, &second); }},
      {"test.pointerOnce", [&] { pointer.Set(&second); }},
  };
  for (const Second& f : fills) {
    try {
      f.fill();
      ADD_FAILURE() << f.name << " took a second filler";
    } catch (const core::SeamTaken& e) {
      EXPECT_NE(std::string(e.what()).find(f.name), std::string::npos) << e.what();
    }
  }
  again.Reset();
  EXPECT_EQ(seam(), 1);
  EXPECT_EQ(pointer.Get(), &first);
  pointer.Set(&first);  // the same filler again
  EXPECT_EQ(pointer.Get(), &first);
  joins.Reset();
  EXPECT_FALSE(seam);
  EXPECT_EQ(pointer.Get(), nullptr);
  joins.Fill(seam, [] { return 3; });
  pointer.Set(&second);
  EXPECT_EQ(seam(), 3);
  EXPECT_EQ(pointer.Get(), &second);
  pointer.Set(nullptr);
}

}  // namespace
