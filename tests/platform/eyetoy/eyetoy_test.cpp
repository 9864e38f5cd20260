// The camera library: the port's states, the frame fetch, the frame
// layout, the crop, scale and mirror of device-sized pictures, the camera
// scripts, the clip reader and the webcam's refusals.
#include "platform/eyetoy/eyetoy.h"

#include "platform/hostio/host_file.h" // host_file_write
#include "platform/le.h"               // le_get32
#include "tests/support/test_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Tests the camera library with no camera attached and no real time passing. The library reads its
// clock through test_clock, so a test moves time by setting g_field. The port tests turn script
// text into a synthetic source, then open, start and fetch; the others call the picture converter,
// the script parser, the clip reader and the webcam source directly. Clock and source are settings
// of the whole library, so a test that sets them puts them back to null when it ends.
u64 g_field;
u64 test_clock() { return g_field; }

// For scripts that must parse without errors. The caller owns the result and frees it with
// host_cam_script_free.
HostCamScript* parse(const std::string& text) {
  std::vector<std::string> errors;
  HostCamScript* s = host_cam_script_parse(text, "t.cam", &errors);
  // The message is built when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  return s;
}

class EyetoyPort : public ::testing::Test {
protected:
  void SetUp() override {
    g_field = 0;
    host_eyetoy_set_clock(test_clock);
    eyetoy_init();
  }
  void TearDown() override {
    eyetoy_end();
    host_cam_source_free(source);
    host_eyetoy_set_source(nullptr);
    // The source was made from this script, so the script is freed after it.
    host_cam_script_free(script);
    host_eyetoy_set_clock(nullptr);
  }
  // Call it once in a test: a second call would overwrite the pointers that TearDown frees.
  void use(const std::string& text) {
    script = parse(text);
    source = host_cam_synth_source(script, 7);
    host_eyetoy_set_source(source);
  }
  HostCamScript* script = nullptr;
  const HostCamSource* source = nullptr;
  std::vector<u8> buf = std::vector<u8>(EYETOY_CAPTURE_BYTES);
  std::vector<u8> frame = std::vector<u8>(EYETOY_FRAME_BYTES);
};

TEST_F(EyetoyPort, StatesFollowOpenStartStopAndThePlug) {
  EXPECT_EQ(eyetoy_get_state(0), EYETOY_PORT_NONE); // nothing set
  // The camera is out from field 100 to 199; fields 150 and 250 below fall inside that gap and
  // after it.
  use("100 unplug\n200 plug\n");
  EXPECT_EQ(eyetoy_get_state(1), EYETOY_PORT_NONE); // one port only
  EXPECT_EQ(eyetoy_get_state(0), EYETOY_PORT_PRESENT);
  EXPECT_EQ(eyetoy_get_frame(0, frame.data(), EYETOY_FRAME_BYTES), 0); // not capturing
  EXPECT_EQ(eyetoy_start(0), 0);                                      // not opened
  // One byte less than a capture buffer needs is refused, and the port stays unopened.
  EXPECT_EQ(eyetoy_open(0, 0, 60, buf.data(), EYETOY_CAPTURE_BYTES - 1), 0);
  EXPECT_EQ(eyetoy_open(0, 0, 60, buf.data(), EYETOY_CAPTURE_BYTES), 1);
  EXPECT_EQ(eyetoy_get_state(0), EYETOY_PORT_OPENED);
  EXPECT_EQ(eyetoy_start(0), 1);
  EXPECT_EQ(eyetoy_get_state(0), EYETOY_PORT_CAPTURING);
  // A buffer too small for a frame gives -1, unlike the 0 above for a port that is not capturing.
  EXPECT_EQ(eyetoy_get_frame(0, frame.data(), EYETOY_FRAME_BYTES - 1), -1);
  EXPECT_EQ(eyetoy_get_frame(0, frame.data(), EYETOY_FRAME_BYTES), static_cast<int>(EYETOY_FRAME_BYTES));
  EXPECT_EQ(eyetoy_stop(0), 1);
  EXPECT_EQ(eyetoy_get_state(0), EYETOY_PORT_OPENED);
  // Capturing again, so that the unplug strikes a running port.
  eyetoy_start(0);
  g_field = 150; // pulled out: no camera, and closed
  EXPECT_EQ(eyetoy_get_state(0), EYETOY_PORT_NONE);
  g_field = 250;
  // Plugging back in gives a present camera, not an opened one: the port has to be opened and
  // started anew.
  EXPECT_EQ(eyetoy_get_state(0), EYETOY_PORT_PRESENT);
  eyetoy_end();
  EXPECT_EQ(eyetoy_get_state(0), EYETOY_PORT_NONE); // library closed
}

