// When scripted input reaches the program: one event per check, 30 ms apart
// plus any <wait>, only at the poll's key check, the mouse read and the
// direct read; and the run ending through --linger.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "support/test_session.h"

namespace talpa {
namespace {

constexpr uint32_t kNoLinger = 100'000'000;

std::unique_ptr<Platform> Make(const std::string& keys, uint32_t linger_ms = kNoLinger) {
  PlatformConfig o;
  o.headless = true;
  o.keys = keys;
  o.has_keys = true;
  o.linger_ms = linger_ms;
  return MakePlatform(o);
}

// Polls as the input poll does until a key is waiting; returns the time.
uint64_t PollUntilKey(Platform& p) {
  for (int i = 0; i < 100000 && !KeyWaiting(p); ++i) IdlePoll(p);
  return NowMs(p);
}

TEST(ScriptedDelivery, KeysComeThirtyMsApartAtThePollCheck) {
  auto p = Make("ab");
  EXPECT_FALSE(KeyWaiting(*p));  // the start of the run counts as a delivery
  EXPECT_EQ(PollUntilKey(*p), 30u);
  EXPECT_EQ(ReadKeyByte(*p), 'a');
  EXPECT_EQ(PollUntilKey(*p), 60u);
  EXPECT_EQ(ReadKeyByte(*p), 'b');
}

TEST(ScriptedDelivery, WaitsAddToTheSpacing) {
  struct Case {
    const char* keys;
    uint64_t second_at;  // when the key 'b' arrives
  };
  const Case cases[] = {
      {"a<wait 100>b", 160},
      {"a<wait 100><wait 20>b", 180},
      {"a<wait 0>b", 60},
      {"<wait 50>ab", 110},
  };
  for (const auto& c : cases) {
    auto p = Make(c.keys);
    PollUntilKey(*p);
    EXPECT_EQ(ReadKeyByte(*p), 'a') << c.keys;
    EXPECT_EQ(PollUntilKey(*p), c.second_at) << c.keys;
    EXPECT_EQ(ReadKeyByte(*p), 'b') << c.keys;
  }
}

TEST(ScriptedDelivery, OneEventPerCheckEvenWhenSeveralAreOverdue) {
  auto p = Make("ab");
  PauseMs(*p, 500);  // a pause is no delivery point
  EXPECT_TRUE(KeyWaiting(*p));
  EXPECT_EQ(p->devices.keyboard.bytes.size(), 1u);
  EXPECT_EQ(ReadKeyByte(*p), 'a');
  EXPECT_FALSE(KeyWaiting(*p));  // 'b' is due 30 ms after 'a' was delivered
  EXPECT_EQ(PollUntilKey(*p), 530u);
}

TEST(ScriptedDelivery, FlushNeverEatsAScriptedKey) {
  auto p = Make("a");
  PauseMs(*p, 100);
  DiscardKeys(*p);
  EXPECT_TRUE(KeyWaiting(*p));
  DiscardKeys(*p);  // a key the program saw waiting is the program's to discard
  EXPECT_FALSE(KeyWaiting(*p));
}

TEST(ScriptedDelivery, ExtendedKeysReadAsZeroThenScanCode) {
  auto p = Make("<F1>x<Del>");
  EXPECT_EQ(ReadKeyByte(*p), 0);
  EXPECT_EQ(ReadKeyByte(*p), 59);
  EXPECT_EQ(ReadKeyByte(*p), 'x');
  EXPECT_EQ(ReadKeyByte(*p), 0);
  EXPECT_EQ(ReadKeyByte(*p), 83);
}

TEST(ScriptedDelivery, DirectReadWaitsAdvancingTheClock) {
  auto p = Make("<wait 200>k");
  EXPECT_EQ(ReadKeyByte(*p), 'k');
  EXPECT_EQ(NowMs(*p), 230u);
}

TEST(ScriptedDelivery, DirectReadSkipsMouseEvents) {
  auto p = Make("<click 5 6><move 7 8>x");
  EXPECT_EQ(ReadKeyByte(*p), 'x');
  EXPECT_EQ(NowMs(*p), 30u);  // skipped events use no slot
  const MouseReading m = ReadMouse(*p);
  EXPECT_EQ(m.buttons, 0);
  EXPECT_EQ(m.x, 0);
  EXPECT_EQ(m.y, 0);
}

TEST(ScriptedDelivery, AClickIsSeenByExactlyOneMouseRead) {
  struct Case {
    const char* keys;
    uint8_t mask;
  };
  const Case cases[] = {{"<click 10 20>", 1}, {"<rclick 10 20>", 2}, {"<mclick 10 20>", 4}};
  for (const auto& c : cases) {
    // Delivered at the mouse read itself.
    auto p = Make(c.keys);
    EXPECT_EQ(ReadMouse(*p).buttons, 0) << c.keys;
    PauseMs(*p, 30);
    MouseReading m = ReadMouse(*p);
    EXPECT_EQ(m.buttons, c.mask) << c.keys;
    EXPECT_EQ(m.x, 10);
    EXPECT_EQ(m.y, 20);
    EXPECT_EQ(ReadMouse(*p).buttons, 0) << c.keys;
    EXPECT_EQ(ReadMouse(*p).buttons, 0) << c.keys;

    // Delivered at the key check: the following mouse read sees it.
    auto q = Make(c.keys);
    PauseMs(*q, 30);
    EXPECT_FALSE(KeyWaiting(*q));
    EXPECT_EQ(ReadMouse(*q).buttons, c.mask) << c.keys;
    EXPECT_EQ(ReadMouse(*q).buttons, 0) << c.keys;
  }
}

TEST(ScriptedDelivery, ButtonsAreHeldUntilTheNextMouseEvent) {
  auto p = Make("<buttons 3 4 3><move 9 9>");
  PauseMs(*p, 30);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadMouse(*p).buttons, 3);
  PauseMs(*p, 30);
  const MouseReading m = ReadMouse(*p);
  EXPECT_EQ(m.buttons, 0);
  EXPECT_EQ(m.x, 9);
}

TEST(ScriptedDelivery, MousePositionsAreClampedToTheDriverRange) {
  auto p = Make("<move 5000 -3>");
  SetMouseRange(*p, 319, 199);
  PauseMs(*p, 30);
  const MouseReading m = ReadMouse(*p);
  EXPECT_EQ(m.x, 319);
  EXPECT_EQ(m.y, 0);
}

TEST(ScriptedDelivery, SnapTakesASlotAndWritesTheFrame) {
  const std::string dir = test::MakeTempDir("snap");
  auto p = Make("<snap " + dir + "/a.png>k");
  EXPECT_FALSE(KeyWaiting(*p));
  PauseMs(*p, 30);
  EXPECT_FALSE(KeyWaiting(*p));  // the snapshot is no key
  EXPECT_FALSE(test::ReadFile(dir + "/a.png").empty());
  EXPECT_EQ(PollUntilKey(*p), 60u);
}

// Polls as the program does until the run ends; the virtual time it ended at.
uint64_t PollUntilTheRunEnds(Platform& p) {
  for (int i = 0; i < 10'000'000; ++i) {
    try {
      if (KeyWaiting(p)) {
        ReadKeyByte(p);
      } else {
        IdlePoll(p);
      }
    } catch (const RunEnd& end) {
      EXPECT_EQ(end.status, 0);
      return NowMs(p);
    }
  }
  ADD_FAILURE() << "the run did not end";
  return 0;
}

TEST(ScriptedDelivery, LingerEndsTheRunAfterTheLastEvent) {
  EXPECT_EQ(PollUntilTheRunEnds(*Make("a", 100)), 130u);
  EXPECT_EQ(PollUntilTheRunEnds(*Make("a<wait 500>", 100)), 630u);
  EXPECT_EQ(PollUntilTheRunEnds(*Make("", 0)), 0u);
}

TEST(ScriptedDelivery, WithoutKeysHeadlessLingersTheDefault) {
  PlatformConfig o;
  o.headless = true;
  EXPECT_EQ(PollUntilTheRunEnds(*MakePlatform(o)), 1000u);
}

TEST(ScriptedDelivery, DirectReadWithNothingLeftEndsThroughLinger) {
  auto p = Make("a", 50);
  EXPECT_EQ(ReadKeyByte(*p), 'a');
  EXPECT_THROW(ReadKeyByte(*p), RunEnd);
  EXPECT_EQ(NowMs(*p), 80u);
}

TEST(ScriptedDelivery, EndRunUnwindsWithStatusZero) {
  auto p = Make("", 10);
  try {
    EndRun(*p);
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.status, 0);
    return;
  }
  ADD_FAILURE() << "EndRun returned";
}

}  // namespace
}  // namespace talpa
