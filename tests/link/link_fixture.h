// A private port map, a clean link state before and after each test, and a
// capture of the link's diagnostic lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/link/sim_process.h"

class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Polls like the connection monitor until the tuner is reported connected.
  bool Connect();
  // Everything the link has printed since the test started.
  std::string Diagnostics();
  // Puts a document into the edit buffer as the Upload button does.
  static void LoadEditBuffer(const std::string& text);

  PortMap map_;

 private:
  FILE* diag_ = nullptr;
};
