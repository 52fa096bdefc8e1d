#pragma once

#include "texts/Language.h"

// Qt's own texts (file dialogs, context menus, standard buttons, key names such as "Strg") in
// the program's language.
namespace QtTranslations {

// Installs Qt's translation for the language, replacing the one installed before; English needs
// none. Returns whether Qt's texts are now in that language.
bool use(const Language& language);

}  // namespace QtTranslations
