// A paper copy of the whole file on the first parallel port.
#include <string>
#include <vector>

#include "livetext/live_text_ops.h"
#include "livetext/livetext_session.h"
#include "livetext/scramble.h"
#include "platform/output/printer.h"
#include "platform/platform.h"
#include "platform/presentation/dos_file.h"
#include "script/language.h"
#include "ui/input.h"
#include "ui/messages.h"

namespace talpa {

namespace {

constexpr std::size_t kLineChars = 120;
constexpr uint8_t kEndOfFile = 26;
constexpr std::string_view kIndent = "        ";
constexpr std::size_t kReadBlock = 64 * 1024;
// The printout goes out in parts of this size, so that a huge file is never
// held whole; an ordinary text is one part.
constexpr std::size_t kPartBytes = 4 * 1024 * 1024;

// Reads the file as a text file is read by lines: they end by the line rule
// of script/language.h (a CR, an LF in a Unix file), and Ctrl-Z ends the file.
class LinePrinter {
 public:
  LinePrinter(LiveTextSession& s, bool scrambled)
      : s_(s), scrambled_(scrambled), marker_left_(scrambled ? 2 : 0) {}

  void Feed(const uint8_t* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n && !ended_; ++i) {
      const uint8_t byte = bytes[i];
      if (marker_left_ > 0) {
        --marker_left_;
        continue;
      }
      if (byte == kEndOfFile) {
        ended_ = true;
        break;
      }
      switch (splitter_.Take(byte)) {
        case LineByte::kEnd:
          EndLine();
          break;
        case LineByte::kDropped:
          break;
        case LineByte::kPart:
          Keep(byte);
          open_ = true;
          break;
      }
    }
  }
  // Ctrl-Z was read: nothing after it is printed.
  bool Ended() const { return ended_; }

  void Finish() {
    if (open_) EndLine();
    if (!out_.empty()) PrinterWrite(s_.platform, out_);
    out_.clear();
  }

 private:
  void Keep(uint8_t byte) {
    if (line_.size() < kLineChars)
      line_.push_back(static_cast<char>(scrambled_ ? Descramble(byte) : byte));
  }

  void EndLine() {
    std::string printed = std::string(kIndent) + line_;
    printed.resize(std::min(printed.size(), kLineChars));
    out_ += printed;
    out_ += "\r\n";
    line_.clear();
    open_ = false;
    if (out_.size() >= kPartBytes) {
      PrinterWrite(s_.platform, out_);
      out_.clear();
    }
  }

  LiveTextSession& s_;
  bool scrambled_;
  int marker_left_;
  LineSplitter splitter_;
  bool ended_ = false;
  bool open_ = false;
  std::string line_;
  std::string out_;
};

// The box says only "Problem with printer"; the user at the terminal also
// learns why and what to do, once a run. A status forced by --printer-status
// is what was asked for.
void TellPrinterProblem(Platform& p) {
  if (p.config.printer_status != PrinterStatusOverride::kNone || p.printer_failure_told) return;
  p.printer_failure_told = true;
  PrintWarning(p.config.printer_path.empty()
                   ? "no printer was found (no `lp` print command, or no default printer); "
                     "--printer FILE writes the printout to a file"
                   : "cannot write the printer file " + p.config.printer_path);
}

void Finish(LiveTextSession& s) {
  ClearStatus(s);
  FlushInput(s);
  ShowHint(s);
  SetJustify(s, -1, 1);
}

}  // namespace

void PrintText(LiveTextSession& s) {
  LiveTextState& st = s.livetext;
  StatusState& msg = s.status;
  ClearMessageLines(s);
  AddMessageLine(s, "Is printer ready & on-line? (y/n)");
  PromptAccept(s, -1, -1);
  if (s.input.LastKey != 'Y') return Finish(s);

  const PrinterStatus status = PrinterPortStatus(s.platform);
  if (status != PrinterStatus::kReady) {
    TellPrinterProblem(s.platform);
    msg.CenterMessages = true;
    ClearMessageLines(s);
    AddMessageLine(
        s, status == PrinterStatus::kOutOfPaper ? "Printer out of paper" : "Problem with printer");
    AddMessageLine(s, "Press any key..");
    PromptKey(s, -1, -1);
    // The key that closes the box is used up: Esc must not end the viewer.
    FlushInput(s);
    SetJustify(s, -1, 1);
    return;
  }

  // A second handle: the viewer's own file keeps its position.
  DosFile file;
  if (!file.Open(s.platform, st.FileName)) return Finish(s);
  if (st.ShowHints) ShowStatus(s, "Printing, please wait...");
  LinePrinter printer(s, st.Scrambled);
  std::vector<uint8_t> block(kReadBlock);
  for (;;) {
    const std::size_t n = file.Read(block.data(), block.size());
    if (n == 0) break;
    printer.Feed(block.data(), n);
    if (printer.Ended()) break;
  }
  printer.Finish();
  file.Close();
  Finish(s);
}

}  // namespace talpa
