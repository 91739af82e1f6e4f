#pragma once

class QWidget;

namespace calendar {

// Lends the main window and the other subsystems the notification screens: the start-up
// hooks of core::ShellServices() (over the window KomunikatyForm, which the application
// creates), the members of core::ModuleServices().calendar and module 400.
void RegisterCalendar();

}  // namespace calendar
