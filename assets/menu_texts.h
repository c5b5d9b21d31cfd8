// The texts on the title menu's buttons and panels.
#pragma once

#include <array>

#include "platform/draw/draw_ids.h"

// The version is the project's one version number, set by the build
// (assets/CMakeLists.txt).
#ifndef KOLVANE_VERSION
#error "KOLVANE_VERSION must be set by the build"
#endif

namespace kolvane {

struct PlacedText {
  int x, y;
  const char* text;
};

struct ButtonSpec {
  SpriteId sprite;
  const char* label;
  int labelX;
};

inline constexpr int kButtonLabelY = 10;

inline constexpr std::array<PlacedText, 11> kHelpLines{{
    {10, 10, "Führe den Kolvanekonvoi innerhalb der vorgegebenen Zeit zu dem belagerten Fort!"},
    {10, 30,
     "Ein Linksklick auf ein Feld setzt einen Pfeil, dem der Konvoi folgt, jeder weitere Klick"},
    {10, 50, "ändert die Richtung."},
    {10, 70, "Vermeide die feindlichen Kanonen, die dem Konvoi Schaden zufügen."},
    {10, 90, "Im Wald kommt der Konvoi deutlich langsamer vorwärts, ist aber vor Beschuß sicher."},
    {10, 110, "Wasser ist komplett unbefahrbar."},
    {10, 150, "Nutze den Pausemodus (LEERTASTE), um in Ruhe einen Weg zu setzen."},
    {10, 170, "Mit (C) kannst Du den Schussradius der feindlichen Kanonen anzeigen lassen."},
    {10, 190, "(M) schaltet den Ton aus und wieder an."},
    {10, 210, "Solange Du (H) hältst, zeigt ein Rahmen, wohin der nächste Pfeil gehört."},
    {220, 270, "(Weiter mit Rechtsklick.)"},
}};

// Every key of the game, in three columns under the help text, where the
// panel has room; the row at y 246 is left free for further keys.
inline constexpr std::array<PlacedText, 9> kHelpKeyLines{{
    {10, 192, "Rechtsklick: Pfeil entfernen"},
    {10, 210, "Pfeiltasten: Karte schieben"},
    {10, 228, "Pos1: Ansicht zum Konvoi"},
    {205, 192, "Tab halten: ganze Karte"},
    {205, 210, "Esc: Menü (Zeit läuft)"},
    {205, 228, "E im Menü halten: zurück"},
    {400, 192, "R: nochmal mit Pfeilen"},
    {400, 210, "Umschalt+R: ohne Pfeile"},
    {400, 228, "N im Menü: nächstes Level"},
}};

// The one line under a result: what the menu that follows takes.
inline constexpr const char* kResultKeysLine = "Im Menü: R – noch einmal, N – nächstes Level";

// The background picture is the game's own, made by its generator; the
// project, not a person, is named for the rest.
inline constexpr std::array<PlacedText, 8> kCreditsLines{{
    {70, 10, "CREDITS"},
    {30, 50, "Menü-Hintergrundbild:"},
    {15, 80, "'Der Weg zum Fort' von"},
    {15, 100, "KOLVANE-Generator (2026)"},
    {45, 120, "(Public Domain)"},
    {60, 180, "Alles andere:"},
    {50, 210, "Das KOLVANE-Projekt"},
    {20, 230, "Version " KOLVANE_VERSION},
}};

}  // namespace kolvane
