// A fixture whose test runs with a pseudo-terminal mapped to kPort and opened
// through the library with its default line settings.
#pragma once

#include <gtest/gtest.h>

#include "serial/sio.h"
#include "tests/serial/pty_pair.h"

class OpenPortTest : public ::testing::Test {
 protected:
  static constexpr int kPort = 6;

  void SetUp() override {
    ASSERT_TRUE(pty.ok());
    ASSERT_TRUE(map.Link(kPort, pty.slave()));
    ASSERT_EQ(SioReset(kPort, 1024, 1024), 1);
  }
  void TearDown() override { SioDone(kPort); }

  PortMap map;
  PtyPair pty;
};
