// The SIF layer's server list and the calls under way: what a run leaves
// behind (servers still registered, a call whose answer never came) is the
// layer's own and goes with the program; the sanitizers' leak check at the
// program's end sees anything that is not.
#include "platform/sif/sif.h"

#include "tests/support/run_game.h"

#include <gtest/gtest.h>

namespace {

int g_answers;

int counting_server(void*, u32, const void*, int, void*, int rsize) {
  g_answers++;
  return rsize;
}

} // namespace

TEST(Sif, ServersAndCallsLeftAtTheEndGoWithTheProgram) {
  host_sif_unregister_all();
  host_sif_register_server(0x91, counting_server, nullptr);
  host_sif_register_server(0x92, counting_server, nullptr);
  static sceSifClientData cd;
  run_game([] {
    sceSifBindRpc(&cd, 0x91, 0);
    ASSERT_NE(cd.server, nullptr);
    u32 word = 7;
    ASSERT_EQ(sceSifCallRpc(&cd, 1, 0, &word, 4, nullptr, 0, nullptr, nullptr), 0);
    ASSERT_EQ(sceSifCallRpc(&cd, 2, SIF_RPCM_NOWAIT, &word, 4, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(sceSifCheckStatRpc(&cd.rpcd), 1) << "the answer is on its way when the run ends";
  });
  EXPECT_EQ(g_answers, 1);
  // Nothing is unregistered: the program ends with both servers and the call.
}
