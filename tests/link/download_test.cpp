// Reading the simulated tuner's records back as a document.
#include <cstring>
#include <string>

#include "app/builtin_documents.h"
#include "document/buffers.h"
#include "link/download.h"
#include "link/state.h"
#include "link/upload.h"
#include "tests/link/link_fixture.h"
#include "tests/link/wire_log.h"

using DownloadTest = LinkTest;

TEST_F(DownloadTest, RendersTheTunersRecordsAsADocument) {
  SimProcess sim({});
  ASSERT_TRUE(sim.ready());
  ASSERT_TRUE(Connect());
  ASSERT_EQ(Download(), 0);
  EXPECT_EQ(bPortBusy, 0);
  const std::string text = cEditBuff;
  EXPECT_EQ(text.rfind(
                "\r\n-----SETTINGS-----\r\n\r\nA4Default: 440.0000\r\nTranspose: 0\r\n\r\nGUIT: OpenTuning\r\n"
                "BASS: OpenTuning\r\nCST1: OpenTuning\r\nCST2: OpenTuning\r\nCST3: OpenTuning\r\n\r\n"
                "PASSTHROUGH_MODE: 0\r\nSTAY_ON: 0\r\n\r\n--------end--------\r\n\r\n"
                "\r\n--------OpenTuning--------\r\n\r\nMode: GUIT\r\nName: Guitar \r\nA4: default\r\n"
                "Transpose: default\r\n\r\n1:  E4    +0.0\r\n2:  B3    +0.0\r\n3:  G3    +0.0\r\n4:  D3    +0.0\r\n"
                "5:  A2    +0.0\r\n6:  E2    +0.0\r\n\r\n--------end--------\r\n\r\n",
                0),
            0u);
  EXPECT_NE(text.find("Mode: BASS\r\nName: BASS-5 \r\nA4: default\r\nTranspose: default\r\n\r\n1:  G2    +0.0\r\n"
                      "2:  D2    +0.0\r\n3:  A1    +0.0\r\n4:  E1    +0.0\r\n5:  B0    +0.0\r\n\r\n--------end"),
            std::string::npos);
  EXPECT_NE(text.find("\r\n--------Temperament--------\r\n\r\nMode: GUIT\r\nName: JUST INTONATION\r\n"
                      "A4: default\r\nTranspose: default\r\n\r\nC:   +15.6\r\nC#:  -13.7\r\nD:   +19.5\r\n"),
            std::string::npos);
  EXPECT_TRUE(text.ends_with("A#:   +0.0\r\nB:    -4.0\r\n\r\n--------end--------\r\n\r\n"));
}

TEST_F(DownloadTest, UploadedDocumentComesBackAndRoundTrips) {
  SimProcess sim({});
  ASSERT_TRUE(sim.ready());
  ASSERT_TRUE(Connect());
  LoadEditBuffer(GetBuiltin(Builtin::AllEqual).text);
  ASSERT_EQ(Upload(1, nullptr), 0);
  ASSERT_EQ(Download(), 0);
  const std::string first = cEditBuff;
  EXPECT_NE(first.find("Name: Guit2 \r\n"), std::string::npos);
  EXPECT_NE(first.find("Mode: CST3\r\nName: EQUAL\r\n"), std::string::npos);

  LoadEditBuffer(first);
  ASSERT_EQ(Upload(1, nullptr), 0);
  ASSERT_EQ(Download(), 0);
  EXPECT_EQ(std::string(cEditBuff), first);
}

TEST_F(DownloadTest, ShortRecordEndsTheDownload) {
  const std::string log = map_.home() + "/wire.log";
  SimProcess sim({"--short-record", "O3:40", "--log", log});
  ASSERT_TRUE(sim.ready());
  ASSERT_TRUE(Connect());
  EXPECT_EQ(Download(), 1);
  EXPECT_NE(Diagnostics().find("\nTimout. Only received 40 bytes. Received bytes were...\n"), std::string::npos);
  sim.Stop();
  const std::vector<uint8_t> bytes = HostBytes(log);
  const std::string host(bytes.begin(), bytes.end());
  EXPECT_NE(host.find("RO3"), std::string::npos);
  EXPECT_EQ(host.find("RT"), std::string::npos);
}

TEST_F(DownloadTest, SurplusBytesAreDiscardedByTheNextRecord) {
  SimProcess sim({"--extra-bytes", "6"});
  ASSERT_TRUE(sim.ready());
  ASSERT_TRUE(Connect());
  EXPECT_EQ(Download(), 0);
  EXPECT_NE(std::string(cEditBuff).find("Name: RuzaRor\r\n"), std::string::npos);
}
