#pragma once

// Registers the user administration with the main window: module 600 ("Opcje", the users
// list; the loader asks the administrator password), the history list of the menu, and
// the logged-in user as the author of history rows.
namespace core::admin {
void RegisterAdministration();
}
