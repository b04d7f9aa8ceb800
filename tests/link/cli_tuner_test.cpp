// rv520's tuner commands against the simulated tuner: exit statuses, messages
// and the documents they move.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/link/sim_process.h"
#include "tests/tool_run.h"
#include "tests/link/wire_log.h"

namespace {

class CliTunerTest : public ::testing::Test {
 protected:
  ToolRun Rv520(const std::string& args) { return RunTool(BinPath("rv520") + " " + args, map_.root()); }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = map_.root() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  PortMap map_;
};

constexpr char kFirmwareText[] = "Tuner Firmware is Out Of Date. \nGo to ";

struct UploadCase {
  const char* name;
  std::vector<std::string> sim;
  int status;
  const char* err;
};

class CliUploadTest : public CliTunerTest, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(CliUploadTest, ExitStatusAndMessage) {
  const UploadCase& c = GetParam();
  SimProcess sim(c.sim);
  ASSERT_TRUE(sim.ready());
  const ToolRun run = Rv520("upload --builtin default --timeout 2");
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Tuners, CliUploadTest,
    ::testing::Values(UploadCase{"Current", {}, 0, ""}, UploadCase{"Revision209", {"--rev", "2.09"}, 0, ""},
                      UploadCase{"Revision208", {"--rev", "2.08"}, 5, kFirmwareText},
                      UploadCase{"Revision207", {"--rev", "2.07"}, 5, "for latest revision.\n2.07\n"},
                      UploadCase{"NoRevision", {"--rev", "0.5"}, 4, "could not read the tuner's firmware revision"},
                      UploadCase{"BadChecksum", {"--bad-checksum"}, 3, "Checksum error during uploading to tuner.\n\nPlease try"},
                      UploadCase{"NoEcho", {"--no-echo-after", "20"}, 2, "Error uploading to the tuner.\n\n1. Check USB cable."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliTunerTest, NoTunerFound) {
  const ToolRun run = Rv520("upload --builtin equal --timeout 0.3");
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(run.err, "rv520: no tuner found\n");
}

TEST_F(CliTunerTest, DocumentErrorIsReportedBeforeAnyPortIsTouched) {
  const std::string log = map_.root() + "/wire.log";
  SimProcess sim({"--log", log});
  ASSERT_TRUE(sim.ready());
  const std::string file = Write("bad.txt", "Note: retuned\n");
  const ToolRun run = Rv520("upload " + file);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind(file + ":1:1: Error: Unrecognized keyword.\n", 0), 0u) << run.err;
  sim.Stop();
  EXPECT_TRUE(HostBytes(log).empty());
}

TEST_F(CliTunerTest, UploadedFileComesBackOnDownload) {
  SimProcess sim({});
  ASSERT_TRUE(sim.ready());
  const std::string file = Write("doc.txt", Rv520("builtin equal").out);
  const ToolRun up = Rv520("upload " + file);
  ASSERT_EQ(up.status, 0) << up.err;
  EXPECT_NE(up.out.find("Temperament uploaded sucessfully to mode 5\n"), std::string::npos);

  const ToolRun down = Rv520("download");
  ASSERT_EQ(down.status, 0) << down.err;
  EXPECT_EQ(down.out.rfind("\r\n-----SETTINGS-----\r\n", 0), 0u);
  EXPECT_NE(down.out.find("Name: Guit4\r\n"), std::string::npos);

  const std::string saved = map_.root() + "/saved.txt";
  ASSERT_EQ(Rv520("download -o " + saved).status, 0);
  EXPECT_EQ(Slurp(saved), down.out);
}

TEST_F(CliTunerTest, FailedDownloadLeavesTheOutputFileAlone) {
  SimProcess sim({"--short-record", "T5:10"});
  ASSERT_TRUE(sim.ready());
  const std::string saved = Write("keep.txt", "my document\n");
  const ToolRun run = Rv520("download -o " + saved);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("Error encountered downloading from tuner.\n\n1. Check USB cable."), std::string::npos);
  EXPECT_EQ(Slurp(saved), "my document\n");
}

TEST_F(CliTunerTest, IdentifyAndPorts) {
  SimProcess sim({"--com", "240", "--serial", "77", "--rev", "2.10.1"});
  ASSERT_TRUE(sim.ready());
  const ToolRun id = Rv520("identify");
  EXPECT_EQ(id.status, 0) << id.err;
  EXPECT_EQ(id.out.rfind("COM240 /dev/pts/", 0), 0u) << id.out;
  EXPECT_NE(id.out.find("\nRV-520 FS  SN 77  Rev 2.10\n"), std::string::npos) << id.out;

  const ToolRun ports = Rv520("ports");
  EXPECT_EQ(ports.status, 0);
  EXPECT_EQ(ports.out.rfind("COM240 /dev/pts/", 0), 0u) << ports.out;
  EXPECT_EQ(ports.out.find('\n'), ports.out.size() - 1);  // the map holds nothing else
}

TEST_F(CliTunerTest, WrongUsage) {
  for (const char* args : {"upload", "upload a b", "download -o", "identify x", "ports x", "upload --timeout x f"}) {
    EXPECT_EQ(Rv520(args).status, 64) << args;
  }
}

}  // namespace
