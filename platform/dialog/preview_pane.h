// The pane beside the dialog's file list: the preview of the level under the
// selection (level_preview_model.h) and, below it, a difficulty and the
// "Zufallskarte" button, which makes a new level (random_maps.h) and hands
// its path back as if the player had chosen it. GTK draws it; what it shows
// comes from the model.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog/level_preview_model.h"

namespace kolvane {

struct PreviewPaneOptions {
  std::string dataFolder;  // the player's kolvane data folder; empty: no Zufallskarte
  // Called with the new level's path once the level tool has written it.
  std::function<void(const std::string& path)> mapMade;
  // Called after the pane has shown a new preview (the report for tests).
  std::function<void()> changed;
  // How the player has done on the level of these bytes; none when unknown.
  std::function<std::optional<WonRecord>(const std::vector<uint8_t>& bytes)> recordOf;
};

// Builds the pane and makes it the chooser's preview widget; it follows the
// chooser's selection from then on and lives as long as the chooser.
// Called by the file chooser (file_chooser.cpp) before the dialog shows.
void AttachPreviewPane(GtkFileChooser* chooser, PreviewPaneOptions options);

// Lines "widget NAME X Y W H" with the root-window rectangles of the pane's
// parts that are shown (preview-map, preview-name, random-button), for the
// dialog's test report.
std::string DescribePreviewPane(GtkFileChooser* chooser);

}  // namespace kolvane
