// The click benchmark's yardstick host: the real SDL host in every respect
// but the event poll, which takes SDL's events one per call, oldest first,
// each translated to the game's codes, none merged or dropped.
#pragma once

#include "platform/host.h"

namespace kolvane::bench {

class FifoHost : public Host {
 public:
  explicit FifoHost(Host& real) : real_(real) {}

  int PollWindowEvent() override;

  bool OpenGameWindow(int x, int y, int width, int height, std::string_view title,
                      std::string& error) override {
    return real_.OpenGameWindow(x, y, width, height, title, error);
  }
  bool OpenScreenInWindow(int width, int height, std::string& error) override {
    return real_.OpenScreenInWindow(width, height, error);
  }
  void CloseWindow() override { real_.CloseWindow(); }
  bool ScreenIsActive() override { return real_.ScreenIsActive(); }
  bool ReadKeys(KeySnapshot& keys) override { return real_.ReadKeys(keys); }
  int PointerX() override { return real_.PointerX(); }
  int PointerY() override { return real_.PointerY(); }
  void PresentFrame(const PixelBuffer& frame) override { real_.PresentFrame(frame); }
  void Sleep(int milliseconds) override { real_.Sleep(milliseconds); }
  std::string AskOpenFile(std::string_view title, std::string_view initialName,
                          std::string_view filter, int filterIndex) override {
    return real_.AskOpenFile(title, initialName, filter, filterIndex);
  }
  float VerticalDpi() override { return real_.VerticalDpi(); }

 private:
  Host& real_;
};

}  // namespace kolvane::bench
