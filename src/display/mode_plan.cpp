/*
 * Works out which mode a request ends in: refusals come first, then the mode already set, then
 * fall-backs checked against the adapter's modes.
 */
#include "display/mode_plan.h"

#include "gfx/gfx.h"
#include "gfx/mode_numbers.h"

namespace talpa {

ModePlan PlanModeSwitch(int current, int mode, Adapter adapter) {
  ModePlan plan;
  // Each early return below thus reports the mode as unchanged.
  plan.mode = current;
  if (mode == mode::kNone) return plan;
  if (mode > mode::kLastStandard && adapter != Adapter::kSvga) {
    plan.no_svga = true;
    return plan;
  }
  if (current == mode::kHercules && !mode::IsText(mode)) {
    plan.hercules_locked = true;
    return plan;
  }
  if (mode == current) {
    plan.possible = true;
    return plan;
  }
  const auto has = [adapter](int m) { return GfxAdapterHasMode(adapter, m); };
  // This swap of text modes does not count as a fall-back.
  if (mode == mode::kText && !has(mode::kText)) mode = mode::kMonoText;
  if (!has(mode)) {
    plan.fell_back = true;
    switch (mode) {
      case mode::kVga256:
        mode = mode::kCga4;
        break;
      case mode::kHercules:
      case mode::kVga16:
        mode = mode::kEga350;
        break;
      case mode::kEga200:
      case mode::kEga350:
        mode = mode::kCga2;
        break;
      default:
        break;
    }
  }
  // Second step down: kVga16 became kEga350 above and ends at kCga2 if that is missing too.
  if (mode == mode::kEga350 && !has(mode::kEga350)) mode = mode::kCga2;
  if (!has(mode)) return plan;
  plan.mode = mode;
  plan.possible = true;
  return plan;
}

}  // namespace talpa
