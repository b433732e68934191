#pragma once

// Program-wide flags shared by the windows.

// True while the main window is shown and not closing; its resize work runs only then.
inline bool MainWindowReady = false;

// True while the window is open; the tray icon is ignored meanwhile.
inline bool OptionsDialogOpen = false;
inline bool AboutBoxOpen = false;
inline bool LicenceViewerOpen = false;
