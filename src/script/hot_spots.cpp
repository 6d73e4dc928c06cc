// Hot spots (j), the jump to another screen (J) and no final wait (u).
#include <string>

#include "script/commands.h"
#include "script/language.h"
#include "script/reader.h"
#include "script/script_session.h"

namespace talpa {

namespace {}  // namespace

void HotSpotCommand(ScriptSession& s) {
  ScriptState& st = s.script;
  if (st.HotSpotCount >= kMaxHotSpots) return;
  ++st.HotSpotCount;
  HotSpot& spot = st.HotSpots[st.HotSpotCount];
  spot.x1 = ReadNumber(s);
  spot.y1 = ReadNumber(s);
  spot.x2 = ReadNumber(s);
  spot.y2 = ReadNumber(s);
  spot.target = RestOfLine(s, st.reader.ParsePos);
}

void JumpCommand(ScriptSession& s) {
  const std::string name(RestOfLine(s, 3));
  s.script.reader.ScreenName = name;
  s.script.JumpPending = true;
}

void NoEndWaitCommand(ScriptSession& s) {
  s.script.NoEndWait = true;
}

}  // namespace talpa