TEST_F(EyetoyPort, FetchRepeatsTheNewestUntilANewFieldAndCarriesItsCrc) {
  use("");
  eyetoy_open(0, 0, 60, buf.data(), EYETOY_CAPTURE_BYTES);
  eyetoy_start(0);
  g_field = 5;
  ASSERT_GT(eyetoy_get_frame(0, frame.data(), EYETOY_FRAME_BYTES), 0);
  std::vector<u8> again(EYETOY_FRAME_BYTES);
  // The field has not moved, so the whole frame must match, header and sequence number included.
  ASSERT_GT(eyetoy_get_frame(0, again.data(), EYETOY_FRAME_BYTES), 0);
  EXPECT_EQ(frame, again);
  EXPECT_EQ(le_get32(frame.data()), EYETOY_FRAME_MAGIC);
  // The sequence runs one ahead of the field: 6 at field 5, and 7 at field 6.
  EXPECT_EQ(le_get32(frame.data() + 8), 6u); // the sequence
  // The CRC at offset 16 covers the planes after the header, not the header itself.
  EXPECT_EQ(le_get32(frame.data() + 16), eyetoy_crc32(frame.data() + EYETOY_FRAME_HEAD, EYETOY_FRAME_PLANES));
  g_field = 6;
  eyetoy_get_frame(0, again.data(), EYETOY_FRAME_BYTES);
  EXPECT_EQ(le_get32(again.data() + 8), 7u);
  // Counts fetches, so the repeated frame is counted too.
  EXPECT_EQ(host_eyetoy_frames_delivered(), 3u);
}

TEST(EyetoyFrame, CrcOfKnownText) {
  const char* s = "123456789";
  // The standard check value of CRC-32 as zlib computes it.
  EXPECT_EQ(eyetoy_crc32(reinterpret_cast<const u8*>(s), 9), 0xCBF43926u);
}

// A device picture whose Y is its column (mod 256) and Cb its row.
std::vector<u8> device_picture(int w, int h) {
  // Y plane first, then Cb and Cr at a quarter of its size each. Y holds a fifth of the column,
  // which keeps 1279 within a byte (255); Cr stays zero and is not checked.
  std::vector<u8> p(static_cast<size_t>(w) * h * 3 / 2);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) p[static_cast<size_t>(y) * w + x] = static_cast<u8>(x / 5);
  u8* cb = p.data() + static_cast<size_t>(w) * h;
  for (int y = 0; y < h / 2; y++)
    for (int x = 0; x < w / 2; x++) cb[y * (w / 2) + x] = static_cast<u8>(y);
  return p;
}

TEST(EyetoyFrame, DeviceSizedPicturesAreCroppedScaledAndMirrored) {
  struct Case {
    const char* name;
    int w, h;
    bool mirror;
    // From 1280 wide, three source columns make one. The first output column takes 160 + 1 = 161,
    // Y 32; the last takes 160 + 319 * 3 + 1 = 1118, Y 223. Mirroring swaps the two.
    u8 left, right; // Y of the output's first and last column
    // 720 rows have 360 chroma rows, three to one output row, so output row 119 takes 119 * 3 + 1
    // = 358, which is stored as 102.
    u8 top_cb, bottom_cb; // the source chroma rows (mod 256) under the first and last rows
  };
  // 640x480 is 4:3 already: columns 1 and 639 land on the edges (Y x/5).
  // 1280x720 keeps the middle 960 columns (160..1119) and all the rows.
  // Each output pixel takes the source pixel under its centre.
  static const Case k_cases[] = {
      {"640x480", 640, 480, false, 0, 127, 1, 239},
      {"640x480 mirrored", 640, 480, true, 127, 0, 1, 239},
      {"1280x720", 1280, 720, false, 32, 223, 1, 358 % 256},
      {"1280x720 mirrored", 1280, 720, true, 223, 32, 1, 358 % 256},
      {"320x240 as it is", 320, 240, false, 0, 63, 0, 119},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> src = device_picture(c.w, c.h);
    auto pic = std::make_unique<HostCamPicture>();
    ASSERT_TRUE(host_cam_convert_i420(src.data(), src.size(), c.w, c.h, c.mirror, pic.get()));
    EXPECT_EQ(pic->y[0], c.left);
    EXPECT_EQ(pic->y[EYETOY_W - 1], c.right);
    EXPECT_EQ(pic->cb[0], c.top_cb);
    EXPECT_EQ(pic->cb[(EYETOY_CH - 1) * EYETOY_CW], static_cast<u8>(c.bottom_cb));
    // The length is checked against the picture size, so a single missing byte is refused.
    EXPECT_FALSE(host_cam_convert_i420(src.data(), src.size() - 1, c.w, c.h, c.mirror, pic.get()));
  }
  auto pic = std::make_unique<HostCamPicture>();
  // 64 bytes are more than a 5 by 4 picture needs (30), so the refusals below are due to the
  // sizes, not to a short buffer.
  std::vector<u8> src(64);
  EXPECT_FALSE(host_cam_convert_i420(src.data(), src.size(), 5, 4, false, pic.get())); // odd
  EXPECT_FALSE(host_cam_convert_i420(src.data(), src.size(), 0, 4, false, pic.get()));
}

