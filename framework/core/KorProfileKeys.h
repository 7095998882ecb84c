// The profile's section and entry names of the framework, and the section of
// the general settings that every part of the program shares. The strings are
// the names in the user's stored settings: never change them.
#pragma once

// The general settings of every page.
inline constexpr char kKorSettingsSection[] = "Settings";
// Settings: 0 starts without the splash window.
inline constexpr char kKorSplashKey[] = "Splash";
// Settings: minimising hides the main window in the notification area.
inline constexpr char kKorMin2TrayKey[] = "Min2Tray";

// The message boxes' remembered answers.
inline constexpr char kKorMessageBoxesSection[] = "MessageBoxes";

// The splitter windows' pane layouts, one entry per layout number.
inline constexpr char kKorSplitterSection[] = "SplitterWnd";
inline constexpr char kKorSplitterPanesKeyFormat[] = "Panes_%d";

// The folders and choices that dialogs and controls remember.
inline constexpr char kKorMruSection[] = "MRU";
