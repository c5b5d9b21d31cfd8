// kolvane-dialog: the game's open-file dialog in a process of its own. The
// game starts it with a private environment (platform/dialog/dialog_launch.h), so
// GTK neither lives in the game nor keeps anything in the player's files.
//
//   kolvane-dialog --title T --name N --filter F --filter-index I --folder D
//                  [--parent-x11 WINDOW] [--data-folder DIR] [--report-file FILE]
//
// DIR is the player's data folder for the game; the dialog's Zufallskarte
// keeps its maps in DIR/zufall.
//
// The answer goes to stdout (platform/dialog/dialog_result.h); the dialog closes
// as cancelled when stdin closes. Exit 0 when answered or cancelled.
#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstring>

#include <string>
#include <vector>

#include "platform/dialog/dialog_launch.h"
#include "platform/dialog/dialog_result.h"
#include "platform/dialog/file_chooser.h"

namespace {

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

bool IsPlainC(const char* locale) {
  return locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0;
}

// The player's locale where the system has it. The plain C locale (also
// what a locale the system lacks falls back to) becomes C.UTF-8: gettext
// ignores LANGUAGE in C, and the dialog's texts are to be German.
void ChooseLocale() {
  gtk_disable_setlocale();
  const char* locale = std::setlocale(LC_ALL, "");
  if (locale == nullptr || IsPlainC(std::setlocale(LC_MESSAGES, nullptr)))
    std::setlocale(LC_ALL, "C.UTF-8");
}

// GTK believes the X resources' Xft.dpi (and a settings daemon's Xft/DPI)
// whatever they say, times GDK_DPI_SCALE: at 99999 dpi a letter is taller
// than any screen, and the dialog asks for a window of tens of thousands of
// pixels. A font resolution out of the sane range becomes the plain 96 dpi
// before any widget exists.
void KeepFontResolutionSane() {
  GdkScreen* screen = gdk_screen_get_default();
  GtkSettings* settings = gtk_settings_get_default();
  if (screen == nullptr || settings == nullptr) return;
  const double resolution = gdk_screen_get_resolution(screen);
  if (resolution <= 0 || kolvane::UsableDialogDpi(resolution)) return;  // unset, or sane
  gint xftDpi = 0;  // in 1024ths of a dpi, as GTK keeps it
  g_object_get(settings, "gtk-xft-dpi", &xftDpi, nullptr);
  // What GDK_DPI_SCALE multiplies the setting by, which only the resulting
  // resolution tells.
  const double dpiScale = xftDpi > 0 ? resolution / (xftDpi / 1024.0) : 1.0;
  const double wanted = std::clamp(kolvane::kPlainDialogDpi / dpiScale * 1024.0, 1.0, 1048576.0);
  g_object_set(settings, "gtk-xft-dpi", static_cast<gint>(std::lround(wanted)), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // The answer pipe is kept apart from stdout, where a library might print.
  const int answerFd = ::dup(STDOUT_FILENO);
  ::dup2(STDERR_FILENO, STDOUT_FILENO);
  const std::optional<kolvane::DialogArguments> args =
      kolvane::ParseDialogArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!args || answerFd < 0) return kolvane::kDialogExitBadArguments;
  ChooseLocale();
  // The game gives the helper a process group of its own, which a terminal
  // with "stty tostop" would stop for writing GTK's warnings to stderr.
  std::signal(SIGTTOU, SIG_IGN);
  if (gtk_init_check(nullptr, nullptr) == FALSE) return kolvane::kDialogExitNoDisplay;
  KeepFontResolutionSane();
  const std::string path = kolvane::ChooseFile(*args, STDIN_FILENO);
  return WriteAll(answerFd, kolvane::EncodeDialogAnswer(path)) ? 0 : 1;
}
