// talpa.exe under Wine, beside this build's talpa: the same snapshots, export
// and check for the same keys, a zip presentation, the sound, programs started
// with CreateProcess, DOS names, the resume file, and one run in a real window.
// Wine starts slowly, so each test is a few runs that check several things at
// once.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/frame/window_viewport.h"
#include "support/png_reader.h"
#include "support/test_session.h"
#include "window/xvfb_session.h"
#include "windows/wine.h"

namespace talpa::test {
namespace {

namespace fs = std::filesystem;

const std::string kWalkKeys =
    "<snap s00.png>n<snap s01.png>n<snap s02.png>n<snap s03.png>n<snap s04.png>n<snap s05.png>"
    "n<snap s06.png>n<snap s07.png>n<snap s08.png>n<snap s09.png>n<snap s10.png>q<snap s11.png>y";

TEST_F(Wine, VersionAndHelp) {
  const RunResult version = RunWine({"--version"}, dir_);
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(WithoutCr(version.out), WithoutCr(RunTalpa({"--version"}).out));
  const RunResult bad = RunWine({"--no-such-option"}, dir_);
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.err.find("--no-such-option"), std::string::npos) << bad.err;
}

// What the zip holds, and that the programs need no DLL that a clean
// Windows lacks.
TEST_F(Wine, ZipHoldsSelfContainedPrograms) {
  const std::string unzip = FindOnPath("unzip");
  const std::string objdump = FindOnPath("x86_64-w64-mingw32-objdump");
  if (unzip.empty() || objdump.empty()) GTEST_SKIP() << "unzip or mingw's objdump is missing";
  const std::string listing = RunCommand(unzip, {"-Z1", build_ + "/talpa-windows.zip"}).out;
  for (const char* entry :
       {"talpa/talpa.exe", "talpa/talpa-picture.exe", "talpa/talpa-font.exe",
        "talpa/talpa-scramble.exe", "talpa/demo/talpa.cfg", "talpa/MANUAL.txt", "talpa/README.txt",
        "talpa/LICENSE.txt", "talpa/licenses/SDL2.txt", "talpa/licenses/libarchive.txt",
        "talpa/licenses/libsndfile.txt", "talpa/licenses/libsamplerate.txt",
        "talpa/licenses/libimagequant.txt", "talpa/licenses/espeak-ng.txt",
        "talpa/espeak-ng-data/phontab", "talpa/espeak-ng-data/en_dict",
        "talpa/espeak-ng-data/de_dict", "talpa/espeak-ng-data/lang/gmw/en-US"}) {
    EXPECT_NE(listing.find(std::string(entry) + "\n"), std::string::npos) << entry;
  }
  EXPECT_EQ(listing.find(".dll"), std::string::npos) << listing;
  const std::set<std::string> system = {
      "ADVAPI32.dll", "GDI32.dll",   "IMM32.dll",  "KERNEL32.dll", "OLEAUT32.dll",
      "SETUPAPI.dll", "SHELL32.dll", "USER32.dll", "VERSION.dll",  "WINMM.dll",
      "WINSPOOL.DRV", "msvcrt.dll",  "ole32.dll",  "COMDLG32.dll", "dinput8.dll"};
  for (const std::string exe : {"/talpa.exe", "/tools/talpa-picture.exe", "/tools/talpa-font.exe",
                                "/tools/talpa-scramble.exe"}) {
    const std::string dump = RunCommand(objdump, {"-p", build_ + exe}).out;
    std::size_t at = 0;
    int dlls = 0;
    while ((at = dump.find("DLL Name: ", at)) != std::string::npos) {
      at += 10;
      const std::string dll = dump.substr(at, dump.find('\n', at) - at);
      EXPECT_TRUE(system.contains(dll)) << exe << " needs " << dll;
      ++dlls;
    }
    EXPECT_GT(dlls, 0) << exe;
  }
}

// The demo walked screen by screen, quit on the last: every snapshot and the
// resume file as this build makes them; then Res continues there.
TEST_F(Wine, PresentationWalkAndResumeAsOnLinux) {
  const std::string linux_dir = DemoCopy("linux"), windows_dir = DemoCopy("windows");
  ASSERT_EQ(RunTalpa({"--seed", "7", "--headless", "--keys", kWalkKeys}, linux_dir).exit_code, 0);
  const RunResult run = RunWine({"--seed", "7", "--headless", "--keys", kWalkKeys}, windows_dir);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  int distinct = 0;
  std::string previous;
  for (int i = 0; i <= 11; ++i) {
    const std::string name = (i < 10 ? "s0" : "s") + std::to_string(i) + ".png";
    const std::string expected = ReadFile(linux_dir + "/" + name);
    ASSERT_FALSE(expected.empty()) << name;
    EXPECT_TRUE(ReadFile(windows_dir + "/" + name) == expected) << name << " differs";
    distinct += expected != previous;
    previous = expected;
  }
  EXPECT_GE(distinct, 10) << "the walk did not reach different screens";
  EXPECT_EQ(ReadFile(windows_dir + "/resume"), ReadFile(linux_dir + "/resume"));
  EXPECT_EQ(ReadFile(windows_dir + "/resume"), "11\r\n");

  // Res (R at the menu) in a second run goes to screen 11 again.
  const std::string res_keys = "r<snap res.png>";
  RunTalpa({"--headless", "--keys", res_keys}, linux_dir);
  ASSERT_EQ(RunWine({"--headless", "--keys", res_keys}, windows_dir).exit_code, 0);
  EXPECT_TRUE(ReadFile(windows_dir + "/res.png") == ReadFile(linux_dir + "/res.png"));
  EXPECT_FALSE(ReadFile(windows_dir + "/res.png") == ReadFile(windows_dir + "/s00.png"));
}

// A presentation in a zip: the same frames as the Linux build plays from the
// same zip; nothing can be written inside it, so the resume file goes to
// %LOCALAPPDATA%\TALPA, and Res of the next run reads it from there.
TEST_F(Wine, ZipPresentationResumesFromLocalAppData) {
  const std::string zip = FindOnPath("zip");
  if (zip.empty()) GTEST_SKIP() << "zip is not installed";
  DemoCopy("show");
  ASSERT_EQ(RunCommand(zip, {"-q", "-r", "../show.zip", "."}, dir_ + "/show").exit_code, 0);
  fs::remove_all(dir_ + "/show");
  fs::create_directories(dir_ + "/linux");
  fs::create_directories(dir_ + "/windows");
  const std::string keys = "nn<snap z.png>qy";
  const RunResult linux_run =
      RunTalpa({"--headless", "--keys", keys, "../show.zip"}, dir_ + "/linux");
  ASSERT_EQ(linux_run.exit_code, 0) << linux_run.err;
  const RunResult run = RunWine({"--headless", "--keys", keys, "..\\SHOW.ZIP"}, dir_ + "/windows");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string expected = ReadFile(dir_ + "/linux/z.png");
  ASSERT_FALSE(expected.empty());
  EXPECT_TRUE(ReadFile(dir_ + "/windows/z.png") == expected) << "the zip's frame differs";

  const std::vector<std::string> saved = WindowsResumeFiles();
  ASSERT_EQ(saved.size(), 1u) << "no resume file under AppData\\Local\\TALPA";
  EXPECT_EQ(ReadFile(saved[0]), "3\r\n");
  EXPECT_FALSE(fs::exists(dir_ + "/windows/resume"));
  const std::string res_keys = "r<snap res.png>";
  RunTalpa({"--headless", "--keys", res_keys, "../show.zip"}, dir_ + "/linux");
  ASSERT_EQ(
      RunWine({"--headless", "--keys", res_keys, "..\\show.zip"}, dir_ + "/windows").exit_code, 0);
  EXPECT_TRUE(ReadFile(dir_ + "/windows/res.png") == ReadFile(dir_ + "/linux/res.png"));
  EXPECT_TRUE(ReadFile(dir_ + "/windows/res.png") == expected) << "Res did not go to screen 3";
}

TEST_F(Wine, ArchivesAsOnLinux) {
  const std::string bsdtar = FindOnPath("bsdtar"), xorriso = FindOnPath("xorriso");
  if (bsdtar.empty() || xorriso.empty()) GTEST_SKIP() << "bsdtar or xorriso is not installed";
  DemoCopy("show");
  const struct {
    const char* name;
    std::vector<std::string> make;  // the tool's arguments, run in the show's folder
  } archives[] = {
      {"show.7z", {"--format", "7zip", "-cf", "../show.7z", "."}},
      {"show.tar.xz", {"-cJf", "../show.tar.xz", "."}},
      {"show.tar.bz2", {"-cjf", "../show.tar.bz2", "."}},
      {"show.tgz", {"-czf", "../show.tgz", "."}},
      {"show.tar.zst", {"--zstd", "-cf", "../show.tar.zst", "."}},
      {"show.iso", {}},
  };
  for (const auto& a : archives) {
    const RunResult made =
        a.make.empty()
            ? RunCommand(xorriso, {"-as", "mkisofs", "-quiet", "-J", "-o", "../show.iso", "."},
                         dir_ + "/show")
            : RunCommand(bsdtar, a.make, dir_ + "/show");
    ASSERT_EQ(made.exit_code, 0) << a.name << ": " << made.err;
    const std::string snap = std::string("<snap ") + a.name + ".png>";
    const std::string keys = "nnn" + snap + "qy";
    ASSERT_EQ(RunTalpa({"--headless", "--keys", keys, a.name}, dir_).exit_code, 0) << a.name;
    const std::string expected = ReadFile(dir_ + "/" + a.name + ".png");
    ASSERT_FALSE(expected.empty()) << a.name;
    fs::remove(dir_ + "/" + a.name + ".png");
    const RunResult run = RunWine({"--headless", "--keys", keys, a.name}, dir_);
    EXPECT_EQ(run.exit_code, 0) << a.name << ": " << run.err;
    EXPECT_TRUE(ReadFile(dir_ + "/" + a.name + ".png") == expected) << a.name << " plays otherwise";
  }
}

// Everything a run sounds, written by --audio-out: the speaker's tones, a
// .VOC and a WAV at another rate (libsndfile and libsamplerate), the same
// samples as the Linux build's.
TEST_F(Wine, SoundAsOnLinux) {
  fs::copy_file(std::string(TALPA_SOURCE_DIR) + "/demo/CHIME.VOC", dir_ + "/CHIME.VOC");
  // A 22050 Hz 16-bit mono WAV of 0.2 s: a rising saw.
  std::string wav = "RIFF";
  const uint32_t frames = 4410, data_bytes = frames * 2;
  const auto le32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const auto le16 = [&](uint32_t v) {
    wav += static_cast<char>(v & 0xFF);
    wav += static_cast<char>((v >> 8) & 0xFF);
  };
  le32(36 + data_bytes);
  wav += "WAVEfmt ";
  le32(16), le16(1), le16(1), le32(22050), le32(44100), le16(2), le16(16);
  wav += "data";
  le32(data_bytes);
  for (uint32_t i = 0; i < frames; ++i) le16(static_cast<uint16_t>((i * 97) % 20000 - 10000));
  WriteFile(dir_ + "/SAW.WAV", wav);
  WriteFile(dir_ + "/SOUNDS.SCR",
            "S440 100\rS660 100\rS0 50\rO1\rv chime.voc\rv SAW.WAV\rS880 60\r");
  const std::vector<std::string> args = {"--headless",  "--keys",  "<wait 4000>x",
                                         "--audio-out", "out.wav", "SOUNDS.SCR"};
  ASSERT_EQ(RunTalpa(args, dir_).exit_code, 0);
  const std::string expected = ReadFile(dir_ + "/out.wav");
  ASSERT_GT(expected.size(), 48000u * 2) << "the Linux run sounded less than a second";
  fs::remove(dir_ + "/out.wav");
  const RunResult run = RunWine(args, dir_);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string got = ReadFile(dir_ + "/out.wav");
  EXPECT_EQ(got.size(), expected.size());
  EXPECT_TRUE(got == expected) << "the sound differs from the Linux build's";
}

TEST_F(Wine, ExportAndCheckAsOnLinux) {
  // Folders of one name: the page is titled by it.
  const std::string linux_dir = DemoCopy("linux/demo"), windows_dir = DemoCopy("windows/demo");
  // The puzzle shuffles from the seed.
  ASSERT_EQ(RunTalpa({"--seed", "7", "--export", "out"}, linux_dir).exit_code, 0);
  const RunResult run = RunWine({"--seed", "7", "--export", "out"}, windows_dir);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  int files = 0;
  for (const auto& e : fs::directory_iterator(linux_dir + "/out")) {
    const std::string name = e.path().filename().string();
    const std::string got = ReadFile(windows_dir + "/out/" + name);
    ++files;
    if (name == "012-VOICE.SCR.wav") {
      // The chime and the sentence: speech may round apart by a step.
      EXPECT_EQ(WavMismatch(ReadFile(e.path().string()), got), "") << name;
      continue;
    }
    EXPECT_TRUE(got == ReadFile(e.path().string())) << name << " differs";
  }
  EXPECT_GT(files, 10);

  const RunResult linux_check = RunTalpa({"--check"}, linux_dir);
  const RunResult windows_check = RunWine({"--check"}, windows_dir);
  EXPECT_EQ(windows_check.exit_code, linux_check.exit_code);
  EXPECT_EQ(WithoutCr(windows_check.out), WithoutCr(linux_check.out));
}

// The tools make the same files and say the same as this build's; a photo
// goes through the quantizer, the dither and the resize of the pixel shape.
TEST_F(Wine, ToolsAsOnLinux) {
  const std::string demo = std::string(TALPA_SOURCE_DIR) + "/demo";
  png_image photo{};
  photo.version = PNG_IMAGE_VERSION;
  photo.width = 160;
  photo.height = 120;
  photo.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(160 * 120 * 3);
  for (std::size_t i = 0; i < 160 * 120; ++i) {
    const std::size_t x = i % 160, y = i / 160;
    rgb[i * 3] = static_cast<uint8_t>(x * 255 / 159);
    rgb[i * 3 + 1] = static_cast<uint8_t>(y * 255 / 119);
    rgb[i * 3 + 2] = static_cast<uint8_t>((x * y) % 256);
  }
  ASSERT_TRUE(
      png_image_write_to_file(&photo, (dir_ + "/photo.png").c_str(), 0, rgb.data(), 0, nullptr));
  const struct {
    const char* tool;
    std::vector<std::string> args;
    const char* output;  // a file it writes, or nullptr for standard output
  } cases[] = {
      {"talpa-picture", {"to-png", demo + "/VALLEY.PCX", "OUT.png"}, "OUT.png"},
      {"talpa-scramble", {"scramble", demo + "/GUIDE.TXT", "OUT.TXT"}, "OUT.TXT"},
      {"talpa-font", {"info", demo + "/SUN.GLY"}, nullptr},
      {"talpa-picture",
       {"to-pcx", "--colours", "16", "--dither", "--aspect", "4", "photo.png", "OUT.PCX"},
       "OUT.PCX"},
      {"talpa-picture", {"to-gif", "photo.png", "OUT.GIF"}, "OUT.GIF"},
  };
  for (const auto& c : cases) {
    const RunResult native = RunCommand(ToolPath(c.tool), c.args, dir_);
    ASSERT_EQ(native.exit_code, 0) << c.tool << ": " << native.err;
    const std::string expected = c.output ? ReadFile(dir_ + "/" + c.output) : WithoutCr(native.out);
    ASSERT_FALSE(expected.empty()) << c.tool << " made nothing";
    if (c.output) fs::remove(dir_ + "/" + c.output);
    const RunResult wine = RunExe(build_ + "/tools/" + c.tool + ".exe", c.args, dir_);
    EXPECT_EQ(wine.exit_code, 0) << c.tool << ": " << wine.err;
    EXPECT_TRUE((c.output ? ReadFile(dir_ + "/" + c.output) : WithoutCr(wine.out)) == expected)
        << c.tool << " differs";
  }
}

// Host programs (--programs host) through CreateProcess: the arguments arrive
// as written, whatever their quotes and backslashes; a missing program is
// error 2, a file that is no program 11, a batch file with no DOS emulator
// 2 (no COMMAND.COM), --safe 5.
TEST_F(Wine, ProgramsStartedWithTheirDosErrorCodes) {
  fs::copy_file(build_ + "/talpa-test-child.exe", dir_ + "/Child.exe");
  WriteFile(dir_ + "/NOTPROG.EXE", "plain text, no program");
  WriteFile(dir_ + "/RUN.BAT", "echo hi\r\n");
  WriteFile(dir_ + "/PROGS.SCR",
            "s CHILD.EXE args.txt say\"hi back\\slash\\ end\\\\\" %PATH% ^&x\r"
            "s MISSING.EXE\r"
            "s NOTPROG.EXE\r"
            "s RUN.BAT x\r"
            "O1\r");
  ASSERT_EQ(RunWine({"--headless", "--programs", "host", "--dos-emulator", "none", "--exec-log",
                     "exec.log", "--keys", "x", "PROGS.SCR"},
                    dir_)
                .exit_code,
            0);
  EXPECT_EQ(ReadFile(dir_ + "/args.txt"), "say\"hi\nback\\slash\\\nend\\\\\"\n%PATH%\n^&x\n");
  const std::string log = ReadFile(dir_ + "/exec.log");
  EXPECT_NE(log.find("CHILD.EXE\targs.txt say\"hi back\\slash\\ end\\\\\" %PATH% ^&x\t0\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("MISSING.EXE\t\t2\n"), std::string::npos) << log;
  EXPECT_NE(log.find("NOTPROG.EXE\t\t11\n"), std::string::npos) << log;
  // A batch file without a DOS emulator goes to COMMAND.COM as before, which
  // a 64-bit Windows lacks.
  EXPECT_NE(log.find("\t/c RUN.BAT x\t2\n"), std::string::npos) << log;

  // --safe and --programs none start nothing: error 5, as on Linux.
  for (const std::vector<std::string>& refuse :
       {std::vector<std::string>{"--safe"}, std::vector<std::string>{"--programs", "none"}}) {
    fs::remove(dir_ + "/args.txt");
    std::vector<std::string> args = refuse;
    args.insert(args.end(),
                {"--headless", "--exec-log", "refused.log", "--keys", "x", "PROGS.SCR"});
    RunWine(args, dir_);
    EXPECT_FALSE(fs::exists(dir_ + "/args.txt")) << refuse[0];
    EXPECT_NE(ReadFile(dir_ + "/refused.log").find("CHILD.EXE\targs.txt"), std::string::npos);
    EXPECT_NE(ReadFile(dir_ + "/refused.log").find("\t5\n"), std::string::npos) << refuse[0];
  }

  // A program outside the presentation's folder is refused by default (5) and
  // started with --programs path. PLAIN.EXE does not find PLAIN: a program
  // without its extension is a Unix program's way, never Windows' (2).
  fs::create_directories(dir_ + "/show");
  fs::copy_file(build_ + "/talpa-test-child.exe", dir_ + "/OUTSIDE.EXE");
  fs::copy_file(build_ + "/talpa-test-child.exe", dir_ + "/show/PLAIN");
  WriteFile(dir_ + "/show/OUT.SCR",
            "s ..\\OUTSIDE.EXE ..\\out.txt far\rs PLAIN.EXE plain.txt\rO1\r");
  ASSERT_EQ(
      RunWine({"--headless", "--exec-log", "out.log", "--keys", "x", "OUT.SCR"}, dir_ + "/show")
          .exit_code,
      0);
  EXPECT_FALSE(fs::exists(dir_ + "/out.txt"));
  const std::string out_log = ReadFile(dir_ + "/show/out.log");
  EXPECT_NE(out_log.find("..\\OUTSIDE.EXE\t..\\out.txt far\t5\n"), std::string::npos) << out_log;
  EXPECT_NE(out_log.find("PLAIN.EXE\tplain.txt\t2\n"), std::string::npos) << out_log;
  RunWine({"--headless", "--programs", "path", "--keys", "x", "OUT.SCR"}, dir_ + "/show");
  EXPECT_EQ(ReadFile(dir_ + "/out.txt"), "far\n");
  EXPECT_FALSE(fs::exists(dir_ + "/show/plain.txt"));
}

// DOS names: other case and backslashes; a device name is no file.
TEST_F(Wine, DosNamesCaseAndBackslash) {
  fs::create_directories(dir_ + "/Pics");
  WriteFile(dir_ + "/Pics/Title.Scr", "O15\rRF10 10 300 200\rO4\rC320 175 60\r");
  WriteFile(dir_ + "/Talpa.Cfg", "pics\\TITLE.SCR\r\n");
  const std::string keys = "<snap t.png>";
  RunTalpa({"--headless", "--keys", keys}, dir_);
  const std::string linux_snap = ReadFile(dir_ + "/t.png");
  ASSERT_FALSE(linux_snap.empty());
  fs::remove(dir_ + "/t.png");
  ASSERT_EQ(RunWine({"--headless", "--keys", keys}, dir_).exit_code, 0);
  EXPECT_TRUE(ReadFile(dir_ + "/t.png") == linux_snap);

  // A name outside every ANSI code page, on the UTF-16 command line, reaches the file.
  WriteFile(dir_ + "/\u03a9\u0416.SCR", "O15\rRF0 0 639 349\r");
  ASSERT_EQ(RunWine({"--headless", "--keys", "<snap u.png>", "\u03a9\u0416.SCR"}, dir_).exit_code,
            0);
  EXPECT_TRUE(fs::exists(dir_ + "/u.png"));

  // A screen named CON would read the console on Windows: it is no file.
  WriteFile(dir_ + "/talpa.cfg", "CON\r\nNUL.SCR\r\n");
  fs::remove(dir_ + "/Talpa.Cfg");
  const RunResult run = RunWine({"--check"}, dir_);
  EXPECT_EQ(run.exit_code, 1) << run.out;
}

// A folder dropped on talpa.exe (its one parameter, a Windows path) is played.
TEST_F(Wine, DroppedFolderIsPlayed) {
  const std::string linux_dir = DemoCopy("linux"), windows_dir = DemoCopy("windows");
  RunTalpa({"--headless", "--keys", "n<snap drop.png>"}, linux_dir);
  std::string dropped = "Z:" + windows_dir;
  for (char& c : dropped) c = c == '/' ? '\\' : c;
  ASSERT_EQ(RunWine({"--headless", "--keys", "n<snap drop.png>", dropped}, dir_).exit_code, 0);
  const std::string expected = ReadFile(linux_dir + "/drop.png");
  ASSERT_FALSE(expected.empty());
  // The snapshot's name is relative to where the program was started.
  EXPECT_TRUE(ReadFile(dir_ + "/drop.png") == expected);
}

// One run in a real window: the frame on the X screen is the headless frame
// scaled, and a click on a hot spot through that scaling follows it.
TEST_F(Wine, WindowFrameAndClick) {
  if (::access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
  WriteFile(dir_ + "/SPOT.SCR",
            "O15\rRF0 0 639 349\rO1\rC320 175 100\rF320 175\rO2\rRF400 20 600 120\r"
            "j400 20 600 120 RED.SCR\r");
  WriteFile(dir_ + "/RED.SCR", "O4\rRF0 0 639 349\r");
  RunTalpa({"--headless", "--keys", "<snap frame.png><click 500 70>", "--snapshot", "red.png",
            "SPOT.SCR"},
           dir_);
  const PngImage frame = ReadPng(dir_ + "/frame.png");
  ASSERT_TRUE(frame.ok);

  XvfbServer x(1280, 1024);
  ASSERT_TRUE(x.ok());
  // Wine's desktop process keeps the display it started with: a new server.
  const std::string wineserver = FindOnPath("wineserver");
  RunCommand(wineserver, {"-k"});
  ::setenv("DISPLAY", x.display().c_str(), 1);
  RunResult window;
  std::thread player([&] {
    window = RunWine(
        {"--scale", "1", "--keys", "<wait 10000>x", "--snapshot", "window.png", "SPOT.SCR"}, dir_);
  });
  // Wait for the frame to show: the white area of the screen.
  RgbImage screen;
  Viewport lit;
  for (int tries = 0; tries < 60 && lit.w < 600; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    screen = GrabScreen(x, dir_);
    lit = {};
    int x0 = screen.width, y0 = screen.height, x1 = -1, y1 = -1;
    for (int y = 0; y < screen.height; ++y) {
      for (int sx = 0; sx < screen.width; ++sx) {
        const std::size_t i = (static_cast<std::size_t>(y) * screen.width + sx) * 3;
        if (screen.rgb[i] < 250 || screen.rgb[i + 1] < 250 || screen.rgb[i + 2] < 250) continue;
        x0 = std::min(x0, sx), y0 = std::min(y0, y), x1 = std::max(x1, sx), y1 = std::max(y1, y);
      }
    }
    if (x1 >= 0) lit = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }
  if (lit.w < 600) {
    player.join();
    RunCommand(wineserver, {"-k"});
    ::unsetenv("DISPLAY");
    FAIL() << "no frame seen on the X screen: " << window.err;
  }
  // Every 7th kit pixel, sampled at its centre on the screen.
  ASSERT_EQ(frame.width, 640u);
  ASSERT_EQ(frame.height, 350u);
  int mismatches = 0;
  for (int ky = 3; ky < 350; ky += 7) {
    for (int kx = 3; kx < 640; kx += 7) {
      const int sx = lit.x + (2 * kx + 1) * lit.w / 1280;
      const int sy = lit.y + (2 * ky + 1) * lit.h / 700;
      const std::size_t i = (static_cast<std::size_t>(sy) * screen.width + sx) * 3;
      // The mouse pointer stands at the centre, where the window draws it.
      if (kx >= 318 && kx < 340 && ky >= 173 && ky < 197) continue;
      // The scaler may round an edge to the neighbouring kit pixel.
      bool found = false;
      for (const auto& [dx, dy] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        const auto want = frame.Rgb(kx + dx, ky + dy);
        found = found || (screen.rgb[i] == want[0] && screen.rgb[i + 1] == want[1] &&
                          screen.rgb[i + 2] == want[2]);
      }
      mismatches += !found;
    }
  }
  EXPECT_EQ(mismatches, 0) << "the window's frame differs from the headless one";
  const bool clicked =
      ClickAt(x, lit.x + 500 * lit.w / 640 + lit.w / 1280, lit.y + 70 * lit.h / 350);
  player.join();
  RunCommand(wineserver, {"-k"});
  ::unsetenv("DISPLAY");
  if (!clicked) GTEST_SKIP() << "XTest is not available";
  EXPECT_EQ(window.exit_code, 0) << window.err;
  EXPECT_TRUE(ReadFile(dir_ + "/window.png") == ReadFile(dir_ + "/red.png"))
      << "the click did not reach the hot spot";
}

// Double-clicked where there is no presentation: it asks for the folder
// instead of ending silently.
TEST_F(Wine, WithoutAPresentationItAsksForTheFolder) {
  if (::access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer x(1024, 768);
  ASSERT_TRUE(x.ok());
  const std::string wineserver = FindOnPath("wineserver");
  RunCommand(wineserver, {"-k"});
  ::setenv("DISPLAY", x.display().c_str(), 1);
  RunResult run;
  std::thread player([&] { run = RunExe(build_ + "/talpa.exe", {}, dir_, "6"); });
  std::this_thread::sleep_for(std::chrono::seconds(4));
  const RgbImage screen = GrabScreen(x, dir_);
  player.join();
  RunCommand(wineserver, {"-k"});
  ::unsetenv("DISPLAY");
  int lit = 0;
  for (std::size_t i = 0; i + 2 < screen.rgb.size(); i += 3) {
    lit += screen.rgb[i] > 200 && screen.rgb[i + 1] > 200 && screen.rgb[i + 2] > 200;
  }
  EXPECT_EQ(run.exit_code, 124) << "it ended instead of waiting for a folder";
  EXPECT_GT(lit, 50000) << "no dialog on the screen";
}

}  // namespace
}  // namespace talpa::test
