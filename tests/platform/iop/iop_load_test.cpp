// The IOP's reboot and module loading on a disc folder of the test's own:
// files that load, files refused (said once per path), the reboot that
// forgets every module and server, and the stream module's server.
#include "platform/iop/iop.h"

#include "platform/cdvd/cdvd.h"          // host_cdvd_set_root
#include "platform/iop/stream_module.h"  // SDSTR3_SERVER_ID
#include "platform/sif/sif.h"            // sceSifBindRpc
#include "tests/support/run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h> // getpid

namespace fs = std::filesystem;

namespace {

// Loads modules and reboots the IOP through the SIF calls a game makes, against small text files
// that stand for the disc's modules. The fixture writes them to a temporary folder, makes that
// folder the disc root, then drops the SIF servers and resets the IOP, so a test begins with no
// module resident. The calls run inside run_game, with stderr captured where the wording of a
// refusal matters. What is left afterwards is read from the module list, the reboot count and a
// bind to the stream server.
constexpr const char* MOD = "cdrom0:\\MODULE\\";

class IopLoad : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folders.
    dir_ = fs::temp_directory_path() / ("vl_iop_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "MODULE");
    put("IOPRP.IMG", "IOP image IOPRP300\nthe image\n");
    put("SDSTR3.IRX", "IOP module SDSTR3\n");
    // No line end here: the end of the file must close the name as well.
    put("PADMAN.IRX", "IOP module PADMAN");
    put("WRONG.IRX", "IOP module FLOPPY\n");
    put("LOWER.IRX", "IOP module sdstr3\n");
    put("TEXT.IRX", "a letter, not a module\n");
    put("SDRDRV.IRX", "IOP module SDSTR3\n"); // the stream module filed as the sound driver
    // The long tail makes a read past the first line show up in the count of bytes read.
    put("PADMAN2.IRX", "IOP module PADMAN\n" + std::string(100000, 'x'));
    put("BIG.IRX", "IOP module BIG\n");
    // Growing the file keeps its valid first line, so its size, 3145728 bytes, is the reason left
    // to refuse it.
    fs::resize_file(dir_ / "MODULE" / "BIG.IRX", 3u << 20); // larger than IOP memory
    host_cdvd_set_root(dir_.string());
    host_sif_unregister_all();
    host_iop_reset();
  }
  void TearDown() override {
    host_sif_unregister_all();
    fs::remove_all(dir_);
  }

  // The temporary stream closes at the end of the statement, so the file is complete before
  // resize_file or a load touches it.
  void put(const char* name, const std::string& text) { std::ofstream(dir_ / "MODULE" / name) << text; }

  // Gives the full disc form, such as cdrom0:\MODULE\SDSTR3.IRX;1, which the messages are expected
  // to repeat.
  static std::string path(const char* name) { return std::string(MOD) + name + ";1"; }

  // A bind that finds no server leaves the pointer null, so this asks without calling the server.
  static bool stream_server_up() {
    sceSifClientData cd = {};
    sceSifBindRpc(&cd, SDSTR3_SERVER_ID, 0);
    return cd.server != nullptr;
  }

  fs::path dir_;
};

