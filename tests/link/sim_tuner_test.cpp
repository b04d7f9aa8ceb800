// The simulated tuner's side of a broken transaction, with the host's bytes
// given their arrival times.
#include <gtest/gtest.h>

#include <string>

#include "sim/tuner.h"

namespace {

class SimTunerTest : public ::testing::Test {
 protected:
  // Sends bytes arriving at ms and returns the reply.
  std::string Host(const std::string& bytes, long ms) {
    std::string reply;
    for (char c : bytes) tuner_.Receive(static_cast<uint8_t>(c), ms, reply);
    return reply;
  }
  SimTuner tuner_{TunerIdentity{}, TunerFaults{}};
};

TEST_F(SimTunerTest, PauseDropsAHalfSentRecordAndStoresNothing) {
  const SettingsUnion before = tuner_.settings;
  EXPECT_EQ(Host("WS" + std::string(23, '\x01'), 1000), "WS" + std::string(23, '\x01'));
  // What follows the pause is a command, not the record's last byte and its checksum.
  EXPECT_EQ(Host("v", 1000 + kAbandonMs).rfind("vQVNRV5", 0), 0u);
  EXPECT_EQ(Host(std::string(1, '\x01'), 1000 + kAbandonMs), "\x01");
  EXPECT_EQ(0, memcmp(tuner_.settings.bytes, before.bytes, sizeof before.bytes));
}

TEST_F(SimTunerTest, ShorterGapsKeepTheTransaction) {
  EXPECT_EQ(Host("WS", 0), "WS");
  const std::string data(24, '\x02');
  for (size_t i = 0; i < data.size(); ++i) Host(data.substr(i, 1), static_cast<long>(i + 1) * (kAbandonMs - 1));
  EXPECT_EQ(Host("\x30", 25 * (kAbandonMs - 1)), "\xCF");  // 24 x 2 = 0x30, answered by its complement
  EXPECT_EQ(tuner_.settings.bytes[0], 2);
}

TEST(SimTunerFault, SilenceEndsWithThePause) {
  TunerFaults faults;
  faults.noEchoAfter = 3;
  SimTuner tuner(TunerIdentity{}, faults);
  std::string reply;
  for (char c : std::string("WS\x05\x05")) tuner.Receive(static_cast<uint8_t>(c), 0, reply);
  EXPECT_EQ(reply, "WS\x05");
  tuner.Receive('v', kAbandonMs, reply);
  EXPECT_NE(reply.find("Project: RV520_DFU"), std::string::npos);
}

TEST(SimTunerFault, CorruptStoreKeepsTheHandshakeGood) {
  TunerFaults faults;
  faults.corruptKind = 'O';
  faults.corruptMode = '3';
  faults.corruptIndex = 5;
  SimTuner tuner(TunerIdentity{}, faults);
  const std::string data(sizeof tuner.tunings[0].bytes, '\x02');
  std::string reply;
  for (char c : "WO3" + data + static_cast<char>(data.size() * 2)) tuner.Receive(static_cast<uint8_t>(c), 0, reply);
  EXPECT_EQ(static_cast<uint8_t>(reply.back()), static_cast<uint8_t>(~(data.size() * 2)));
  EXPECT_EQ(tuner.tunings[2].bytes[4], 2);
  EXPECT_EQ(tuner.tunings[2].bytes[5], 3);
}

// The replies to bytes that arrive together.
std::string Feed(SimTuner& tuner, const std::string& bytes) {
  std::string reply;
  for (char c : bytes) tuner.Receive(static_cast<uint8_t>(c), 0, reply);
  return reply;
}

TEST(SimTunerFault, StrayByteComesBeforeTheOneReplyOnly) {
  TunerFaults faults;
  faults.strayBeforeAt = 2;
  SimTuner tuner(TunerIdentity{}, faults);
  EXPECT_EQ(Feed(tuner, "WSW"), "W\x7FSW");
}

// The pattern and the fields follow the noise whole, so the host still finds them.
TEST(SimTunerFault, GarbageComesBeforeEveryIdentification) {
  TunerFaults faults;
  faults.garbage = 20;
  SimTuner tuner(TunerIdentity{}, faults);
  for (const std::string& reply : {Feed(tuner, "v"), Feed(tuner, "v")}) {
    ASSERT_EQ(reply.find("vQVNRV5"), 20u);
    EXPECT_EQ(reply.substr(0, 20).find_first_of(std::string(">\0", 2)), std::string::npos);
    EXPECT_EQ(reply.back(), '>');
  }
}

}  // namespace
