#pragma once

// What a form needs of the menu: its option's entry in the dispatch table and
// the way back. Kept apart from frmMenu.h so a form does not compile the menu's
// window (tree views, status bar, menus).

#include <QString>

#include <functional>

// Registers the form that an option code opens; the function shows it modeless.
void RegistrarOpcionMenu(const QString& code, std::function<void()> open);
// Whether an option code has a form.
bool OpcionMenuRegistrada(const QString& code);
// Forgets the form of an option code.
void QuitarOpcionMenu(const QString& code);

// Shows the menu again, as every form opened from it does when it unloads.
void VolverAlMenu();
