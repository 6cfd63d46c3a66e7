// Qt's own texts (buttons of message boxes, context menus of edits) in Brazilian Portuguese, from
// the translations that Debian's qt6-translations-l10n installs beside Qt.
#pragma once

namespace QtTranslations {

// Loads the Qt translations for pt_BR into the running application and makes pt_BR the default
// locale; false when the translation file is not installed (Qt's texts then stay English).
bool Install();

}  // namespace QtTranslations
