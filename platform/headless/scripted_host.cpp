/*
 * Answers the game from fields the script sets and records in others what the game asked for.
 * Presents and sleeps both advance the attached timers, so tick callbacks run inside those calls.
 * The script gets its turn in onPresent and onDialog, and what it sets there is seen by the game's
 * next polls and reads.
 */
#include "platform/headless/scripted_host.h"

#include <chrono>
#include <thread>

#include "platform/event_codes.h"

namespace kolvane {

bool ScriptedHost::OpenGameWindow(int x, int y, int width, int height, std::string_view title,
                                  std::string& error) {
  if (windowFails) {
    error = "no display (scripted)";
    return false;
  }
  windowOpen = true;
  windowX = x, windowY = y, windowWidth = width, windowHeight = height;
  windowTitle = std::string(title);
  return true;
}

bool ScriptedHost::OpenScreenInWindow(int width, int height, std::string& error) {
  if (!windowOpen) {
    error = "no window";
    return false;
  }
  screenOpen = width > 0 && height > 0;
  return screenOpen;
}

void ScriptedHost::CloseWindow() {
  windowClosed = true;
  windowOpen = false;
}

WindowEvent ScriptedHost::PollWindowEvent() {
  // Checked before the queue, so at the limit waiting events stay queued.
  if (presents >= closeAfterPresents) return kCloseRequest;
  if (events.empty()) return kNoEvent;
  const WindowEvent event = events.front();
  events.pop_front();
  return event;
}

bool ScriptedHost::ReadKeys(KeySnapshot& out) {
  if (!active) {
    out.fill(false);
    return false;
  }
  out = keys;
  return true;
}

void ScriptedHost::PresentFrame(const PixelBuffer& frame, const std::vector<DamageRect>* told,
                                const FrameMove*) {
  ++presents;
  // Kept apart from the list: an empty list with this true means nothing changed, with it false
  // that nothing was said.
  toldDamage = told != nullptr;
  if (told != nullptr) {
    damage = *told;
  } else {
    damage.clear();
  }
  if (realSleeps) std::this_thread::sleep_for(std::chrono::milliseconds(kFrameMs));
  // Ticks due within the frame run before onPresent, so the script sees their effects.
  if (timers != nullptr) timers->Advance(kFrameMs);
  if (onPresent) onPresent(*this, frame);
}

void ScriptedHost::Sleep(int milliseconds) {
  if (milliseconds <= 0) return;
  sleptMs += milliseconds;
  if (milliseconds > longestSleepMs) longestSleepMs = milliseconds;
  if (realSleeps) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  if (timers != nullptr) timers->Advance(milliseconds);
}

std::string ScriptedHost::AskOpenFile(std::string_view title, std::string_view initialName,
                                      std::string_view filter, int filterIndex) {
  dialogCalls.push_back(
      {std::string(title), std::string(initialName), std::string(filter), filterIndex});
  // The script may still queue the answer to this very call, as the queue is looked at only
  // afterwards.
  if (onDialog) onDialog(*this);
  if (dialogAnswers.empty()) return {};
  std::string answer = std::move(dialogAnswers.front());
  dialogAnswers.pop_front();
  return answer;
}

}  // namespace kolvane