TEST_F(IopLoad, LoadsNamedModulesAndRefusesTheRestOncePerPath) {
  struct Case {
    const char* file;
    int result; // > 0: the module's id
    const char* said;
  };
  // Ids count up from 1 in the order of loading, so the two files that load must keep their
  // places.
  static const Case k_cases[] = {
      {"SDSTR3.IRX", 1, nullptr},
      {"PADMAN.IRX", 2, nullptr},
      {"GONE.IRX", IOP_ERR_NO_FILE, "no such file on the disc"},
      {"WRONG.IRX", IOP_ERR_NOT_MODULE, "\"FLOPPY\", a module the IOP does not have"},
      {"LOWER.IRX", IOP_ERR_NO_FILE, "not 1 to 15 capitals"},
      {"TEXT.IRX", IOP_ERR_NO_FILE, "does not begin with \"IOP module \""},
      {"IOPRP.IMG", IOP_ERR_NO_FILE, "does not begin with \"IOP module \""},
      {"SDRDRV.IRX", IOP_ERR_NOT_MODULE, "\"SDSTR3\", not the module it is filed as"},
      {"PADMAN2.IRX", IOP_ERR_NOT_MODULE, "\"PADMAN\", not the module it is filed as"},
      {"BIG.IRX", IOP_ERR_NO_FILE, "3145728 bytes; IOP memory holds 2097152"},
  };
  // The bound on bytes read further down allows 20 loads of 28 bytes, 560 in all: 11 for the tag,
  // 15 for the longest name and 2 for a line end.
  host_cdvd_reset();
  run_game([&] {
    for (const Case& c : k_cases) {
      SCOPED_TRACE(c.file);
      testing::internal::CaptureStderr();
      EXPECT_EQ(sceSifLoadModule(path(c.file).c_str(), 0, ""), c.result);
      // The second try must give the same error for a refused file, and the resident error for a
      // loaded one.
      EXPECT_EQ(sceSifLoadModule(path(c.file).c_str(), 0, ""), c.result > 0 ? IOP_ERR_RESIDENT : c.result);
      std::string err = testing::internal::GetCapturedStderr();
      if (c.result > 0) {
        EXPECT_NE(err.find("loaded already"), std::string::npos) << err;
      }
      if (c.said) {
        EXPECT_NE(err.find(path(c.file) + ": "), std::string::npos) << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        // The first line break being the last character proves a single line, although the file
        // was tried twice.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "said once: " << err;
      }
    }
    EXPECT_EQ(sceSifLoadModule("host0:SDSTR3.IRX", 0, ""), IOP_ERR_NO_FILE) << "only the disc holds modules";
  });
  EXPECT_EQ(host_iop_modules(), (std::vector<std::string>{"SDSTR3", "PADMAN"}));
  // Only a file's first line is read, and nothing of a file too large.
  EXPECT_LE(host_cdvd_part_bytes(), 2u * 10 * 28) << "bytes read: " << host_cdvd_part_bytes();
  EXPECT_TRUE(stream_server_up()) << "loading SDSTR3 starts the stream module's server";
}

TEST_F(IopLoad, RebootForgetsModulesAndServersUntilLoadedAgain) {
  run_game([&] {
    ASSERT_GT(sceSifLoadModule(path("SDSTR3.IRX").c_str(), 0, ""), 0);
    testing::internal::CaptureStderr();
    // Neither refused reboot may disturb the IOP or be counted: the count at the end is 1.
    EXPECT_EQ(sceSifRebootIop(path("SDSTR3.IRX").c_str()), 0) << "a module is not an image";
    EXPECT_EQ(sceSifRebootIop(path("NONE.IMG").c_str()), 0);
    testing::internal::GetCapturedStderr();
    // Returns 1 as soon as the reboot begins; modules and servers are gone at once, but heap and
    // loads are refused until sceSifSyncIop reports the end.
    ASSERT_EQ(sceSifRebootIop(path("IOPRP.IMG").c_str()), 1);
    EXPECT_TRUE(host_iop_modules().empty());
    EXPECT_FALSE(stream_server_up());
    EXPECT_EQ(sceSifInitIopHeap(), -1) << "the IOP is still rebooting";
    EXPECT_EQ(sceSifLoadModule(path("SDSTR3.IRX").c_str(), 0, ""), IOP_ERR_BUSY);
    // The loop does nothing but poll, so the polling itself has to move the clock on.
    int polls = 0;
    while (!sceSifSyncIop()) polls++;
    EXPECT_GT(polls, 0) << "the reboot takes time on the clock";
    EXPECT_EQ(sceSifInitIopHeap(), 0);
    // Id 1 again, since the numbering starts over with the reboot.
    EXPECT_EQ(sceSifLoadModule(path("SDSTR3.IRX").c_str(), 0, ""), 1);
  });
  EXPECT_EQ(host_iop_reboots(), 1);
  EXPECT_TRUE(stream_server_up());
}

} // namespace
