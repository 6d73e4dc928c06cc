// The command table: a line is dispatched on its first letter (and for some
// commands its second); upper and lower case are different commands.
#include "script/commands.h"
#include "script/run_file.h"
#include "script/script_session.h"
#include "script/text_commands.h"

namespace talpa {

void DispatchCommand(ScriptSession& s, std::string_view search_phrase) {
  switch (s.script.reader.CommandLine.At1(1)) {
    case 'C':
      CircleCommand(s);
      break;
    case 'D':
      DelayCommand(s);
      break;
    case 'E':
      EllipseCommand(s);
      break;
    case 'F':
      PaintCommand(s);
      break;
    case 'H':
      PictureCommand(s);
      break;
    case 'I':
      IncludeCommand(s);
      break;
    case 'J':
      JumpCommand(s);
      break;
    case 'K':
      ImageBlockCommand(s);
      break;
    case 'L':
      LineCommand(s);
      break;
    case 'O':
      ColorCommand(s);
      break;
    case 'P':
      PointCommand(s);
      break;
    case 'Q':
      SkipCommand(s);
      break;
    case 'R':
      BoxCommand(s);
      break;
    case 'S':
      break;  // a tone line is played by the next ExecuteLine
    case 'T':
      PenWidthCommand(s);
      break;
    case 'U':
      WaitCommand(s);
      break;
    case 'V':
      if (s.handlers.tile_puzzle) s.handlers.tile_puzzle();
      break;
    case 'W':
      FadeToBlack(s);
      break;
    case 'Z':
      RestorePaletteCommand(s);
      break;
    case 'f':
      StrokeCommand(s);
      break;
    case 'h':
    case 'i':
    case 's':
    case 'v':
    case 'z':
      ProgramCommand(s, s.script.reader.CommandLine.At1(1));
      break;
    case 'j':
      HotSpotCommand(s);
      break;
    case 'l':
      LoopCommand(s);
      break;
    case 'm':
      ModeCommand(s);
      break;
    case 'n':
      PaletteEntryCommand(s);
      break;
    case 't':
      TextCommand(s, search_phrase);
      break;
    case 'u':
      NoEndWaitCommand(s);
      break;
    case 'w':
      ScreenEffect(s);
      break;
    default:
      break;  // comments, blanks and unknown letters do nothing
  }
}

}  // namespace talpa
