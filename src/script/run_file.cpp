// Programs, batch files and pictures named by a command text or a screen name.
#include "script/run_file.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "display/video_mode.h"
#include "gfx/gfx.h"
#include "platform/audio/audio.h"
#include "platform/capped_string.h"
#include "platform/input/bios_keys.h"
#include "platform/platform.h"
#include "platform/programs/programs.h"
#include "script/reader.h"
#include "script/script_session.h"
#include "ui/input.h"

namespace talpa {

namespace {

// The lambda takes unsigned char because toupper is undefined for negative values, which bytes
// above 127 would be where char is signed.
std::string Upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

std::string DosErrorText(int error) {
  switch (error) {
    case 8:
      return "Dos error #8, not enough memory\nor file not found\n";
    case 2:
    case 3:
      return "Dos error #2, file not found\n";
    case 11:
      return "Dos error #11, invalid format\n";
    default:
      return "Dos error #Undefined memory or file error\n";
  }
}

// Here show_errors decides more than the message: only with it does the screen go to text mode for
// the program and back to the remembered mode afterwards. Without it a failed start passes
// silently.
void RunProgramFile(ScriptSession& s, const std::string& name, const std::string& args,
                    const std::string& ext, bool show_errors) {
  const int remembered_mode = s.display.VideoMode;
  if (show_errors) SetVideoMode(s, mode::kText);
  int error = 0;
  if (ext == ".BAT") {
    // The interpreter finds the batch file itself.
    error = RunProgram(s.platform, "COMMAND.COM", "/c " + name + (args.empty() ? "" : " " + args));
  } else {
    error = RunProgram(s.platform, name, args);
  }
  if (error != 0 && show_errors) {
    ConsoleWrite(s.platform, DosErrorText(error));
    if (!s.display.AutoDemo) WaitForKey(s);
  }
  if (show_errors) SetVideoMode(s, remembered_mode);
}

// The rest of the command line from the 1-based position `from`.
std::string LineFrom(const ScriptSession& s, std::size_t from) {
  const std::string_view line = s.script.reader.CommandLine.view();
  // Positions outside the line give an empty string; without the test, 0 would wrap around and a
  // position well past the end would make substr throw.
  return from >= 1 && from <= line.size() ? std::string(line.substr(from - 1)) : std::string();
}

}  // namespace

// Splits the text into a name and arguments, then picks the action by the name's extension:
// "VPLAY.EXE /q X" gives the name "VPLAY.EXE" and leaves "/q X" in TextBuffer. The result says
// only that the extension was recognised, not that the program ran or the picture showed.
bool RunFile(ScriptSession& s, std::string_view text, bool show_errors) {
  s.status.TextBuffer.Clear();
  const CappedString<80> command(text);
  const std::string_view t = command.view();
  std::string name(t);
  // The search starts at the fourth character, so a blank among the first three stays part of the
  // name.
  const std::size_t blank = t.size() > 3 ? t.find(' ', 3) : std::string_view::npos;
  if (blank != std::string_view::npos) {
    name = std::string(t.substr(0, blank));
    s.status.TextBuffer = t.substr(blank + 1);
  }
  const std::string args = s.status.TextBuffer.str();
  // A name of four characters or fewer gets no extension, so a bare ".EXE" is not run.
  const std::string ext = name.size() > 4 ? Upper(name.substr(name.size() - 4)) : std::string();

  bool handled = false;
  if (ext == ".EXE" || ext == ".BAT" || ext == ".COM") {
    handled = true;
    RunProgramFile(s, name, args, ext, show_errors);
  } else if (ext == ".PCX" || ext == ".GIF") {
    handled = true;
    ShowPicture(s, name, true, 0, 0);
  }
  s.script.reader.CommandLine = "  ";
  FlushInput(s);
  GfxSetColor(s.gfx, s.drawing.CurrentColor);
  return handled;
}

void ShowPicture(ScriptSession& s, std::string_view name, bool use_palette, int x, int y) {
  const std::string upper = Upper(name);
  GfxMoveTo(s.gfx, x, y);
  const int flags =
      picture_flag::kAtCurrentPosition | (use_palette ? 0 : picture_flag::kKeepPalette);
  // Whether it showed is not acted upon: a picture that cannot be read shows nothing.
  if (upper.find(".GIF") != std::string::npos) {
    GfxShowGif(s.gfx, upper, flags);
  } else {
    GfxShowPcx(s.gfx, upper, flags);
  }
}

// The second character picks the palette: a blank, Y or N uses the picture's own, while y or n
// keeps the current one. Any other option draws nothing, but the last key and the command line are
// still reset.
void PictureCommand(ScriptSession& s) {
  ReaderState& r = s.script.reader;
  const char option = r.CommandLine.At1(2);
  const bool own = option == ' ' || option == 'Y' || option == 'N';
  const bool keep = option == 'y' || option == 'n';
  if (own || keep) {
    const std::string rest = LineFrom(s, 3);
    const std::size_t blank = rest.size() > 1 ? rest.find(' ', 1) : std::string::npos;
    std::string name = rest;
    int x = 0, y = 0;
    if (blank != std::string::npos) {
      name = rest.substr(0, blank);
      // The rest starts at column 3, so index blank is column 3 + blank. For "HYA.PCX 10 20" blank
      // is 5, the blank sits in column 8 and parsing starts at column 9, on the 1.
      r.ParsePos = static_cast<uint8_t>(3 + blank + 1);  // just after the blank
      x = ReadNumber(s);
      y = ReadNumber(s);
    }
    ShowPicture(s, name, own, x, y);
  }
  s.input.LastKey = key::kNone;
  r.CommandLine = "  ";
}

namespace {

// v and i played and spoken by ourselves: the same command tail as the
// programs got, the same clean-up after them, and the script waits as long.
void BuiltInSoundCommand(ScriptSession& s, char letter, const std::string& tail) {
  const std::string args = SoundProgramArguments(letter, tail);
  s.status.TextBuffer = args;
  const std::string options = letter == 'v' ? "/q " : "";
  // TextBuffer keeps the options, but the built-in player needs only what follows them: "/q X"
  // becomes "X". The min keeps substr within range if the arguments are shorter than the options.
  const std::string received(args.substr(std::min(args.size(), options.size())));
  ReleaseScriptBuffer(s);
  if (letter == 'v') {
    // The first word, as a player takes its file from its arguments.
    const std::size_t from = std::min(received.find_first_not_of(' '), received.size());
    // With nothing but blanks, from equals the size and the file name comes out empty. With no
    // blank after the word, the oversized count makes substr take everything to the end.
    const std::size_t blank = received.find(' ', from);
    PlaySoundAndWait(s.platform,
                     LoadSoundFile(*s.platform.root, received.substr(from, blank - from)));
  } else {
    PlaySoundAndWait(s.platform, SpeakText(s.platform, received));
  }
  ReclaimScriptBuffer(s);
  s.script.reader.CommandLine = "  ";
  FlushInput(s);
  GfxSetColor(s.gfx, s.drawing.CurrentColor);
}

}  // namespace

// The limit covers the program name and options as well, so they use up room: "VPLAY.EXE /q "
// takes 13 of the 80 characters and leaves 67 for the tail, "PC-TALK.EXE " takes 12 and leaves 68.
std::string SoundProgramArguments(char letter, std::string_view tail) {
  const std::string program = letter == 'v' ? "VPLAY.EXE" : "PC-TALK.EXE";
  const std::string options = letter == 'v' ? "/q " : "";
  // What the program would have received, after the 80-character limit.
  const CappedString<80> command(program + " " + options + std::string(tail));
  const std::string_view full = command.view();
  // Drops the program name and the one blank after it, keeping the options.
  return std::string(full.substr(std::min(full.size(), program.size() + 1)));
}

std::string SpokenTextOf(std::string_view tail) {
  return SoundProgramArguments('i', tail);
}

void ProgramCommand(ScriptSession& s, char letter) {
  // Copied out first, since RunFile overwrites the command line.
  std::string text = LineFrom(s, 3);
  if ((letter == 'v' || letter == 'i') && !s.script.external_sound) {
    BuiltInSoundCommand(s, letter, text);
    return;
  }
  if (letter == 'v') text = "VPLAY.EXE /q " + text;
  if (letter == 'i') text = "PC-TALK.EXE " + text;
  const CappedString<80> command(text);
  // The script buffer is given up while the program runs; reclaiming it afterwards restores the
  // reading position, or in a loop the block being replayed.
  ReleaseScriptBuffer(s);
  RunFile(s, command, letter == 'h');
  ReclaimScriptBuffer(s);
}

}  // namespace talpa
