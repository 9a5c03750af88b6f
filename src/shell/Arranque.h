#pragma once
// The program's start, shared by main() and the start-up figure: Catalan for Qt's own dialogs, the
// code lists read, the applications panel and the application form installed, the main window made
// and shown maximised. What is hidden at start (row editors, pickers, declaration and settings
// dialogs) is built by the command that shows it.
#include <memory>

class TFPrincipal;

// The shown main window, or nullptr when the code lists could not be read (the user has been told).
std::unique_ptr<TFPrincipal> IniciarPrograma();