TEST(EyetoyScript, BadLinesAreReportedAndLeftOut) {
  struct Case {
    const char* line;
    const char* message;
  };
  static const Case k_cases[] = {
      {"x wave", "t.cam:1: a line starts with its field number (0..1000000000)"},
      {"5", "t.cam:1: no command"},
      {"5 hand up 0 0", "t.cam:1: hand left|right X Y [N]"},
      {"5 hand left 400 0", "t.cam:1: hand position outside the picture (x -320..320, y -240..240)"},
      {"5 hand left 0 0 0", "t.cam:1: glide fields 1..1000000"},
      {"5 light 201", "t.cam:1: light L (0..200 percent)"},
      {"5 wave now", "t.cam:1: wave takes no arguments"},
      {"5 jump", "t.cam:1: unknown command jump"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> errors;
    HostCamScript* s = host_cam_script_parse(c.line, "t.cam", &errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], c.message);
    // A line at field 5 that had been kept would make this 5.
    EXPECT_EQ(host_cam_script_last_field(s), 0u);
    host_cam_script_free(s);
  }
}

TEST(EyetoyScript, HandsGlideAndTheRestFollowsTheFields) {
  HostCamScript* s = parse("# a glide\n10 hand left -200 -100 10\n20 light 50\n30 unplug\n31 damage\n40 plug\n");
  struct Case {
    u64 field;
    float lx, ly;
    int light;
    bool plugged;
    u32 damages;
  };
  // The glide starts at field 10 from the rest position (-118, 205) and takes 10 fields. At field
  // 15 it is halfway: x (-118 - 200) / 2 = -159, y (205 - 100) / 2 = 52.5. Other commands hold
  // from their own field on, as light does at 20 and unplug at 30. Damage is a running count, so
  // it is still 1 after the plug.
  static const Case k_cases[] = {
      {0, -118, 205, 100, true, 0},  {10, -118, 205, 100, true, 0}, {15, -159, 52.5f, 100, true, 0},
      {20, -200, -100, 50, true, 0}, {30, -200, -100, 50, false, 0}, {35, -200, -100, 50, false, 1},
      {45, -200, -100, 50, true, 1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.field);
    HostCamPose p;
    host_cam_script_pose(s, c.field, &p);
    EXPECT_FLOAT_EQ(p.hand_x[0], c.lx);
    EXPECT_FLOAT_EQ(p.hand_y[0], c.ly);
    EXPECT_FLOAT_EQ(p.hand_x[1], 118); // the right hand rests
    EXPECT_EQ(p.light, c.light);
    EXPECT_EQ(p.plugged, c.plugged);
    EXPECT_EQ(p.damages, c.damages);
  }
  EXPECT_EQ(host_cam_script_last_field(s), 40u);
  host_cam_script_free(s);
  // Without a script the dance loops every 240 fields.
  HostCamPose a, b;
  host_cam_script_pose(nullptr, 77, &a);
  host_cam_script_pose(nullptr, 77 + 240, &b);
  EXPECT_EQ(a.hand_x[0], b.hand_x[0]);
  EXPECT_EQ(a.hand_y[1], b.hand_y[1]);
}

std::string clip_text(int w, int h, int frames, const char* extra = "") {
  std::string s = "YUV4MPEG2 W" + std::to_string(w) + " H" + std::to_string(h) + " F30:1 Ip A1:1 C420jpeg" + extra + "\n";
  // Frame i is filled with the value 16 + i, so one byte of a picture tells which frame it came
  // from.
  for (int i = 0; i < frames; i++) s += "FRAME\n" + std::string(static_cast<size_t>(w) * h * 3 / 2, static_cast<char>(16 + i));
  return s;
}

