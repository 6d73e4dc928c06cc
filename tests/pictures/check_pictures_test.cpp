// --check names every picture and font a presentation uses that would show
// nothing or only part of itself, with the screen, the line and the reason.
#include <gtest/gtest.h>

#include "pictures/picture_files.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

PcxPicture Picture(int bits, int planes) {
  PcxPicture p;
  p.bits = bits;
  p.planes = planes;
  p.width = 19;
  p.height = 5;
  // The number of colours is 2 to the power of bits x planes, held at 256: 1 x 4 gives 16, while 8
  // x 3 would otherwise ask for 1 << 24.
  p.pixels = Pattern(19, 5, bits * planes >= 8 ? 256 : 1 << (bits * planes));
  return p;
}

TEST(CheckPictures, EachUnreadablePictureAndFontIsNamedWithItsReason) {
  const std::string dir = MakeTempDir("check-pictures");
  WriteFile(dir + "/TRUE.PCX", MakePcx(Picture(8, 3)));
  WriteFile(dir + "/WIDE.PCX", MakePcx(Picture(4, 3)));
  WriteFile(dir + "/TEXT.PCX", "just some words");
  // A PCX header takes 128 bytes, so a single byte of picture data is left and decoding stops in
  // the first row.
  WriteFile(dir + "/CUT.PCX", MakePcx(Picture(8, 1)).substr(0, 129));
  std::string huge = MakePcx(Picture(1, 1));
  // Bytes 8 and 9 hold xmax, low byte first: 0x1387 is 4999, and counting from column 0 that makes
  // 5000 pixels. The height stays 5, so the width alone breaks the limit.
  huge[8] = static_cast<char>(0x87);  // xmax 4999
  huge[9] = 0x13;
  WriteFile(dir + "/HUGE.PCX", huge);
  std::string plain = MakePcx(Picture(1, 4));
  // Byte 2 of the header is the encoding, where 1 means run-length.
  plain[2] = 0;
  WriteFile(dir + "/ENC.PCX", plain);
  // The explicit length keeps the NUL bytes; without it the string would end after the first \x10.
  // Six bytes of signature and four of size stop short of the full 13-byte GIF header.
  WriteFile(dir + "/BAD.GIF", std::string("GIF89a\x10\x00\x10\x00", 10));
  WriteFile(dir + "/NOTGIF.GIF", "a text file named as a GIF");
  WriteFile(dir + "/FINE.PCX", MakePcx(Picture(1, 4)));
  // This one is named by the list itself, so its message carries talpa.cfg and a line of that
  // file.
  WriteFile(dir + "/LIST.PCX", MakePcx(Picture(8, 3)));
  WriteFile(dir + "/ZERO.GLY", std::string(2, '\0'));
  // 102 bytes in all, against the 578 the message asks for.
  WriteFile(dir + "/SHORT.GLY", std::string("\x02\x02", 2) + std::string(100, '\0'));
  WriteFile(dir + "/talpa.cfg", "A.SCR\r\nLIST.PCX\r\n");
  WriteFile(dir + "/A.SCR",
            "mode9\r\n"
            "H TRUE.PCX\r\n"
            "H WIDE.PCX 10 10\r\n"
            "HyTEXT.PCX\r\n"
            "H CUT.PCX\r\n"
            "H HUGE.PCX\r\n"
            "H ENC.PCX\r\n"
            "H BAD.GIF\r\n"
            "H NOTGIF.GIF\r\n"
            "H FINE.PCX\r\n"
            "ti320 100 ZERO\r\n"
            "text\r\n"
            "tl10 10 SHORT\r\n"
            "text\r\n"
            "s CUT.PCX\r\n"
            "H MISSING.PCX\r\n");
  const RunResult r = RunTalpa({"--check"}, dir);
  EXPECT_NE(r.exit_code, 0);
  // The whole output is compared, so an extra message or a changed order fails as well: screen
  // lines in order first, then the list's own picture.
  EXPECT_EQ(r.out,
            "A.SCR:2: TRUE.PCX: 24-bit PCX cannot be shown (2, 4, 16 or 256 colours)\n"
            "A.SCR:3: WIDE.PCX: 12-bit PCX (4 bits x 3 planes) cannot be shown (2, 4, 16 or 256 "
            "colours)\n"
            "A.SCR:4: TEXT.PCX: not a PCX picture\n"
            "A.SCR:5: CUT.PCX: the data ends in row 1 of 5 (cut short)\n"
            "A.SCR:6: HUGE.PCX: 5000 x 5 pixels is larger than 4096 x 4096\n"
            "A.SCR:7: ENC.PCX: PCX encoding 0 cannot be shown (run-length encoding only)\n"
            "A.SCR:8: BAD.GIF: GIF cut short in its header\n"
            "A.SCR:9: NOTGIF.GIF: not a GIF picture\n"
            "A.SCR:11: ZERO.GLY: glyph size of 0 bytes (1 to 680)\n"
            "A.SCR:13: SHORT.GLY: font file cut short (578 bytes needed)\n"
            "A.SCR:15: CUT.PCX: the data ends in row 1 of 5 (cut short)\n"
            "A.SCR:16: picture MISSING.PCX not found\n"
            "talpa.cfg:2: LIST.PCX: 24-bit PCX cannot be shown (2, 4, 16 or 256 colours)\n");
}

}  // namespace
}  // namespace talpa::test
