#pragma once

// Connects the main window's print and export services: the framework's dialogs and
// reports, the maintenance subsystem's Excel export (also of the list frames) and the
// upgrader's issue-item patch ("PATCH171").
void RegisterPrintAndExport();