TEST(EyetoyClip, HeadersAndFramesAreCheckedAgainstTheFile) {
  struct Case {
    const char* name;
    std::string text;
    int frames; // -1 refused
    const char* message;
  };
  // Frames in the messages count from one. The text cut to 100 bytes still holds the whole header,
  // so the fault found is in frame 1.
  const Case k_cases[] = {
      {"two frames", clip_text(64, 48, 2), 2, ""},
      {"not a clip", "RIFF....", -1, "not a YUV4MPEG2 clip"},
      {"odd width", clip_text(63, 48, 1), -1, "the clip's picture size must be even, 2..4096"},
      {"no rate", "YUV4MPEG2 W4 H4 F0:1\nFRAME\n", -1, "the clip's rate must be N:D, at most 1000 a second"},
      {"4:4:4", "YUV4MPEG2 W4 H4 C444\n", -1, "the clip must be 4:2:0 (C444)"},
      {"cut short", clip_text(64, 48, 1).substr(0, 100), -1, "frame 1 is cut short"},
      {"no frames", clip_text(64, 48, 0), -1, "the clip has no frames"},
      {"junk after a frame", clip_text(4, 4, 1) + "JUNK", -1, "frame 2 has no FRAME marker"},
      {"no size", "YUV4MPEG2 F30:1\n", -1, "the clip gives no picture size"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(host_cam_clip_parse(reinterpret_cast<const u8*>(c.text.data()), c.text.size(), &error), c.frames);
    // The string is new for each case, so an accepted clip must also leave it empty.
    EXPECT_EQ(error, c.message);
  }
}

TEST(EyetoyClip, PlaysAtItsRateLoopedAndRecordsWhatItDelivers) {
  std::string path = test_dir() + "in.y4m", out = test_dir() + "out.y4m";
  // Both temporaries live until the call returns, so the pointer is still valid while the file is
  // written.
  ASSERT_TRUE(host_file_write(path, clip_text(64, 48, 3).data(), clip_text(64, 48, 3).size()));
  std::string error;
  const HostCamSource* src = host_cam_clip_open(path, &error);
  ASSERT_NE(src, nullptr) << error;
  // A failed open returns null and leaves the clip already open in src usable.
  EXPECT_EQ(host_cam_clip_open(test_dir() + "missing.y4m", &error), nullptr);
  EXPECT_EQ(error, "camera clip " + test_dir() + "missing.y4m: cannot read it");
  g_field = 0;
  host_eyetoy_set_clock(test_clock);
  host_eyetoy_set_source(src);
  ASSERT_TRUE(host_eyetoy_record(out, &error));
  eyetoy_init();
  std::vector<u8> buf(EYETOY_CAPTURE_BYTES), frame(EYETOY_FRAME_BYTES);
  eyetoy_open(0, 0, 60, buf.data(), EYETOY_CAPTURE_BYTES);
  eyetoy_start(0);
  // 30 frames a second: a clip frame lasts two camera frames; three loop.
  std::vector<int> seen;
  for (g_field = 0; g_field < 8; g_field++) {
    eyetoy_get_frame(0, frame.data(), EYETOY_FRAME_BYTES);
    // The first byte after the header is a Y value. The clip's frames are of one value, so scaling
    // 64 by 48 up to the camera's size does not change it.
    seen.push_back(frame[EYETOY_FRAME_HEAD]);
  }
  EXPECT_EQ(seen, (std::vector<int>{16, 16, 17, 17, 18, 18, 16, 16}));
  host_eyetoy_record("", nullptr);
  eyetoy_end();
  // The library lets go of the source before it is freed on the next line.
  host_eyetoy_set_source(nullptr);
  host_cam_source_free(src);
  host_eyetoy_set_clock(nullptr);
  std::vector<u8> rec;
  ASSERT_TRUE(host_file_read(out, &rec));
  // Eight fetches showed 16, 17, 18 and 16 again, twice each. Repeats are not recorded, but the
  // first frame counts anew when the clip loops, which makes four.
  EXPECT_EQ(host_cam_clip_parse(rec.data(), rec.size(), &error), 4); // new pictures only
}

TEST(EyetoyWebcam, AMissingPathAndANonCaptureFileAreNoCamera) {
  // An ordinary file: it exists, so it gets past the missing-device case, but it cannot capture.
  std::string file = test_dir() + "not_a_camera";
  ASSERT_TRUE(host_file_write(file, "x", 1));
  struct Case {
    std::string path;
    std::string line;
  };
  const Case k_cases[] = {
      {test_dir() + "video9", "camera " + test_dir() + "video9: no such device\n"},
      {file, "camera " + file + ": not a video capture device\n"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.path);
    const HostCamSource* src = host_cam_webcam_source(c.path);
    g_field = 0;
    host_eyetoy_set_clock(test_clock);
    host_eyetoy_set_source(src);
    eyetoy_init();
    // Capture begins after the source is set and the library started, so the line has to come from
    // the polling below.
    testing::internal::CaptureStderr();
    // The loop counter is the clock itself: 13 polls, from field 0 to 120. The expected text holds
    // the line once, so later polls must not print it again.
    for (g_field = 0; g_field < 130; g_field += 10) EXPECT_EQ(eyetoy_get_state(0), EYETOY_PORT_NONE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    std::string error;
    EXPECT_FALSE(host_cam_webcam_probe(c.path, &error));
    // The probe reports the same message as the source, without the line's newline.
    EXPECT_EQ(error + "\n", c.line);
    eyetoy_end();
    host_eyetoy_set_source(nullptr);
    host_cam_source_free(src);
    host_eyetoy_set_clock(nullptr);
  }
}

} // namespace
